/*
 * Registers a charge patient around two shared values, the hospital number and the registration
 * number of the current pick. The searches set these values, Load_SelectedPatient turns them into
 * filled boxes and a patient type, and the save copies the boxes into the patient index's master
 * record before it writes the registration row. The load also writes back to the shared pick, so
 * code that runs after it sees the corrected number and type. The patient index is shared state as
 * well: each successful lookup leaves its record there for the next step to read.
 */
#include "registration/frmRegister.h"

#include "base/Controls.h"
#include "base/DateText.h"
#include "platform/components/clsPatientFinder.h"
#include "registration/frmOPDListing.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kCheckRegisteredProcedure = QStringLiteral("HEMODIALYSIS..sp_Check_OPDRegistered");

// An open confinement of the picked admission.
const QString kOpenPickedConfinementSql = QStringLiteral(R"sql(
SELECT IDNum FROM PATIENT_DATA..tbPatient WHERE HospNum = ? AND IDNum = ? AND NOT DATESET(DcrDate))sql");
// Today's out-patient visit that is still open and neither revoked nor held by a charge registration.
const QString kTodaysVisitSql = QStringLiteral(R"sql(
SELECT IDNum AS idnum FROM PATIENT_DATA..tbOutpatient
WHERE HospNum = ? AND AdmDate >= ? AND AdmDate <= ? AND NOT DATESET(DcrDate) AND OPDStatus NOT IN ('R', 'H')
ORDER BY AdmDate)sql");

const QString kConfined = QStringLiteral("Patient Indicates that He/She is currently confined !");
const QString kRegistered = QStringLiteral("Patient Indicates that He/She is currently Registered!");

} // namespace

