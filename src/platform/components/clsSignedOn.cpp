#include "platform/components/clsSignedOn.h"

#include "base/DateText.h"
#include "platform/components/frmSignOn.h"
#include "platform/components/UpgradeProgress.h"
#include "base/Controls.h"
#include "base/DbError.h"
#include "base/DrawnWait.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/ServerEngine.h"

#include "base/MsgBox.h"
#include "base/ShellCommand.h"
#include "platform/server/ServerFunctions.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <exception>
#include <sodium.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

const QString clsSignedOn::kInvalidCredentials =
    QStringLiteral("The user name or password is not correct. Please try again.");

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

// Verified in place of a user's hash when the name is unknown or locked out, so that such a try
// takes as long as a wrong password from the very first one. It is the hash of a random password
// nobody kept, made with the same settings as hashPassword's, and ready before any try.
const QByteArray kDecoyHash =
    QByteArrayLiteral("$argon2id$v=19$m=65536,t=2,p=1$eUB2QUo3BAGt51osYKJyNQ$VQ7wtl63y5zIBXMFUdSvzMD1SPWZIV2X+wGx15CLpZc");

clsSignedOn::VerificationHook& verificationHook()
{
    static clsSignedOn::VerificationHook hook;
    return hook;
}

bool verify(const QByteArray& hash, const QString& password)
{
    if (verificationHook())
        verificationHook()(hash);
    const QByteArray pw = password.toUtf8();
#ifdef __GLIBC__
    // The hash takes its tens of megabytes on top of what the program holds: what the start-up has
    // freed goes back to the system first, so that the sign-on's peak is the program and the hash,
    // not those and the start-up's leftovers besides.
    malloc_trim(0);
#endif
    return crypto_pwhash_str_verify(hash.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}

// The name's latest tries: whether each is being checked, by a workstation that has not told its
// outcome yet and whose check began within the last kCheckSeconds.
constexpr char kTriesSql[] = R"sql(SELECT FailedAt, CASE WHEN Checking <> 0 AND FailedAt >= ? THEN rowid ELSE 0 END
FROM Password..tbSignOnFailure WHERE UserID = ? ORDER BY FailedAt DESC, rowid DESC)sql";
constexpr char kReserveTrySql[] = R"sql(INSERT INTO Password..tbSignOnFailure (UserID, FailedAt, Checking)
VALUES (?, ?, 1) RETURNING rowid)sql";
constexpr char kTryFailedSql[] = R"sql(UPDATE Password..tbSignOnFailure SET Checking = 0 WHERE rowid = ?)sql";
// Tries older than two windows can no longer lock anyone out.
constexpr char kForgetOldFailuresSql[] = R"sql(DELETE FROM Password..tbSignOnFailure WHERE FailedAt < ?)sql";
constexpr char kUserCountSql[] = R"sql(SELECT COUNT(*) FROM Password..tbPasswordUser)sql";
constexpr char kUserExistsSql[] = R"sql(SELECT 1 FROM Password..tbPasswordUser WHERE UserID = ?)sql";
constexpr char kAddUserSql[] = R"sql(INSERT INTO Password..tbPasswordUser (UserID, EmployeeCode, LastName, FirstName,
MiddleName, PasswordHash, Active) VALUES (?, ?, ?, ?, ?, ?, 1))sql";
constexpr char kAddUserDeptSql[] = R"sql(INSERT INTO Password..tbPasswordUserDept (UserID, DeptCode) VALUES (?, ?) ON CONFLICT DO NOTHING)sql";
// A sign-on clears the failures before it, but not a try another workstation is checking now.
constexpr char kForgetFailuresSql[] = R"sql(DELETE FROM Password..tbSignOnFailure
WHERE UserID = ? AND (Checking = 0 OR rowid = ? OR FailedAt < ?))sql";

// A password's check takes a fraction of a second: a try still marked as being checked this long
// after it began is one whose program ended during its check, a failure. A try that waits for others
// being checked waits no longer than this for one of them to end.
constexpr int kCheckSeconds = 5;

QDateTime storedTime(const QString& text)
{
    return QDateTime::fromString(text, DateText::kStorageFormat);
}

// A name is locked out for the window's length from its last failed try, when that try and the
// ones before it make the limit within one window. `times` are the tries' times, the latest first.
bool lockedOut(const QList<QDateTime>& times, const QDateTime& now)
{
    if (times.size() < clsSignedOn::kLockOutFailures)
        return false;
    const QDateTime last = times.first();
    const QDateTime first = times.at(clsSignedOn::kLockOutFailures - 1);
    const qint64 window = qint64(clsSignedOn::kLockOutMinutes) * 60;
    return first.secsTo(last) < window && now < last.addSecs(window);
}

// Where a try stands before its password is checked.
struct TryPlace
{
    qint64 row = 0;          // its row, written as a failure being checked; 0 when it has none
    bool locked = false;     // the name's failures lock it out
    QList<qint64> checking;  // else, the other tries being checked that it waits for
};

