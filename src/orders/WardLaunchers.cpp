// The launchers of the send-requests tab that open the ward-order windows, the new diet and the
// histopathology request, with the checks each runs before its window opens.
#include "orders/SendRequestsArea.h"

#include "orders/NurseActivityArea.h"

#include "base/DateText.h"
#include "base/MsgBox.h"
#include "common/RecordWindow.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/components/clsSignedOn.h"
#include "platform/components/clsTissueExamRequest.h"
#include "requests/frmCSREntry.h"
#include "requests/frmPHEntry.h"
#include "requests/frmPostDiet.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modRequestChecks.h"

#include <QLineEdit>

namespace {

// Only the existence of a row matters to Pass_AccountGates, which binds the trimmed admission
// number to the single placeholder.
const QString kDischargeNoticeSql = QStringLiteral(R"sql(
SELECT IDnum FROM STATION..tbNurseDischargeNotice WHERE IDnum = ?)sql");

// The text ends without a space because kImmediately, which is appended to it, begins with one.
const QString kNotifyBilling = QStringLiteral("If you have charges/requests to make, notify the Billing staff");
const QString kImmediately = QStringLiteral(" immediately for further instructions.....");
const QString kMessage = QStringLiteral("Message");

// Dietary has no chargeName: the field is read only for the cash-basis message in
// Request_WardOrders, which is called here with PH and CS.
struct WardDepartment
{
    const char* code;
    const char* clearanceName;
    const char* chargeName;
};
const WardDepartment kWardDepartments[] = {
    {"PH", "Pharmacy", "Pharmacy"},
    {"CS", "CSR", "Central Supply"},
    {"DT", "Dietary", nullptr},
};

// A code missing from the table gets the first row, so "XX" would be worded as Pharmacy;
// reordering the rows changes that answer.
const WardDepartment& wardDepartment(const QString& code)
{
    for (const WardDepartment& d : kWardDepartments)
        if (code == QLatin1String(d.code))
            return d;
    return kWardDepartments[0];
}

} // namespace

// Rereads the patient's record, then refuses in a fixed order: discharge notice, closed account,
// discharge. A database error is shown and counts as a refusal too.
bool SendRequestsArea::Pass_AccountGates(bool quietWithoutDischargeDate)
{
    RecordWindow& w = window();
    const QString admission = w.txtId->text();
    const QString patientType = patient().PatientType;
    try {
        clsAdmission& stay = PatientFinder->Admission;
        clsOutPatientRecord& visit = PatientFinder->PatientClass.clsOutPatient;
        // The numbers are compared trimmed, so padding alone does not turn a refresh of the held
        // stay into a new load.
        if (patientType == QLatin1String("I"))
            stay.IDNumber.trimmed() == admission.trimmed() ? stay.Refresh() : stay.load(admission);
        else
            visit.OpenOutPatient(admission, w.txtPno->text());

        if (!Db().OpenRecordset(kDischargeNoticeSql, {admission.trimmed()}).eof()) {
            MsgBox(QStringLiteral("A discharge order has already been sent to Billing Department. ") + kNotifyBilling +
                       kImmediately,
                   vbExclamation, kMessage);
            return false;
        }
        // A record of the patient index still holding another visit reports nothing for this one.
        const bool ownStay = stay.IDNumber.trimmed() == admission.trimmed();
        const bool ownVisit = visit.IDNumber.trimmed() == admission.trimmed();
        // With in-patient 1001 open while the visit record still holds 2002, ownVisit is false and
        // the dates of 2002 cannot block 1001.
        const bool closed = (ownStay && DateText::isSet(stay.BillingDate)) || (ownVisit && DateText::isSet(visit.BillingDate));
        const bool discharged = (ownStay && DateText::isSet(stay.DischargeDate)) || (ownVisit && DateText::isSet(visit.DischargeDate));
        if (closed || discharged) {
            // Charge posting says nothing of a discharge the header does not show.
            if (!closed && quietWithoutDischargeDate && w.txtDateDischarged->text().isEmpty())
                return false;
            // A stay both closed and discharged gets the closed text. The quiet return above drops
            // the message but still refuses.
            MsgBox((closed ? QStringLiteral("The patient's account has already been closed. ")
                           : QStringLiteral("The patient's has already been discharged. ")) +
                       kNotifyBilling + kImmediately,
                   vbExclamation);
            return false;
        }
        return true;
    } catch (const DbError& e) {
        showFailure({}, e.Description());
        return false;
    }
}

// Asks about the account first, so a patient stopped there never gets the clearance message as
// well. Passing false means a discharge is reported even when the header shows no date.
bool SendRequestsArea::Pass_LauncherGates(const QString& deptCode)
{
    if (!Pass_AccountGates(false))
        return false;
    // Starts false, so a check that throws before assigning it leaves the launcher shut.
    bool cleared = false;
    runGuarded({}, [&] { cleared = Check_LauncherClearance(deptCode); });
    return cleared;
}

