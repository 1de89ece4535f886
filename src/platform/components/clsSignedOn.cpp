#include "platform/components/clsSignedOn.h"

#include "platform/components/frmSignOn.h"
#include "base/DbError.h"
#include "platform/server/HospitalServer.h"
#include "base/MsgBox.h"

#include <sodium.h>

const QString clsSignedOn::kInvalidCredentials =
    QStringLiteral("The user name or password is not correct. Please try again.");
const QString clsSignedOn::kNoDepartmentAccess =
    QStringLiteral("You have no access to this department's program.");

namespace {
const QString kUserSql = QStringLiteral(R"sql(
SELECT UserID, EmployeeCode, LastName, FirstName, MiddleName, PasswordHash
FROM Password..tbPasswordUser WHERE UserID = ? AND Active <> 0)sql");
const QString kDepartmentAccessSql = QStringLiteral(R"sql(
SELECT 1 FROM Password..tbPasswordUserDept WHERE UserID = ? AND DeptCode = ?)sql");

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Verifies against a hash of an unknown password when the user does not exist, so a wrong user
// name takes as long to refuse as a wrong password.
const QByteArray& decoyHash()
{
    static const QByteArray hash = clsSignedOn::hashPassword(QStringLiteral("decoy-password")).toUtf8();
    return hash;
}

bool verify(const QByteArray& hash, const QString& password)
{
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}
} // namespace

clsSignedOn::clsSignedOn(const QString& databasePath)
    : m_path(databasePath.isEmpty() ? HospitalServer::databasePath() : databasePath)
{
}

clsSignedOn::~clsSignedOn() = default;

QString clsSignedOn::hashPassword(const QString& password)
{
    if (!sodiumReady())
        throw DbError(QStringLiteral("The password library could not start."));
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw DbError(QStringLiteral("Out of memory while hashing a password."));
    return QString::fromLatin1(out);
}

void clsSignedOn::ShowMain()
{
    try {
        HospitalServer::prepare(m_path);
    } catch (const DbError& e) {
        MsgBox(e.Description(), vbCritical, QStringLiteral("Sign On"));
        return;
    }
    frmSignOn dialog(this, m_owner);
    ShowModal(&dialog);
}

Connection& clsSignedOn::SQLConnection()
{
    if (!m_connection)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    return *m_connection;
}

QString clsSignedOn::ServerName() const
{
    return Connected() ? QStringLiteral("(local embedded server)") : QString();
}

QString clsSignedOn::Database() const
{
    return Connected() ? m_path : QString();
}

QString clsSignedOn::UserID() const
{
    return Connected() ? m_userId : QString();
}

QString clsSignedOn::signOn(const QString& userId, const QString& password)
{
    if (!sodiumReady())
        return QStringLiteral("The password library could not start.");
    std::unique_ptr<Connection> connection;
    try {
        connection = Connection::open(m_path);
        Recordset user = connection->query(kUserSql, {userId.trimmed()});
        if (user.eof()) {
            verify(decoyHash(), password);
            return kInvalidCredentials;
        }
        if (!verify(user.text(QStringLiteral("PasswordHash")).toUtf8(), password))
            return kInvalidCredentials;
        Recordset dept = connection->query(kDepartmentAccessSql, {user.text(QStringLiteral("UserID")), m_deptCode});
        if (dept.eof())
            return kNoDepartmentAccess;
        m_userId = user.text(QStringLiteral("UserID"));
        m_employeeCode = user.text(QStringLiteral("EmployeeCode"));
        const QString given = (user.text(QStringLiteral("FirstName")) + u' ' + user.text(QStringLiteral("MiddleName"))).trimmed();
        m_employeeName = user.text(QStringLiteral("LastName")).trimmed();
        if (!given.isEmpty())
            m_employeeName += QStringLiteral(", ") + given;
    } catch (const DbError& e) {
        return e.Description();
    }
    m_connection = std::move(connection);
    return {};
}
