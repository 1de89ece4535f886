#include "platform/server/AccessCodes.h"

#include "base/DbError.h"
#include "platform/server/Connection.h"

#include <sodium.h>

namespace AccessCodes {
namespace {

// The department of the hemodialysis unit's program: only its users may vouch for its entries.
const QString kUnitDepartment = QStringLiteral("9");

constexpr auto kUserWithAccessCode = R"sql(
SELECT u.LastName, u.FirstName, u.MiddleName, a.AccessCodeHash,
       EXISTS (SELECT 1 FROM Password..tbPasswordUserDept d WHERE d.UserID = u.UserID AND d.DeptCode = ?) AS UnitAccess
FROM CLINICAL_AREA..tbUserAccessCode a
JOIN Password..tbPasswordUser u ON u.UserID = a.UserID AND u.Active <> 0
WHERE a.UserID = ?)sql";

void startSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw DbError(QStringLiteral("The password library could not start."));
}

const QByteArray& decoyHash()
{
    static const QByteArray decoy = hash(QStringLiteral("decoy access code")).toLatin1();
    return decoy;
}

Recordset checkUserAccess(Connection& connection, const QVariantList& values)
{
    const QString userId = values.value(0).toString();
    const QString enciphered = values.value(1).toString();
    Recordset user = connection.query(QString::fromLatin1(kUserWithAccessCode), {kUnitDepartment, userId});
    const bool known = !user.eof();
    const bool codeMatches = matches(known ? user.text(QStringLiteral("AccessCodeHash")) : QString(), enciphered);
    std::vector<QVariantList> rows;
    if (known && codeMatches && user.Fields(QStringLiteral("UnitAccess")).toInt() != 0)
        rows.push_back({user.Fields(QStringLiteral("LastName")), user.Fields(QStringLiteral("FirstName")),
                        user.Fields(QStringLiteral("MiddleName"))});
    return Recordset::fromRows({QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("MiddleName")},
                               rows);
}

} // namespace

QString hash(const QString& enciphered)
{
    startSodium();
    const QByteArray code = enciphered.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, code.constData(), static_cast<unsigned long long>(code.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw DbError(QStringLiteral("Out of memory while hashing an access code."));
    return QString::fromLatin1(out);
}

bool matches(const QString& storedHash, const QString& enciphered)
{
    startSodium();
    const QByteArray code = enciphered.toUtf8();
    const QByteArray stored = storedHash.isEmpty() ? decoyHash() : storedHash.toLatin1();
    const bool verified = crypto_pwhash_str_verify(stored.constData(), code.constData(),
                                                   static_cast<unsigned long long>(code.size())) == 0;
    return verified && !storedHash.isEmpty();
}

std::vector<Procedure> procedures()
{
    Procedure check;
    check.name = QStringLiteral("CLINICAL_AREA..spCheckRozuzOvivUserAccess");
    check.parameters = {QStringLiteral("@UserID"), QStringLiteral("@AccessCode")};
    check.writes = false;
    check.native = checkUserAccess;
    return {check};
}

} // namespace AccessCodes
