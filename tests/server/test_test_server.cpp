// The tests' own PostgreSQL server: one per run, where only its socket reaches it and a user other
// than root runs it; a new database per test, copied from a template the run makes once however many
// tests ask at once; the unit's log-ons and one without the unit's role; a server stopped and
// started again; the server CORVANTA_TEST_SERVER names used in place of one of the harness's own;
// and a process whose clock stands off the machine's.
#include "support/OtherClock.h"
#include "support/TestPaths.h"
#include "support/TestServer.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The session goes to the maintenance database, not to a test's own, so it stays usable while test
// databases are dropped, and from there it still sees pg_database and pg_roles, which the whole
// server shares.
QString adminText(const TestServer& server)
{
    return server.connectionText(server.maintenanceDatabase(), Logon::Admin);
}

// Whether `name` is a database of the server `admin` is on.
bool databaseExists(ServerSession& admin, const QString& name)
{
    // Database names are unique on a server, so the count is 0 or 1. It comes back as text, hence
    // the comparison with "1".
    return admin.scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = $1"), {name}) == QLatin1String("1");
}

// Counts the databases and roles whose names begin with `prefix`, in one number. left() compares
// the characters as they stand, where LIKE would take a `_` or `%` in the prefix as a wildcard.
int madeWithPrefix(ServerSession& admin, const QString& prefix)
{
    return admin
        .scalar(QStringLiteral("SELECT (SELECT count(*) FROM pg_database WHERE left(datname, length($1)) = $1) + "
                               "(SELECT count(*) FROM pg_roles WHERE left(rolname, length($1)) = $1)"),
                {prefix})
        .toInt();
}

// The user a process runs as (/proc's real uid).
int processUser(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Files in /proc report a size of 0, so the loop reads until a line comes back empty. A blank
    // line within the file still holds its newline and does not end it.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("Uid:"))
            return line.mid(4).simplified().split(' ').value(0).toInt();
    return -1;
}

