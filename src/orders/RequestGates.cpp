/*
 * Runs a chain of checks that each return true to let a request through, or show a message and
 * return false. The patient's numbers and type are copied from the window once; the patient index
 * is shared and may hold someone else, so refreshRecord has to run before closedAccount and
 * cashBasis read it. What differs between departments comes from one table, where a null entry
 * switches a check off.
 */
#include "orders/RequestGates.h"

#include "base/DateText.h"
#include "base/MsgBox.h"
#include "common/RecordWindow.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/server/Recordset.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modRequestChecks.h"

#include <QLineEdit>
#include <array>

namespace {

const QString kDischargeNoticeSql =
    QStringLiteral(R"sql(SELECT IDnum FROM STATION..tbNurseDischargeNotice WHERE IDnum = ?)sql");

// A null clearanceName skips the clearance gate and a null accountFlag the cash-basis gate, so NE
// and DI skip both and DT only the second. A row with an accountFlag also needs chargeName and
// office, because cashBasis puts them in its message without testing them. Keep the array size
// equal to the number of rows: a larger one would add entries with a null code.
const std::array<DepartmentCode, 14> kDepartments{{
    {"LB", "Laboratory", "Laboratory", "Billing", &clsAdmission::OkeyLab},
    {"XR", "Xray", "Xray", "Billing", &clsAdmission::OkeyXray},
    {"US", "Ultrasound", "Ultrasound", "Billing", &clsAdmission::OkeyUltra},
    {"CT", "CT", "CT", "Billing", &clsAdmission::OkeyCT},
    {"PT", "PT", "PT", "Billing", &clsAdmission::OkeyPT},
    {"PA", "PA", "Pulmo", "Billing", &clsAdmission::OkeyRTS},
    {"AU", "AU", "Audiometry", "Credit & Collection", &clsAdmission::OkeyAU},
    {"NU", "Nuclear", "Nuclear", "Billing", &clsAdmission::OkeyNU},
    {"HS", "HS", "Heart", "Billing", &clsAdmission::OkeyHS},
    {"NE", nullptr, nullptr, nullptr, nullptr},
    {"PH", "Pharmacy", "Pharmacy", "Billing", &clsAdmission::OkeyPH},
    {"CS", "CSR", "Central Supply", "Billing", &clsAdmission::OkeyCS},
    {"DT", "Dietary", nullptr, nullptr, nullptr},
    {"DI", nullptr, nullptr, nullptr, nullptr},
}};

const QString kMessage = QStringLiteral("Message");
const QString kNotifyBilling = QStringLiteral("If you have charges/requests to make, notify the Billing staff");
const QString kImmediately = QStringLiteral(" immediately for further instructions.....");

// Turns a missing component into a DbError, so the gates never dereference a null pointer.
clsPatientFinder& patientIndex()
{
    if (!PatientFinder)
        throw DbError(QStringLiteral("The patient index component is not available."));
    return *PatientFinder;
}

} // namespace

// The result points into the static table, so it stays valid and the caller must not free it. "lb"
// or "LB " finds nothing.
const DepartmentCode* findDepartment(const QString& code)
{
    for (const DepartmentCode& dept : kDepartments)
        if (code == QLatin1String(dept.code))
            return &dept;
    return nullptr;
}

// These are copies: a number typed into the window later is not seen by an existing object.
RequestGates::RequestGates(const RecordWindow& window)
    : m_admissionNum(window.txtId->text()), m_hospNum(window.txtPno->text()),
      m_patientType(window.patient().PatientType)
{
}

void RequestGates::refreshRecord()
{
    // Only one of the two records is reloaded; the other keeps whatever it held, which is why
    // closedAccount checks whose record each one is.
    clsPatientFinder& index = patientIndex();
    // Read again by this window's own numbers: a click in a patient list points the index at
    // whichever patient was clicked, also while this record stays open on another.
    if (m_patientType == QLatin1String("I"))
        index.Admission.load(m_admissionNum);
    else
        index.PatientClass.clsOutPatient.OpenOutPatient(m_admissionNum, m_hospNum);
}

