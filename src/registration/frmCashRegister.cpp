/*
 * Registers a cash patient picked from the master file, the confined patients or the unit's own
 * cash list. The three pick handlers first clear the shared CurrentHospNum and RegIDNum; a
 * successful pick sets the hospital number and a patient type and ends in loadPick. The load
 * behind it may still replace the admission number and the type, so the save goes by the shared
 * context and the boxes, not by the button that was used. Saving checks the entries, then runs
 * saveRegistration through commitSave.
 */
#include "registration/frmCashRegister.h"

#include "base/Controls.h"
#include "base/DateText.h"
#include "base/Twips.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/controls/DatePicker.h"
#include "registration/frmCashPatient.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kCheckRegisteredProcedure = QStringLiteral("HEMODIALYSIS..sp_Check_OPDRegistered");
const QString kCashInfoProcedure = QStringLiteral("HEMODIALYSIS..sp_Get_CashInfo");
const QString kSaveCashPatientProcedure = QStringLiteral("HEMODIALYSIS..sp_Hemo_SaveCashPatient");

// The admission of a patient picked from the master file: a visit of today, or an emergency
// visit still open whatever its day.
const QString kTodaysOrOpenERVisitSql = QStringLiteral(R"sql(
SELECT IDNum AS idnum FROM PATIENT_DATA..tbOutpatient
WHERE HospNum = ? AND ((AdmDate >= ? AND AdmDate <= ?) OR (ERNum <> '' AND NOT DATESET(DcrDate)))
ORDER BY AdmDate)sql");

} // namespace

frmCashRegister::frmCashRegister(QWidget* owner)
    : RegistrationWindow(QStringLiteral("frmCashRegister"), QStringLiteral("Register Cash Patient"),
                         {QStringLiteral("Confined Patients"), QStringLiteral("Search Cash Patient"), true}, owner)
{
    // A cash patient's account is never chosen here: only a company account read from the master
    // file opens the account box, for its look-up.
    optAccountType[1]->setChecked(true);
    for (QRadioButton* option : optAccountType)
        option->setEnabled(false);
    txtAccount->setEnabled(false);
    lblAccount->setEnabled(false);
    txtIDMember->setEnabled(false);

    connect(cmdMaster, &QPushButton::clicked, this, guarded("cmdMaster_Click", [this] { cmdMaster_Click(); }));
    connect(cmdRegistered, &QPushButton::clicked, this,
            guarded("cmdRegistered_Click", [this] { cmdRegistered_Click(); }));
    connect(cmdSearch, &QPushButton::clicked, this, guarded("cmdSearch_Click", [this] { cmdSearch_Click(); }));
    connect(cmdSave, &QPushButton::clicked, this, guarded("cmdSave_Click", [this] { cmdSave_Click(); }));
}

int frmCashRegister::Open()
{
    Form_Load();
    // Form_Load can already unload the window; its result is then returned without showing it
    // modally.
    if (Unloaded())
        return result();
    return ShowModal(this);
}

void frmCashRegister::Form_Load()
{
    // openEmpty stands first so that it runs for every showing, also when the caller gave no
    // numbers.
    if (!openEmpty() || IDNum.isEmpty() || HospNum.isEmpty())
        return;
    CurrentPatient.CurrentPatientType = PatientType;
    Load_SelectedPatient();
}

void frmCashRegister::cmdMaster_Click()
{
    // Today's visit is the server's day's when the nurse searches, not the day the window opened.
    const QDate today = serverToday();
    // Both numbers are cleared before the finder is asked, so a search that finds nobody leaves no
    // earlier pick in the context.
    CurrentPatient.CurrentHospNum = QString();
    Registration.RegIDNum = QString();
    clsPatientFinder& index = patientIndex();
    if (!index.ValidatePatient(txtName[0]->text(), txtName[1]->text(), txtName[2]->text()))
        return;
    CurrentPatient.CurrentHospNum = index.PatientMaster.HospitalNumber;
    // The day runs from 00:00:00 to 23:59:59, and rows come in order of admission. On 5 March, an
    // emergency visit of 3 March that is still open therefore sorts ahead of a visit made on 5
    // March.
    const QString visit = firstRowText(
        kTodaysOrOpenERVisitSql,
        {CurrentPatient.CurrentHospNum, QDateTime(today, QTime(0, 0)), QDateTime(today, QTime(23, 59, 59))},
        QStringLiteral("idnum"));
    // With no visit found RegIDNum stays empty, which lets Load_SelectedPatient take the number of
    // an existing registration.
    if (!visit.isEmpty())
        Registration.RegIDNum = visit;
    CurrentPatient.CurrentPatientType = QStringLiteral("O");
    loadPick();
}

