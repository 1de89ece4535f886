#pragma once
#include "registration/HemoRegistrationPicker.h"

class frmNurseReport;

// "SearchPatient": picks the patient of a schedule sheet among the day's registrations. A row
// click on a charge patient whom the patient index knows fills the sheet's patient boxes; the
// double-click completes the sheet with the picked patient and closes the search.
class frmSearchHemoPatients : public HemoRegistrationPicker
{
    Q_OBJECT
public:
    explicit frmSearchHemoPatients(frmNurseReport& sheet, QWidget* parent = nullptr);

    void Load_HemoPatientLists() { runLoader(); }

protected:
    void prepareLoad(CurrentPatientLoad& load) override;
    void writeRegistration(int row) override;

private:
    frmNurseReport& m_sheet;
    int m_clickedRow = 0;       // the row the last click loaded
    bool m_indexKnew = false;   // the patient index knew that row's charge patient
};