// The mere presence of a row for the admission number refuses the request; its contents are not
// looked at.
bool RequestGates::dischargeNotice()
{
    Recordset rs = Db().OpenRecordset(kDischargeNoticeSql, {m_admissionNum.trimmed()});
    const bool notice = !rs.eof();
    rs.Close();
    if (!notice)
        return true;
    MsgBox(QStringLiteral("A discharge order has already been sent to Billing Department. ") + kNotifyBilling +
               kImmediately,
           vbExclamation, kMessage);
    return false;
}

bool RequestGates::closedAccount()
{
    const clsPatientFinder& index = patientIndex();
    // A record that belongs to no visit of this patient (the index still holds another patient's,
    // or none) has no dates of this patient's to show.
    const QString admission = m_admissionNum.trimmed();
    const clsAdmission& adm = index.Admission;
    const clsOutPatientRecord& visit = index.PatientClass.clsOutPatient;
    // The empty test matters because a blank number would otherwise equal the blank number of a
    // record that was not loaded.
    const bool admissionIsOurs = !admission.isEmpty() && adm.IDNumber.trimmed() == admission;
    const bool visitIsOurs = !admission.isEmpty() && visit.IDNumber.trimmed() == admission;
    // A date counts only from a record that belongs to this patient, and either record is enough
    // to refuse.
    const bool closed = (admissionIsOurs && DateText::isSet(adm.BillingDate)) || (visitIsOurs && DateText::isSet(visit.BillingDate));
    const bool discharged =
        (admissionIsOurs && DateText::isSet(adm.DischargeDate)) ||
        (visitIsOurs && DateText::isSet(visit.DischargeDate));
    if (!closed && !discharged)
        return true;
    // When both dates are set, the closed account is the one reported.
    const QString opening = closed ? QStringLiteral("The patient's account has already been closed. ")
                                   : QStringLiteral("The patient's has already been discharged. ");
    MsgBox(opening + kNotifyBilling + kImmediately, vbExclamation, AppTitle);
    return false;
}

bool RequestGates::departmentClearance(const DepartmentCode& dept)
{
    // The name is tested first, so a department without one passes with no clearance lookup; a
    // true lookup result is what refuses.
    if (!dept.clearanceName || !Check_ClearedDepartment(m_admissionNum, QString::fromLatin1(dept.code)))
        return true;
    const QString notify = QLatin1String(dept.code) == QLatin1String("DT")
                               ? QStringLiteral("If you have requests to make, notify the Billing staff")
                               : kNotifyBilling;
    MsgBox(QStringLiteral("Patient is already cleared by (") + QString::fromLatin1(dept.clearanceName) +
               QStringLiteral(" Department). ") + notify + kImmediately,
           vbInformation, kMessage);
    return false;
}

// Type "O" passes without touching the index. For other types the account flag must be set on this
// patient's own admission; if the index holds a different admission the request is refused, unlike
// in closedAccount, where a foreign record is ignored.
bool RequestGates::cashBasis(const DepartmentCode& dept)
{
    if (!dept.accountFlag || m_patientType == QLatin1String("O"))
        return true;
    const clsAdmission& adm = patientIndex().Admission;
    const bool ours = adm.IDNumber.trimmed() == m_admissionNum.trimmed();
    // The member pointer picks the flag from the table row: for XR this reads adm.OkeyXray.
    if (ours && adm.*dept.accountFlag)
        return true;
    const QString office = QString::fromUtf8(dept.office);
    MsgBox(QStringLiteral("The patient's account has been placed under cash basis ") + QStringLiteral("for ( ") +
               QString::fromLatin1(dept.chargeName) + QStringLiteral(" Charges ) by the ") + office +
               QStringLiteral(" Officer. ") + QStringLiteral("Please refer to ") + office +
               QStringLiteral(" Department for further instructions."),
           vbExclamation, kMessage);
    return false;
}

// The && chain stops at the first refusal, so the user sees at most one gate's message and later
// gates do no reads.
bool RequestGates::passAll(const DepartmentCode& dept)
{
    refreshRecord();
    return dischargeNotice() && closedAccount() && departmentClearance(dept) && cashBasis(dept);
}
