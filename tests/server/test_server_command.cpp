// The administrator's command, run as a process the way the README prints it, on empty databases
// of the run's server: the demo hospital made at the program's version, owned by the owner's role;
// a workstation's log-on granted the unit's role signs on; the demo's key file, copied where the
// command says, lets a workstation check the demo's access codes, and a workstation without it is
// told which file it lacks. A database that holds a hospital, a place that names no server and a
// key file that cannot be written are refused, the last leaving nothing made. Two hospitals on one
// server keep their log-ons apart: a second one made with the first's roles is refused, naming
// them, and a log-on of one is neither granted the other nor let into its rows.
#include "base/DbError.h"
#include "base/modEncryption.h"
#include "platform/server/AccessCodes.h"
#include "platform/server/Connection.h"
#include "platform/server/ServerEngine.h"
#include "platform/server/Dialect.h"
#include "platform/server/HospitalServer.h"
#include "support/TestPaths.h"
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>

namespace {

struct Ran
{
    int code = -1;
    QString out;
    QString err;
};

// The command the build made.
QString serverCommand()
{
    return testPath(QStringLiteral("server"));
}

// corvanta-server ARGS, as the administrator runs it: HOME their own, the key file where the
// README puts it (no setting of the test run's naming another).
QProcessEnvironment administratorsEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    for (const char* name : {"XDG_CONFIG_HOME", "CORVANTA_ACCESS_CODE_FILE", "CORVANTA_DATABASE", "CORVANTA_TEST_ENGINE"})
        env.remove(QString::fromLatin1(name));
    return env;
}

Ran administrator(const QString& home, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(administratorsEnvironment(home));
    process.start(serverCommand(), arguments);
    Ran ran;
    if (!process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished(5000);
        ran.err = QStringLiteral("corvanta-server did not end: ") + process.errorString();
        return ran;
    }
    ran.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ran.out = QString::fromUtf8(process.readAllStandardOutput());
    ran.err = QString::fromUtf8(process.readAllStandardError());
    return ran;
}

std::ostream& operator<<(std::ostream& os, const Ran& ran)
{
    return os << "exit " << ran.code << "\nout: " << ran.out.toStdString() << "\nerr: " << ran.err.toStdString();
}

