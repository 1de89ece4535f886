#pragma once
#include "platform/server/Dialect.h"
#include "platform/server/Recordset.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <memory>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;
struct Procedure;

// The hospital on a PostgreSQL server, reached through the server's client library: what a
// Connection runs on when the hospital's place names a server instead of a file. It takes the
// program's statements as they are written (Dialect::translateForServer makes them the server's),
// binds every value as a parameter and hands back rows as the embedded file's result sets hold them.
class ServerEngine
{
public:
    // True when `place` names a server: a postgresql:// or postgres:// address, or a connection text
    // of the client library ("host=... dbname=...", "service=unit"), its first keyword one the
    // library knows. Anything else is a file's path.
    static bool namesServer(const QString& place);
    // Connects, or raises DbError in a sentence naming the server. The password is the client
    // library's business (its password file, the server's own log-on methods), never the program's.
    static std::unique_ptr<ServerEngine> open(const QString& place);
    // The settings every session runs once it is open (its encoding, the search path that puts the
    // program's functions first, the planner's costs); the bare twin of the benchmarks takes them too.
    static const char* sessionSettings();
    // The same place with another database of the same server, as a connection text.
    static QString withDatabase(const QString& place, const QString& database);
    ~ServerEngine();
    ServerEngine(const ServerEngine&) = delete;
    ServerEngine& operator=(const ServerEngine&) = delete;

    // Runs one or more statements of the program (a procedure's, when `procedure` is given, its
    // parameters bound by name): the rows of the last statement that returns columns.
    Recordset run(const QString& statements, const QVariantList& positional, const Procedure* procedure,
                  bool wantRows);
    // Prepares a statement of the program (as written, for the server to translate) without running
    // it: the server's refusal, as a run would meet it.
    void prepare(const QString& statement) { execute(statementFor(statement), nullptr); }
    // A statement that steers the transaction (COMMIT, SAVEPOINT x, ROLLBACK TO x, ...).
    void control(const QString& statement);
    // Begins a transaction; a writing one first takes the one lock every writer of the hospital takes,
    // so writers run one at a time, as on the file, and a number is never issued twice.
    void begin(bool writes);
    // The server's clock as a statement reads it now.
    QDateTime now();
    // True while the server holds a transaction open for this connection.
    bool inTransaction() const;
    void setTimeout(int seconds);
    // The connection text other components connect with: the hospital's place as the workstation
    // names it (a service name stays one, so its own file gives the other connection its log-on),
    // a password written in it left out.
    QString connectionText() const;
    // The server as a sentence names it: "database on host:port".
    QString serverName() const;
    // The database as the administrator's command names it on the server's own machine:
    // "dbname=hemo" (the name in quotes where the client library would read it otherwise).
    QString databaseOnItsMachine() const;
    // Runs `sql` with no values and no translation (the administrator's steps, the schema).
    void execRaw(const QString& sql);
    // The single value of a query run untranslated, as text; empty for no row or NULL.
    QString scalarRaw(const QString& sql, const QVariantList& values = {});
    // The first row of a query run untranslated, each value as text (NULL an empty one); no row, an
    // empty list.
    QStringList rowRaw(const QString& sql, const QVariantList& values = {});

    // The lock every writing transaction takes (an advisory lock of the transaction).
    static constexpr qint64 kWriterLock = 0x43525654;

private:
    ServerEngine(PGconn* conn, const QString& place);
    void followPinnedClock();
    struct Prepared
    {
        Dialect::ServerStatement statement;
        QByteArray name;  // the server's prepared statement
        bool ready = false;  // prepared on this connection
        std::vector<unsigned int> types;
        std::vector<bool> numeric;  // for each value: does the statement read it as a number?
        bool usesChanges = false;
    };
    Prepared& statementFor(const QString& source);
    // Runs a statement with its values (without them, only prepares it), preparing it first where this
    // connection has not: its result, or null for a statement only prepared.
    PGresult* execute(Prepared& p, const std::vector<QVariant>* values);
    [[noreturn]] void raise(PGresult* result, const QString& context = {},
                            const QHash<QString, QString>& spellings = {});
    void checkConnection();
    Recordset rowsOf(PGresult* result, const Prepared& p);
    void releasePreparedStatements();

    PGconn* m_conn = nullptr;
    QHash<QString, Prepared> m_prepared;
    int m_nextStatement = 0;
    qint64 m_changes = 0;
    QString m_serverName;
    QString m_database;
    QString m_place;
};