// True means the launcher may go on, the reverse of what Check_ClearedDepartment answers. Errors
// are not caught here, so both callers in this file wrap the call in runGuarded.
bool SendRequestsArea::Check_LauncherClearance(const QString& deptCode)
{
    if (!Check_ClearedDepartment(window().txtId->text(), deptCode))
        return true;
    const bool dietary = deptCode == QLatin1String("DT");
    MsgBox(QStringLiteral("Patient is already cleared by (") +
               QString::fromLatin1(wardDepartment(deptCode).clearanceName) + QStringLiteral(" Department). ") +
               (dietary ? QStringLiteral("If you have requests to make, notify the Billing staff") : kNotifyBilling) +
               kImmediately,
           vbInformation, kMessage);
    return false;
}

void SendRequestsArea::Request_Pharmacy()
{
    // Returns nothing, so launched is emitted after a refusal as well as after an entry window has
    // closed.
    Request_WardOrders(QStringLiteral("PH"));
    emit launched(Pharmacy);
}

void SendRequestsArea::Request_CentralSupply()
{
    Request_WardOrders(QStringLiteral("CS"));
    emit launched(CentralSupply);
}

void SendRequestsArea::Request_WardOrders(const QString& deptCode)
{
    RecordWindow& w = window();
    const bool pharmacy = deptCode == QLatin1String("PH");
    // The charge window opens the entry only while the account is open and takes the department's
    // charges; the cash window opens it at once.
    if (w.kind() == RecordWindow::Kind::Charge) {
        try {
            clsAdmission& stay = PatientFinder->Admission;
            // held tells whether the admission was found; the out-patient branch below depends on
            // it.
            const bool held = stay.IDNumber.trimmed() == w.txtId->text().trimmed() ? stay.Refresh() : stay.load(w.txtId->text());
            bool closed = DateText::isSet(stay.BillingDate);
            bool charges = pharmacy ? stay.OkeyPH : stay.OkeyCS;
            // An out-patient's number names a visit, of which the index holds no admission: no
            // billing officer has placed it under cash basis, and its own billing date closes it.
            const QString patientType = patient().PatientType;
            if (!held && patientType != QLatin1String("I")) {
                clsOutPatientRecord& visit = PatientFinder->PatientClass.clsOutPatient;
                // A visit that cannot be opened leaves closed false, so the entry still opens;
                // BillingDate is read only after a successful open.
                closed = visit.OpenOutPatient(w.txtId->text(), w.txtPno->text()) && DateText::isSet(visit.BillingDate);
                charges = true;
            }
            if (closed) {
                MsgBox(QStringLiteral("The patient's account has already been closed . ") +
                           QStringLiteral("If you have charges to make, notify the Billing staff") +
                           QStringLiteral(" immediateley for further instructions....."),
                       vbExclamation);
                return;
            }
            if (!charges) {
                MsgBox(QStringLiteral("The patient's account has been placed under cash basis ") + QStringLiteral("for ( ") +
                           QString::fromLatin1(wardDepartment(deptCode).chargeName) +
                           QStringLiteral(" Charges ) by the Billing Officer. ") +
                           QStringLiteral("Please refer to Billing Department for further instructions."),
                       vbExclamation, kMessage);
                return;
            }
        } catch (const DbError& e) {
            // The account state is unknown after a failed read, so the entry stays shut.
            showFailure({}, e.Description());
            return;
        }
    }
    // A code other than PH opens the central supply entry. Each form lives in its own block and is
    // destroyed before the lists are reloaded.
    if (pharmacy) {
        frmPHEntry entry(w);
        ShowModal(&entry);
    } else {
        frmCSREntry entry(w);
        ShowModal(&entry);
    }
    // Runs however the entry was left, saved or cancelled; the refusals above return before it.
    Load_RequestLists();
}

void SendRequestsArea::Post_NewDiet()
{
    RecordWindow& w = window();
    // Here true means refused, the opposite sense to the flag in Pass_LauncherGates. The test
    // below also stops when the guarded check itself fails.
    bool cleared = false;
    if (!runGuarded(QString(), [&] { cleared = !Check_LauncherClearance(QStringLiteral("DT")); }) || cleared)
        return;
    {
        // The block ends the form's life before the record is reread. A failed Form_Load skips
        // showing the form, yet the reload below still runs.
        frmPostDiet diet(&w);
        if (runGuarded(QString(), [&] { diet.Form_Load(); }))
            ShowModal(&diet);
    }
    // Saved or not, the record shows the diet the database now holds.
    runGuarded(QString(), [&] { w.loadDiet(); });
}

void SendRequestsArea::Request_Histopathology()
{
    // Without the request component nothing happens; with nobody signed on, the form gets an empty
    // employee name.
    if (TissueExamRequest)
        TissueExamRequest->showform(window().txtId->text(), false, SignedOn ? SignedOn->employeename() : QString());
}

void SendRequestsArea::Load_RequestLists()
{
    // A window without the nurse activity area has no lists to refresh, so the null answer is
    // simply passed over.
    if (NurseActivityArea* activity = window().area<NurseActivityArea>())
        activity->runLoad();
}