// An environment variable set, or unset, for as long as this lives.
class EnvironmentAs
{
public:
    EnvironmentAs(const char* name, const QByteArray* value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvironmentAs()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    EnvironmentAs(const EnvironmentAs&) = delete;
    EnvironmentAs& operator=(const EnvironmentAs&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// This process as a workstation user whose home is `home`: its key file is ~/.config/Corvanta's.
class WorkstationUser
{
public:
    explicit WorkstationUser(const QString& home)
        : m_home(home.toUtf8()), m_homeSet("HOME", &m_home), m_config("XDG_CONFIG_HOME", nullptr),
          m_keyFile("CORVANTA_ACCESS_CODE_FILE", nullptr)
    {
    }

private:
    QByteArray m_home;
    EnvironmentAs m_homeSet;
    EnvironmentAs m_config;
    EnvironmentAs m_keyFile;
};

bool accepted(Connection& c, const QString& user, const QString& code)
{
    const QString enciphered = Crypt_Text(QStringLiteral("E"), AccessCodes::installationCipher(c), code);
    return !c.CallProcedure(QStringLiteral("CLINICAL_AREA..spCheckRozuzOvivUserAccess"), {user, enciphered}).eof();
}

QString signOnRefusal(const QString& place)
{
    try {
        HospitalServer::prepare(place);
    } catch (const DbError& e) {
        return e.Description();
    }
    return {};
}

#define EMPTY_DATABASE(name)                                                                     \
    QString name##Failure;                                                                     \
    std::unique_ptr<ServerDatabase> name = TestServer::run().database(&name##Failure);         \
    if (!TestServer::run().unavailable().isEmpty())                                            \
        GTEST_SKIP() << "No PostgreSQL server: " << qPrintable(TestServer::run().unavailable()); \
    ASSERT_TRUE(name) << qPrintable(name##Failure)

// A home folder whose name holds a blank and a quote, as a path the command must take whole.
QString homeIn(const QTemporaryDir& dir, const QString& name)
{
    const QString home = dir.filePath(name + QStringLiteral(" o'neil \"home\""));
    QDir().mkpath(home);
    return home;
}

// A value of a connection text of the client library, in its quotes.
QString conninfoValue(const QString& value)
{
    return u'\'' + QString(value).replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'")) + u'\'';
}

// A workstation's log-on of the test's own, made as the README's createuser makes one (named from
// the run's prefix, so that the run drops it), its password in a password file of its own.
class NewLogOn
{
public:
    NewLogOn(const ServerDatabase& db, const QString& suffix) : m_name(db.name() + u'_' + suffix)
    {
        const QString password = QStringLiteral("pw-%1").arg(QCoreApplication::applicationPid());
        ServerSession admin(db.connectionText(Logon::Admin));
        m_made = admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2")
                                .arg(admin.identifier(m_name), admin.literal(password)));
        m_error = admin.error();
        QFile file(m_dir.filePath(QStringLiteral("pgpass")));
        m_made = m_made && file.open(QIODevice::WriteOnly)
                 && file.write(QStringLiteral("*:*:*:%1:%2\n").arg(m_name, password).toUtf8()) > 0
                 && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    bool made() const { return m_made; }
    QString error() const { return m_error; }
    QString name() const { return m_name; }
    // The log-on's place on `db`: the server as the administrator's text names it, the log-on's own
    // name and password file.
    QString on(const ServerDatabase& db) const
    {
        QStringList pairs;
        PQconninfoOption* options = PQconninfoParse(db.connectionText(Logon::Admin).toUtf8().constData(), nullptr);
        for (PQconninfoOption* o = options; o && o->keyword; ++o) {
            const QByteArray keyword = o->keyword;
            if (o->val && (keyword == "host" || keyword == "port" || keyword == "dbname"))
                pairs << QString::fromLatin1(keyword) + u'=' + conninfoValue(QString::fromUtf8(o->val));
        }
        PQconninfoFree(options);
        return (pairs + QStringList{QStringLiteral("user=") + conninfoValue(m_name),
                                    QStringLiteral("passfile=") + conninfoValue(m_dir.filePath(QStringLiteral("pgpass")))})
            .join(u' ');
    }

private:
    QTemporaryDir m_dir;
    QString m_name;
    QString m_error;
    bool m_made = false;
};

// Every log-on may connect to a database the administrator made with createdb; the run's own are
// kept to its workstations.
void openToEveryLogOn(const ServerDatabase& db)
{
    ServerSession admin(db.connectionText(Logon::Admin));
    EXPECT_TRUE(admin.exec(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO PUBLIC").arg(admin.identifier(db.name()))))
        << qPrintable(admin.error());
}

// The administrator's shell on the server's machine: the command on its path, the server found
// through the client library's own variables.
QProcessEnvironment administratorsShell(const QString& home, const QString& admin)
{
    QProcessEnvironment env = administratorsEnvironment(home);
    env.insert(QStringLiteral("PATH"), QFileInfo(serverCommand()).absolutePath() + u':' + env.value(QStringLiteral("PATH")));
    PQconninfoOption* options = PQconninfoParse(admin.toUtf8().constData(), nullptr);
    for (PQconninfoOption* o = options; o && o->keyword; ++o) {
        const QByteArray keyword = o->keyword;
        if (o->val && (keyword == "host" || keyword == "port" || keyword == "user"))
            env.insert(QStringLiteral("PG") + QString::fromLatin1(keyword).toUpper(), QString::fromUtf8(o->val));
    }
    PQconninfoFree(options);
    return env;
}

// A command pasted as printed into that shell: "" when it ran, else what it said.
QString runAsPrinted(const QProcessEnvironment& shellEnvironment, const QString& command)
{
    QProcess shell;
    shell.setProcessEnvironment(shellEnvironment);
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    if (!shell.waitForFinished(240000))
        return QStringLiteral("did not end");
    return shell.exitCode() == 0 ? QString() : QString::fromUtf8(shell.readAllStandardError());
}

TEST(ServerCommand, MakesTheDemoHospitalAWorkstationSignsOnToAndChecksItsCodesWithTheCopiedKey)
{
    EMPTY_DATABASE(db);
    QTemporaryDir dir;
    const QString adminHome = homeIn(dir, QStringLiteral("admin"));
    const QString admin = db->connectionText(Logon::Admin);
    const QString unit = db->name() + QStringLiteral("_unit");
    const QString owner = db->name() + QStringLiteral("_owner");
    openToEveryLogOn(*db);
    const NewLogOn logOn(*db, QStringLiteral("station"));
    ASSERT_TRUE(logOn.made()) << qPrintable(logOn.error());
    const QString station = logOn.name();
    const QString workstation = logOn.on(*db);
    const int version = HospitalServer::latestServerSchemaVersion();

    const Ran made = administrator(adminHome, {QStringLiteral("create"), admin, QStringLiteral("--unit-role"), unit,
                                               QStringLiteral("--owner-role"), owner, QStringLiteral("--demo")});
    ASSERT_EQ(made.code, 0) << made;
    EXPECT_TRUE(made.out.contains(QStringLiteral("at version %1, with the demo hospital. Its schemas belong to %2; the "
                                                 "workstations log on as members of %3 (corvanta-server grant PLACE LOGON).")
                                      .arg(version)
                                      .arg(owner, unit)))
        << made;
    static const QRegularExpression keySaid(QStringLiteral(
        R"(The demo users' access codes are enciphered with the key file (.+): copy it, mode 0600, to each workstation user's ~/(.+)\.\n)"));
    const QRegularExpressionMatch key = keySaid.match(made.out);
    ASSERT_TRUE(key.hasMatch()) << made;
    EXPECT_EQ(key.captured(1), adminHome + QStringLiteral("/.config/Corvanta/AccessCode.conf"));
    // The key is the maker's alone: no group or other user reads it.
    const QFileDevice::Permissions othersMay = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                               QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_TRUE(QFileInfo::exists(key.captured(1)));
    EXPECT_EQ(QFile::permissions(key.captured(1)) & othersMay, QFileDevice::Permissions()) << qPrintable(key.captured(1));

    // Before the grant the workstation's log-on is refused, in the sentence naming the grant.
    EXPECT_TRUE(signOnRefusal(workstation).contains(QStringLiteral("corvanta-server grant 'dbname=%1' %2").arg(db->name(), station)))
        << qPrintable(signOnRefusal(workstation));

    const struct
    {
        QStringList arguments;
        QString said;
    } steps[] = {
        {{QStringLiteral("grant"), admin, station}, QStringLiteral("%1 is of the unit's role %2 now.\n").arg(station, unit)},
        {{QStringLiteral("version"), admin},
         QStringLiteral("The hospital is at version %1; this program's is %1.\n").arg(version)},
        {{QStringLiteral("upgrade"), admin}, QStringLiteral("The hospital is at the program's version already.\n")},
    };
    for (const auto& step : steps) {
        const Ran ran = administrator(adminHome, step.arguments);
        EXPECT_EQ(ran.code, 0) << ran;
        EXPECT_EQ(ran.out, step.said) << ran;
    }

    ServerSession look(admin);
    ASSERT_TRUE(look.connected()) << qPrintable(look.error());
    EXPECT_EQ(look.scalar(QStringLiteral(R"sql(SELECT schema_version || ' ' || unit_role FROM corvanta.hospital)sql")),
              QStringLiteral("%1 %2").arg(version).arg(unit));
    EXPECT_EQ(look.scalar(QStringLiteral(R"sql(
SELECT count(*) || ' ' || string_agg(DISTINCT pg_get_userbyid(nspowner), ' ') FROM pg_namespace
WHERE nspname NOT LIKE 'pg\_%' AND nspname NOT IN ('information_schema', 'public'))sql")),
              QStringLiteral("%1 %2").arg(Dialect::databases().size() + 1).arg(owner));
    EXPECT_EQ(look.scalar(QStringLiteral(R"sql(
SELECT string_agg(DISTINCT tableowner, ' ') FROM pg_tables WHERE schemaname NOT IN ('pg_catalog', 'information_schema'))sql")),
              owner);

    QTemporaryDir stationDir;
    const QString stationHome = homeIn(stationDir, QStringLiteral("station"));
    const QString copy = stationHome + u'/' + key.captured(2);
    {
        WorkstationUser user(stationHome);
        std::unique_ptr<Connection> c = HospitalServer::prepare(workstation);
        try {
            AccessCodes::installationCipher(*c);
            ADD_FAILURE() << "a workstation without the key file checked an access code";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.Description().contains(QStringLiteral("the access-code settings %1 of the hospital on").arg(copy)))
                << qPrintable(e.Description());
            EXPECT_TRUE(e.Description().contains(QStringLiteral("are missing"))) << qPrintable(e.Description());
        }
    }

    ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).path()));
    ASSERT_TRUE(QFile::copy(key.captured(1), copy));
    ASSERT_TRUE(QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    WorkstationUser user(stationHome);
    std::unique_ptr<Connection> c = HospitalServer::prepare(workstation);
    const struct
    {
        const char* user;
        const char* code;
        bool accepted;
    } codes[] = {
        {"NURSE", "2468", true},
        {"NURSE", "1357", false},
        {"CLERK", "1111", false},  // works in another department
    };
    for (const auto& code : codes)
        EXPECT_EQ(accepted(*c, QString::fromLatin1(code.user), QString::fromLatin1(code.code)), code.accepted)
            << code.user << ' ' << code.code;
}

// The commands a refused workstation's sentence prints, pasted as printed into a shell on the
// server's machine (the administrator's shell finds the server through the client library's own
// variables), let it in: the grant for a log-on without the unit's role, then the upgrade of a
// hospital older than the program; on a database whose name holds a blank and quotes.
TEST(ServerCommand, TheCommandsARefusedWorkstationIsToldRunAsPrintedAndLetItIn)
{
    EMPTY_DATABASE(run);
    const QString name = run->name() + QStringLiteral(" o'neil \"hemo\"");
    {
        ServerSession admin(run->connectionText(Logon::Admin));
        ASSERT_TRUE(admin.exec(QStringLiteral("CREATE DATABASE %1").arg(admin.identifier(name)))) << qPrintable(admin.error());
    }
    ServerDatabase db(TestServer::run(), name);
    QTemporaryDir dir;
    const QString home = homeIn(dir, QStringLiteral("admin"));
    const QString admin = db.connectionText(Logon::Admin);
    const Ran made = administrator(home, {QStringLiteral("create"), admin, QStringLiteral("--unit-role"),
                                          run->name() + QStringLiteral("_unit"), QStringLiteral("--owner-role"),
                                          run->name() + QStringLiteral("_owner")});
    ASSERT_EQ(made.code, 0) << made;

    // The administrator's shell: the command on its path, the server found as the libraries find it.
    const QProcessEnvironment env = administratorsShell(home, admin);
    const NewLogOn logOn(db, QStringLiteral("station"));
    ASSERT_TRUE(logOn.made()) << qPrintable(logOn.error());
    const QString workstation = logOn.on(db);
    const struct
    {
        const char* what;
        bool setBack;  // the hospital's version set back a step first
        QString told;  // the sentence's text around the command
        QString after;
    } steps[] = {
        {"a log-on without the unit's role", false, QStringLiteral("on the server's machine ("), QStringLiteral(", or GRANT ")},
        {"a hospital older than the program", true, QStringLiteral("on the server's machine with "), QStringLiteral(".")},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.setBack) {
            ServerSession owner(admin);
            ASSERT_TRUE(owner.exec(QStringLiteral("UPDATE corvanta.hospital SET schema_version = schema_version - 1")))
                << qPrintable(owner.error());
        }
        const QString refusal = signOnRefusal(workstation);
        const qsizetype from = refusal.indexOf(step.told);
        ASSERT_GE(from, 0) << qPrintable(refusal);
        const qsizetype start = from + step.told.size();
        const QString command = refusal.mid(start, refusal.lastIndexOf(step.after) - start);
        EXPECT_TRUE(command.startsWith(QLatin1String("corvanta-server "))) << qPrintable(refusal);
        EXPECT_EQ(runAsPrinted(env, command), QString()) << qPrintable(command);
    }
    EXPECT_EQ(signOnRefusal(workstation), QString());
}

TEST(ServerCommand, RefusesToMakeAHospitalWhereOneIsOrWhereNoServerIsNamed)
{
    EMPTY_DATABASE(db);
    QTemporaryDir dir;
    const QString home = homeIn(dir, QStringLiteral("admin"));
    const QString admin = db->connectionText(Logon::Admin);
    // Roles of the run's own (the defaults would outlive it, and parallel tests would make them at once).
    const QStringList roles{QStringLiteral("--unit-role"), db->name() + QStringLiteral("_unit"),
                            QStringLiteral("--owner-role"), db->name() + QStringLiteral("_owner")};
    const Ran first = administrator(home, QStringList{QStringLiteral("create"), admin} + roles);
    ASSERT_EQ(first.code, 0) << first;

    const struct
    {
        QString place;
        int code;
        QString said;
    } cases[] = {
        {admin, 1, QStringLiteral("holds a hospital already; corvanta-server upgrade brings it to this program's version.")},
        {dir.filePath(QStringLiteral("hospital.sqlite")), 2, QStringLiteral("names no server")},
    };
    for (const auto& refused : cases) {
        const Ran ran = administrator(home, QStringList{QStringLiteral("create"), refused.place} + roles);
        EXPECT_EQ(ran.code, refused.code) << ran;
        EXPECT_TRUE(ran.err.contains(refused.said)) << ran;
        EXPECT_TRUE(ran.out.isEmpty()) << ran;
    }
}

// Two makings on one server at the same moment, with the same unit's role: the command's making of
// the role waits behind the other's, and finds it made once the other is done. A role made and no
// more (the administrator's createuser) it takes as made and goes on, rather than failing on a role
// that now stands; a role the other making gave rights in its own database (another hospital's) it
// refuses, naming that database, and makes nothing.
TEST(ServerCommand, ARoleMadeMeanwhileIsTakenAsMadeUnlessItHoldsRightsInAnotherDatabase)
{
    const struct
    {
        const char* what;
        bool rightsElsewhere;
    } cases[] = {
        {"made alone, as createuser makes one", false},
        {"made by another hospital's making, with rights in its database", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EMPTY_DATABASE(db);
        EMPTY_DATABASE(otherHospital);
        QTemporaryDir dir;
        const QString home = homeIn(dir, QStringLiteral("admin"));
        const QString unitRole = db->name() + QStringLiteral("_unit");
        // The other making, holding the role made and not yet committed.
        std::unique_ptr<Connection> other =
            Connection::open((c.rightsElsewhere ? *otherHospital : *db).connectionText(Logon::Admin));
        ServerEngine& meanwhile = *other->server();
        meanwhile.execRaw(QStringLiteral("BEGIN"));
        meanwhile.execRaw(QStringLiteral("CREATE ROLE \"%1\" NOLOGIN").arg(unitRole));
        if (c.rightsElsewhere)
            meanwhile.execRaw(QStringLiteral("CREATE TABLE public.tbpassworduser (userid text, passwordhash text); "
                                             "GRANT SELECT ON public.tbpassworduser TO \"%1\"")
                                  .arg(unitRole));

        QProcess command;
        command.setProcessEnvironment(administratorsEnvironment(home));
        command.start(serverCommand(), {QStringLiteral("create"), db->connectionText(Logon::Admin), QStringLiteral("--unit-role"),
                                        unitRole, QStringLiteral("--owner-role"), db->name() + QStringLiteral("_owner")});
        // The command waits behind the role made meanwhile before that is committed.
        bool waiting = false;
        for (int i = 0; i < 300 && !waiting && command.state() != QProcess::NotRunning; ++i) {
            waiting = meanwhile.scalarRaw(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted")) != QLatin1String("0");
            if (!waiting)
                QThread::msleep(50);
        }
        ASSERT_TRUE(waiting) << "the command did not wait behind the role made meanwhile: "
                             << command.readAllStandardError().toStdString();
        meanwhile.execRaw(QStringLiteral("COMMIT"));
        ASSERT_TRUE(command.waitForFinished(240000));
        const QString err = QString::fromUtf8(command.readAllStandardError());
        const QByteArray out = command.readAllStandardOutput();
        ServerSession look(db->connectionText(Logon::Admin));
        ASSERT_TRUE(look.connected()) << qPrintable(look.error());
        if (!c.rightsElsewhere) {
            EXPECT_EQ(command.exitCode(), 0) << err.toStdString();
            EXPECT_TRUE(out.contains("The hospital was made")) << err.toStdString();
            EXPECT_EQ(look.scalar(QStringLiteral("SELECT unit_role FROM corvanta.hospital")), unitRole);
        } else {
            EXPECT_EQ(command.exitCode(), 1) << err.toStdString();
            EXPECT_TRUE(err.contains(QStringLiteral("The role %1 holds rights in another database of the server (%2)")
                                         .arg(unitRole, otherHospital->name())))
                << err.toStdString();
            EXPECT_TRUE(out.isEmpty()) << out.toStdString();
            EXPECT_EQ(look.scalar(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = 'corvanta'")),
                      QStringLiteral("0"));
            EXPECT_EQ(look.scalar(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = $1"),
                                  {db->name() + QStringLiteral("_owner")}),
                      QStringLiteral("0"));
        }
    }
}

// Two hospitals on one server, the second made by the README's commands again: its roles are the
// first's, which the command refuses, naming them and the command with roles of its own, which run
// as printed makes it. A log-on of one is not granted the other, is refused at its start there, and
// reads and writes none of its rows (its users' password hashes least of all); a log-on of its own
// works there.
TEST(ServerCommand, TwoHospitalsOnOneServerKeepTheirLogOnsApart)
{
    EMPTY_DATABASE(first);
    EMPTY_DATABASE(second);
    openToEveryLogOn(*first);
    openToEveryLogOn(*second);
    QTemporaryDir dir;
    const QString home = homeIn(dir, QStringLiteral("admin"));
    const QString unit = first->name() + QStringLiteral("_unit");
    const QString owner = first->name() + QStringLiteral("_owner");
    const auto create = [&](const ServerDatabase& db, const QString& unitRole, const QString& ownerRole) {
        return administrator(home, {QStringLiteral("create"), db.connectionText(Logon::Admin), QStringLiteral("--unit-role"),
                                    unitRole, QStringLiteral("--owner-role"), ownerRole, QStringLiteral("--demo")});
    };
    const Ran made = create(*first, unit, owner);
    ASSERT_EQ(made.code, 0) << made;

    const QString newOwner = second->name() + QStringLiteral("_owner");
    const struct
    {
        const char* what;
        QString ownerRole;
        QString said;
        QString command;  // the command the sentence ends with
    } refusals[] = {
        {"both of the first's roles", owner,
         QStringLiteral("The roles %1 and %2 hold rights in another database of the server (%3)").arg(unit, owner, first->name()),
         QStringLiteral("corvanta-server create 'dbname=%1' --unit-role %1_unit --owner-role %1_owner --demo").arg(second->name())},
        {"the first's unit's role, an owner of its own", newOwner,
         QStringLiteral("The role %1 holds rights in another database of the server (%2)").arg(unit, first->name()),
         QStringLiteral("corvanta-server create 'dbname=%1' --unit-role %1_unit --owner-role %2 --demo").arg(second->name(), newOwner)},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        const Ran refused = create(*second, unit, r.ownerRole);
        EXPECT_EQ(refused.code, 1) << refused;
        EXPECT_TRUE(refused.err.contains(r.said)) << refused;
        EXPECT_TRUE(refused.err.trimmed().endsWith(QStringLiteral("with roles of its own: ") + r.command)) << refused;
        EXPECT_TRUE(refused.out.isEmpty()) << refused;
    }
    ServerSession secondAsAdmin(second->connectionText(Logon::Admin));
    ASSERT_TRUE(secondAsAdmin.connected()) << qPrintable(secondAsAdmin.error());
    EXPECT_EQ(secondAsAdmin.scalar(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = 'corvanta'")),
              QStringLiteral("0"));
    EXPECT_EQ(secondAsAdmin.scalar(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = $1"), {newOwner}),
              QStringLiteral("0"));
    EXPECT_EQ(runAsPrinted(administratorsShell(home, second->connectionText(Logon::Admin)), refusals[0].command), QString());
    EXPECT_EQ(secondAsAdmin.scalar(QStringLiteral("SELECT unit_role FROM corvanta.hospital")),
              second->name() + QStringLiteral("_unit"));

    const NewLogOn ofFirst(*first, QStringLiteral("station"));
    const NewLogOn ofSecond(*second, QStringLiteral("station"));
    ASSERT_TRUE(ofFirst.made()) << qPrintable(ofFirst.error());
    ASSERT_TRUE(ofSecond.made()) << qPrintable(ofSecond.error());
    const auto grant = [&](const ServerDatabase& db, const NewLogOn& logOn) {
        return administrator(home, {QStringLiteral("grant"), db.connectionText(Logon::Admin), logOn.name()});
    };
    ASSERT_EQ(grant(*first, ofFirst).code, 0);
    ASSERT_EQ(grant(*second, ofSecond).code, 0);

    // One hospital's log-on is granted the other's role by no command of the administrator's.
    const QString reachesFirst =
        QStringLiteral("it holds rights in another database of the server (%1, through %2), and a log-on serves one hospital")
            .arg(first->name(), unit);
    const Ran twice = grant(*second, ofFirst);
    EXPECT_EQ(twice.code, 1) << twice;
    EXPECT_TRUE(twice.err.contains(QStringLiteral("The log-on %1 was not granted this hospital's role: ").arg(ofFirst.name())
                                   + reachesFirst))
        << twice;
    EXPECT_EQ(secondAsAdmin.scalar(QStringLiteral("SELECT pg_has_role($1, $2, 'MEMBER')"),
                                   {ofFirst.name(), second->name() + QStringLiteral("_unit")}),
              QStringLiteral("f"));

    // Its start there is refused, saying why.
    const QString refusal = signOnRefusal(ofFirst.on(*second));
    EXPECT_TRUE(refusal.contains(QStringLiteral("The log-on %1 may not use the hospital on ").arg(ofFirst.name())))
        << qPrintable(refusal);
    EXPECT_TRUE(refusal.contains(reachesFirst)) << qPrintable(refusal);
    EXPECT_EQ(signOnRefusal(ofSecond.on(*second)), QString());

    // And the server lets it at none of the other's rows, as it lets each at its own.
    const QStringList statements{
        QStringLiteral("SELECT count(PasswordHash) FROM password.tbPasswordUser"),
        QStringLiteral("UPDATE password.tbPasswordUser SET PasswordHash = PasswordHash"),
        QStringLiteral("SELECT count(*) FROM patient_data.tbMaster"),
        QStringLiteral("DELETE FROM hemodialysis.tbHemoMaster WHERE false"),
    };
    const struct
    {
        const char* who;
        QString place;
        bool allowed;
    } sessions[] = {
        {"the first's log-on on the second", ofFirst.on(*second), false},
        {"the second's log-on on the first", ofSecond.on(*first), false},
        {"the first's log-on on the first", ofFirst.on(*first), true},
        {"the second's log-on on the second", ofSecond.on(*second), true},
    };
    for (const auto& session : sessions) {
        SCOPED_TRACE(session.who);
        ServerSession as(session.place);
        ASSERT_TRUE(as.connected()) << qPrintable(as.error());
        for (const QString& statement : statements) {
            ASSERT_TRUE(as.exec(QStringLiteral("BEGIN")));
            EXPECT_EQ(as.exec(statement), session.allowed) << qPrintable(statement) << ' ' << qPrintable(as.error());
            if (!session.allowed)
                EXPECT_TRUE(as.error().contains(QStringLiteral("permission denied"))) << qPrintable(as.error());
            as.exec(QStringLiteral("ROLLBACK"));
        }
    }
}

// The demo's codes are enciphered with the maker's key file: where it cannot be written, the
// command makes nothing, and once it can, the same command makes the hospital whole.
TEST(ServerCommand, ADemoHospitalWhoseKeyFileCannotBeWrittenIsNotMadeAndIsMadeOnceItCan)
{
    EMPTY_DATABASE(db);
    QTemporaryDir dir;
    const QString home = homeIn(dir, QStringLiteral("admin"));
    const QString admin = db->connectionText(Logon::Admin);
    const QString unit = db->name() + QStringLiteral("_unit");
    const QString owner = db->name() + QStringLiteral("_owner");
    const QStringList create{QStringLiteral("create"), admin, QStringLiteral("--unit-role"), unit,
                             QStringLiteral("--owner-role"), owner, QStringLiteral("--demo")};
    // A file stands where the key file's folder would be.
    const QString blocking = home + QStringLiteral("/.config/Corvanta");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(blocking).path()));
    {
        QFile file(blocking);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    const Ran refused = administrator(home, create);
    EXPECT_EQ(refused.code, 1) << refused;
    EXPECT_TRUE(refused.err.contains(blocking)) << refused;
    ServerSession look(admin);
    ASSERT_TRUE(look.connected()) << qPrintable(look.error());
    EXPECT_EQ(look.scalar(QStringLiteral(R"sql(SELECT count(*) FROM pg_namespace WHERE nspname = 'corvanta')sql")),
              QStringLiteral("0"));
    EXPECT_EQ(look.scalar(QStringLiteral(R"sql(SELECT count(*) FROM pg_roles WHERE rolname IN ($1, $2))sql"), {unit, owner}),
              QStringLiteral("0"));

    ASSERT_TRUE(QFile::remove(blocking));
    const Ran made = administrator(home, create);
    ASSERT_EQ(made.code, 0) << made;
    EXPECT_TRUE(QFileInfo::exists(blocking + QStringLiteral("/AccessCode.conf"))) << made;
    EXPECT_EQ(look.scalar(QStringLiteral(R"sql(SELECT count(*) FROM clinical_area.tbuseraccesscode)sql")),
              QStringLiteral("5"));
}

} // namespace
