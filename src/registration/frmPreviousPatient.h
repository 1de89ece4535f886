#pragma once
#include "registration/HemoRegistrationPicker.h"

// "Hemodialysis Patient (Previous)": picks a past registration for the inquiry of charges. A row
// click writes the patient's name, room, station and account into the inquiry's header; a
// double-click writes the registration's numbers, date, time and class and closes the list.
class frmPreviousPatient : public HemoRegistrationPicker
{
    Q_OBJECT
public:
    explicit frmPreviousPatient(QWidget* parent = nullptr);

    void Load_PreviousPatients() { runLoader(); }

protected:
    void prepareLoad(CurrentPatientLoad& load) override;
    void writeRegistration(int row) override;
};

// Makes the list the inquiry of charges' picker of a past registration (the main window does so
// when it loads).
void installPreviousPatientPicker();
