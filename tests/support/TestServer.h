#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

// Who logs on to a test server. The owner owns the hospital's databases; the two workstations are
// log-ons of the unit's role (a role that logs on with no one, granted to them), as two PCs of the
// unit; the outsider is a log-on the unit's role was never granted to. The administrator is the
// server's superuser (or the log-on CORVANTA_TEST_SERVER names).
enum class Logon { Admin, Owner, Workstation, SecondWorkstation, Outsider };

class ServerDatabase;
struct pg_conn;

// A PostgreSQL server for a test run, with the run's roles on it.
//
// A ctest run has one: its fixture (`corvanta_test_server start FILE`) begins the run before the
// first test that needs it and ends it after the last (`... stop FILE`), and each test process
// finds it in that file, beside the test executables (runFile()). A test executable run by hand
// begins a run of its own, ended when the process ends. A run is on the server
// CORVANTA_TEST_SERVER names (a connection text of the client library, of a log-on that may make
// databases and roles) and starts none; else on a server started for it: its own data and socket folders in a new folder
// under the temporary folder, listening on its socket alone, run as the `postgres` user (or
// `nobody`) where the tests run as root, without fsync. A watcher stops that server and removes
// its folder once the process that began the run is gone, however it ended.
//
// Everything a run makes is named from its prefix ("corvanta_<run>_"), so runs on one server never
// meet, and ending a run drops every database and role that bears it.
class TestServer
{
public:
    // The run's server for this test process: the fixture's, else a run of the process's own.
    static TestServer& run();
    // Where the fixture writes its run: beside the test executables.
    static QString runFile();
    // The run the file names, else (no file, or one whose server is gone) a run begun for this process.
    static std::unique_ptr<TestServer> joinOrBegin(const QString& runFile);
    // Begins a run: on the server CORVANTA_TEST_SERVER names, else on one started for it, watched
    // for as long as the process `owner` lives (0: the calling process).
    static std::unique_ptr<TestServer> begin(qint64 owner = 0);
    // A server of the caller's own, started now, that it may stop and start again. Where
    // CORVANTA_TEST_SERVER names the server, none is started and unavailable() says so.
    static std::unique_ptr<TestServer> startOwn();
    // The run the file names (written by writeRunFile); it is not ended when this object goes.
    static std::unique_ptr<TestServer> fromRunFile(const QString& path);
    // Ends the run the file names, and removes the file; "" or why it could not. No file: nothing to end.
    static QString endRun(const QString& runFile);
    // Whether the file names a run `owner` began whose server is still there.
    static bool runGoesOn(const QString& runFile, qint64 owner);

    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // The run goes on when this object goes, for the processes its file names it to; endRun() ends it.
    void handOver() { m_endsRun = false; }

    // Why there is no server ("" when there is one); a test fails or skips with it.
    QString unavailable() const { return m_unavailable; }
    // Whether the harness started this server (and so may stop and start it).
    bool startedHere() const { return !m_dataFolder.isEmpty(); }
    QString runPrefix() const { return m_prefix; }
    // The run's folder under the temporary folder: its password file, and the folders of a server
    // started here ("data", "socket").
    QString folder() const { return m_folder; }
    QString roleName(Logon logon) const;
    // The role the unit's workstations hold, granted to the two workstations' log-ons. Each of the
    // run's hospitals has a unit's role of its own, as the administrator's command makes them, which
    // this one holds.
    QString unitRole() const { return m_prefix + QStringLiteral("unit"); }
    // The client library's connection text (key='value' pairs) for `database` as `logon`; the
    // run's log-ons find their passwords in the run's password file, never in the text.
    QString connectionText(const QString& database, Logon logon = Logon::Workstation) const;
    // The password of one of the run's log-ons, from the run's password file ("" for the
    // administrator, who needs none on the socket).
    QString password(Logon logon) const;
    // The database the administrator's log-on names (the server's maintenance database).
    QString maintenanceDatabase() const;

