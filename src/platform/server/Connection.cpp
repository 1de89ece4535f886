#include "platform/server/Connection.h"

#include "base/DateText.h"
#include "base/DbError.h"
#include "base/Money.h"
#include "platform/server/Dialect.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/PageMemory.h"
#include "platform/server/ProcedureCatalog.h"
#include "platform/server/ServerClock.h"
#include "platform/server/ServerEngine.h"
#include "platform/server/ServerFunctions.h"
#include "platform/server/SharedFiles.h"
#include "platform/server/ServerTrace.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <climits>
#include <signal.h>
#include <sqlite3.h>

namespace {
// What a procedure's bind place takes, beside a parameter's index: the next value in order (a ?
// mark), or nothing the procedure declares (an error when it runs).
constexpr int kPositionalPlace = -1;
constexpr int kUndeclaredPlace = -2;
constexpr int kStatementCacheSize = 256;
const QString kBusy = QStringLiteral("The database is busy with another workstation; try again.");
const QString kPatternTooLong =
    QStringLiteral("The search text is longer than any name or number can be; shorten it and try again.");
const QString kTransactionEnded =
    QStringLiteral("The server ended the transaction; nothing of it was saved.");
const QString kDiskFull = QStringLiteral("The disk of the hospital database is full; nothing more can be written to it.");

// A write past the process's limit on a file's size: the system would end the program for it. Told
// instead, the write fails as one on a full disk does; the server only calls it an I/O error.
std::atomic<bool> fileSizeLimitMet{false};

void noteFileSizeLimit(int) { fileSizeLimitMet = true; }

void writePastFileSizeLimitFails()
{
#ifdef SIGXFSZ
    struct sigaction action = {};
    action.sa_handler = noteFileSizeLimit;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
#endif
}

int busyTimeoutMs(int commandTimeoutSeconds)
{
    if (commandTimeoutSeconds <= 0)
        return INT_MAX;
    return commandTimeoutSeconds >= INT_MAX / 1000 ? INT_MAX : commandTimeoutSeconds * 1000;
}
// Before the library's first use, which fixes its allocator.
[[maybe_unused]] const bool kPageMemoryInstalled = PageMemory::install();

const QString kConnectionPrefix = QStringLiteral("Provider=Corvanta Embedded Server;Data Source=");

// A value of a connection text as such texts carry one: as it stands where nothing in it ends or
// quotes a value, else in double quotes (one in it doubled), so that a database in a folder whose
// name holds a ';' or a quote, or begins or ends with a blank, reaches every component whole.
QString connectionValue(const QString& value)
{
    const bool plain = !value.contains(u';') && !value.contains(u'"') && !value.contains(u'\'')
                       && value == value.trimmed();
    return plain ? value : u'"' + QString(value).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The parts of a connection text, name and value, read as connectionValue writes a value (a single
// quote quotes too).
QList<std::pair<QString, QString>> connectionParts(const QString& text)
{
    QList<std::pair<QString, QString>> parts;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype eq = text.indexOf(u'=', at);
        const qsizetype end = text.indexOf(u';', at);
        if (eq < 0 || (end >= 0 && end < eq)) {
            if (end < 0)
                break;
            at = end + 1;
            continue;
        }
        const QString name = text.mid(at, eq - at).trimmed();
        at = eq + 1;
        while (at < text.size() && text[at].isSpace())
            ++at;
        QString value;
        if (at < text.size() && (text[at] == u'"' || text[at] == u'\'')) {
            const QChar quote = text[at++];
            for (; at < text.size(); ++at) {
                if (text[at] != quote) {
                    value += text[at];
                } else if (at + 1 < text.size() && text[at + 1] == quote) {
                    value += quote;
                    ++at;
                } else {
                    ++at;
                    break;
                }
            }
            const qsizetype next = text.indexOf(u';', at);
            at = next < 0 ? text.size() : next + 1;
        } else {
            const qsizetype next = text.indexOf(u';', at);
            value = text.mid(at, (next < 0 ? text.size() : next) - at).trimmed();
            at = next < 0 ? text.size() : next + 1;
        }
        parts.append({name, value});
    }
    return parts;
}

// Binds one value as the server takes it. A type it does not know is refused: turned into text it
// would arrive as something else (an amount as an empty text) and be stored without a complaint.
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    if (v.metaType() == QMetaType::fromType<Money>()) {
        sqlite3_bind_int64(stmt, index, v.value<Money>().centavos());
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        sqlite3_bind_int64(stmt, index, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, v.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime:
        bindValue(stmt, index, ServerFunctions::storageText(v.toDateTime()));
        return;
    case QMetaType::QDate:
        bindValue(stmt, index, v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
        return;
    case QMetaType::QString:
    case QMetaType::QChar: {
        const QByteArray utf8 = v.toString().toUtf8();
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        throw DbError(QStringLiteral("Value %1 is of a type the server cannot take (%2).")
                          .arg(index)
                          .arg(QString::fromLatin1(v.metaType().name())));
    }
}
} // namespace

int progressCallback(void* context)
{
    auto* connection = static_cast<Connection*>(context);
    if (connection->m_commandTimeout > 0 && connection->m_callTimer.isValid()
        && connection->m_callTimer.elapsed() > qint64(connection->m_commandTimeout) * 1000)
        return 1;
    return 0;
}

Connection::Connection(const QString& path) : m_path(path) {}

const std::vector<const char*>& Connection::settings()
{
    // The cache: a search of a few hundred rows at a hospital's size touches 1,100-1,300 pages of
    // the file (its index pages, a name's page for each patient, a row's page for each visit), more
    // than the library's 2 MB hold; each warm search then read them all again. 8 MB keeps a
    // search's pages and the ones before it, a quarter of PageMemory's stretch.
    static const std::vector<const char*> pragmas = {"PRAGMA journal_mode=WAL", "PRAGMA foreign_keys=ON",
                                                     "PRAGMA synchronous=NORMAL", "PRAGMA cache_size=-8192"};
    return pragmas;
}

bool Connection::namesServer(const QString& place) { return ServerEngine::namesServer(place); }

QString Connection::busyText() { return kBusy; }

QString Connection::patternTooLongText() { return kPatternTooLong; }

std::unique_ptr<Connection> Connection::open(const QString& path)
{
    if (ServerEngine::namesServer(path)) {
        std::unique_ptr<Connection> c(new Connection(path));
        c->m_server = ServerEngine::open(path);
        c->setCommandTimeout(Connection::kDefaultCommandTimeout);
        return c;
    }
    writePastFileSizeLimitFails();
    std::unique_ptr<Connection> c(new Connection(path));
    int rc = SharedFiles::openDatabase(path, &c->m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    if (rc != SQLITE_OK) {
        const QString message = c->m_db ? QString::fromUtf8(sqlite3_errmsg(c->m_db))
                                        : QStringLiteral("out of memory");
        throw DbError(QStringLiteral("Cannot open the hospital database %1: %2").arg(path, message), rc);
    }
    sqlite3_extended_result_codes(c->m_db, 1);
    c->setCommandTimeout(Connection::kDefaultCommandTimeout);
    sqlite3_progress_handler(c->m_db, 10000, progressCallback, c.get());
    // Two workstations opening one new file at the same moment both turn it to the write-ahead log:
    // each holds the read lock the other's change waits out, so the library refuses one of them at
    // once instead of letting it wait. That one tries again, as long as a statement may wait, until
    // the other has made the change.
    for (const char* setting : settings()) {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            try {
                c->exec(QString::fromLatin1(setting));
                break;
            } catch (const DbError& e) {
                if ((e.Number() & 0xff) != SQLITE_BUSY || waited.elapsed() >= busyTimeoutMs(c->m_commandTimeout))
                    throw;
                QThread::msleep(5);
            }
        }
    }
    ServerFunctions::registerOn(*c);
    return c;
}

std::unique_ptr<Connection> Connection::openConnectionString(const QString& connectionText)
{
    if (ServerEngine::namesServer(connectionText))
        return open(connectionText);
    for (const auto& [name, value] : connectionParts(connectionText))
        if (name.compare(QStringLiteral("Data Source"), Qt::CaseInsensitive) == 0)
            return open(value);
    throw DbError(QStringLiteral("The connection text names no data source."));
}

Connection::~Connection()
{
    for (sqlite3_stmt* s : std::as_const(m_statements))
        sqlite3_finalize(s);
    if (m_db)
        sqlite3_close_v2(m_db);
}

QString Connection::ConnectionString() const
{
    return m_server ? m_server->connectionText() : kConnectionPrefix + connectionValue(m_path);
}

bool Connection::engineInTransaction() const
{
    return m_server ? m_server->inTransaction() : !sqlite3_get_autocommit(m_db);
}

void Connection::control(const QString& statement)
{
    if (m_server)
        m_server->control(statement);
    else
        exec(statement);
}

// A transaction of its own: on the file one that takes the write lock at once when it writes; on a
// server one that takes the lock every writer takes.
void Connection::beginOwn(bool writes)
{
    if (m_server)
        m_server->begin(writes);
    else
        exec(writes ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
}

void Connection::releaseCache()
{
    if (!m_db || m_server)
        return;
    sqlite3_db_release_memory(m_db);
    PageMemory::releaseFree();
}

void Connection::setCommandTimeout(int seconds)
{
    m_commandTimeout = seconds;
    if (m_server)
        m_server->setTimeout(seconds);
    // A writer behind another workstation's transaction waits as long as a statement may run.
    if (m_db)
        sqlite3_busy_timeout(m_db, busyTimeoutMs(seconds));
}

void Connection::raise(int code, bool transactionEnded) const
{
    QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    const bool pastFileSizeLimit = fileSizeLimitMet.exchange(false);
    if ((code & 0xff) == SQLITE_FULL || ((code & 0xff) == SQLITE_IOERR && pastFileSizeLimit))
        message = kDiskFull;
    else if ((code & 0xff) == SQLITE_INTERRUPT)
        message = QStringLiteral("Query timeout expired");
    else if ((code & 0xff) == SQLITE_BUSY)
        message = kBusy;
    else if (message == QLatin1String("LIKE or GLOB pattern too complex"))
        message = kPatternTooLong;
    else if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB)
        // Damage the checks at the open could not see, met by this read: the same refusal.
        message = HospitalServer::damagedText(m_path, message);
    if (transactionEnded)
        message += u' ' + kTransactionEnded;
    throw DbError(message, code);
}

void Connection::refuseWrite() const
{
    throw DbError(kTransactionEnded + QStringLiteral(" Roll it back before writing again."));
}

// After every statement: has the server ended a transaction it was told to keep? It does so by
// itself on a full disk, an I/O error or a trigger's RAISE(ROLLBACK); what the caller writes next
// would otherwise commit on its own, outside the transaction the caller believes open.
bool Connection::serverEndedTransaction()
{
    if (engineInTransaction())
        return false;
    if (m_inTransaction) {
        m_inTransaction = false;
        m_transactionEnded = true;
        return true;
    }
    return m_savepointDepth > 0;
}

void Connection::startCall() { m_callTimer.start(); }

// A procedure is looked up by its name once, for as long as nothing is registered in the catalog.
// A registration may move the catalog's procedures: what was kept by their addresses goes too.
const Procedure* Connection::findProcedure(const QString& name)
{
    const auto forgetOlderGeneration = [this] {
        const int generation = ProcedureCatalog::generation();
        if (generation == m_catalogGeneration)
            return;
        m_procedures.clear();
        m_procedureStatements.clear();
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

// The program's statements are a fixed set of texts: each is translated once.
QString Connection::translated(const QString& statement)
{
    // The server engine translates, and keeps, its own.
    if (m_server)
        return statement;
    auto it = m_translations.constFind(statement);
    if (it != m_translations.constEnd())
        return it.value();
    if (m_translations.size() >= kStatementCacheSize)
        m_translations.clear();
    const QString done = Dialect::translate(statement);
    m_translations.insert(statement, done);
    return done;
}

QDateTime Connection::statementTime()
{
    // A server's clock is the server's: every workstation reads the same one.
    if (m_server)
        return m_server->now();
    if (!m_statementTime.isValid() || m_stepDepth == 0)
        m_statementTime = ServerClock::now();
    return m_statementTime;
}

sqlite3_stmt* Connection::prepare(const QString& sql)
{
    auto it = m_statements.constFind(sql);
    if (it != m_statements.constEnd()) {
        sqlite3_reset(it.value());
        sqlite3_clear_bindings(it.value());
        return it.value();
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, &tail);
    if (rc != SQLITE_OK)
        raise(rc);
    if (!stmt)
        return nullptr;  // only a comment or blank
    if (tail && QByteArray(tail).trimmed().size() > 0 && !QByteArray(tail).trimmed().startsWith("--")) {
        sqlite3_finalize(stmt);
        throw DbError(QStringLiteral("Internal: more than one statement in one prepare"));
    }
    // Never while a statement runs: a server function's statement would finalize the one calling it.
    if (m_statements.size() >= kStatementCacheSize && m_stepDepth == 0)
        forgetStatements();
    m_statements.insert(sql, stmt);
    return stmt;
}

void Connection::forgetStatements()
{
    for (sqlite3_stmt* s : std::as_const(m_statements))
        sqlite3_finalize(s);
    m_statements.clear();
    m_columnNames.clear();
    m_procedureStatements.clear();
}

// A procedure's statements as this connection prepared them, each bind place with the parameter it
// takes, found by the procedure's own address: a call neither hashes nor compares its text (several
// kB), nor matches its places' names again.
std::shared_ptr<const Connection::PreparedProcedure> Connection::prepared(const Procedure& procedure)
{
    auto it = m_procedureStatements.constFind(&procedure);
    if (it != m_procedureStatements.constEnd())
        return it.value();
    // Room for all of them before the first is prepared: making room finalizes every statement.
    if (m_statements.size() + procedure.statements.size() > kStatementCacheSize && m_stepDepth == 0)
        forgetStatements();
    auto made = std::make_shared<PreparedProcedure>();
    for (const QString& sql : procedure.statements) {
        sqlite3_stmt* stmt = prepare(sql);
        if (!stmt)
            continue;
        PreparedStatement statement{stmt, {}};
        const int places = sqlite3_bind_parameter_count(stmt);
        for (int b = 1; b <= places; ++b) {
            const char* bindName = sqlite3_bind_parameter_name(stmt, b);
            int index = kPositionalPlace;
            if (bindName && (bindName[0] == '@' || bindName[0] == ':' || bindName[0] == '$')) {
                const QString name = QString::fromUtf8(bindName + 1);
                index = kUndeclaredPlace;
                for (int p = 0; p < procedure.parameters.size(); ++p)
                    if (QStringView(procedure.parameters[p]).mid(1).compare(name, Qt::CaseInsensitive) == 0) {
                        index = p;
                        break;
                    }
            }
            statement.parameterOf.push_back(index);
        }
        made->push_back(std::move(statement));
    }
    m_procedureStatements.insert(&procedure, made);
    return made;
}


// Runs statements: positional values bind to ? marks (of an ad-hoc statement), or a procedure's
// parameters bind by name. Rows of the last statement that returns columns make the result.
Recordset Connection::run(const QString& translated, const QVariantList& positional,
                          const Procedure* procedure, bool wantRows)
{
    if (m_server) {
        if (m_transactionEnded && Dialect::writes(procedure ? procedure->sourceStatements.join(u';') : translated))
            refuseWrite();
        Recordset rs;
        try {
            rs = m_server->run(translated, positional, procedure, wantRows);
        } catch (const DbError& e) {
            if (serverEndedTransaction())
                throw DbError(e.Description() + u' ' + kTransactionEnded, e.Number());
            throw;
        }
        if (serverEndedTransaction())
            throw DbError(kTransactionEnded);
        return rs;
    }
    std::shared_ptr<Recordset::Data> data;
    int positionalUsed = 0;
    // One statement: its places bound (a procedure's by the parameter each names, the others in
    // order), stepped, its rows kept when it returns columns.
    const auto runOne = [&](sqlite3_stmt* stmt, const std::vector<int>* parameterOf) {
        if (m_transactionEnded && !sqlite3_stmt_readonly(stmt))
            refuseWrite();
        const int bindCount = sqlite3_bind_parameter_count(stmt);
        for (int b = 1; b <= bindCount; ++b) {
            const int index = parameterOf ? (*parameterOf)[b - 1] : kPositionalPlace;
            if (index == kUndeclaredPlace)
                throw DbError(QStringLiteral("Must declare the scalar variable \"@%1\".")
                                  .arg(QString::fromUtf8(sqlite3_bind_parameter_name(stmt, b) + 1)));
            if (index >= 0) {
                bindValue(stmt, b, index < positional.size() ? positional[index] : QVariant());
            } else {
                if (positionalUsed >= positional.size())
                    throw DbError(QStringLiteral("The statement has more parameters than the values given."));
                bindValue(stmt, b, positional[positionalUsed++]);
            }
        }
        const int columns = sqlite3_column_count(stmt);
        const bool collect = wantRows && columns > 0;
        std::shared_ptr<Recordset::Data> rows;
        if (collect) {
            rows = std::make_shared<Recordset::Data>();
            rows->columns = columns;
            rows->cells.reserve(size_t(columns));
            // A statement's column names are read once, while it stays prepared.
            ColumnNames& known = m_columnNames[stmt];
            if (known.names.size() != columns) {
                known = {};
                for (int c = 0; c < columns; ++c) {
                    const QString n = QString::fromUtf8(sqlite3_column_name(stmt, c));
                    known.names << n;
                    known.keys.push_back(Recordset::foldedKey(n));
                }
            }
            rows->names = known.names;
            rows->nameKeys = known.keys;
        }
        int rc;
        // A statement a server function runs inside another keeps the outer statement's clock.
        if (m_stepDepth == 0)
            m_statementTime = QDateTime();
        ++m_stepDepth;
        struct Depth { int& d; ~Depth() { --d; } } depth{m_stepDepth};
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (!collect)
                continue;
            for (int c = 0; c < columns; ++c) {
                Recordset::Cell cell;
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    cell.type = Recordset::Cell::Integer;
                    cell.i = sqlite3_column_int64(stmt, c);
                    break;
                case SQLITE_FLOAT:
                    cell.type = Recordset::Cell::Real;
                    cell.d = sqlite3_column_double(stmt, c);
                    break;
                case SQLITE_TEXT:
                case SQLITE_BLOB: {
                    const bool text = sqlite3_column_type(stmt, c) == SQLITE_TEXT;
                    const void* p = text ? static_cast<const void*>(sqlite3_column_text(stmt, c))
                                         : sqlite3_column_blob(stmt, c);
                    const int len = sqlite3_column_bytes(stmt, c);
                    cell.type = text ? Recordset::Cell::Text : Recordset::Cell::Blob;
                    cell.span.offset = quint32(rows->arena.size());
                    cell.span.length = quint32(len);
                    rows->arena.append(static_cast<const char*>(p), len);
                    break;
                }
                default:
                    cell.type = Recordset::Cell::Null;
                }
                rows->cells.push_back(cell);
            }
            ++rows->rows;
        }
        if (rc != SQLITE_DONE) {
            sqlite3_reset(stmt);
            raise(rc, serverEndedTransaction());
        }
        sqlite3_reset(stmt);
        if (serverEndedTransaction())
            throw DbError(kTransactionEnded);
        if (collect)
            data = std::move(rows);
    };
    if (procedure) {
        // Held for the call: a server function's statement may make room in the cache meanwhile.
        const std::shared_ptr<const PreparedProcedure> statements = prepared(*procedure);
        for (const PreparedStatement& statement : *statements) {
            // Left unreset by a call that failed before it stepped; every place is bound again below.
            sqlite3_reset(statement.stmt);
            runOne(statement.stmt, &statement.parameterOf);
        }
    } else {
        const QStringList statements = translated.contains(u';') ? Dialect::splitStatements(translated)
                                                                 : QStringList{translated};
        for (const QString& sql : statements)
            if (sqlite3_stmt* stmt = prepare(sql))
                runOne(stmt, nullptr);
    }
    if (!procedure && positionalUsed < positional.size())
        throw DbError(QStringLiteral("More values were given than the statement has parameters."));
    Recordset rs;
    if (data)
        rs.m_data = std::move(data);
    rs.m_open = true;
    rs.m_row = 0;
    return rs;
}

Recordset Connection::query(const QString& statement, const QVariantList& values)
{
    return run(translated(statement), values, nullptr, true);
}

void Connection::exec(const QString& statement, const QVariantList& values)
{
    run(translated(statement), values, nullptr, false);
}

// Several statements in one call run all or nothing, as one procedure does.
Recordset Connection::runStatements(const QString& translated, const QVariantList& values, bool wantRows)
{
    // On a server a statement that writes takes the writers' lock, as every write on the file does.
    const bool ownServerWrite = m_server && !m_inTransaction && m_savepointDepth == 0 && Dialect::writes(translated);
    if (!ownServerWrite && (!translated.contains(u';') || Dialect::splitStatements(translated).size() < 2))
        return run(translated, values, nullptr, wantRows);
    return allOrNothing(true, [&] { return run(translated, values, nullptr, wantRows); });
}

void Connection::Execute(const QString& statement, const QVariantList& values)
{
    ServerTrace::record(TraceEntry::Kind::Statement, statement, values);
    startCall();
    runStatements(translated(statement), values, false);
}

Recordset Connection::OpenRecordset(const QString& statement, const QVariantList& values)
{
    ServerTrace::record(TraceEntry::Kind::Statement, statement, values);
    startCall();
    return runStatements(translated(statement), values, true);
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
        beginOwn(writes);
    else
        control(QStringLiteral("SAVEPOINT ") + savepoint);
    ++m_savepointDepth;
    bool inside = true;
    try {
        Recordset rs = body();
        --m_savepointDepth;
        inside = false;
        if (own)
            control(QStringLiteral("COMMIT"));
        else
            control(QStringLiteral("RELEASE ") + savepoint);
        return rs;
    } catch (...) {
        if (inside)
            --m_savepointDepth;
        if (m_server && m_server->inTransaction()) {
            try {
                m_server->control(own ? QStringLiteral("ROLLBACK")
                                      : QStringLiteral("ROLLBACK TO ") + savepoint + QStringLiteral("; RELEASE ") + savepoint);
            } catch (const DbError&) {
                // What failed is told; a connection gone meanwhile has rolled back by itself.
            }
        } else if (m_server) {
            serverEndedTransaction();
        } else if (!sqlite3_get_autocommit(m_db)) {
            if (own) {
                sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            } else {
                const QByteArray sp = savepoint.toUtf8();
                sqlite3_exec(m_db, ("ROLLBACK TO " + sp + "; RELEASE " + sp).constData(), nullptr, nullptr, nullptr);
            }
        } else {
            serverEndedTransaction();
        }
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
    beginOwn(true);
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
        control(QStringLiteral("COMMIT"));
    } catch (...) {
        // A commit that failed may leave the transaction open (a busy reader) or ended.
        if (!engineInTransaction())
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
    if (engineInTransaction())
        control(QStringLiteral("ROLLBACK"));
}