void frmCashRegister::cmdRegistered_Click()
{
    CurrentPatient.CurrentHospNum = QString();
    Registration.RegIDNum = QString();
    clsPatientFinder& index = patientIndex();
    if (!index.ValidateAdmission(QString()))
        return;
    CurrentPatient.CurrentHospNum = index.Admission.HospitalNumber;
    // An admission number set here keeps Load_SelectedPatient from taking over the number and type
    // of the registration check, so the "I" below still holds when it chooses where to read the
    // identity.
    Registration.RegIDNum = index.Admission.IDNumber;
    CurrentPatient.CurrentPatientType = QStringLiteral("I");
    loadPick();
}

void frmCashRegister::cmdSearch_Click()
{
    CurrentPatient.CurrentHospNum = QString();
    Registration.RegIDNum = QString();
    frmCashPatient picker(this);
    ShowModal(&picker);
    // The dialog's result is not needed: the number was emptied above and the picker fills it on a
    // double-click, so an empty number means nothing was picked.
    if (CurrentPatient.CurrentHospNum.isEmpty())
        return;
    // The picker leaves "C" here, but saveRegistration writes the cash patient's record for type
    // "O".
    CurrentPatient.CurrentPatientType = QStringLiteral("O");
    loadPick();
}

void frmCashRegister::loadPick()
{
    Load_SelectedPatient();
    // The load may have closed the window, and then there is nothing left to lay out.
    if (!Unloaded())
        layOutForPatientType();
}

void frmCashRegister::Load_SelectedPatient()
{
    runGuarded({}, [&] {
        // These are references into the shared context, so assigning to them below changes what
        // the loading methods and the save read.
        QString& hospNum = CurrentPatient.CurrentHospNum;
        QString& idNum = Registration.RegIDNum;
        QString& patientType = CurrentPatient.CurrentPatientType;
        forgetShownNumbers();

        {
            // The inner block ends the recordset's life before the next loads start.
            Recordset rs = Db().CallProcedure(kCheckRegisteredProcedure, {hospNum});
            // An existing registration counts only when the pick brought no admission number. Its
            // type is cut to one capital letter, so "in" would become "I"; an empty type takes the
            // same path as "O" below.
            if (!rs.eof() && idNum.isEmpty()) {
                idNum = rs.text(QStringLiteral("IDNum"));
                patientType = rs.text(QStringLiteral("PatientType")).left(1).toUpper();
            }
        }

        if (!loadRegistrationRow())
            return;

        if (!hospNum.isEmpty()) {
            // An in-patient is read straight from the master file; for other types the unit's own
            // cash record comes first, and the master file is read when there is none.
            if (patientType == QLatin1String("I"))
                Load_MasterPatientInfo(true);
            else if (!Load_CashPatientInfo())
                // A patient the hospital knows keeps the hospital's number: a save must not give
                // them a second identity as a new cash patient.
                Load_MasterPatientInfo(false);
        }

        showPickedClassification();
    });
}

bool frmCashRegister::Load_CashPatientInfo()
{
    Recordset rs = Db().CallProcedure(kCashInfoProcedure, {CurrentPatient.CurrentHospNum});
    // Leaves before any box or the type is touched, so the caller can fall back on the master
    // file.
    if (rs.eof())
        return false;
    // Whatever letter the registration check gave, a patient found here is saved as "O", so the
    // save writes the cash record again.
    CurrentPatient.CurrentPatientType = QStringLiteral("O");
    txtName[0]->setText(rs.text(QStringLiteral("LastName")));
    txtName[1]->setText(rs.text(QStringLiteral("FirstName")));
    txtName[2]->setText(rs.text(QStringLiteral("MiddleName")));
    (rs.text(QStringLiteral("sex")) == QLatin1String("M") ? optSex[0] : optSex[1])->setChecked(true);
    mskBirthDate->setShownDate(DateText::parse(rs.text(QStringLiteral("BirthDate"))).date());
    txtBirth[1]->setText(ageFromBirthDate());
    optType[0]->setChecked(true);
    for (QRadioButton* option : optType)
        option->setEnabled(false);
    txtHospital[0]->setText(rs.text(QStringLiteral("HospNum")));
    // May be empty; saveRegistration then creates the number.
    txtHospital[2]->setText(Registration.RegIDNum);
    txtNationality->setText(rs.text(QStringLiteral("NationalityID")));
    setFittedText(lblNationality, rs.text(QStringLiteral("Nationality")));
    txtBarangay->setText(rs.text(QStringLiteral("Barangay")));
    txtStreet->setText(rs.text(QStringLiteral("HouseStreet")));
    txtTown->setText(rs.text(QStringLiteral("ZipCode")));
    setFittedText(lblTown, rs.text(QStringLiteral("Town")) + QStringLiteral(", ") + rs.text(QStringLiteral("Province")));
    txtCivil->setText(rs.text(QStringLiteral("CivilStatusID")));
    setFittedText(lblCivil, rs.text(QStringLiteral("CivilStatus")));
    lockIdentity();
    return true;
}

