#pragma once
#include <QDialog>
#include <vector>

class DatePicker;
class QGroupBox;
class QLabel;
class QPushButton;

// "ENTER Report Date": asks a report's date range, or a year alone when ReportDateMode is "1".
// The answers are left in ReportDateFrom and ReportDateTo; both empty means cancelled.
class frmReport : public QDialog
{
    Q_OBJECT
public:
    explicit frmReport(QWidget* parent = nullptr);

    QGroupBox* fraFrom;
    QLabel* lblFrom;
    DatePicker* dtpFrom;
    QGroupBox* fraTo;
    QLabel* lblTo;
    DatePicker* dtpTo;
    std::vector<QPushButton*> cmdOption;

    void cmdOption_Click(int index);

protected:

private:
    void Form_Load();
};
