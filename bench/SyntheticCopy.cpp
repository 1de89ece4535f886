/*
 * Gives a benchmark run a hospital it may write to, a SQLite copy or a server database as
 * benchOnServer() says. The process's copy is made on the first call and its path reused; a
 * benchmark's own file is copied from that one, so rows already written there come along. The
 * nurse is added last, through the program's Connection.
 */
#include "SyntheticCopy.h"
#include "BenchServer.h"

#include "platform/server/Connection.h"
#include "support/SyntheticHospital.h"

#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

// The whole file through SQLite, so that what another connection has in its log comes along.
bool copyHospital(const QString& from, const QString& to)
{
    // Null at first because a failed first open skips the second, and sqlite3_close_v2 ignores
    // null.
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    bool copied = false;
    if (sqlite3_open_v2(from.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_open(to.toUtf8().constData(), &target) == SQLITE_OK) {
        if (sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main")) {
            // -1 asks for all pages in one step; a busy or locked result counts as failure, with
            // no retry.
            copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            // Finish stands left of && so that it frees the backup even after a failed step.
            copied = sqlite3_backup_finish(backup) == SQLITE_OK && copied;
        }
    }
    sqlite3_close_v2(target);
    sqlite3_close_v2(source);
    return copied;
}

} // namespace

QString benchHospitalPath()
{
    if (benchOnServer())
        return benchServerHospital();
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString copy = dir.filePath(QStringLiteral("hospital.sqlite"));
        if (!copyHospital(syntheticHospitalPath(), copy))
            qFatal("could not copy the synthetic hospital into %s", qPrintable(dir.path()));
        return copy;
    }();
    return path;
}

QString syntheticCopyWithUser(const QTemporaryDir& dir, const QString& passwordHash)
{
    if (benchOnServer()) {
        const QString copy = benchServerCopy();
        addBenchNurse(*Connection::open(copy), passwordHash);
        return copy;
    }
    const QString copy = dir.path() + QStringLiteral("/hospital.sqlite");
    if (!copyHospital(benchHospitalPath(), copy))
        return {};
    addBenchNurse(*Connection::open(copy), passwordHash);
    return copy;
}

void addBenchNurse(Connection& c, const QString& passwordHash)
{
    c.exec(QStringLiteral("DELETE FROM Password..tbPasswordUser WHERE UserID = 'BENCHNURSE'"));
    c.exec(QStringLiteral("INSERT INTO Password..tbPasswordUser (UserID, EmployeeCode, LastName, FirstName, "
                          "MiddleName, PasswordHash, Active) VALUES ('BENCHNURSE', 'E-9001', 'DELA CRUZ', 'MARIA', "
                          "'SANTOS', ?, 1)"),
           {passwordHash});
    // The deletion above leaves this row alone, so it is added only when missing and a repeated
    // call makes no duplicate.
    c.exec(QStringLiteral("INSERT INTO Password..tbPasswordUserDept (UserID, DeptCode) SELECT 'BENCHNURSE', '9' "
                          "WHERE NOT EXISTS (SELECT 1 FROM Password..tbPasswordUserDept "
                          "WHERE UserID = 'BENCHNURSE' AND DeptCode = '9')"));
}
