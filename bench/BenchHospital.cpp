#include "BenchHospital.h"

#include "platform/components/clsPatientFinder.h"
#include "platform/components/clsSignedOn.h"
#include "platform/server/Connection.h"
#include "shared/Database.h"
#include "base/MsgBox.h"
#include "shared/modGlobals.h"
#include "shell/mdiHemoMenu.h"
#include "support/SyntheticHospital.h"

#include <QDialog>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <sqlite3.h>

namespace {

const QString kUser = QStringLiteral("BENCHNURSE");
const QString kPassword = QStringLiteral("bench-password");

void removeBenchUser()
{
    auto c = Connection::open(syntheticHospitalPath());
    c->exec(QStringLiteral("DELETE FROM Password..tbPasswordUserDept WHERE UserID = ?"), {kUser});
    c->exec(QStringLiteral("DELETE FROM Password..tbPasswordUser WHERE UserID = ?"), {kUser});
}

struct SignedOnHospital
{
    clsPatientFinder finder;

    SignedOnHospital()
    {
        removeBenchUser();
        {
            auto c = Connection::open(syntheticHospitalPath());
            c->exec(QStringLiteral("INSERT INTO Password..tbPasswordUser (UserID, EmployeeCode, LastName, FirstName, "
                                   "PasswordHash) VALUES (?, 'E-BENCH', 'BENCH', 'NURSE', ?)"),
                    {kUser, clsSignedOn::hashPassword(kPassword)});
            c->exec(QStringLiteral("INSERT INTO Password..tbPasswordUserDept (UserID, DeptCode) VALUES (?, '9')"),
                    {kUser});
        }
        std::atexit(removeBenchUser);
        SignedOn = new clsSignedOn(syntheticHospitalPath());
        SignedOn->setPasswordDeptCode(QStringLiteral("9"));
        const QString refusal = SignedOn->signOn(kUser, kPassword);
        if (!refusal.isEmpty())
            qFatal("sign-on refused: %s", qPrintable(refusal));
        Session.IsConnected = true;
        finder.InitConnection(&Db(), QString());
        PatientFinder = &finder;
        MessageSeam::setBoxHandler([](const MessageSeam::Box&) { return int(vbNo); });
        MessageSeam::setDialogHandler([](QDialog*) { return 0; });
        mdiHemoMenu::Get();
    }
};

} // namespace

void signOnSyntheticHospital()
{
    static SignedOnHospital* h = new SignedOnHospital;
    (void)h;
}

int stepAll(sqlite3_stmt* stmt)
{
    int rows = 0;
    qsizetype total = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int col = 0, n = sqlite3_column_count(stmt); col < n; ++col)
            total += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)),
                                       sqlite3_column_bytes(stmt, col)).size();
    }
    benchmark::DoNotOptimize(total);
    sqlite3_reset(stmt);
    return rows;
}

sqlite3_stmt* prepareBare(const QString& translated)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(Db().handle(), translated.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("bare statement: %s", sqlite3_errmsg(Db().handle()));
    return stmt;
}

void bindText(sqlite3_stmt* stmt, const char* name, const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    if (const int i = sqlite3_bind_parameter_index(stmt, name))
        sqlite3_bind_text(stmt, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}
