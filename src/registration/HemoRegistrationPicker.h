#pragma once
#include "registration/PatientListWindow.h"

#include <QDialog>

// The modal members of the patient list family that pick a registration for another window (the
// previous patients list for the inquiry of charges, the hemo patient search for the schedule
// sheet): a search by name and registration date, a row click that loads the picked patient into
// the context and writes the caller's patient boxes, a double-click that completes the caller's
// registration and closes. Each member states its search boxes, its grid and procedure, and what
// it writes into its caller.
class HemoRegistrationPicker : public QDialog, public PatientListWindow
{
    Q_OBJECT
public:
    void MSHFlexList_Click() override;
    void MSHFlexList_DblClick() override;

protected:
    struct Member
    {
        QString objectName;
        QString caption;
        int searchBoxes;
        QString procedure;
        // The hemo patient search's grid has the room as column 11, and its click takes the
        // admission date and the room from the row.
        bool withRoom = false;
    };
    explicit HemoRegistrationPicker(const Member& member, QWidget* parent);

    void runLoader() override;
    // What the row click tells the caller; `load` comes with the context's parts that the family's
    // load leaves out for these members already set.
    virtual void prepareLoad(CurrentPatientLoad& load) = 0;
    // Completes the caller's registration from the current row, after the reload flags and the
    // status letter are set.
    virtual void writeRegistration(int row) = 0;

private:
    void Form_Load();
    Member m_member;
    DataList m_list;
};
