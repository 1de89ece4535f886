#pragma once
// The cytology and surgical pathology request form: one request to the laboratory's pathology
// service, typed into the frame of its kind, stored under a new control number and printed at once.
// Nothing in the system opens it yet; its patient boxes are locked and filled by no one.
#include <QDialog>

class QCheckBox;
class QComboBox;
class DatePicker;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmCytology : public QDialog
{
    Q_OBJECT

public:
    explicit frmCytology(QWidget* parent = nullptr);

    // Set before the window loads: the control number may be typed, the patient not chosen.
    bool EditMode() const { return m_editMode; }
    void setEditMode(bool on) { m_editMode = on; }

    QComboBox* cboFormType = nullptr;
    QFrame* fraPatient = nullptr;
    QComboBox* cboPatientType = nullptr;
    QLineEdit* txtIDNum = nullptr;
    QFrame* fraDemoGraphics = nullptr;
    QLineEdit* txthospNum = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtRoom = nullptr;
    QLineEdit* txtWard = nullptr;
    QLineEdit* txtdrID = nullptr;
    QLineEdit* txtdrName = nullptr;
    QLineEdit* txtControlNum = nullptr;
    QLineEdit* txtCompany = nullptr;

    QFrame* fraCytology = nullptr;
    QLineEdit* txtSpecimen = nullptr;
    QCheckBox* PreCytology = nullptr;
    DatePicker* dtpPreCytology = nullptr;
    QPlainTextEdit* txtHistory = nullptr;
    QLineEdit* txtXRFindings = nullptr;
    QLineEdit* txtImpression = nullptr;
    QLineEdit* txtRemarks = nullptr;

    QFrame* fraSurgical = nullptr;
    QLineEdit* txtTissue = nullptr;
    QLineEdit* txtOperationType = nullptr;
    QLineEdit* txtOperationFindings = nullptr;
    QLineEdit* txtPreOperartion = nullptr;
    QLineEdit* txtPrexrDate = nullptr;
    QLineEdit* txtMestrualHistory = nullptr;
    QLineEdit* txtPastDieseases = nullptr;
    QLineEdit* txtClincalDiag = nullptr;
    QLineEdit* txtQuestions = nullptr;

    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    void Form_Load();
    void cmdSave_Click();

private:
    void Show_FormType(int index);
    void Save_CytologyRequest();
    void Save_SurgicalRequest();
    // Takes a new control number of the kind ("0" cytology, "1" surgical) into txtControlNum.
    void takeControlNumber(const QString& kind);
    void Print_CytologyForm(int kind);

    bool m_editMode = false;
};
