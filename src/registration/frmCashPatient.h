#pragma once
#include "registration/PatientListWindow.h"

#include <QDialog>

// "List Of Cash Patients": the unit's cash patients by last name or hospital number. A double-click
// hands the row's hospital number back to the cash registration in CurrentHospNum and closes; a
// row click writes nothing into the current-patient context.
class frmCashPatient : public QDialog, public PatientListWindow
{
    Q_OBJECT
public:
    explicit frmCashPatient(QWidget* parent = nullptr);

    struct CashCol
    {
        enum : int { HospNum = 1, LastName = 2, FirstName = 3, MiddleName = 4 };
    };

    void Load_CashPatients() { runLoader(); }
    void MSHFlexList_EnterCell() override;
    void MSHFlexList_DblClick() override;

protected:
    void runLoader() override;

private:
    static const DataList& cashList();
};
