#include "platform/server/FileEngine.h"

#include "base/DbError.h"
#include "base/DrawnWait.h"
#include "base/Money.h"
#include "platform/server/Connection.h"
#include "platform/server/Dialect.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/PageMemory.h"
#include "platform/server/ProcedureCatalog.h"
#include "platform/server/ServerClock.h"
#include "platform/server/ServerFunctions.h"
#include "platform/server/SharedFiles.h"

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
// A writer behind another workstation waits this long undrawn: most such waits are a save's few
// milliseconds.
constexpr int kBusyUndrawnMs = 250;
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

qint64 timeoutMs(int seconds)
{
    return seconds <= 0 ? std::numeric_limits<qint64>::max() : qint64(seconds) * 1000;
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

int FileEngine::progress(void* context)
{
    auto* engine = static_cast<FileEngine*>(context);
    return engine->m_timeoutSeconds > 0 && engine->m_callTimer.isValid()
                   && engine->m_callTimer.elapsed() > qint64(engine->m_timeoutSeconds) * 1000
               ? 1
               : 0;
}

// Another workstation holds the file's write lock: wait for it as long as a statement may run, a
// moment undrawn, then with the windows drawn and a note saying what the program waits for.
int FileEngine::busy(void* context, int count)
{
    auto* engine = static_cast<FileEngine*>(context);
    if (count == 0)
        engine->m_busySince.start();
    const qint64 waited = engine->m_busySince.elapsed();
    if (waited >= timeoutMs(engine->m_timeoutSeconds))
        return 0;
    if (waited < kBusyUndrawnMs || !QCoreApplication::instance()) {
        QThread::msleep(count < 10 ? 2 : 10);
        return 1;
    }
    if (!engine->m_drawnWait)
        engine->m_drawnWait = std::make_unique<DrawnWait>(
            QStringLiteral("Waiting for another workstation to finish saving..."));
    Waiting marked(*engine);
    engine->m_drawnWait->wait(-1, 20);
    return 1;
}

const std::vector<const char*>& FileEngine::settings()
{
    // The cache: a search of a few hundred rows at a hospital's size touches 1,100-1,300 pages of
    // the file (its index pages, a name's page for each patient, a row's page for each visit), more
    // than the library's 2 MB hold; each warm search then read them all again. 8 MB keeps a
    // search's pages and the ones before it, a quarter of PageMemory's stretch.
    static const std::vector<const char*> pragmas = {"PRAGMA journal_mode=WAL", "PRAGMA foreign_keys=ON",
                                                     "PRAGMA synchronous=NORMAL", "PRAGMA cache_size=-8192"};
    return pragmas;
}

QString FileEngine::connectionTextOf(const QString& path) { return kConnectionPrefix + connectionValue(path); }

QString FileEngine::pathIn(const QString& connectionText)
{
    for (const auto& [name, value] : connectionParts(connectionText))
        if (name.compare(QStringLiteral("Data Source"), Qt::CaseInsensitive) == 0)
            return value;
    return QString();
}

std::unique_ptr<FileEngine> FileEngine::open(const QString& path)
{
    writePastFileSizeLimitFails();
    std::unique_ptr<FileEngine> e(new FileEngine(path));
    // The file is opened through what the checks judged, so that nothing mounted or moved between
    // them and the open is opened.
    int rc = SharedFiles::openDatabase(path, &e->m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    if (rc != SQLITE_OK) {
        const QString message = e->m_db ? QString::fromUtf8(sqlite3_errmsg(e->m_db))
                                        : QStringLiteral("out of memory");
        throw DbError(QStringLiteral("Cannot open the hospital database %1: %2").arg(path, message), rc);
    }
    sqlite3_extended_result_codes(e->m_db, 1);
    e->setTimeout(Connection::kDefaultCommandTimeout);
    sqlite3_progress_handler(e->m_db, 10000, progress, e.get());
    // Two workstations opening one new file at the same moment both turn it to the write-ahead log:
    // each holds the read lock the other's change waits out, so the library refuses one of them at
    // once instead of letting it wait. That one tries again, as long as a statement may wait, until
    // the other has made the change.
    for (const char* setting : settings()) {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            const int done = sqlite3_exec(e->m_db, setting, nullptr, nullptr, nullptr);
            if (done == SQLITE_OK)
                break;
            if ((done & 0xff) != SQLITE_BUSY || waited.elapsed() >= timeoutMs(e->m_timeoutSeconds))
                e->raise(done);
            QThread::msleep(5);
        }
    }
    return e;
}

FileEngine::FileEngine(const QString& path) : m_path(path) {}

FileEngine::~FileEngine()
{
    for (sqlite3_stmt* s : std::as_const(m_statements))
        sqlite3_finalize(s);
    if (m_db)
        sqlite3_close_v2(m_db);
}

void FileEngine::attach(Connection& owner) { ServerFunctions::registerOn(owner, m_db); }

// The program's statements are a fixed set of texts: each is translated once.
QString FileEngine::translate(const QString& statement)
{
    auto it = m_translations.constFind(statement);
    if (it != m_translations.constEnd())
        return it.value();
    if (m_translations.size() >= kStatementCacheSize)
        m_translations.clear();
    const QString done = Dialect::translate(statement);
    m_translations.insert(statement, done);
    return done;
}

void FileEngine::control(const char* statement)
{
    const int rc = sqlite3_exec(m_db, statement, nullptr, nullptr, nullptr);
    m_drawnWait.reset();
    if (rc != SQLITE_OK)
        raise(rc);
}

// A transaction that writes takes the write lock at once, so that two workstations never fail on
// a lock's upgrade and never issue one number twice.
void FileEngine::begin(bool writes) { control(writes ? "BEGIN IMMEDIATE" : "BEGIN"); }

void FileEngine::commit() { control("COMMIT"); }

void FileEngine::rollback() noexcept
{
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void FileEngine::savepoint(const QString& name) { control(("SAVEPOINT " + name.toUtf8()).constData()); }

void FileEngine::release(const QString& name) { control(("RELEASE " + name.toUtf8()).constData()); }

void FileEngine::rollbackTo(const QString& name) noexcept
{
    if (sqlite3_get_autocommit(m_db))
        return;
    const QByteArray sp = name.toUtf8();
    sqlite3_exec(m_db, ("ROLLBACK TO " + sp + "; RELEASE " + sp).constData(), nullptr, nullptr, nullptr);
}

bool FileEngine::inTransaction() const { return !sqlite3_get_autocommit(m_db); }

QDateTime FileEngine::statementTime()
{
    if (!m_statementTime.isValid() || m_stepDepth == 0)
        m_statementTime = ServerClock::now();
    return m_statementTime;
}

void FileEngine::setTimeout(int seconds)
{
    m_timeoutSeconds = seconds;
    // A writer behind another workstation's transaction waits as long as a statement may run.
    sqlite3_busy_handler(m_db, busy, this);
}

void FileEngine::releaseCache()
{
    sqlite3_db_release_memory(m_db);
    PageMemory::releaseFree();
}

void FileEngine::raise(int code, bool transactionEnded) const
{
    QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    const bool pastFileSizeLimit = fileSizeLimitMet.exchange(false);
    if ((code & 0xff) == SQLITE_FULL || ((code & 0xff) == SQLITE_IOERR && pastFileSizeLimit))
        message = kDiskFull;
    else if ((code & 0xff) == SQLITE_INTERRUPT)
        message = QStringLiteral("Query timeout expired");
    else if ((code & 0xff) == SQLITE_BUSY)
        message = Connection::busyText();
    else if (message == QLatin1String("LIKE or GLOB pattern too complex"))
        message = Connection::patternTooLongText();
    else if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB)
        // Damage the checks at the open could not see, met by this read: the same refusal.
        message = HospitalServer::damagedText(m_path, message);
    if (transactionEnded)
        message += u' ' + Connection::transactionEndedText();
    throw DbError(message, code);
}

sqlite3_stmt* FileEngine::prepare(const QString& sql)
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

void FileEngine::forgetStatements()
{
    for (sqlite3_stmt* s : std::as_const(m_statements))
        sqlite3_finalize(s);
    m_statements.clear();
    m_columnNames.clear();
    m_procedureStatements.clear();
}

// A procedure's statements as this connection prepared them, each bind place with the parameter it
// takes, found by the procedure's own address: a call neither hashes nor compares its text (several
// kB), nor matches its places' names again. A registration in the catalog may move its procedures:
// what was kept by their addresses goes then.
std::shared_ptr<const FileEngine::PreparedProcedure> FileEngine::prepared(const Procedure& procedure)
{
    if (const int generation = ProcedureCatalog::generation(); generation != m_catalogGeneration) {
        m_procedureStatements.clear();
        m_catalogGeneration = generation;
    }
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
Recordset FileEngine::run(const QString& translated, const QVariantList& positional, const Procedure* procedure,
                          bool wantRows, bool writesRefused)
{
    std::shared_ptr<Recordset::Data> data;
    int positionalUsed = 0;
    bool ended = false;
    // One statement: its places bound (a procedure's by the parameter each names, the others in
    // order), stepped, its rows kept when it returns columns.
    const auto runOne = [&](sqlite3_stmt* stmt, const std::vector<int>* parameterOf) {
        if (writesRefused && !sqlite3_stmt_readonly(stmt))
            throw DbError(Connection::writeRefusedText());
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
        const bool heldTransaction = inTransaction();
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
        m_drawnWait.reset();
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE)
            raise(rc);
        // The file ends a transaction by itself on a full disk, an I/O error or a trigger's
        // RAISE(ROLLBACK): what followed would run outside the transaction the caller believes open.
        ended = heldTransaction && !inTransaction();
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
            if (ended)
                break;
        }
    } else {
        const QStringList statements = translated.contains(u';') ? Dialect::splitStatements(translated)
                                                                 : QStringList{translated};
        for (const QString& sql : statements) {
            if (sqlite3_stmt* stmt = prepare(sql))
                runOne(stmt, nullptr);
            if (ended)
                break;
        }
    }
    if (!ended && !procedure && positionalUsed < positional.size())
        throw DbError(QStringLiteral("More values were given than the statement has parameters."));
    Recordset rs;
    if (data)
        rs.m_data = std::move(data);
    rs.m_open = true;
    rs.m_row = 0;
    return rs;
}