    // A new database owned by the owner, which the unit's role (and no other role) may connect to:
    // a copy of the run's template `templateName` (lower-case letters, digits and underscores),
    // which `make` fills in the first time any test
    // of the run asks for it (under a lock on the server, so parallel tests make it once; `make`
    // returns "" or what went wrong). With no template, an empty database. Dropped when the
    // returned object goes; nullptr with `error` set where it could not be made.
    using MakeTemplate = std::function<QString(const ServerDatabase& templateDatabase)>;
    std::unique_ptr<ServerDatabase> database(const QString& templateName, const MakeTemplate& make,
                                             QString* error = nullptr);
    std::unique_ptr<ServerDatabase> database(QString* error = nullptr);

    // The server stopped at once, as a server that went away (its clients' connections broken),
    // and started again on the same folders. Only for a server started here.
    bool stop();
    bool start();

    // The run written to a file for the run's test processes.
    bool writeRunFile(const QString& path) const;

private:
    TestServer() = default;
    bool beginOnServer(const QString& adminText);
    bool startServer(qint64 owner);
    bool makeRoles();
    void end();
    QString runAs(const QStringList& command, int timeoutMs) const;
    QString templateFor(const QString& templateName, const MakeTemplate& make);
    std::unique_ptr<ServerDatabase> createDatabase(const QString& name, const QString& from, QString* error);

    QString m_unavailable;
    QString m_adminText;    // the administrator's connection text
    QString m_prefix;       // "corvanta_<run>_"
    QString m_folder;       // the run's folder: its password file, and the server's folders if started here
    QString m_dataFolder;   // the server's data folder, where started here
    qint64 m_watcher = 0;   // the process that stops the server once the run's owner is gone
    qint64 m_owner = 0;     // the process whose run it is
    uint m_serverUser = 0;  // who the server runs as, where the tests run as root
    uint m_serverGroup = 0;
    bool m_endsRun = false; // this object began the run, and ends it when it goes
};

// One database of a test server, dropped (with any connection still on it) when this goes.
class ServerDatabase
{
public:
    ServerDatabase(const TestServer& server, const QString& name, bool keep = false)
        : m_server(server), m_name(name), m_keep(keep) {}
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    QString name() const { return m_name; }
    QString connectionText(Logon logon = Logon::Workstation) const { return m_server.connectionText(m_name, logon); }
    const TestServer& server() const { return m_server; }
    // Left on the server when this goes.
    void keep() { m_keep = true; }

private:
    const TestServer& m_server;
    QString m_name;
    bool m_keep;
};

// A plain connection of the client library, for the harness and for tests that look at the server
// beneath the program: statements with bound values ($1, $2...), rows as texts.
class ServerSession
{
public:
    explicit ServerSession(const QString& connectionText);
    ~ServerSession();
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;

    bool connected() const;
    // What the server or the library last said went wrong ("" after a statement that ran).
    QString error() const { return m_error; }
    // The rows of a statement, each field as text ("" for NULL); false where it failed.
    bool exec(const QString& sql, const QVariantList& values = {}, QList<QStringList>* rows = nullptr);
    // The first field of the first row ("" where none, or the statement failed).
    QString scalar(const QString& sql, const QVariantList& values = {});
    // A name quoted for a statement that takes no bound values (CREATE DATABASE, CREATE ROLE...).
    QString identifier(const QString& name) const;
    QString literal(const QString& text) const;

private:
    pg_conn* m_conn = nullptr;
    QString m_error;
};

// Which engine this test process's hospitals are on: a server in the "server." lane (the
// environment says CORVANTA_TEST_ENGINE=server), else the embedded file.
bool onServer();

// A test of what only the embedded file has (its modes, links, mounts and shared files, its handle,
// its page memory) ends here, skipped, in the server lane.
#define SKIP_ON_SERVER()                                                                       \
    do {                                                                                       \
        if (onServer())                                                                        \
            GTEST_SKIP() << "The embedded file's own: a hospital on a server has none of it."; \
    } while (false)
