#pragma once
#include "platform/server/Recordset.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct Procedure;
class ServerEngine;

// One connection to the hospital's database: the program's shared connection, or one that an
// outside component opens from the connection text. Statements are in the server's dialect; every
// value is bound, never pasted. Failures raise DbError with the server's description.
// The hospital's place names its engine: a file's path is the embedded file (SQLite), a
// postgresql:// address or a connection text of PostgreSQL's client library is a server
// (ServerEngine). Nothing that uses a Connection needs to know which.
class Connection
{
public:
    // Opens the database file at `path` (which must already hold the hospital's schema). A file with
    // a second path, or what stands beside it in a file's place, is refused in the start's words
    // (SharedFiles). From then on a write past the process's file-size limit fails as one on a full
    // disk does, instead of ending the program.
    // A place that names a server (ServerEngine::namesServer) connects to it instead: none of the
    // file's checks apply there.
    static std::unique_ptr<Connection> open(const QString& path);
    // True when `place` names a PostgreSQL server rather than a file.
    static bool namesServer(const QString& place);
    // The sentence of a writer that waited its time out behind another workstation's lock.
    static QString busyText();
    // What a search is told whose pattern is past the length the engines match.
    static QString patternTooLongText();
    // How long a statement may run, and so how long it waits behind another workstation's lock,
    // until the caller sets another time-out.
    static constexpr int kDefaultCommandTimeout = 30;
    // The statements every connection runs once it is open: the write-ahead log, the foreign keys,
    // the sync at checkpoints only, and the cache of the file's pages (8 MB).
    static const std::vector<const char*>& settings();
    // Opens the file named by a connection text ("...;Data Source=<path>", the path in double or
    // single quotes where it holds a ';' or a quote, a quote in it doubled), or the server a
    // server's connection text names.
    static std::unique_ptr<Connection> openConnectionString(const QString& connectionText);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs one or more statements that return no rows; values bind to the ? marks in order.
    // Several statements run all or nothing, also outside a transaction.
    void Execute(const QString& statement, const QVariantList& values = {});
    // Opens a result set on a SELECT; values bind to the ? marks in order.
    Recordset OpenRecordset(const QString& statement, const QVariantList& values = {});
    // Calls a stored procedure with its values in order; its last SELECT is the result set.
    Recordset CallProcedure(const QString& name, const QVariantList& values = {});
    // Calls a stored procedure for its effect alone.
    void ExecuteProcedure(const QString& name, const QVariantList& values = {});
    // Runs a number procedure: one output parameter, text of at most `size` characters, empty on
    // entry; returns its value after the procedure ran. A procedure that issues no number raises.
    QString RunOutputProcedure(const QString& name, const QString& outputParameter, int size = 10);

    void BeginTrans();
    void CommitTrans();
    // Also ends the refusal that follows a transaction the server ended by itself.
    void RollbackTrans();
    // True while a transaction begun here still stands on the server.
    bool InTransaction() const { return m_inTransaction; }
    // True when the caller still owes a RollbackTrans: its transaction is open, or the server
    // ended it (a full disk, an I/O error, a trigger's rollback) and writes are refused until then.
    bool needsRollback() const { return m_inTransaction || m_transactionEnded; }

    // Seconds a statement may run, and a writer waits behind another workstation; 0 is no limit.
    int CommandTimeout() const { return m_commandTimeout; }
    void setCommandTimeout(int seconds);
    enum CursorLocationEnum { ServerCursor = 2, ClientCursor = 3 };
    int CursorLocation() const { return m_cursorLocation; }
    void setCursorLocation(int location) { m_cursorLocation = location; }
    // The connection text other components open their own connections with, its path quoted where
    // it needs to be. It carries no secret.
    QString ConnectionString() const;
    QString DataSource() const { return m_path; }

    // For the server's own code (native procedures and functions): runs without tracing.
    Recordset query(const QString& statement, const QVariantList& values = {});
    void exec(const QString& statement, const QVariantList& values = {});
    // For the server's own code: runs `body` (its statements through query and exec) all or
    // nothing, in a transaction of its own that takes the write lock at once, so that no other
    // workstation writes between its reads and its writes, or in a savepoint of the one open.
    void writeAllOrNothing(const std::function<void()>& body)
    {
        allOrNothing(true, [&] {
            body();
            return Recordset();
        });
    }
    // The embedded file's handle; null on a server.
    sqlite3* handle() const { return m_db; }
    // The server engine, or null on the embedded file.
    ServerEngine* server() const { return m_server.get(); }
    // Gives back the file's pages the connection keeps between statements (at most 8 MB); the
    // statements that need them again read them again.
    void releaseCache();
    // The server's clock as the running statement sees it: read at its first use in a statement
    // and the same for every row and trigger of it, as the server's own GETDATE() is. On a
    // PostgreSQL server, that server's clock.
    QDateTime statementTime();

private:
    explicit Connection(const QString& path);
    Recordset run(const QString& translated, const QVariantList& positional,
                  const Procedure* procedure, bool wantRows);
    Recordset runStatements(const QString& translated, const QVariantList& values, bool wantRows);
    Recordset runProcedure(const Procedure& procedure, const QVariantList& values);
    Recordset allOrNothing(bool writes, const std::function<Recordset()>& body);
    sqlite3_stmt* prepare(const QString& sql);
    struct PreparedStatement
    {
        sqlite3_stmt* stmt;
        std::vector<int> parameterOf;  // for each bind place, from the first: the parameter's index
    };
    using PreparedProcedure = std::vector<PreparedStatement>;
    std::shared_ptr<const PreparedProcedure> prepared(const Procedure& procedure);
    void forgetStatements();
    QString translated(const QString& statement);
    const Procedure* findProcedure(const QString& name);
    bool serverEndedTransaction();
    [[noreturn]] void raise(int code, bool transactionEnded = false) const;
    [[noreturn]] void refuseWrite() const;
    void startCall();

    bool engineInTransaction() const;
    void control(const QString& statement);
    void beginOwn(bool writes);

    sqlite3* m_db = nullptr;
    std::unique_ptr<ServerEngine> m_server;
    QString m_path;
    bool m_inTransaction = false;
    bool m_transactionEnded = false;
    int m_savepointDepth = 0;
    int m_commandTimeout = 30;
    int m_cursorLocation = ClientCursor;
    QElapsedTimer m_callTimer;
    QDateTime m_statementTime;
    int m_stepDepth = 0;
    QHash<QString, sqlite3_stmt*> m_statements;
    struct ColumnNames
    {
        QStringList names;
        std::vector<quint32> keys;
    };
    QHash<sqlite3_stmt*, ColumnNames> m_columnNames;
    QHash<QString, QString> m_translations;
    QHash<QString, const Procedure*> m_procedures;
    // The statements of m_statements that each procedure called here runs.
    QHash<const Procedure*, std::shared_ptr<const PreparedProcedure>> m_procedureStatements;
    int m_catalogGeneration = -1;
    friend int progressCallback(void*);
};

// Runs `body` inside one transaction on `c`: committed when it returns, rolled back when it throws
// (and the exception goes on), also when the server ended the transaction by itself.
template <typename Body>
void InTransaction(Connection& c, Body&& body)
{
    c.BeginTrans();
    try {
        body();
        c.CommitTrans();
    } catch (...) {
        if (c.needsRollback())
            c.RollbackTrans();
        throw;
    }
}
