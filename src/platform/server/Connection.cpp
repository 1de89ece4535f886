#include "platform/server/Connection.h"

#include "base/DbError.h"
#include "platform/server/DatabaseEngine.h"
#include "platform/server/Dialect.h"
#include "platform/server/FileEngine.h"
#include "platform/server/ProcedureCatalog.h"
#include "platform/server/ServerEngine.h"
#include "platform/server/ServerTrace.h"

namespace {

const QString kBusy = QStringLiteral("The database is busy with another workstation; try again.");
const QString kPatternTooLong =
    QStringLiteral("The search text is longer than any name or number can be; shorten it and try again.");
const QString kTransactionEnded =
    QStringLiteral("The server ended the transaction; nothing of it was saved.");
const QString kWaitingAlready =
    QStringLiteral("The program is still waiting for the hospital's database; try again once the wait is over.");

// The engines a hospital's place may name, asked in turn: the first whose place it is opens it. A
// file's path is whatever names no other engine.
struct EngineKind
{
    bool (*names)(const QString& place);
    // The place a connection text names for this engine, empty where it names none of its kind.
    QString (*placeIn)(const QString& connectionText);
    std::unique_ptr<DatabaseEngine> (*open)(const QString& place);
};

const EngineKind kEngines[] = {
    {&ServerEngine::namesServer, [](const QString& text) { return ServerEngine::namesServer(text) ? text : QString(); },
     [](const QString& place) -> std::unique_ptr<DatabaseEngine> { return ServerEngine::open(place); }},
    {[](const QString&) { return true; }, &FileEngine::pathIn,
     [](const QString& place) -> std::unique_ptr<DatabaseEngine> { return FileEngine::open(place); }},
};

// The number of the refusal of a call made while the connection waits on an earlier one, the
// file's for a busy database.
constexpr int kBusyNumber = 5;

} // namespace

Connection::Connection(const QString& place, std::unique_ptr<DatabaseEngine> engine)
    : m_engine(std::move(engine)), m_path(place)
{
}

Connection::~Connection() = default;

bool Connection::namesServer(const QString& place) { return ServerEngine::namesServer(place); }

QString Connection::busyText() { return kBusy; }

QString Connection::patternTooLongText() { return kPatternTooLong; }

QString Connection::transactionEndedText() { return kTransactionEnded; }

QString Connection::writeRefusedText() { return kTransactionEnded + QStringLiteral(" Roll it back before writing again."); }

std::unique_ptr<Connection> Connection::open(const QString& place)
{
    for (const EngineKind& kind : kEngines) {
        if (!kind.names(place))
            continue;
        std::unique_ptr<Connection> c(new Connection(place, kind.open(place)));
        c->m_engine->attach(*c);
        c->setCommandTimeout(kDefaultCommandTimeout);
        return c;
    }
    throw DbError(QStringLiteral("%1 names no hospital database.").arg(place));
}

std::unique_ptr<Connection> Connection::openConnectionString(const QString& connectionText)
{
    for (const EngineKind& kind : kEngines) {
        const QString place = kind.placeIn(connectionText);
        if (!place.isEmpty())
            return open(place);
    }
    throw DbError(QStringLiteral("The connection text names no data source."));
}

QString Connection::ConnectionString() const { return m_engine->connectionText(); }

sqlite3* Connection::handle() const
{
    const auto* file = dynamic_cast<const FileEngine*>(m_engine.get());
    return file ? file->handle() : nullptr;
}

ServerEngine* Connection::server() const { return dynamic_cast<ServerEngine*>(m_engine.get()); }

bool Connection::busy() const { return m_engine->waiting(); }

int Connection::connectionsMade() const { return m_engine->connectionsMade(); }

void Connection::releaseCache()
{
    if (!m_engine->waiting())
        m_engine->releaseCache();
}

void Connection::setCommandTimeout(int seconds)
{
    m_commandTimeout = seconds;
    m_engine->setTimeout(seconds);
}

QDateTime Connection::statementTime() { return m_engine->statementTime(); }

void Connection::refuseWrite() const { throw DbError(writeRefusedText()); }