// A zombie counts as not running: a process that has ended keeps its /proc entry, in state Z,
// until its parent collects it.
bool processRunning(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The program's name stands in brackets and may itself hold spaces or brackets, so the state
    // is looked for after the last ')'. In "4242 (postgres) S 1" that bracket is at 14 and the
    // state, S, at 16.
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

// The server's main process writes its pid as the first line of postmaster.pid and removes the
// file on a clean stop, so this must be asked while the server runs. 0 means the file could not be
// read, and callers check for it before they trust the pid.
qint64 postmasterOf(const TestServer& server)
{
    QFile lock(server.folder() + QStringLiteral("/data/postmaster.pid"));
    return lock.open(QIODevice::ReadOnly) ? lock.readLine().trimmed().toLongLong() : 0;
}

// Waits up to `ms` for `done`.
template <typename Done> bool within(int ms, Done done)
{
    QElapsedTimer waited;
    waited.start();
    // The condition is tried before the clock is looked at, so one that already holds returns at
    // once, and it is always tried at least once. The wait can overrun `ms` by a pause and a call
    // of `done`.
    while (!done()) {
        if (waited.elapsed() > ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// A template of one table and one row, as the schema and a fixture would be.
QString makeOneRow(const ServerDatabase& database)
{
    // The session lasts only for this call: PostgreSQL refuses to copy a database while another
    // session is on it.
    ServerSession owner(database.connectionText(Logon::Owner));
    // The chain stops at the first statement that fails, so owner.error() below tells of that one.
    // The grant goes to the unit's role, not to single log-ons, which reach the table by being
    // members of it. A role's name cannot be a bound parameter, so it is put into the text through
    // identifier().
    const bool made = owner.exec(QStringLiteral("CREATE TABLE tbRow (ID integer PRIMARY KEY, Name text)")) &&
                      owner.exec(QStringLiteral("INSERT INTO tbRow VALUES ($1, $2)"), {1, QStringLiteral("made once")}) &&
                      owner.exec(QStringLiteral("GRANT SELECT, INSERT ON tbRow TO %1").arg(owner.identifier(database.server().unitRole())));
    // An empty text means the template was made. Any other is the reason it was not, and
    // TestServer::database() passes it on in its error.
    return made ? QString() : owner.error();
}

// Sets an environment variable for as long as the object lives, then puts back what was there. The
// environment belongs to the whole process, so child processes started meanwhile can inherit the
// value. Objects in nested scopes undo themselves in reverse order.
class EnvironmentSet
{
public:
    // The old state is read in the initialiser list, before the body overwrites it.
    EnvironmentSet(const char* name, const QByteArray& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentSet()
    {
        // A variable that was unset is unset again, not left empty, since code may tell the two
        // apart.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; a string literal does.
    const char* m_name;
    // Kept beside m_old because qgetenv gives an empty value both for an unset variable and for an
    // empty one.
    bool m_had;
    QByteArray m_old;
};

// A server of the test's own, or the test skipped where CORVANTA_TEST_SERVER forbids starting one.
#define OWN_SERVER(name)                                                                   \
    std::unique_ptr<TestServer> name = TestServer::startOwn();                             \
    if (!qEnvironmentVariableIsEmpty("CORVANTA_TEST_SERVER"))                              \
        GTEST_SKIP() << qPrintable(name->unavailable());                                   \
    ASSERT_EQ(name->unavailable(), QString())

} // namespace

TEST(TestServer, ListensOnItsSocketAloneAsAUserOtherThanRoot)
{
    TestServer& run = TestServer::run();
    ASSERT_EQ(run.unavailable(), QString());
    // A server named from outside has settings, a folder and a user of its own, which the checks
    // below do not describe.
    if (!run.startedHere())
        GTEST_SKIP() << "The run is on the server CORVANTA_TEST_SERVER names.";
    ServerSession admin(adminText(run));
    ASSERT_TRUE(admin.connected()) << qPrintable(admin.error());
    // An empty listen_addresses means no TCP port at all, which leaves the Unix socket as the one
    // way in.
    EXPECT_EQ(admin.scalar(QStringLiteral("SHOW listen_addresses")), QString());
    EXPECT_EQ(admin.scalar(QStringLiteral("SHOW unix_socket_directories")), run.folder() + QStringLiteral("/socket"));
    EXPECT_TRUE(run.folder().startsWith(QDir::tempPath() + QStringLiteral("/corvanta-pg-"))) << qPrintable(run.folder());
    // Without fsync a crash of the machine can ruin the data, which is acceptable only because the
    // folder is thrown away with the run.
    EXPECT_EQ(admin.scalar(QStringLiteral("SHOW fsync")), QStringLiteral("off"));

    // The session's server process, and the data folder, are the server user's.
    const qint64 backend = admin.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    const QString data = admin.scalar(QStringLiteral("SHOW data_directory"));
    struct stat folder = {};
    ASSERT_EQ(::stat(QFile::encodeName(data).constData(), &folder), 0) << qPrintable(data);
    EXPECT_EQ(processUser(backend), int(folder.st_uid));
    // The mask takes the bits of the group and of others: 0700 gives 0, while 0750, which
    // PostgreSQL would also accept, gives 050 and fails.
    EXPECT_EQ(folder.st_mode & 0077, 0u);
    // PostgreSQL refuses to run as root, so a run by root must have handed the server to another
    // user. Anyone else's server runs as themselves.
    if (::geteuid() == 0)
        EXPECT_NE(folder.st_uid, 0u);
    else
        EXPECT_EQ(folder.st_uid, ::geteuid());
}

TEST(TestServer, EachTestHasANewDatabaseRemovedAfterIt)
{
    TestServer& run = TestServer::run();
    ASSERT_EQ(run.unavailable(), QString());
    QString error;
    std::unique_ptr<ServerDatabase> first = run.database(QStringLiteral("harness_one_row"), makeOneRow, &error);
    ASSERT_TRUE(first) << qPrintable(error);
    // The same template name as before, so this is a second copy of one template and starts with
    // its one row.
    std::unique_ptr<ServerDatabase> second = run.database(QStringLiteral("harness_one_row"), makeOneRow, &error);
    ASSERT_TRUE(second) << qPrintable(error);
    EXPECT_NE(first->name(), second->name());
    EXPECT_TRUE(first->name().startsWith(run.runPrefix()));

    ServerSession one(first->connectionText());
    ServerSession two(second->connectionText());
    ASSERT_TRUE(one.connected()) << qPrintable(one.error());
    ASSERT_TRUE(two.connected()) << qPrintable(two.error());
    EXPECT_EQ(one.scalar(QStringLiteral("SELECT Name FROM tbRow")), QStringLiteral("made once"));
    // Written to the first copy alone: the counts that follow, 2 and 1, show that neither the
    // other copy nor the template shares its rows.
    ASSERT_TRUE(one.exec(QStringLiteral("INSERT INTO tbRow VALUES (2, 'first only')"))) << qPrintable(one.error());
    EXPECT_EQ(one.scalar(QStringLiteral("SELECT count(*) FROM tbRow")), QStringLiteral("2"));
    EXPECT_EQ(two.scalar(QStringLiteral("SELECT count(*) FROM tbRow")), QStringLiteral("1"));

    // Gone with the test, though a session of it is still open on it.
    ServerSession admin(adminText(run));
    // The name is taken before the reset, as the object that holds it is gone afterwards.
    const QString name = first->name();
    first.reset();
    EXPECT_FALSE(databaseExists(admin, name));
    // PostgreSQL does not drop a database that has a session on it, so this session must have been
    // ended for the drop to go through.
    EXPECT_FALSE(one.exec(QStringLiteral("SELECT 1")));
    EXPECT_TRUE(databaseExists(admin, second->name()));
}

TEST(TestServer, TheTemplateIsMadeOnceWhenParallelTestsAskForIt)
{
    TestServer& run = TestServer::run();
    ASSERT_EQ(run.unavailable(), QString());
    // A template this test alone asks for, each time it runs.
    const QString name = QStringLiteral("harness_parallel_%1_%2").arg(::getpid()).arg(QDateTime::currentMSecsSinceEpoch());
    // Atomic because the maker runs on whichever asker's thread gets to it, and more than one
    // would run it if the harness failed.
    std::atomic<int> makings{0};
    auto make = [&](const ServerDatabase& database) {
        ++makings;
        // Long enough for every other asker to come while it is being made.
        QThread::msleep(300);
        return makeOneRow(database);
    };
    constexpr int kAskers = 6;
    // Both vectors have their full size before a thread starts, so each thread writes its own
    // element without a lock and nothing is moved under it.
    std::vector<std::unique_ptr<ServerDatabase>> databases(kAskers);
    std::vector<QString> errors(kAskers);
    std::vector<std::thread> askers;
    // `i` is captured by value, as the loop changes it while the threads run. No ASSERT may stand
    // between here and the joins: it would return from the test, and destroying a thread not yet
    // joined ends the program.
    for (int i = 0; i < kAskers; ++i)
        askers.emplace_back([&, i] { databases[i] = run.database(name, make, &errors[i]); });
    for (std::thread& asker : askers)
        asker.join();

    EXPECT_EQ(makings.load(), 1);
    // The results are checked here and not in the threads, where a failing ASSERT would leave only
    // the lambda and let the test go on.
    for (int i = 0; i < kAskers; ++i) {
        ASSERT_TRUE(databases[i]) << qPrintable(errors[i]);
        ServerSession session(databases[i]->connectionText());
        EXPECT_EQ(session.scalar(QStringLiteral("SELECT Name FROM tbRow")), QStringLiteral("made once")) << qPrintable(session.error());
    }
}

TEST(TestServer, AFailedTemplateIsMadeAgainByTheNextTest)
{
    TestServer& run = TestServer::run();
    ASSERT_EQ(run.unavailable(), QString());
    // A name no other test uses: had the template already been made, the failing maker would not
    // be called.
    const QString name = QStringLiteral("harness_fails_%1_%2").arg(::getpid()).arg(QDateTime::currentMSecsSinceEpoch());
    QString error;
    // A failed making gives no database, and the maker's own words reach the caller's error.
    EXPECT_FALSE(run.database(name, [](const ServerDatabase&) { return QStringLiteral("the schema did not load"); }, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("the schema did not load"))) << qPrintable(error);
    // The same name again, with a maker that works: the failure must neither be remembered nor
    // leave a half-made database in the way.
    std::unique_ptr<ServerDatabase> database = run.database(name, makeOneRow, &error);
    ASSERT_TRUE(database) << qPrintable(error);
    ServerSession session(database->connectionText());
    EXPECT_EQ(session.scalar(QStringLiteral("SELECT Name FROM tbRow")), QStringLiteral("made once"));
}

TEST(TestServer, ATemplateNameTheServerWouldCutShortIsRefused)
{
    TestServer& run = TestServer::run();
    ASSERT_EQ(run.unavailable(), QString());
    int makings = 0;
    const auto make = [&](const ServerDatabase& database) {
        ++makings;
        return makeOneRow(database);
    };
    QString error;
    // PostgreSQL cuts names to 63 bytes, so two long names that differ only after that would mean
    // one database. These 64 one-byte characters are just over the limit.
    EXPECT_FALSE(run.database(QString(64, QLatin1Char('x')), make, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("longer than the server's 63 bytes"))) << qPrintable(error);
    // The refusal comes before the maker is called, so no work is done for a name that cannot be
    // used.
    EXPECT_EQ(makings, 0);
}

TEST(TestServer, TwoWorkstationsOfTheUnitLogOnAtOnce)
{
    TestServer& run = TestServer::run();
    ASSERT_EQ(run.unavailable(), QString());
    QString error;
    std::unique_ptr<ServerDatabase> database = run.database(QStringLiteral("harness_one_row"), makeOneRow, &error);
    ASSERT_TRUE(database) << qPrintable(error);
    // Their passwords come from the run's password file, never from the text.
    EXPECT_FALSE(database->connectionText(Logon::Workstation).contains(QStringLiteral("password=")));

    // Both sessions stay open to the end of the test, so everything below happens with two
    // stations on.
    ServerSession one(database->connectionText(Logon::Workstation));
    ServerSession two(database->connectionText(Logon::SecondWorkstation));
    ASSERT_TRUE(one.connected()) << qPrintable(one.error());
    ASSERT_TRUE(two.connected()) << qPrintable(two.error());
    EXPECT_EQ(one.scalar(QStringLiteral("SELECT current_user")), run.roleName(Logon::Workstation));
    EXPECT_EQ(two.scalar(QStringLiteral("SELECT current_user")), run.roleName(Logon::SecondWorkstation));
    EXPECT_NE(run.roleName(Logon::Workstation), run.roleName(Logon::SecondWorkstation));
    for (ServerSession* station : {&one, &two})
        EXPECT_EQ(station->scalar(QStringLiteral("SELECT pg_has_role(current_user, $1, 'MEMBER')"), {run.unitRole()}),
                  QStringLiteral("t"));

    // What one saves the other reads, while both are on.
    ASSERT_TRUE(one.exec(QStringLiteral("INSERT INTO tbRow VALUES (2, 'station one')"))) << qPrintable(one.error());
    // Neither session opens a transaction, so each insert is committed by itself and the other's
    // next statement sees it.
    ASSERT_TRUE(two.exec(QStringLiteral("INSERT INTO tbRow VALUES (3, 'station two')"))) << qPrintable(two.error());
    // The ORDER BY inside string_agg fixes the order of the names; without it the server may join
    // the rows in any order.
    EXPECT_EQ(one.scalar(QStringLiteral("SELECT string_agg(Name, ',' ORDER BY ID) FROM tbRow")),
              QStringLiteral("made once,station one,station two"));
    EXPECT_EQ(two.scalar(QStringLiteral("SELECT count(*) FROM tbRow")), QStringLiteral("3"));
}

TEST(TestServer, ALogOnWithoutTheUnitsRoleIsRefusedByTheServer)
{
    TestServer& run = TestServer::run();
    ASSERT_EQ(run.unavailable(), QString());
    QString error;
    // No template is asked for: the refusal comes at the connection, before a table would matter.
    std::unique_ptr<ServerDatabase> database = run.database(&error);
    ASSERT_TRUE(database) << qPrintable(error);

    ServerSession outsider(database->connectionText(Logon::Outsider));
    EXPECT_FALSE(outsider.connected());
    // The server says this only after the password has been accepted, so the check tells a missing
    // right to connect from a failed log-on.
    EXPECT_TRUE(outsider.error().contains(QStringLiteral("permission denied for database"))) << qPrintable(outsider.error());
    // The same log-on and password reach a database open to every role: only the unit's role is missing.
    ServerSession elsewhere(run.connectionText(run.maintenanceDatabase(), Logon::Outsider));
    EXPECT_TRUE(elsewhere.connected()) << qPrintable(elsewhere.error());
    // The counter-check: the same database lets in the owner and a workstation, so it is not
    // simply closed to everyone.
    for (Logon logon : {Logon::Owner, Logon::Workstation}) {
        ServerSession session(database->connectionText(logon));
        EXPECT_TRUE(session.connected()) << qPrintable(session.error());
    }
}

TEST(TestServer, StoppedAndStartedAgain)
{
    // This test stops its server, which on the run's shared one would break the other tests.
    OWN_SERVER(own);
    QString error;
    std::unique_ptr<ServerDatabase> database = own->database(QStringLiteral("harness_one_row"), makeOneRow, &error);
    ASSERT_TRUE(database) << qPrintable(error);
    ServerSession before(database->connectionText());
    ASSERT_TRUE(before.exec(QStringLiteral("INSERT INTO tbRow VALUES (2, 'before the stop')"))) << qPrintable(before.error());

    ASSERT_TRUE(own->stop());
    // The stop ended the open session, which does not come back by itself; a new one is opened
    // after the start.
    EXPECT_FALSE(before.exec(QStringLiteral("SELECT 1")));
    EXPECT_FALSE(before.error().isEmpty());
    ServerSession during(database->connectionText());
    EXPECT_FALSE(during.connected());
    // The error names the socket's path, which shows that the attempt went to this server and not
    // to another one on the machine.
    EXPECT_TRUE(during.error().contains(own->folder() + QStringLiteral("/socket"))) << qPrintable(during.error());

    // `database` is used on across the restart: its connection text must still fit, so the server
    // comes back with the same socket and the same data.
    ASSERT_TRUE(own->start()) << qPrintable(own->unavailable());
    ServerSession after(database->connectionText());
    ASSERT_TRUE(after.connected()) << qPrintable(after.error());
    EXPECT_EQ(after.scalar(QStringLiteral("SELECT Name FROM tbRow WHERE ID = 2")), QStringLiteral("before the stop"));

    // Its end leaves no server and no folder.
    const qint64 postmaster = postmasterOf(*own);
    // The folder, like the pid above it, is noted while the server still lives. The pid is read
    // only now because the restart gave the server a new one.
    const QString folder = own->folder();
    ASSERT_GT(postmaster, 0);
    // The database goes before its server, which it refers to and which must still be up to drop
    // it.
    database.reset();
    own.reset();
    EXPECT_FALSE(processRunning(postmaster));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(TestServer, AServerIsStoppedOnceTheProcessThatBeganItsRunIsGone)
{
    if (!qEnvironmentVariableIsEmpty("CORVANTA_TEST_SERVER"))
        GTEST_SKIP() << "CORVANTA_TEST_SERVER names the server: none is started.";
    QTemporaryDir dir;
    const QString runFile = dir.filePath(QStringLiteral("run.ini"));
    // The run is begun by a shell that goes as soon as the fixture's program has: as a test run cut short.
    QProcess shell;
    // `sh -c` gives the arguments after the script to it as $0 and $1, here the program and the
    // run file, and the quotes keep paths with spaces whole. The closing `exit 0` keeps the shell
    // as the program's parent, where some shells would replace themselves with a last command.
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("\"$0\" start \"$1\"; exit 0"),
                                            testPath(QStringLiteral("testserver")), runFile});
    ASSERT_TRUE(shell.waitForFinished(120000));
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().constData();
    std::unique_ptr<TestServer> left = TestServer::fromRunFile(runFile);
    ASSERT_EQ(left->unavailable(), QString());
    ASSERT_TRUE(left->startedHere());
    // Read at once, since the file with the pid goes away together with the server this test waits
    // to see end.
    const qint64 postmaster = postmasterOf(*left);
    ASSERT_GT(postmaster, 0);

    // Nothing here asks for the stop, so the end comes in its own time and is polled for. Both the
    // process and the folder must be gone.
    EXPECT_TRUE(within(15000, [&] { return !processRunning(postmaster) && !QFileInfo::exists(left->folder()); }))
        << "the server " << postmaster << " in " << qPrintable(left->folder()) << " outlived its run";
}

TEST(TestServer, TheFixtureComingTwiceInOneRunBeginsOneServerAndEndsItOnce)
{
    if (!qEnvironmentVariableIsEmpty("CORVANTA_TEST_SERVER"))
        GTEST_SKIP() << "CORVANTA_TEST_SERVER names the server: none is started.";
    QTemporaryDir dir;
    const QString runFile = dir.filePath(QStringLiteral("run.ini"));
    // As ctest --repeat runs a fixture with each repeat of a test: one run, its start and its end twice.
    QProcess shell;
    // The run file is copied after each start because the stops remove it. Each step is joined by
    // &&, so the exit code is 0 only if all six succeed, the second stop of a run already ended
    // among them.
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("\"$0\" start \"$1\" && cp \"$1\" \"$1.first\" && \"$0\" start \"$1\" && cp \"$1\" \"$1.second\" "
                                "&& \"$0\" stop \"$1\" && \"$0\" stop \"$1\""),
                 testPath(QStringLiteral("testserver")), runFile});
    ASSERT_TRUE(shell.waitForFinished(120000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().constData();
    const QString first = QSettings(runFile + QStringLiteral(".first"), QSettings::IniFormat).value(QStringLiteral("run/folder")).toString();
    const QString second = QSettings(runFile + QStringLiteral(".second"), QSettings::IniFormat).value(QStringLiteral("run/folder")).toString();
    // Without this, two missing values would be equal, and the next check would pass on nothing.
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(second, first);
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_FALSE(QFileInfo::exists(runFile));
}

TEST(TestServer, ATestJoinsTheRunItsFileNamesUnlessThatServerIsGone)
{
    OWN_SERVER(own);
    QTemporaryDir dir;
    const QString runFile = dir.filePath(QStringLiteral("run.ini"));
    ASSERT_TRUE(own->writeRunFile(runFile));
    {
        // The block ends the joined object's life before the check that the server is still up.
        std::unique_ptr<TestServer> joined = TestServer::joinOrBegin(runFile);
        EXPECT_EQ(joined->runPrefix(), own->runPrefix());
        EXPECT_EQ(joined->folder(), own->folder());
    }
    // A test leaving the run ends nothing of it.
    ServerSession still(adminText(*own));
    EXPECT_TRUE(still.connected()) << qPrintable(still.error());

    // The file a run cut short left, its server and folder gone.
    const QString goneFolder = own->folder();
    // The run file stays behind in `dir` and now names a server that no longer exists.
    own.reset();
    std::unique_ptr<TestServer> begun = TestServer::joinOrBegin(runFile);
    ASSERT_EQ(begun->unavailable(), QString());
    EXPECT_TRUE(begun->startedHere());
    // A new folder shows that a server was begun afresh, and that the stale file's details were
    // not taken over.
    EXPECT_NE(begun->folder(), goneFolder);
    ServerSession fresh(adminText(*begun));
    EXPECT_TRUE(fresh.connected()) << qPrintable(fresh.error());
}

TEST(TestServer, TheServerCorvantaTestServerNamesIsUsedAndNoneStarted)
{
    OWN_SERVER(own);
    QTemporaryDir dir;
    // libpq takes a host that begins with a slash as the folder of a Unix socket, so this path
    // serves as the host in all the forms below. The port then only picks the socket file within
    // it.
    const QString socket = own->folder() + QStringLiteral("/socket");
    const QString services = dir.filePath(QStringLiteral("pg_service.conf"));
    {
        // The block closes the file, so its text is on disk before libpq reads it for the service
        // name.
        QFile file(services);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[unit_server]\nhost=%1\nport=5432\nuser=postgres\ndbname=postgres\n").arg(socket).toUtf8());
    }
    // libpq looks the service up at each connection, so the variable stays set for the whole test.
    EnvironmentSet serviceFile("PGSERVICEFILE", QFile::encodeName(services));
    const struct
    {
        const char* form;
        QString text;
    } cases[] = {
        {"a connection text", QStringLiteral("host=%1 port=5432 user=postgres dbname=postgres").arg(socket)},
        {"a postgresql:// address", QStringLiteral("postgresql://postgres@/postgres?host=%1").arg(socket)},
        {"a service name", QStringLiteral("service=unit_server")},
    };
    // Opened on the server directly and not through the variable, so it checks from outside what
    // each run makes and removes there.
    ServerSession ownAdmin(adminText(*own));
    ASSERT_TRUE(ownAdmin.connected()) << qPrintable(ownAdmin.error());
    for (const auto& named : cases) {
        SCOPED_TRACE(named.form);
        // Declared first in the turn and so undone last, after the run and its database have gone.
        // The test's own server was started before this, while the variable was still empty.
        EnvironmentSet server("CORVANTA_TEST_SERVER", named.text.toUtf8());
        // With the variable set, startOwn() still returns an object, but one whose unavailable()
        // gives the reason it has no server.
        EXPECT_FALSE(TestServer::startOwn()->unavailable().isEmpty());
        std::unique_ptr<TestServer> run = TestServer::begin();
        ASSERT_EQ(run->unavailable(), QString());
        EXPECT_FALSE(run->startedHere());
        // Runs that share a server are kept apart by their prefixes alone, so two runs must not
        // have the same one.
        EXPECT_NE(run->runPrefix(), own->runPrefix());

        QString error;
        std::unique_ptr<ServerDatabase> database = run->database(QStringLiteral("harness_one_row"), makeOneRow, &error);
        ASSERT_TRUE(database) << qPrintable(error);
        EXPECT_TRUE(databaseExists(ownAdmin, database->name()));
        ServerSession station(database->connectionText());
        EXPECT_EQ(station.scalar(QStringLiteral("SELECT Name FROM tbRow")), QStringLiteral("made once")) << qPrintable(station.error());

        // The run's end takes away its databases, its template and its roles from that server.
        const QString prefix = run->runPrefix();
        // Two databases, the template and the copy made from it, and five roles. A role added to
        // the harness changes this number.
        EXPECT_EQ(madeWithPrefix(ownAdmin, prefix), 2 + 5);
        // The database is dropped first, while its run can still reach the server; the run then
        // removes the rest.
        database.reset();
        run.reset();
        EXPECT_EQ(madeWithPrefix(ownAdmin, prefix), 0);
    }
}

TEST(OtherClock, AProcessOfTheTestsSeesItsClockOff)
{
    ASSERT_FALSE(fakeClockLibrary().isEmpty()) << "libfaketime is not installed (setup.sh installs it)";
    const struct
    {
        const char* name;
        qint64 seconds;
    } cases[] = {{"a day ahead", 86400}, {"a day behind", -86400}, {"an hour behind", -3600}};
    for (const auto& off : cases) {
        SCOPED_TRACE(off.name);
        QProcess date;
        // This comes before start(), as what is set on a QProcess reaches only a process not yet
        // started.
        ASSERT_TRUE(setClockOff(date, off.seconds));
        // The true time is taken on both sides of the child's life, so however slowly it starts,
        // its reading must fall between the two once shifted.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        date.start(QStringLiteral("date"), {QStringLiteral("+%s")});
        ASSERT_TRUE(date.waitForFinished(10000));
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        const qint64 seen = date.readAllStandardOutput().trimmed().toLongLong();
        // A second is allowed on each side for rounding to whole seconds. With 100000 before,
        // 100001 after and an offset of -3600, a reading from 96399 to 96402 passes. Output that
        // is no number reads as 0 and fails here.
        EXPECT_GE(seen, before + off.seconds - 1);
        EXPECT_LE(seen, after + off.seconds + 1);
    }
}