frmRegister::frmRegister(QWidget* owner)
    : RegistrationWindow(QStringLiteral("frmRegister"), QStringLiteral("Register Charge Patient"),
                         {QStringLiteral("Registered Patients"), QStringLiteral("Search Patient")}, owner)
{
    connect(cmdSearch, &QPushButton::clicked, this, guarded("cmdSearch_Click", [this] { cmdSearch_Click(); }));
    connect(cmdRegistered, &QPushButton::clicked, this,
            guarded("cmdRegistered_Click", [this] { cmdRegistered_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this, guarded("cmdSave_Click", [this] { cmdSave_Click(); }));
}

// The pick must be in the shared values before this call. Form_Load runs before the dialog is
// shown, so a window that unloads itself while loading returns its result without ever going
// modal.
int frmRegister::Open(QWidget* owner)
{
    frmRegister window(owner);
    window.Form_Load();
    if (window.Unloaded())
        return window.result();
    return ShowModal(&window);
}

void frmRegister::Form_Load()
{
    // openEmpty comes first, so a call without a complete pick still gets a prepared blank window.
    // Both numbers are needed to load: a hospital number alone leaves the window blank.
    if (!openEmpty() || CurrentPatient.CurrentHospNum.isEmpty() || Registration.RegIDNum.isEmpty())
        return;
    Load_SelectedPatient();
    if (Unloaded())
        return;
    layOutForPatientType();
}

void frmRegister::cmdRegistered_Click()
{
    // Both numbers are dropped before the list opens. If the list sets no new pick, the load below
    // works on empty numbers instead of bringing the former patient back.
    CurrentPatient.CurrentHospNum = QString();
    Registration.RegIDNum = QString();
    frmOPDListing list(this);
    list.Form_Load();
    ShowModal(&list);
    Load_SelectedPatient();
}

void frmRegister::cmdSearch_Click()
{
    // Today's visit is the server's day's when the nurse searches, not the day the window opened.
    const QDate today = serverToday();
    clsPatientFinder& index = patientIndex();
    // A search the user cancels (or that finds nobody) leaves the window and the pick as they were.
    if (!index.ValidatePatient(txtName[0]->text(), txtName[1]->text(), txtName[2]->text()))
        return;
    // The old registration number belongs to the patient picked before, so it goes as soon as the
    // index has found somebody. Left in place, it would be paired with the new hospital number.
    Registration.RegIDNum = QString();
    CurrentPatient.CurrentHospNum = index.PatientMaster.HospitalNumber;

    const QString confinement =
        openConfinementOf(CurrentPatient.CurrentHospNum);
    if (!confinement.isEmpty()) {
        MsgBox(kConfined, vbOKOnly, AppTitle);
        Registration.RegIDNum = confinement;
        CurrentPatient.CurrentPatientType = QStringLiteral("I");
    }
    // The range runs from 00:00:00 to 23:59:59 of the server's day, and the query sorts by
    // admission date, so the earliest open visit is taken. A visit found here replaces the
    // confinement's number set above; the load below settles the patient type again.
    const QString visit = firstRowText(
        kTodaysVisitSql,
        {CurrentPatient.CurrentHospNum, QDateTime(today, QTime(0, 0)), QDateTime(today, QTime(23, 59, 59))},
        QStringLiteral("idnum"));
    if (!visit.isEmpty())
        Registration.RegIDNum = visit;

    fillFromMaster(true);
    const clsAccountRecord& account = index.PatientMaster.Account;
    // An account number equal to the patient's own hospital number means a personal account; any
    // other number is shown as a company's. saveRegistration stores personal accounts by the same
    // rule.
    if (account.AccountNumber == txtHospital[0]->text()) {
        showPersonalAccount(account.AccountNumber);
    } else {
        showCompanyAccount(account.AccountNumber, account.company);
    }
    Load_SelectedPatient();
}

// Completes the pick and fills the window from it, in a fixed order: the registration number
// first, then the registration row, then the patient type, and last the account, whose source
// depends on that type.
void frmRegister::Load_SelectedPatient()
{
    runGuarded({}, [&] {
        // These are references to the shared pick, not copies: each assignment below changes what
        // the rest of the program sees as the current patient.
        QString& hospNum = CurrentPatient.CurrentHospNum;
        QString& idNum = Registration.RegIDNum;
        QString& patientType = CurrentPatient.CurrentPatientType;
        forgetShownNumbers();

        {
            // The inner block ends the recordset's life before the queries further down run.
            Recordset rs = Db().CallProcedure(kCheckRegisteredProcedure, {hospNum});
            if (!rs.eof()) {
                const bool open = !DateText::isSet(DateText::parse(rs.text(QStringLiteral("DcrDate"))));
                // A pick that already has a registration number keeps it, and the user is just
                // told when the registration is open. Without one, the number comes from an open
                // registration, and the type is the first letter in capitals, so "opd" would give
                // "O". The type is taken from a closed registration too.
                if (!idNum.isEmpty()) {
                    if (open)
                        MsgBox(kRegistered, vbOKOnly, AppTitle);
                } else {
                    if (open)
                        idNum = rs.text(QStringLiteral("IDNum"));
                    patientType = rs.text(QStringLiteral("PatientType")).left(1).toUpper();
                }
            }
        }

        // This return leaves the guarded block, so without a registration row the type stays as
        // set so far and no account is shown.
        if (!loadRegistrationRow())
            return;

        // This query has the last word on the type, whatever the procedure reported: "I" when the
        // picked number is an open confinement, "O" in every other case.
        const QString confinement =
            firstRowText(kOpenPickedConfinementSql, {hospNum, idNum}, QStringLiteral("IDNum"));
        if (!confinement.isEmpty()) {
            MsgBox(kConfined, vbOKOnly, AppTitle);
            idNum = confinement;
            patientType = QStringLiteral("I");
        } else {
            patientType = QStringLiteral("O");
        }

        if (!hospNum.isEmpty()) {
            clsPatientFinder& index = patientIndex();
            if (index.ValidatePatient(hospNum))
                fillFromMaster(false);
            // Both numbers are read from the boxes, after the index has had its chance to fill
            // them, and not from the shared pick.
            const QString admission = txtHospital[2]->text();
            const QString hospital = txtHospital[0]->text();
            if (patientType != QLatin1String("O")) {
                // An empty admission number would make the index offer its confined patients.
                if (!admission.trimmed().isEmpty() && index.ValidateAdmission(admission)) {
                    const clsAccountRecord& account = index.Admission.Patient.Account;
                    if (account.AccountNumber.trimmed() == hospital.trimmed()) {
                        showPersonalAccount(account.AccountNumber, QStringLiteral("PERSONAL"));
                    } else {
                        showCompanyAccount(account.AccountNumber, account.company);
                        // isHidden asks whether the box itself was hidden. isVisible would not do
                        // here, because Form_Load runs this before the dialog is shown, when no
                        // box is visible yet.
                        if (!txtBirthPlace->isHidden())
                            txtBirthPlace->setFocus();
                    }
                }
            } else {
                // An out-patient's account comes from the visit's own record, which OpenOutPatient
                // looks up by admission and hospital number together. If it finds none, the
                // account boxes stay as they are.
                clsOutPatientRecord& visit = index.PatientClass.clsOutPatient;
                if (visit.OpenOutPatient(admission, hospital)) {
                    if (visit.Account.AccountNumber == hospital) {
                        showPersonalAccount(visit.Account.AccountNumber);
                    } else {
                        showCompanyAccount(visit.Account.AccountNumber, visit.Account.company);
                        if (!txtBirthPlace->isHidden())
                            txtBirthPlace->setFocus();
                    }
                }
            }
        }

        showPickedClassification();
    });
}

void frmRegister::cmdSave_Click()
{
    if (!Check_Entries())
        return;
    // The hospital number is the index's: a void one is kept to be recognised (saveRegistration).
    commitSave([this] { saveRegistration(); }, {txtHospital[2], txtHospital[3]});
}

// Runs inside commitSave. The steps depend on each other: the first Update yields the hospital
// number, the account may need that number, and the registration row comes last, when the boxes
// hold all the numbers.
void frmRegister::saveRegistration()
{
    clsPatient& master = patientIndex().PatientMaster;
    master.LastName = txtName[0]->text();
    master.FirstName = txtName[1]->text();
    master.MiddleName = txtName[2]->text();
    master.sex = optSex[0]->isChecked() ? QStringLiteral("M") : QStringLiteral("F");
    master.BirthDate = birthDate();
    master.age = txtBirth[1]->text();
    master.Nationality.code = txtNationality->text();
    master.Address.Barangay = txtBarangay->text();
    master.Address.HouseStreet = txtStreet->text();
    master.Address.ZipCode = txtTown->text();
    master.CivilStatus.code = txtCivil->text();
    master.Account.AccountNumber = txtAccount->text();
    master.BarangayCaptain = QString();
    // A number the index issued in a save that was rolled back names no record; the index issues
    // a new one rather than storing over whoever holds that number now.
    const bool numberVoid = !m_voidHospitalNumber.isEmpty() && txtHospital[0]->text() == m_voidHospitalNumber;
    // For example, a failed save issued 5001 and the box still shows 5001: the number is blanked
    // and the index issues another. If a different patient was loaded since, the box differs and
    // its number is kept.
    master.HospitalNumber = numberVoid ? QString() : txtHospital[0]->text();
    // Noted before Update, which fills in the number and would hide that the patient was new.
    const bool newToHospital = master.HospitalNumber.isEmpty();
    try {
        master.Update();
        txtHospital[0]->setText(master.HospitalNumber);

        // Numbers already in the boxes are kept, so saving an existing registration again does not
        // renumber it. A new admission number gets the suffix "B": 1001 becomes 1001B.
        if (txtHospital[2]->text().isEmpty())
            txtHospital[2]->setText(New_HemoIDNum() + QStringLiteral("B"));
        if (txtHospital[3]->text().isEmpty())
            txtHospital[3]->setText(New_HemoNum());
        // Without the first account option the patient's own hospital number serves as the
        // account. For a new patient it exists only after the first Update, which is why the
        // record is updated a second time.
        if (!optAccountType[0]->isChecked())
            txtAccount->setText(master.HospitalNumber);
        master.Account.AccountNumber = txtAccount->text();
        master.Update();

        writeRegistrationRow();
    } catch (...) {
        // Just a number issued during this save becomes void; a known patient's number outlives
        // the rollback. If Update failed before issuing one, an empty string is stored, which the
        // test above treats as no void number.
        if (newToHospital)
            m_voidHospitalNumber = master.HospitalNumber;
        // Rethrown so that commitSave learns of the failure.
        throw;
    }
    m_voidHospitalNumber.clear();
}