// After every statement: has the server ended a transaction it was told to keep? It does so by
// itself on a full disk, an I/O error or a trigger's RAISE(ROLLBACK), and a server whose connection
// was lost has ended it too; what the caller writes next would otherwise commit on its own, outside
// the transaction the caller believes open.
bool Connection::serverEndedTransaction()
{
    if (m_engine->inTransaction())
        return false;
    if (m_inTransaction) {
        m_inTransaction = false;
        m_transactionEnded = true;
        return true;
    }
    return m_savepointDepth > 0;
}

// A call of the program: refused while the connection waits, drawn, on an earlier one (a timer's
// work run meanwhile), which it would otherwise break into.
void Connection::startCall()
{
    if (m_engine->waiting())
        throw DbError(kWaitingAlready, kBusyNumber);
    m_engine->callStarts();
}

// A procedure is looked up by its name once, for as long as nothing is registered in the catalog.
// A registration may move the catalog's procedures: what was kept by their addresses goes too.
const Procedure* Connection::findProcedure(const QString& name)
{
    const auto forgetOlderGeneration = [this] {
        const int generation = ProcedureCatalog::generation();
        if (generation == m_catalogGeneration)
            return;
        m_procedures.clear();
        m_catalogGeneration = generation;
    };
    forgetOlderGeneration();
    auto it = m_procedures.constFind(name);
    if (it != m_procedures.constEnd())
        return it.value();
    const Procedure* found = ProcedureCatalog::find(name);
    // The catalog loads its procedures at its first use: a generation read before it is stale.
    forgetOlderGeneration();
    if (found)
        m_procedures.insert(name, found);
    return found;
}

// Runs statements: positional values bind to ? marks (of an ad-hoc statement), or a procedure's
// parameters bind by name. Rows of the last statement that returns columns make the result.
Recordset Connection::run(const QString& translated, const QVariantList& positional, const Procedure* procedure,
                          bool wantRows)
{
    Recordset rs;
    try {
        rs = m_engine->run(translated, positional, procedure, wantRows, m_transactionEnded);
    } catch (const DbError& e) {
        // A lost connection's sentence says what became of the save already.
        if (serverEndedTransaction() && !e.lostConnection())
            throw DbError(e.Description() + u' ' + kTransactionEnded, e.Number());
        throw;
    }
    if (serverEndedTransaction())
        throw DbError(kTransactionEnded);
    return rs;
}

Recordset Connection::query(const QString& statement, const QVariantList& values)
{
    return run(m_engine->translate(statement), values, nullptr, true);
}

void Connection::exec(const QString& statement, const QVariantList& values)
{
    run(m_engine->translate(statement), values, nullptr, false);
}

// Several statements in one call run all or nothing, as one procedure does; so does one that writes,
// which so takes the writers' lock as every write does.
Recordset Connection::runStatements(const QString& translated, const QVariantList& values, bool wantRows)
{
    const bool own = !m_inTransaction && m_savepointDepth == 0;
    const bool several = translated.contains(u';') && Dialect::splitStatements(translated).size() > 1;
    if (!several && !(own && Dialect::writes(translated)))
        return run(translated, values, nullptr, wantRows);
    return allOrNothing(true, [&] { return run(translated, values, nullptr, wantRows); });
}

void Connection::Execute(const QString& statement, const QVariantList& values)
{
    ServerTrace::record(TraceEntry::Kind::Statement, statement, values);
    startCall();
    runStatements(m_engine->translate(statement), values, false);
}

Recordset Connection::OpenRecordset(const QString& statement, const QVariantList& values)
{
    ServerTrace::record(TraceEntry::Kind::Statement, statement, values);
    startCall();
    return runStatements(m_engine->translate(statement), values, true);
}

Recordset Connection::runProcedure(const Procedure& procedure, const QVariantList& values)
{
    if (values.size() > procedure.parameters.size())
        throw DbError(QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(procedure.name));
    const qsizetype required = procedure.required < 0 ? procedure.parameters.size() : procedure.required;
    if (values.size() < required)
        throw DbError(QStringLiteral("Procedure or function '%1' expects parameter '%2', which was not supplied.")
                          .arg(procedure.name, procedure.parameters[values.size()]));

    // One statement that only reads is whole by itself: it needs no transaction of its own.
    if (!procedure.native && !procedure.writes && procedure.statements.size() == 1)
        return run(QString(), values, &procedure, true);
    return allOrNothing(procedure.writes, [&] {
        return procedure.native ? procedure.native(*this, values) : run(QString(), values, &procedure, true);
    });
}

