/*
 * Hands out the sign-on component's connection and copies the server's clock and the hospital
 * settings into the program-wide state. Db() checks the sign-on at each call, so the readers below
 * carry no check of their own: without a sign-on they fail with DbError before any statement is
 * sent. ServerNow goes through Get_ServerDate and takes its result from Session.ServerDate, so the
 * two agree on one reading.
 */
#include "shared/Database.h"

#include "platform/components/clsSignedOn.h"
#include "base/DateText.h"
#include "platform/server/ServerClock.h"
#include "shared/modGlobals.h"

Connection& Db()
{
    if (!SignedOn || !SignedOn->Connected())
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    return SignedOn->SQLConnection();
}

QString SignedOnEmployeeCode() { return SignedOn ? SignedOn->EmployeeCode() : QString(); }

namespace {
const QString kServerDateSql = QStringLiteral(R"sql(select GETDATE() AS Tdate)sql");
const QString kHospitalInfoSql = QStringLiteral(R"sql(Select * from PATIENT_DATA..tbHospitalInfo)sql");
} // namespace

void Get_ServerDate()
{
    Recordset rs = Db().OpenRecordset(kServerDateSql);
    const QDateTime at = DateText::parse(rs.text(QStringLiteral("Tdate")));
    rs.Close();
    // Checked before the assignment below, so an unreadable date leaves ServerDate at its previous
    // reading.
    if (!at.isValid())
        throw DbError(QStringLiteral("The server returned no valid date."));
    Session.ServerDate = DateText::serverDateText(at);
    // What the program dates without asking the server (a printout's time) keeps its clock too.
    if (Db().server())
        ServerClock::follow(at);
}

QDateTime ServerNow()
{
    Get_ServerDate();
    return DateText::parse(Session.ServerDate);
}

namespace {
QString textOf(const Recordset& rs, const char* column)
{
    const QString name = QString::fromLatin1(column);
    if (rs.isNull(name))
        throw DbError(QStringLiteral("Invalid use of Null"), 94);
    return rs.text(name);
}

bool switchOf(const Recordset& rs, const char* column)
{
    const QString value = textOf(rs, column).trimmed();
    if (value.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number != 0;
}
} // namespace

void Get_HospitalInfo()
{
    Recordset rs = Db().OpenRecordset(kHospitalInfoSql);
    if (!rs.eof()) {
        // Assigned one by one: a NULL further down throws after the settings above it have already
        // been replaced.
        HospitalInfo.HospitalName = textOf(rs, "company");
        HospitalInfo.HospitalAddress = textOf(rs, "Address1");
        HospitalInfo.ByGeneric = switchOf(rs, "Bygeneric");
        HospitalInfo.MTSServerName = textOf(rs, "MTSServerName");
        HospitalInfo.HospitalPhone = textOf(rs, "PhoneNum");
        HospitalInfo.IsLBDirectCharging = switchOf(rs, "IsLBDirectCharging");
        HospitalInfo.IsXRDirectCharging = switchOf(rs, "IsXRDirectCharging");
        HospitalInfo.IsUSDirectCharging = switchOf(rs, "IsUSDirectCharging");
        HospitalInfo.IsCTDirectCharging = switchOf(rs, "IsCTDirectCharging");
        HospitalInfo.IsHSDirectCharging = switchOf(rs, "IsHSDirectCharging");
    }
    rs.Close();
}
