#pragma once
#include "base/DbError.h"
#include "platform/server/DatabaseEngine.h"
#include "platform/server/Dialect.h"
#include "platform/server/Recordset.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;
struct Procedure;

// The hospital on a PostgreSQL server, reached through the server's client library: what a
// Connection runs on when the hospital's place names a server instead of a file. It takes the
// program's statements as they are written (Dialect::translateForServer makes them the server's),
// binds every value as a parameter and hands back rows as the embedded file's result sets hold them.
//
// A server is a network away. A connection lost (the server restarted or stopped, the link cut) is
// made again at the next call, never carried dead; a commit whose answer was lost is found out on
// the server before anything is saved again. No wait is unbounded: the server ends a session left
// idle inside its transaction, keepalives and a user time-out find a link that went, and a wait for
// an answer is given up once the server says, asked on a connection of its own, that it answered
// or is gone. Every wait longer than a moment is drawn (base/DrawnWait.h).
class ServerEngine : public DatabaseEngine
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
    // program's functions first, the planner's costs, how long it may sit in a transaction); the bare
    // twin of the benchmarks takes them too.
    static const char* sessionSettings();
    // The same place with another database of the same server, as a connection text.
    static QString withDatabase(const QString& place, const QString& database);
    ~ServerEngine() override;
    ServerEngine(const ServerEngine&) = delete;
    ServerEngine& operator=(const ServerEngine&) = delete;

    QString translate(const QString& statement) override { return statement; }
    Recordset run(const QString& statements, const QVariantList& positional, const Procedure* procedure,
                  bool wantRows, bool writesRefused) override;
    // Begins a transaction; a writing one first takes the one lock every writer of the hospital takes,
    // so writers run one at a time, as on the file, and a number is never issued twice.
    void begin(bool writes) override;
    void commit() override;
    void rollback() noexcept override;
    void savepoint(const QString& name) override;
    void release(const QString& name) override;
    void rollbackTo(const QString& name) noexcept override;
    bool inTransaction() const override;
    QDateTime statementTime() override { return now(); }
    void setTimeout(int seconds) override;
    // The connection text other components connect with: the hospital's place as the workstation
    // names it (a service name stays one, so its own file gives the other connection its log-on),
    // a password written in it left out.
    QString connectionText() const override;
    int connectionsMade() const override { return m_connectionsMade; }

    // Prepares a statement of the program (as written, for the server to translate) without running
    // it: the server's refusal, as a run would meet it.
    void prepare(const QString& statement);
    // The server's clock as a statement reads it now.
    QDateTime now();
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

    // The bounds of the waits on a server, in milliseconds (docs/architecture.md says why these).
    struct Bounds
    {
        int connect = 10000;          // to make a connection, again or at the start
        int undrawn = 250;            // a wait shorter than this is not drawn
        int askAfter = 10000;         // the server is asked on a connection of its own whether it answered
        int askEvery = 10000;         //   and again so long as the wait goes on
        int ask = 5000;               //   how long that question may take
        int beyondTimeout = 5000;     // past the statement's own time-out a working link has brought its end
        int findCommit = 30000;       // how long a lost commit's fate is looked for before it is left for later
    };
    // For the tests, which wait less.
    static void setBounds(const Bounds& bounds);
    static Bounds bounds();

private:
    ServerEngine(PGconn* conn, const QString& place);
    static PGconn* connect(const QString& place, const QString& note, QString* why, const ServerEngine* waiter = nullptr);
    void settle();
    QString timeoutSettings() const;
    void followPinnedClock();
    // Runs `question` on the connection (made again first where it was lost); where the connection is lost
    // under it outside a transaction and `mayAskAgain()` allows, asks once more on a new one, else
    // throws the sentence for what was lost.
    template <typename MayAskAgain, typename Ask>
    auto askedAgainOnceLost(MayAskAgain&& mayAskAgain, Ask&& question) -> decltype(question());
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
    Recordset runOnce(const QStringList& parts, const QVariantList& positional, const Procedure* procedure,
                      bool wantRows);
    [[noreturn]] void raise(PGresult* result, const QString& context = {},
                            const QHash<QString, QString>& spellings = {});
    Recordset rowsOf(PGresult* result, const Prepared& p);
    void releasePreparedStatements();

    // The connection lost: raised where a wait ends without its answer, caught where the call began.
    struct Lost
    {
    };
    DbError lostText(const char* sentence) const;
    void steer(const QByteArray& sql);
    // The connection as the next call needs it: made again where it was lost (and, before a write,
    // the fate of a commit left unknown found out).
    void ready(bool writes);
    bool closedMeanwhile();
    void drop();
    void endGoneSession();
    // Sends `sql` (one or more statements, or one with values) and reads every answer, the last one
    // returned, the first failure raised. Waits are drawn and bounded.
    PGresult* ask(const QByteArray& sql, const std::vector<const char*>& values, const QString& note);
    void awaitAnswer(const QString& note);
    enum class Fate { Stored, NotStored, Unknown, Unknowable };
    Fate fateOfCommit(const QString& xid, int backend, const QString& backendStart, int withinMs);
    void settleUnknownCommit();

    PGconn* m_conn = nullptr;
    QHash<QString, Prepared> m_prepared;
    int m_nextStatement = 0;
    qint64 m_changes = 0;
    QString m_serverName;
    QString m_database;
    QString m_place;
    // Each new session is told it at once; a connection's first setting of it then costs nothing.
    int m_timeoutSeconds = 30;
    int m_connectionsMade = 1;
    // When a try to connect again last ran out of time.
    QElapsedTimer m_slowFailure;
    // The server's session of the connection: its process and when it began (a process number is
    // used again by later sessions).
    int m_backend = 0;
    QString m_backendStart;
    // The session of the connection last lost, which the next one ends.
    int m_goneBackend = 0;
    QString m_goneBackendStart;
    // A writing transaction stands, and its number and session on the server.
    bool m_writing = false;
    QString m_xid;
    int m_xidBackend = 0;
    QString m_xidBackendStart;
    // A commit whose answer never came and whose fate the server could not yet tell.
    struct UnknownCommit
    {
        QString xid;
        int backend = 0;
        QString backendStart;
        QDateTime at;
    };
    std::optional<UnknownCommit> m_unknownCommit;
};
