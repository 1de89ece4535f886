#pragma once
#include "platform/server/Recordset.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <memory>

class Connection;
struct Procedure;

// What a Connection runs on: the hospital in an embedded file (FileEngine) or on a PostgreSQL server
// (ServerEngine). The connection keeps what is the program's (its transaction as the caller sees
// it, all or nothing, procedures' values, the trace); an engine keeps everything of its own store:
// how a statement is run, a transaction begun and ended, the clock read, a wait bounded and drawn,
// and, on a network, a connection made again. A further engine is a further class of this kind and
// a line of Connection::open's table.
class DatabaseEngine
{
public:
    virtual ~DatabaseEngine() = default;

    // Called once the connection that owns the engine is made: what the engine's own functions call
    // back into.
    virtual void attach(Connection& owner) { (void)owner; }

    // The statement as the engine takes it to run(); each engine keeps what it translated.
    virtual QString translate(const QString& statement) = 0;
    // Runs one or more statements of the program (a procedure's, when `procedure` is given, its
    // parameters bound by name, else the values bound to the marks in order): the rows of the last
    // statement that returns columns. A statement that ended the transaction the caller holds stops
    // the run; inTransaction() then says so. With `writesRefused` a statement that writes is refused
    // before it runs.
    virtual Recordset run(const QString& translated, const QVariantList& positional, const Procedure* procedure,
                          bool wantRows, bool writesRefused) = 0;
    // A call of the program begins: the command's time counts from here.
    virtual void callStarts() {}

    // A transaction of the engine's own; a writing one first takes the lock every writer of the
    // hospital takes, so writers run one at a time and a number is never issued twice.
    virtual void begin(bool writes) = 0;
    // Stores the transaction; returns only once it is known to be stored. Raises DbError when it
    // was not, or when whether it was cannot be found out now.
    virtual void commit() = 0;
    // Ends the transaction storing nothing; a transaction already gone is no failure. Never raises.
    virtual void rollback() noexcept = 0;
    virtual void savepoint(const QString& name) = 0;
    virtual void release(const QString& name) = 0;
    // Undoes what followed the savepoint and lets it go. Never raises.
    virtual void rollbackTo(const QString& name) noexcept = 0;
    // True while the engine holds a transaction open.
    virtual bool inTransaction() const = 0;

    // The server's clock as the running statement sees it.
    virtual QDateTime statementTime() = 0;
    // Seconds a statement may run, and a writer wait behind another workstation; 0 is no limit.
    virtual void setTimeout(int seconds) = 0;
    // The connection text other components open their own connections with; it carries no secret.
    virtual QString connectionText() const = 0;
    // Gives back what the engine keeps between statements that it can read again.
    virtual void releaseCache() {}

    // How many connections the engine has made to its hospital: one, or more where it made one again
    // after the last was lost.
    virtual int connectionsMade() const { return 1; }

    // True while the engine waits on something beside the program (a lock, the server's answer) and
    // draws the windows meanwhile: another call then may not start on it.
    bool waiting() const { return m_waiting > 0; }

    // While one stands, the calls made are the program's own work in the background (the poll of
    // the pending requests), which nobody waits for: an engine that could not reach its hospital a
    // moment ago, after a wait that ran out, does not wait on it again for them so soon.
    struct Background
    {
        Background() { ++depth(); }
        ~Background() { --depth(); }
        Background(const Background&) = delete;
        Background& operator=(const Background&) = delete;
        static int& depth()
        {
            static int d = 0;
            return d;
        }
    };

protected:
    static bool inBackground() { return Background::depth() > 0; }
    // Marks a wait the engine draws, for as long as it stands.
    struct Waiting
    {
        explicit Waiting(const DatabaseEngine& e) : engine(e) { ++engine.m_waiting; }
        ~Waiting() { --engine.m_waiting; }
        const DatabaseEngine& engine;
    };

private:
    mutable int m_waiting = 0;
};