// Takes a try's place before its password is checked: in one transaction that holds the write
// lock, so that no other workstation counts between. The name's failures lock it out at the limit.
// Below it, a try that would reach the limit only if the tries other workstations are checking now
// failed waits for them (the caller tries again): they may be right passwords, which clear the count.
// Otherwise the try is written as a failure being checked, so that a program that ends during the
// check leaves a failure, which grows old as any other. So no more wrong passwords are checked within
// a window than the limit, however many workstations try at once.
TryPlace takeTryPlace(Connection& c, const QString& tried, const QDateTime& now)
{
    TryPlace place;
    c.writeAllOrNothing([&] {
        c.exec(QString::fromLatin1(kForgetOldFailuresSql),
               {ServerFunctions::storageText(now.addSecs(-2 * 60 * qint64(clsSignedOn::kLockOutMinutes)))});
        QList<QDateTime> failures;
        QList<QDateTime> all;
        for (Recordset rs = c.query(QString::fromLatin1(kTriesSql),
                                    {ServerFunctions::storageText(now.addSecs(-kCheckSeconds)), tried});
             !rs.eof() && failures.size() < clsSignedOn::kLockOutFailures; rs.MoveNext()) {
            const QDateTime at = storedTime(rs.text(0));
            const qint64 checking = rs.Fields(1).toLongLong();
            if (all.size() < clsSignedOn::kLockOutFailures)
                all << at;
            if (checking == 0)
                failures << at;
            else
                place.checking << checking;
        }
        if (lockedOut(failures, now)) {
            place.locked = true;
            return;
        }
        if (lockedOut(all, now))
            return;
        place.checking.clear();
        place.row = c.query(QString::fromLatin1(kReserveTrySql), {tried, ServerFunctions::storageText(now)})
                        .Fields(0)
                        .toLongLong();
    });
    return place;
}

// A try's place, waiting while the tries being checked elsewhere may yet free one: as long as one of
// them ends every kCheckSeconds. Returns the try's row, or 0 when the name is locked out, counting
// the tries that did not end within that time as failed.
qint64 reserveTry(Connection& c, const QString& tried)
{
    QElapsedTimer sinceLastEnded;
    sinceLastEnded.start();
    QList<qint64> waitedFor;
    // Drawn as every wait of the program's, once it has to wait at all.
    std::unique_ptr<DrawnWait> waiting;
    for (;;) {
        const TryPlace place = takeTryPlace(c, tried, c.statementTime());
        if (place.row != 0 || place.locked)
            return place.row;
        if (place.checking != waitedFor) {
            waitedFor = place.checking;
            sinceLastEnded.restart();
        } else if (sinceLastEnded.hasExpired(kCheckSeconds * 1000)) {
            return 0;
        }
        if (!waiting)
            waiting = std::make_unique<DrawnWait>(QStringLiteral("Waiting for the sign-on another workstation is checking..."));
        waiting->wait(-1, 100);
    }
}
} // namespace

void clsSignedOn::setVerificationHook(VerificationHook hook) { verificationHook() = std::move(hook); }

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

void clsSignedOn::ShowMain(const std::function<void()>& meanwhile)
{
    // The dialog needs nothing of the file: it is made while the file is prepared, and shown only
    // once the file has passed its checks and has users.
    std::unique_ptr<frmSignOn> dialog;
    std::exception_ptr meanwhileFailed;
    const auto whileTheFileIsPrepared = [&] {
        try {
            if (meanwhile)
                meanwhile();
        } catch (...) {
            meanwhileFailed = std::current_exception();
            return;
        }
        dialog = std::make_unique<frmSignOn>(this, m_owner);
    };
    const auto passOnWhatMeanwhileThrew = [&] {
        if (meanwhileFailed)
            std::rethrow_exception(meanwhileFailed);
    };
    try {
        const bool unclean = HospitalServer::leftUnclean(m_path);
        // The first start after an upgrade may fill a new table from the file's rows: a window
        // then shows how far it has come. The sign-on works through the connection that checked
        // the file, which has read the schema already.
        m_prepared = prepareShowingProgress(m_path, HospitalServer::demoRequested(), m_owner, whileTheFileIsPrepared);
        passOnWhatMeanwhileThrew();
        // After a program that did not close the file, every page is checked, behind the sign-on
        // and the work, so nobody waits for it; damage it finds is told when it is found.
        if (unclean)
            HospitalServer::checkInBackground(m_path, m_owner ? static_cast<QObject*>(m_owner) : qApp,
                                              [](const QString& damaged) { MsgBox(damaged, vbCritical, AppTitle); });
        if (m_prepared->query(QString::fromLatin1(kUserCountSql)).Fields(0).toInt() == 0) {
            const QString tool = ShellCommand::line(
                {QStringLiteral("corvanta-adduser"), QStringLiteral("--database"), m_path, QStringLiteral("--department"),
                 m_deptCode.isEmpty() ? QStringLiteral("9") : m_deptCode, QStringLiteral("--employee"),
                 QStringLiteral("CODE"), QStringLiteral("--last-name"), QStringLiteral("NAME")},
                {QStringLiteral("USERID")});
            MsgBox(QStringLiteral("The hospital database %1 has no users yet. Create the first one with the "
                                  "program's tool, then start the program again:\n\n%2")
                       .arg(m_path, tool),
                   vbInformation, QStringLiteral("Sign On"));
            return;
        }
    } catch (const DbError& e) {
        passOnWhatMeanwhileThrew();
        showFailure({}, e.Description(), QStringLiteral("Sign On"));
        return;
    }
    ShowModal(dialog.get());
}

