#pragma once
#include <QDialog>
#include <vector>

class QComboBox;
class DatePicker;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

// "Nurse's Report": one schedule-sheet entry for a hemodialysis patient, picked through the hemo
// patient search, saved under a second user who vouches for it with an access code.
class frmNurseReport : public QDialog
{
    Q_OBJECT
public:
    explicit frmNurseReport(QWidget* parent = nullptr);

    QGroupBox* fraPatient;
    QLineEdit* txtHospNum;
    QLineEdit* txtIdNum;
    QLineEdit* txtDateAdmitted;
    QLineEdit* txtPatient;
    QLineEdit* txtRoom;
    QLineEdit* txtAge;
    QLineEdit* txtSex;
    QGroupBox* fraClass;
    std::vector<QRadioButton*> optClass;  // 0 "Pay", 1 "Service"
    QGroupBox* fraLevel;
    std::vector<QRadioButton*> optLevel;  // 0 "A", 1 "B", 2 "C"

    QGroupBox* fraDetails;
    QComboBox* cmbList;
    QLineEdit* txtSTN;
    QLineEdit* txtHD;
    QComboBox* cmbShift;
    QLineEdit* txtTX;
    std::vector<QLineEdit*> txtNurse1;    // 0 primary nurse, 1 and 2 the other nurses
    DatePicker* dtpStartDate;
    DatePicker* dtpStartTime;
    DatePicker* dtpEndDate;
    DatePicker* dtpEndTime;
    QTextEdit* txtHighlights;
    QPushButton* cmdSave;

    void cmdSave_Click();
    // The typing rule of the patient box; Enter opens the hemo patient search.
    void txtPatient_KeyPress(int& keyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    // Start and end at the server's date and time as its clock reads now; `withSeconds` keeps its
    // seconds. Raises DbError.
    void setPickersToServerDate(bool withSeconds);
    void clearEntry();
    QString startOrEnd(const DatePicker* date, const DatePicker* time) const;

    // Kept between saves while the window is open: replaced only when a level is selected.
    QString m_priority;
};
