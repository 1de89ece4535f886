#pragma once
#include "platform/server/Recordset.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct Procedure;
class DatabaseEngine;
class ServerEngine;

// One connection to the hospital's database: the program's shared connection, or one that an
// outside component opens from the connection text. Statements are in the server's dialect; every
// value is bound, never pasted. Failures raise DbError with the server's description.
// The hospital's place names its engine (DatabaseEngine): a file's path is the embedded file
// (FileEngine), a postgresql:// address or a connection text of PostgreSQL's client library is a
// server (ServerEngine). The connection keeps what is the program's (its one transaction as the
// caller sees it, all or nothing, a procedure's values, the trace) and hands the rest to its engine;
// nothing that uses a Connection needs to know which engine it runs on.
class Connection
{
public:
    // Opens the hospital at `place` with the engine the place names. On the file (which must already
    // hold the hospital's schema), a file with a second path, or what stands beside it in a file's
    // place, is refused in the start's words (SharedFiles), and from then on a write past the
    // process's file-size limit fails as one on a full disk does, instead of ending the program. On a
    // server none of the file's checks apply.
    static std::unique_ptr<Connection> open(const QString& place);
    // True when `place` names a PostgreSQL server rather than a file.
    static bool namesServer(const QString& place);
    // The sentence of a writer that waited its time out behind another workstation's lock.
    static QString busyText();
    // What a search is told whose pattern is past the length the engines match.
    static QString patternTooLongText();
    // What a failure is followed by where the server ended the caller's transaction by itself, and
    // what a write is told until the caller has rolled that transaction back.
    static QString transactionEndedText();
    static QString writeRefusedText();
    // How long a statement may run, and so how long it waits behind another workstation's lock,
    // until the caller sets another time-out.
    static constexpr int kDefaultCommandTimeout = 30;
    // Opens the hospital a connection text names: a file's ("...;Data Source=<path>", the path in
    // double or single quotes where it holds a ';' or a quote, a quote in it doubled), or a server's.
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
    // Returns once the transaction is stored; raises when it was not, or when whether it was could
    // not be found out (the connection lost at the commit and not made again).
    void CommitTrans();
    // Also ends the refusal that follows a transaction the server ended by itself.
    void RollbackTrans();
    // True while a transaction begun here still stands on the server.
    bool InTransaction() const { return m_inTransaction; }
    // True when the caller still owes a RollbackTrans: its transaction is open, or the server
    // ended it (a full disk, an I/O error, a trigger's rollback, the connection lost) and writes are
    // refused until then.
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

    // True while the connection waits on a lock or an answer with the windows drawn: a timer's work
    // that would use it then waits for its next turn.
    bool busy() const;
    // How many connections its engine has made to the hospital: more than one once it made one again
    // after losing the last.
    int connectionsMade() const;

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
    DatabaseEngine& engine() const { return *m_engine; }
    // The embedded file's handle; null on a server.
    sqlite3* handle() const;
    // The server engine, or null on the embedded file.
    ServerEngine* server() const;
    // Gives back what the engine keeps between statements that it can read again (the file's pages,
    // at most 8 MB); the statements that need them again read them again.
    void releaseCache();
    // The server's clock as the running statement sees it: read at its first use in a statement
    // and the same for every row and trigger of it, as the server's own GETDATE() is. On a
    // PostgreSQL server, that server's clock.
    QDateTime statementTime();

private:
    Connection(const QString& place, std::unique_ptr<DatabaseEngine> engine);
    Recordset run(const QString& translated, const QVariantList& positional, const Procedure* procedure, bool wantRows);
    Recordset runStatements(const QString& translated, const QVariantList& values, bool wantRows);
    Recordset runProcedure(const Procedure& procedure, const QVariantList& values);
    Recordset allOrNothing(bool writes, const std::function<Recordset()>& body);
    const Procedure* findProcedure(const QString& name);
    bool serverEndedTransaction();
    [[noreturn]] void refuseWrite() const;
    void startCall();

    std::unique_ptr<DatabaseEngine> m_engine;
    QString m_path;
    bool m_inTransaction = false;
    bool m_transactionEnded = false;
    int m_savepointDepth = 0;
    int m_commandTimeout = 30;
    int m_cursorLocation = ClientCursor;
    QHash<QString, const Procedure*> m_procedures;
    int m_catalogGeneration = -1;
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
