#pragma once
#include "registration/RegistrationWindow.h"

// "Register Charge Patient": registers a patient whose services go to the hospital account. It
// loads the registration pick (CurrentHospNum, RegIDNum) when it opens, finds patients in the
// hospital's master file and in today's registrations, and saves the registration in one
// transaction with the master-file update and the numbers still missing.
class frmRegister : public RegistrationWindow
{
    Q_OBJECT

public:
    explicit frmRegister(QWidget* owner = nullptr);

    // Opens the window on the registration pick: its opening steps, then modal until it closes.
    // Returns the dialog's result (Accepted after a save).
    static int Open(QWidget* owner = nullptr);

    void Form_Load();
    void cmdSearch_Click();
    void cmdRegistered_Click();
    void cmdSave_Click();
    void Load_SelectedPatient();

protected:
    QString statusLetter() const override { return QStringLiteral("H"); }
    bool checksAccount() const override { return true; }

private:
    void saveRegistration();

    // A hospital number the index issued in a save that was then rolled back.
    QString m_voidHospitalNumber;
};
