#pragma once
#include <QDate>
#include <QDialog>
#include <QStringList>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Patient's Quarterly": picks a patient's admission and a quarter of this year and prints the
// patient's quarterly report.
class frmQuarterly : public QDialog
{
    Q_OBJECT
public:
    explicit frmQuarterly(QWidget* parent = nullptr);

    QLabel* lblBanner;
    QLabel* imgBanner;
    QComboBox* cboPatientType;
    QLineEdit* txtRequestEntry;
    QComboBox* cboQuarter;
    std::vector<QPushButton*> cmdOption;

    // True when registered out-patients match the admission box and the displayer was shown.
    bool Search_RegisteredOPD();
    // The last day of the date's month; an invalid date (after a warning) when it cannot be told.
    static QDate MonthLastDay(const QDate& date);
    // The six first and last days of the quarter's months and the quarter's name (quarter 0..3).
    static QStringList QuarterValues(int quarter, int year);

    void cmdOption_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void cboPatientType_Click();
    void txtRequestEntry_Enter();

    bool m_loading = false;
};