Connection& clsSignedOn::SQLConnection()
{
    if (!m_connection)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    return *m_connection;
}

QString clsSignedOn::ServerName() const
{
    if (!Connected())
        return {};
    return m_connection->server() ? m_connection->server()->serverName() : QStringLiteral("(local embedded server)");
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
    const QString name = userId.trimmed();
    try {
        // The connection that checked the file at the start serves the tries until one succeeds.
        connection = m_prepared ? std::move(m_prepared) : Connection::open(m_path);
        const auto refuse = [&](const QString& refusal) {
            m_prepared = std::move(connection);
            return refusal;
        };
        Recordset user = connection->query(kUserSql, {name});
        // A try is known by the name as far as a user name can reach, whatever length was typed.
        const QString tried = name.left(kMaxUserIdLength);
        const qint64 reserved = reserveTry(*connection, tried);
        // A locked-out name is not even checked, but it costs the same work as one that is.
        const bool locked = reserved == 0;
        const bool known = !user.eof() && !locked;
        const QByteArray hash = known ? user.text(QStringLiteral("PasswordHash")).toUtf8() : kDecoyHash;
        // The pages the connection has read so far go back before the hash takes its work area,
        // with the large pages they were kept in.
        connection->releaseCache();
        const bool passwordRight = verify(hash, password) && known;
        if (locked)
            return refuse(kInvalidCredentials);
        const bool departmentRight =
            passwordRight
            && !connection->query(kDepartmentAccessSql, {user.text(QStringLiteral("UserID")), m_deptCode}).eof();
        if (!departmentRight) {
            connection->exec(QString::fromLatin1(kTryFailedSql), {reserved});
            return refuse(kInvalidCredentials);
        }
        connection->exec(QString::fromLatin1(kForgetFailuresSql),
                         {tried, reserved,
                          ServerFunctions::storageText(connection->statementTime().addSecs(-kCheckSeconds))});
        m_userId = user.text(QStringLiteral("UserID"));
        m_employeeCode = user.text(QStringLiteral("EmployeeCode"));
        m_employeeName = employeeNameOf(user.text(QStringLiteral("LastName")), user.text(QStringLiteral("FirstName")),
                                        user.text(QStringLiteral("MiddleName")));
    } catch (const DbError& e) {
        return e.Description();
    }
    m_connection = std::move(connection);
    return {};
}

QString clsSignedOn::employeeNameOf(const QString& lastName, const QString& firstName, const QString& middleName)
{
    const QString given = (firstName + u' ' + middleName).trimmed();
    QString name = lastName.trimmed();
    if (!given.isEmpty())
        name += QStringLiteral(", ") + given;
    return name;
}

void clsSignedOn::addUser(const QString& path, const NewUser& user, const QString& password)
{
    const QString userId = user.userId.trimmed();
    if (userId.isEmpty() || userId.size() > kMaxUserIdLength)
        throw DbError(QStringLiteral("A user name has 1 to %1 characters.").arg(kMaxUserIdLength));
    if (user.employeeCode.trimmed().isEmpty() || user.lastName.trimmed().isEmpty())
        throw DbError(QStringLiteral("A user needs an employee code and a last name."));
    if (user.departments.isEmpty())
        throw DbError(QStringLiteral("A user needs at least one department."));
    if (password.size() < kMinPasswordLength || password.size() > kMaxPasswordLength)
        throw DbError(QStringLiteral("A password has %1 to %2 characters.").arg(kMinPasswordLength).arg(kMaxPasswordLength));
    HospitalServer::prepare(path);
    auto c = Connection::open(path);
    const QString hash = hashPassword(password);
    InTransaction(*c, [&] {
        if (!c->query(QString::fromLatin1(kUserExistsSql), {userId}).eof())
            throw DbError(QStringLiteral("The user %1 exists already.").arg(userId));
        c->exec(QString::fromLatin1(kAddUserSql),
                {userId, user.employeeCode.trimmed(), user.lastName.trimmed(), user.firstName.trimmed(),
                 user.middleName.trimmed(), hash});
        for (const QString& dept : user.departments)
            c->exec(QString::fromLatin1(kAddUserDeptSql), {userId, dept.trimmed()});
    });
}
