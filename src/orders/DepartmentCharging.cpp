/*
 * Starts a send of requests and posts its charges to the departments concerned. Begin_Send clears
 * the user's leftover rows and obtains the send number; DepartmentNotes gathers which departments
 * the orders touch; Charge_Departments then runs the charging procedures for that number. The
 * laboratory's request and reference numbers are left in SentRequests. No transaction is opened
 * here, so a caller that needs all or nothing must hold one.
 */
#include "orders/DepartmentCharging.h"

#include "shared/Database.h"
#include "shared/modGlobals.h"

namespace {

// Removes the user's rows with no send, those of the send given, and those of sends dated before
// today. Rows of the user's other sends of today stay.
const QString kClearStatRequests = QStringLiteral(R"sql(
DELETE FROM STATION..tbNurse_StatRequest
WHERE UserID = ? AND (SendID IS NULL OR SendID = ?
    OR SendID IN (SELECT SendID FROM STATION..tbNurseSend WHERE UserID = ? AND SendDate < date(GETDATE())))
)sql");

const QString kClearDepartmentCharging = QStringLiteral(R"sql(
DELETE FROM STATION..tbNurse_DepartmentCharging
WHERE UserID = ? AND (SendID IS NULL OR SendID = ?
    OR SendID IN (SELECT SendID FROM STATION..tbNurseSend WHERE UserID = ? AND SendDate < date(GETDATE())))
)sql");


// A number call's column of its first row; no row leaves the number as it was.
void readNumber(Recordset rs, const char* field, QString& number)
{
    if (!rs.eof())
        number = rs.text(field);
    rs.Close();
}

// The order counts: the first call yields the request number, which the last call passes back to
// get the reference number, after the charging has run.
void chargeLaboratory(const QString& admissionNum, const QString& sendDate, const QString& sendID)
{
    Connection& db = Db();
    const QString user = SignedOnEmployeeCode();
    readNumber(db.CallProcedure(QStringLiteral("STATION..sp_Nurse_Get_RequestNum_ReferenceNum"),
                                {admissionNum, user, QString(), QString(), sendID}),
               "RequestNum", SentRequests.LastRequestNum);
    db.CallProcedure(QStringLiteral("STATION..spNurse_PrintToWard"), {sendDate, Session.UnitDeptCode}).Close();
    db.ExecuteProcedure(QStringLiteral("LABORATORY..Lab_NurseCharging2"), {admissionNum.trimmed(), sendID});
    readNumber(db.CallProcedure(QStringLiteral("STATION..sp_Nurse_Get_RequestNum_ReferenceNum"),
                                {admissionNum, user, SentRequests.LastRequestNum, QStringLiteral("X"), sendID}),
               "ReferenceNum", SentRequests.LastReferenceNum);
}

} // namespace

void DepartmentNotes::note(const QString& dept)
{
    // A flag once set stays set, so "LB " followed by "XR" leaves both on. Codes other than these
    // five change nothing.
    const QString d = dept.trimmed();
    LB = LB || d == QLatin1String("LB");
    XR = XR || d == QLatin1String("XR");
    US = US || d == QLatin1String("US");
    CT = CT || d == QLatin1String("CT");
    HS = HS || d == QLatin1String("HS");
}

QString Begin_Send(const QString& admissionNum)
{
    SentRequests.LastRequestNum.clear();
    SentRequests.LastReferenceNum.clear();
    Connection& db = Db();
    const QString user = SignedOnEmployeeCode();
    // Both deletes take the same three values in this order: the user, the previous send's number,
    // and the user again for the subquery.
    const QVariantList clear{user, SentRequests.LastSendID, user};
    db.Execute(kClearStatRequests, clear);
    db.Execute(kClearDepartmentCharging, clear);
    Recordset rs = db.CallProcedure(QStringLiteral("STATION..sp_Nurse_NewSendNum"), {user, admissionNum});
    const QString sendID = rs.text("SendID");
    rs.Close();
    return sendID;
}

void Charge_Departments(const DepartmentNotes& notes, const QString& admissionNum, const QString& sendDate,
                        const QString& sendID)
{
    if (HospitalInfo.IsLBDirectCharging && notes.LB)
        chargeLaboratory(admissionNum, sendDate, sendID);
    // A department is charged only when its direct charging is switched on and the orders noted
    // it; with XR noted but switched off, nothing runs for it.
    const struct
    {
        bool on;
        const char* procedure;
    } departments[] = {
        {HospitalInfo.IsXRDirectCharging && notes.XR, "STATION..sp_Nurse_Save_XRCharging"},
        {HospitalInfo.IsUSDirectCharging && notes.US, "STATION..sp_Nurse_Save_USCharging"},
        {HospitalInfo.IsCTDirectCharging && notes.CT, "STATION..sp_Nurse_Save_CTCharging"},
        {HospitalInfo.IsHSDirectCharging && notes.HS, "STATION..sp_Nurse_Save_HSCharging"},
    };
    for (const auto& d : departments)
        if (d.on)
            Db().ExecuteProcedure(QString::fromLatin1(d.procedure),
                                  {admissionNum.trimmed(), SignedOnEmployeeCode().trimmed(), sendID});
}
