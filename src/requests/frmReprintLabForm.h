#pragma once
// "List of Posted Laboratory Exams": the laboratory exams the unit sent for the open admission
// that were charged on a slip; the form of the picked row's slip is printed again, directly.
// Modal over the charge-patient record window, whose header it prints.
#include <QDialog>
#include <vector>

class RecordWindow;
class MSHFlexGrid;
class QPushButton;

class frmReprintLabForm : public QDialog
{
    Q_OBJECT

public:
    enum Option : int { ReprintForm, Exit };
    // The list's columns after the blank first one.
    struct LabListCol
    {
        enum : int { Code = 1, Description, ChargeSlip, ChargeDate, Section, Type, Specimen, Dialysis, Transplant,
                     RequestNum, Nurse, CNurse, Count };
    };

    // Opens the list for the record window and waits until it is closed.
    static void Open(RecordWindow& record);

    explicit frmReprintLabForm(RecordWindow& record, QWidget* parent = nullptr);

    MSHFlexGrid* mshflexLabList = nullptr;
    std::vector<QPushButton*> cmdOption;  // "Re-print Request Form", "Exit"

    void Form_Load();
    void mshflexLabList_Click();
    void cmdOption_Click(int index);

private:
    RecordWindow& m_record;
};
