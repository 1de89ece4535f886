#pragma once
#include "platform/server/Connection.h"
#include "support/TestServer.h"

#include <QHash>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// A fresh hospital database: the whole schema, no demo rows unless asked, plus the fixture a test
// gives (SQL in the server's dialect). On the embedded file (a file in a temporary folder), or on a
// PostgreSQL server when the test asks for one or CORVANTA_TEST_ENGINE=server: then a new database
// of the test run's server (TestServer::run()), copied from the run's hospital without or with the
// demo, made once a run; the test's connection is the first workstation's log-on. Removed when the
// test ends.
class TestDatabase
{
public:
    enum class Engine { File, Server };
    // The engine CORVANTA_TEST_ENGINE asks for: "server", else the file.
    static Engine defaultEngine();
    // True when a server hospital can be made without starting a server for this process alone: in
    // the server lane, or where CORVANTA_TEST_SERVER names one.
    static bool serverAvailable();

    explicit TestDatabase(const QString& fixtureSql = {}, bool withDemo = false, Engine engine = defaultEngine());
    // On a server of the test's own (TestServer::startOwn), which it may stop and start again.
    TestDatabase(TestServer& server, const QString& fixtureSql, bool withDemo = false);
    ~TestDatabase();

    // The hospital's place: the file's path, or the server's connection text.
    QString path() const { return m_path; }
    // The place as another workstation names it: on a server the second workstation's log-on (a
    // PC of the unit of its own), on the file the same file.
    QString secondWorkstationPath() const;
    // On a server, the place as another of the run's log-ons names it (the owner's to change the
    // schema or the hospital's own row, the outsider's to be refused); on the file the same file.
    QString pathAs(Logon logon) const;
    bool onServer() const { return m_engine == Engine::Server; }
    // A connection of the test's own, to arrange rows and to assert what the program stored.
    Connection& connection() { return *m_connection; }
    Recordset query(const QString& sql, const QVariantList& values = {});
    void exec(const QString& sql, const QVariantList& values = {});
    // The single value of a one-row, one-column query, as text ("" for NULL or no row).
    QString scalar(const QString& sql, const QVariantList& values = {});
    int count(const QString& table, const QString& where = {}, const QVariantList& values = {});
    // Every row of a table, in a stable order, as one text: compared before and after an action.
    QString dump(const QString& table);
    // Makes the commit of any transaction that wrote a row of `table` ("STATION..tbNurseProfile")
    // fail at the server, every statement before it having run: the write leaves a reference that
    // the server checks only at the commit (a foreign key's check deferred to it).
    void failCommitAfterWriteTo(const QString& table);

private:
    Connection& owner();
    bool changesSchema(const QString& sql);

    QTemporaryDir m_dir;
    QString m_path;
    Engine m_engine;
    std::unique_ptr<ServerDatabase> m_serverDatabase;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Connection> m_owner;     // on a server, the owner's: the schema a test arranges
    QHash<QString, QString> m_planted;       // on a server, each planted refusal's table by its name
};