void frmCashRegister::Load_MasterPatientInfo(bool confinement)
{
    clsPatientFinder& index = patientIndex();
    if (!index.ValidatePatient(CurrentPatient.CurrentHospNum))
        return;
    if (confinement) {
        const QString admission =
            openConfinementOf(CurrentPatient.CurrentHospNum);
        if (!admission.isEmpty()) {
            Registration.RegIDNum = admission;
            CurrentPatient.CurrentPatientType = QStringLiteral("I");
        } else {
            // Without an open confinement an "I" falls back to "O", so the save also writes a cash
            // record. RegIDNum keeps the value it had.
            CurrentPatient.CurrentPatientType = QStringLiteral("O");
        }
    }
    fillFromMaster(true);
    const clsAccountRecord& account = index.PatientMaster.Account;
    // An account number equal to the hospital number is the patient's own. With hospital number
    // 1234, account 1234 shows as personal and stays locked, while account 77 shows as a company
    // account. The comparison reads the box as fillFromMaster left it.
    if (account.AccountNumber == txtHospital[0]->text()) {
        showPersonalAccount(account.AccountNumber);
        txtAccount->setEnabled(false);
        lblAccount->setEnabled(false);
    } else {
        showCompanyAccount(account.AccountNumber, account.company);
    }
}

QString frmCashRegister::New_HemoCashNumber()
{
    return Db().RunOutputProcedure(QStringLiteral("HEMODIALYSIS..sp_NewHemoCashNumber"), QStringLiteral("@HemoNum"), 10);
}

void frmCashRegister::cmdSave_Click()
{
    if (!Check_Entries())
        return;
    // The boxes listed are the ones saveRegistration may fill with new numbers; a further number
    // created there belongs in this list too.
    commitSave([this] { saveRegistration(); }, {txtHospital[0], txtHospital[2], txtHospital[3]});
}

void frmCashRegister::saveRegistration()
{
    // The hospital number must exist before the cash record is written, because it is that
    // record's first value. A number already shown is kept.
    if (txtHospital[0]->text().isEmpty())
        txtHospital[0]->setText(New_HemoCashNumber().trimmed());
    if (CurrentPatient.CurrentPatientType == QLatin1String("O")) {
        // A blank birth date goes as a null value instead of a date text, and sex is "F" whenever
        // the first option is not checked.
        Db().ExecuteProcedure(
            kSaveCashPatientProcedure,
            {txtHospital[0]->text(), txtName[0]->text(), txtName[1]->text(), txtName[2]->text(), txtStreet->text(),
             txtBarangay->text(), txtTown->text(), birthDateBlank() ? QVariant() : QVariant(DateText::shortDate(birthDate())),
             txtBirth[1]->text(), optSex[0]->isChecked() ? QStringLiteral("M") : QStringLiteral("F"), txtCivil->text(),
             txtNationality->text(), registeredAt()});
    }
    // A loaded admission number is kept; a new one gets the suffix, so 1234 becomes "1234B".
    if (txtHospital[2]->text().isEmpty())
        txtHospital[2]->setText(New_HemoIDNum() + QStringLiteral("B"));
    if (txtHospital[3]->text().isEmpty())
        txtHospital[3]->setText(New_HemoNum());
    // Comes last, when the three number boxes have been filled.
    writeRegistrationRow();
}
