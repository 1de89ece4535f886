#pragma once
#include "platform/server/Connection.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

// A fresh hospital database: the whole schema, no demo rows unless asked, plus the fixture a test
// gives (SQL in the server's dialect). On the embedded file (a file in a temporary folder), or on a
// PostgreSQL server when the test asks for one or CORVANTA_TEST_ENGINE=server: then a new database
// of the server that CORVANTA_TEST_SERVER names (or the test support's own server, once it installs
// its maker with setServerDatabaseMaker). Removed when the test ends.
class TestDatabase
{
public:
    enum class Engine { File, Server };
    // The engine CORVANTA_TEST_ENGINE asks for: "server", else the file.
    static Engine defaultEngine();
    // True when a server hospital can be made: a maker is installed or CORVANTA_TEST_SERVER is set.
    static bool serverAvailable();
    // Makes an empty database on a server and gives its connection text; `drop` removes it. The
    // default maker makes one on the server CORVANTA_TEST_SERVER names.
    struct ServerDatabase
    {
        QString place;
        std::function<void()> drop;
    };
    using ServerDatabaseMaker = std::function<ServerDatabase()>;
    static void setServerDatabaseMaker(ServerDatabaseMaker maker);

    explicit TestDatabase(const QString& fixtureSql = {}, bool withDemo = false, Engine engine = defaultEngine());
    ~TestDatabase();

    // The hospital's place: the file's path, or the server's connection text.
    QString path() const { return m_path; }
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
    // the server checks only at the commit ("FOREIGN KEY constraint failed"). The embedded file only.
    void failCommitAfterWriteTo(const QString& table);

private:
    QTemporaryDir m_dir;
    QString m_path;
    Engine m_engine;
    std::function<void()> m_drop;
    std::unique_ptr<Connection> m_connection;
};
