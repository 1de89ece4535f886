#pragma once
// "Remarks Entry": the details that travel with one exam about to join an order list (priority,
// specimen, the admission's transplant and dialysis status, quantity, morning pick-up, remarks,
// the laboratory study account). It sends nothing: its answers stay in RemarksAnswer and
// ExamChecks for the caller to copy. Enter is the only way out, so every showing ends with a
// complete answer; the admission's status is stored at once.
#include <QDialog>

#include <vector>

class MSHFlexGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class frmRemarks : public QDialog
{
    Q_OBJECT

public:
    // Set by the caller before showing; emptied by Enter. DeptID "LB" marks a laboratory exam.
    inline static QString ExamID;
    inline static QString DeptID;

    // Shows the dialog for one exam and waits for Enter: a laboratory exam with its code, any
    // other with the specimen controls off.
    static void ShowFor(const QString& examId, const QString& deptId);

    explicit frmRemarks(QWidget* parent = nullptr);

    std::vector<QRadioButton*> Option1;   // "Routine", "Stat"
    QCheckBox* chkAMPickUp = nullptr;
    QLabel* lblSpecimen = nullptr;        // lblSpecimen(1)
    QPushButton* cmdSpecimen = nullptr;
    QComboBox* cboTransplant = nullptr;
    QComboBox* cboDialysis = nullptr;
    QLineEdit* txtQuantity = nullptr;
    QSpinBox* udQuantity = nullptr;
    QPlainTextEdit* txtRemarks = nullptr;
    QLabel* lblStudyCaption = nullptr;    // lblStudy(0)
    QLabel* lblStudy = nullptr;           // lblStudy(2)
    QPushButton* cmdStudy = nullptr;
    QPushButton* Command1 = nullptr;
    QFrame* Picture1 = nullptr;
    MSHFlexGrid* mshflexSpecimen = nullptr;
    QFrame* pctStudy = nullptr;
    MSHFlexGrid* mshflexStudy = nullptr;

    void Form_Load();
    void cmdSpecimen_Click();
    void mshflexSpecimen_Click();
    void cmdStudy_Click();
    void mshflexStudy_DblClick();
    void chkAMPickUp_Click();
    void Command1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void clearSpecimenList();
    void showStudyRow(bool shown);
    QString m_labExamId;
};
