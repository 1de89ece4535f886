#pragma once
#include "registration/RegistrationWindow.h"

// "Register Cash Patient": registers a patient whose services are paid on cash assessments. The
// patient comes from the hospital's master file, from the confined patients or from the unit's
// own cash patients; the save writes the cash patient's own record, the numbers still missing and
// the registration row in one transaction, so a failure leaves none of them behind.
class frmCashRegister : public RegistrationWindow
{
    Q_OBJECT

public:
    explicit frmCashRegister(QWidget* owner = nullptr);

    // The request a caller opens the window on, for this showing only: a load runs when both
    // numbers are set (the load itself works on the registration pick).
    QString IDNum;
    QString HospNum;
    QString PatientType;

    // The opening steps, then modal until the window closes. Returns the dialog's result
    // (Accepted after a save).
    int Open();

    void Form_Load();
    void cmdMaster_Click();
    void cmdRegistered_Click();
    void cmdSearch_Click();
    void cmdSave_Click();
    void Load_SelectedPatient();

    // A new cash patient's hospital number.
    static QString New_HemoCashNumber();

protected:
    QString statusLetter() const override { return QStringLiteral("C"); }
    bool checksAccount() const override { return false; }
    bool refusesOtherStatus() const override { return true; }

private:
    // The identity from the unit's cash patients; false when they do not hold the hospital number.
    bool Load_CashPatientInfo();
    // The identity from the hospital's master file; with `confinement` an open confinement makes
    // the patient an in-patient of that admission.
    void Load_MasterPatientInfo(bool confinement);
    // A pick ends with the load of the picked patient and the layout for its type.
    void loadPick();
    void saveRegistration();
};
