#pragma once
// Exam request entry: the exams of one department typed by code or by the first letters of their
// names, each looked up, priced for the patient's room class, checked against the lines entered,
// the record's orders, the patient's pending and processed requests and the laboratory profiles,
// and given its details in "Remarks Entry". Accept copies the lines into the charge record's
// orders grid and the profiles entered into its profile list; the record's Save sends them. The
// window stores nothing itself, and closing it any other way drops the lines.
#include <QDialog>

#include <vector>

class GridEntry;
class MSHFlexGrid;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmRequest : public QDialog
{
    Q_OBJECT

public:
    // The columns of mshflexEntry: a row number, the typed ones up to REMARKS, then what the
    // details dialog answered, hidden.
    struct EntryCol
    {
        enum : int {
            Number,
            Code,
            Description,
            Qty,
            Amount,
            Section,
            Stat,
            Remarks,
            Specimen,
            Transplant,
            Dialysis,
            AMPickUp,
            StudyAccount,
            Count
        };
    };
    // cmdOption, by index.
    enum Option : int { Accept, Exit, Delete };

    // Opens the window for a department ("LB", "XR", "US" or another service's code) under a
    // caption, modally over the charge record, and returns when it closes.
    static void Open(const QString& caption, const QString& deptCode);

    explicit frmRequest(QWidget* parent = nullptr);
    ~frmRequest() override;

    // Which columns the text box skips follows this when the window is activated: the imaging and
    // laboratory departments type QTY. Nobody sets it, so QTY comes from the details dialog.
    QString Department() const { return m_department; }
    void setDepartment(const QString& department) { m_department = department; }

    // True when the record's orders grid holds the code for this window's department.
    bool Check_Code_Exist(const QString& code) const;

    void cmdOption_Click(int index);

    QLineEdit* txtDept = nullptr;          // hidden, locked: the department code
    QGroupBox* fraReq = nullptr;
    MSHFlexGrid* mshflexEntry = nullptr;
    QLineEdit* txtEntry = nullptr;
    QGroupBox* fraMessage = nullptr;
    QLabel* lblMessage = nullptr;
    std::vector<QPushButton*> cmdOption;   // by Option: "&Accept", "&Exit", "&Delete"
    MSHFlexGrid* mshflexProfileList = nullptr;   // hidden: the profiles entered here
    GridEntry* entry = nullptr;

protected:
    bool event(QEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    // The window's action for Enter in a column; false ends the handling.
    bool enterColumn(int col, int row);
    bool enterCode(int row);
    void refuse(int row, const QString& keepInBox);
    void copyToOrders();
    void copyProfiles();

    QString m_department;
};
