#include "SyntheticCopy.h"

#include "platform/server/Connection.h"
#include "support/SyntheticHospital.h"

#include <QFile>
#include <QTemporaryDir>

QString syntheticCopyWithUser(const QTemporaryDir& dir, const QString& passwordHash)
{
    const QString copy = dir.path() + QStringLiteral("/hospital.sqlite");
    if (!QFile::copy(syntheticHospitalPath(), copy))
        return {};
    auto c = Connection::open(copy);
    c->exec(QStringLiteral("DELETE FROM Password..tbPasswordUser WHERE UserID = 'BENCHNURSE'"));
    c->exec(QStringLiteral("INSERT INTO Password..tbPasswordUser (UserID, EmployeeCode, LastName, FirstName, "
                           "MiddleName, PasswordHash, Active) VALUES ('BENCHNURSE', 'E-9001', 'DELA CRUZ', 'MARIA', "
                           "'SANTOS', ?, 1)"),
            {passwordHash});
    c->exec(QStringLiteral("INSERT OR IGNORE INTO Password..tbPasswordUserDept (UserID, DeptCode) VALUES ('BENCHNURSE', '9')"));
    return copy;
}