// Runs `body` in its own transaction, or in a savepoint of the open one, so that it leaves all of
// its writes or none.
Recordset Connection::allOrNothing(bool writes, const std::function<Recordset()>& body)
{
    if (m_transactionEnded && writes)
        refuseWrite();
    const bool own = !m_inTransaction && m_savepointDepth == 0;
    const QString savepoint = QStringLiteral("proc%1").arg(m_savepointDepth);
    if (own)
        m_engine->begin(writes);
    else
        m_engine->savepoint(savepoint);
    ++m_savepointDepth;
    bool inside = true;
    try {
        Recordset rs = body();
        --m_savepointDepth;
        inside = false;
        if (own)
            m_engine->commit();
        else
            m_engine->release(savepoint);
        return rs;
    } catch (...) {
        if (inside)
            --m_savepointDepth;
        if (!m_engine->inTransaction())
            serverEndedTransaction();
        else if (own)
            m_engine->rollback();
        else
            m_engine->rollbackTo(savepoint);
        throw;
    }
}

Recordset Connection::CallProcedure(const QString& name, const QVariantList& values)
{
    ServerTrace::record(TraceEntry::Kind::Procedure, name, values);
    startCall();
    const Procedure* procedure = findProcedure(name);
    if (!procedure)
        throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(name));
    return runProcedure(*procedure, values);
}

void Connection::ExecuteProcedure(const QString& name, const QVariantList& values)
{
    CallProcedure(name, values);
}

QString Connection::RunOutputProcedure(const QString& name, const QString& outputParameter, int size)
{
    ServerTrace::record(TraceEntry::Kind::Procedure, name, {outputParameter});
    startCall();
    const Procedure* procedure = findProcedure(name);
    if (!procedure)
        throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(name));
    if (procedure->output.compare(outputParameter, Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("Procedure or function '%1' expects parameter '%2', which was not supplied.")
                          .arg(procedure->name, procedure->output.isEmpty() ? outputParameter : procedure->output));
    Recordset rs = runProcedure(*procedure, {});
    // An empty number would be stored as a key and collide with the next empty one.
    if (rs.RecordCount() == 0 || rs.FieldCount() == 0 || rs.text(0).trimmed().isEmpty())
        throw DbError(QStringLiteral("%1 issued no number: its counter is missing.").arg(procedure->name));
    QString value = rs.text(0);
    if (value.size() > size)
        throw DbError(QStringLiteral("String or binary data would be truncated."));
    return value;
}

void Connection::BeginTrans()
{
    ServerTrace::record(TraceEntry::Kind::Begin, QStringLiteral("BEGIN TRANSACTION"));
    if (m_inTransaction)
        throw DbError(QStringLiteral("A transaction is already open on this connection; transactions are not nested."));
    if (m_transactionEnded)
        refuseWrite();
    startCall();
    m_engine->begin(true);
    m_inTransaction = true;
}

void Connection::CommitTrans()
{
    ServerTrace::record(TraceEntry::Kind::Commit, QStringLiteral("COMMIT TRANSACTION"));
    if (!m_inTransaction)
        throw DbError(m_transactionEnded ? kTransactionEnded
                                         : QStringLiteral("No transaction is open on this connection."));
    startCall();
    m_inTransaction = false;
    try {
        m_engine->commit();
    } catch (...) {
        // A commit that failed may leave the transaction open (a busy reader) or ended.
        if (!m_engine->inTransaction())
            m_transactionEnded = true;
        else
            m_inTransaction = true;
        throw;
    }
}

void Connection::RollbackTrans()
{
    ServerTrace::record(TraceEntry::Kind::Rollback, QStringLiteral("ROLLBACK TRANSACTION"));
    if (!m_inTransaction && !m_transactionEnded)
        throw DbError(QStringLiteral("No transaction is open on this connection."));
    m_inTransaction = false;
    m_transactionEnded = false;
    m_engine->rollback();
}
