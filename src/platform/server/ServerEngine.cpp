#include "platform/server/ServerEngine.h"

#include "base/DateText.h"
#include "base/DbError.h"
#include "base/Money.h"
#include "platform/server/ClientLibrary.h"
#include "platform/server/Connection.h"
#include "platform/server/PasswordFile.h"
#include "platform/server/ProcedureCatalog.h"
#include "platform/server/ServerClock.h"
#include "platform/server/ServerFunctions.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include <utility>

namespace {

// Result codes a caller may tell apart, the embedded file's numbers for the same failures.
constexpr int kBusyCode = 5;
constexpr int kInterruptCode = 9;
constexpr int kConstraintCode = 19;
constexpr int kLostCode = 10;
constexpr int kPreparedStatementCache = 512;
// What the program's LIKE on the server says of a pattern longer than the file's engine matches.
constexpr char kPatternTooComplex[] = "LIKE or GLOB pattern too complex";

// The server's types as the result sets know them (pg_type's fixed numbers).
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kNumeric = 1700, kText = 25;

// The client library, for what needs it before a connection, or has one.
const ClientLibrary& pq()
{
    QString why;
    if (const ClientLibrary* library = ClientLibrary::load(&why))
        return *library;
    throw DbError(QStringLiteral("The server's client library could not be loaded: %1").arg(why));
}

const QSet<QString>& clientKeywords()
{
    static const QSet<QString> keywords = [] {
        QSet<QString> k;
        const ClientLibrary* library = ClientLibrary::load();
        if (!library)
            return k;
        if (PQconninfoOption* options = library->PQconndefaults()) {
            for (PQconninfoOption* o = options; o->keyword; ++o)
                k.insert(QString::fromUtf8(o->keyword));
            library->PQconninfoFree(options);
        }
        return k;
    }();
    return keywords;
}

// A value of a connection text as the client library reads one: in single quotes, a quote and a
// backslash in it escaped.
QString conninfoValue(const QString& value)
{
    QString v = value;
    v.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + v + u'\'';
}

// How a sentence names the server: its database, and the host (or the socket's folder) and port.
QString nameOf(const QString& database, const QString& host, const QString& port)
{
    const QString where = host.isEmpty() ? QStringLiteral("the local socket") : host;
    return QStringLiteral("%1 on %2:%3").arg(database.isEmpty() ? QStringLiteral("(default database)") : database,
                                            where, port.isEmpty() ? QStringLiteral("5432") : port);
}

QString placeName(const QString& place)
{
    char* error = nullptr;
    PQconninfoOption* options = pq().PQconninfoParse(place.toUtf8().constData(), &error);
    if (error)
        pq().PQfreemem(error);
    if (!options)
        return place;
    QString database, host, port;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        const QString key = QString::fromUtf8(o->keyword);
        const QString value = o->val ? QString::fromUtf8(o->val) : QString();
        if (key == QLatin1String("dbname"))
            database = value;
        else if (key == QLatin1String("host"))
            host = value;
        else if (key == QLatin1String("port"))
            port = value;
        else if (key == QLatin1String("service") && database.isEmpty() && !value.isEmpty())
            database = QStringLiteral("service ") + value;
    }
    pq().PQconninfoFree(options);
    return nameOf(database, host, port);
}

// A value as the server takes it: as text, its type left for the server to read from where the
// statement uses it, as the embedded file reads a value by the column's affinity.
bool textOf(const QVariant& v, int index, QByteArray& out)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.metaType() == QMetaType::fromType<Money>()) {
        out = QByteArray::number(v.value<Money>().centavos());
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        out = v.toBool() ? "1" : "0";
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        out = QByteArray::number(v.toLongLong());
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        out = QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        return true;
    case QMetaType::QByteArray:
        out = "\\x" + v.toByteArray().toHex();
        return true;
    case QMetaType::QDateTime:
        out = ServerFunctions::storageText(v.toDateTime()).toUtf8();
        return true;
    case QMetaType::QDate:
        out = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        return true;
    case QMetaType::QString:
    case QMetaType::QChar:
        out = v.toString().toUtf8();
        return true;
    default:
        throw DbError(QStringLiteral("Value %1 is of a type the server cannot take (%2).")
                          .arg(index)
                          .arg(QString::fromLatin1(v.metaType().name())));
    }
}

struct ResultGuard
{
    PGresult* r;
    ~ResultGuard() { pq().PQclear(r); }
};

// The word a server's connection text begins with ("host = ..."): ASCII letters and '_', then ASCII
// blanks, then '='; empty when the text begins otherwise. Read by hand, not by a regular
// expression: every start asks it of the hospital's place before the sign-on dialog, and compiling
// one cost 0.17 M instructions and the regular-expression library's pages there.
QString leadingKeyword(const QString& text)
{
    const auto letter = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    };
    const auto blank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    qsizetype end = 0;
    while (end < text.size() && letter(text[end].unicode()))
        ++end;
    qsizetype at = end;
    while (at < text.size() && blank(text[at].unicode()))
        ++at;
    return end > 0 && at < text.size() && text[at] == u'=' ? text.left(end) : QString();
}

} // namespace

bool ServerEngine::namesServer(const QString& place)
{
    const QString t = place.trimmed();
    if (t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || t.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive))
        return true;
    const QString word = leadingKeyword(t);
    if (word.isEmpty())
        return false;
    // The keywords every version of the client library has are known without loading it, so that
    // it loads on the thread that connects.
    static const QSet<QString> everyVersions = {QStringLiteral("host"), QStringLiteral("hostaddr"),
                                                QStringLiteral("port"), QStringLiteral("dbname"),
                                                QStringLiteral("user"), QStringLiteral("password"),
                                                QStringLiteral("service"), QStringLiteral("sslmode")};
    // Nor is the library loaded to be told that a file's connection text ("Provider=...;Data
    // Source=...") is none of its own: its keywords are all written in small letters.
    if (everyVersions.contains(word))
        return true;
    return word == word.toLower() && clientKeywords().contains(word);
}

QString ServerEngine::withDatabase(const QString& place, const QString& database)
{
    char* error = nullptr;
    PQconninfoOption* options = pq().PQconninfoParse(place.trimmed().toUtf8().constData(), &error);
    if (!options) {
        const QString why = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("out of memory");
        if (error)
            pq().PQfreemem(error);
        throw DbError(QStringLiteral("%1 is no connection text of the server: %2").arg(place, why));
    }
    QStringList parts;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        const QString key = QString::fromUtf8(o->keyword);
        if (key == QLatin1String("dbname") || !o->val || !*o->val)
            continue;
        parts << key + u'=' + conninfoValue(QString::fromUtf8(o->val));
    }
    pq().PQconninfoFree(options);
    parts << QStringLiteral("dbname=") + conninfoValue(database);
    return parts.join(u' ');
}

ServerEngine::ServerEngine(PGconn* conn, const QString& place)
    : m_conn(conn), m_place(place.trimmed()), m_database(QString::fromUtf8(pq().PQdb(conn)))
{
    m_serverName = nameOf(m_database, QString::fromUtf8(pq().PQhost(conn)), QString::fromUtf8(pq().PQport(conn)));
}

std::unique_ptr<ServerEngine> ServerEngine::open(const QString& place)
{
    QString why;
    if (!ClientLibrary::load(&why))
        throw DbError(QStringLiteral("The hospital server %1 cannot be reached: the server's client library could "
                                     "not be loaded: %2")
                          .arg(place.trimmed(), why),
                      kLostCode);
    PGconn* conn = pq().PQconnectdb(place.trimmed().toUtf8().constData());
    if (!conn)
        throw DbError(QStringLiteral("The hospital server %1 cannot be reached: out of memory.").arg(placeName(place)),
                      kLostCode);
    if (pq().PQstatus(conn) != CONNECTION_OK) {
        const QString why = QString::fromUtf8(pq().PQerrorMessage(conn)).trimmed();
        const QString passwordFile = PasswordFile::unreadNote(conn);
        pq().PQfinish(conn);
        throw DbError(QStringLiteral("The hospital server %1 cannot be reached: %2").arg(placeName(place), why)
                          + (passwordFile.isEmpty() ? QString() : u' ' + passwordFile),
                      kLostCode);
    }
    std::unique_ptr<ServerEngine> engine(new ServerEngine(conn, place));
    // The program's own functions come first, so that LIKE compares as the file does (without
    // regard to case) through the program's operator; the hospital's tables are always named with
    // their database's schema. A list whose bounds the server cannot weigh while it plans looks dear
    // to it, and it would compile such a statement to machine code before every run, which cost
    // more than the run (the day's list: 114 ms of 144): the program's statements are never compiled.
    // A hospital's tables stay in the server's memory (a unit's 100,000 patients are a few hundred
    // MB), where reading an index's page out of order costs little more than reading the next one; at
    // the server's default four times as much, a join of an index's few hundred names to their visits
    // looked dearer to it than hashing every visit of the hospital by its number, which a comparison
    // without regard to case makes slow (the emergency-room search by name: 22 ms, 3 ms so joined).
    engine->execRaw(QString::fromLatin1(sessionSettings()) + QStringLiteral("; SET application_name = 'corvanta'"));
    return engine;
}

const char* ServerEngine::sessionSettings()
{
    return "SET client_encoding = 'UTF8'; SET search_path = corvanta, pg_catalog; SET jit = off; "
           "SET random_page_cost = 1.1";
}

ServerEngine::~ServerEngine()
{
    if (m_conn)
        pq().PQfinish(m_conn);
}

QString ServerEngine::serverName() const { return m_serverName; }

QString ServerEngine::databaseOnItsMachine() const
{
    const bool plain = !m_database.isEmpty() && std::all_of(m_database.cbegin(), m_database.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    });
    return QStringLiteral("dbname=") + (plain ? m_database : conninfoValue(m_database));
}

QString ServerEngine::connectionText() const
{
    PQconninfoOption* options = pq().PQconninfoParse(m_place.toUtf8().constData(), nullptr);
    if (!options)
        return m_place;
    QStringList parts;
    bool password = false;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val || !*o->val)
            continue;
        const QString key = QString::fromUtf8(o->keyword);
        if (key == QLatin1String("password"))
            password = true;
        else
            parts << key + u'=' + conninfoValue(QString::fromUtf8(o->val));
    }
    pq().PQconninfoFree(options);
    return password ? parts.join(u' ') : m_place;
}

void ServerEngine::checkConnection()
{
    if (pq().PQstatus(m_conn) == CONNECTION_OK)
        return;
    throw DbError(QStringLiteral("The connection to the hospital server %1 was lost: %2 Nothing of what was "
                                 "not yet saved was kept.")
                      .arg(m_serverName, QString::fromUtf8(pq().PQerrorMessage(m_conn)).trimmed()),
                  kLostCode);
}

// The server names what a statement lacks as it folded it ("hemodialysis.tbhemorequest"); the
// sentence names it as the program's statement spelt it, as the file's does.
namespace {
QString spelt(const QString& message, const QHash<QString, QString>& spellings)
{
    static const QRegularExpression named(QStringLiteral(R"re("([^"]+)"|^column ([^\s"]+) does not exist$)re"));
    QString out;
    qsizetype from = 0;
    for (auto it = named.globalMatch(message); it.hasNext();) {
        const auto m = it.next();
        const int group = m.hasCaptured(1) ? 1 : 2;
        QStringList parts = m.captured(group).split(u'.');
        for (QString& part : parts)
            part = spellings.value(part, part);
        out += message.mid(from, m.capturedStart(group) - from) + parts.join(u'.');
        from = m.capturedEnd(group);
    }
    return out + message.mid(from);
}
} // namespace

void ServerEngine::raise(PGresult* result, const QString& context, const QHash<QString, QString>& spellings)
{
    if (pq().PQstatus(m_conn) != CONNECTION_OK) {
        pq().PQclear(result);
        m_prepared.clear();
        checkConnection();
    }
    const QString state = QString::fromLatin1(result ? pq().PQresultErrorField(result, PG_DIAG_SQLSTATE) : "");
    QString message = result ? QString::fromUtf8(pq().PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY))
                             : QString::fromUtf8(pq().PQerrorMessage(m_conn)).trimmed();
    pq().PQclear(result);
    int code = -1;
    if (state == QLatin1String("57014")) {
        message = QStringLiteral("Query timeout expired");
        code = kInterruptCode;
    } else if (state == QLatin1String("55P03")) {
        message = Connection::busyText();
        code = kBusyCode;
    } else if (state == QLatin1String("53100")) {
        message = QStringLiteral("The disk of the hospital server %1 is full; nothing more can be written to it.")
                      .arg(m_serverName);
    } else if (state == QLatin1String("54001") && message == QLatin1String(kPatternTooComplex)) {
        message = Connection::patternTooLongText();
    } else if (state.startsWith(QLatin1String("23"))) {
        code = kConstraintCode;
    } else if (state == QLatin1String("42P01") || state == QLatin1String("42703")) {
        message = spelt(message, spellings);
    }
    if (!context.isEmpty())
        message = context + message;
    throw DbError(message, code);
}

void ServerEngine::execRaw(const QString& sql)
{
    PGresult* r = pq().PQexec(m_conn, sql.toUtf8().constData());
    const ExecStatusType status = pq().PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        raise(r);
    pq().PQclear(r);
}

QString ServerEngine::scalarRaw(const QString& sql, const QVariantList& values)
{
    const QStringList row = rowRaw(sql, values);
    return row.isEmpty() ? QString() : row.first();
}

QStringList ServerEngine::rowRaw(const QString& sql, const QVariantList& values)
{
    std::vector<QByteArray> texts(values.size());
    std::vector<const char*> pointers(values.size(), nullptr);
    for (int i = 0; i < values.size(); ++i)
        if (textOf(values[i], i + 1, texts[i]))
            pointers[i] = texts[i].constData();
    PGresult* r = pq().PQexecParams(m_conn, sql.toUtf8().constData(), int(values.size()), nullptr, pointers.data(),
                               nullptr, nullptr, 0);
    const ExecStatusType status = pq().PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        raise(r);
    ResultGuard guard{r};
    QStringList row;
    if (pq().PQntuples(r) == 0)
        return row;
    for (int c = 0; c < pq().PQnfields(r); ++c)
        row << (pq().PQgetisnull(r, 0, c) ? QString() : QString::fromUtf8(pq().PQgetvalue(r, 0, c)));
    return row;
}

void ServerEngine::control(const QString& statement) { execRaw(statement); }

// A clock the tests pin stands for the server's, read by the connection's next statement.
void ServerEngine::followPinnedClock()
{
    if (!ServerClock::pinned())
        return;
    const QByteArray now = ServerClock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
    const char* values[] = {now.constData()};
    pq().PQclear(pq().PQexecParams(m_conn, "SELECT set_config('corvanta.now', $1, false)", 1, nullptr, values, nullptr,
                         nullptr, 0));
}

QDateTime ServerEngine::now()
{
    followPinnedClock();
    return DateText::parse(scalarRaw(QStringLiteral("SELECT corvanta.getdate()")));
}

void ServerEngine::begin(bool writes)
{
    execRaw(QStringLiteral("BEGIN"));
    if (!writes)
        return;
    try {
        execRaw(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kWriterLock));
    } catch (...) {
        if (pq().PQstatus(m_conn) == CONNECTION_OK)
            pq().PQclear(pq().PQexec(m_conn, "ROLLBACK"));
        throw;
    }
}

bool ServerEngine::inTransaction() const
{
    const PGTransactionStatusType s = pq().PQtransactionStatus(m_conn);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

void ServerEngine::setTimeout(int seconds)
{
    // A writer behind another workstation's transaction is told the hospital is busy; a statement
    // that runs too long, that its time ran out.
    const qint64 ms = seconds <= 0 ? 0 : qint64(seconds) * 1000;
    execRaw(QStringLiteral("SET lock_timeout = %1; SET statement_timeout = %2").arg(ms).arg(ms ? ms + 500 : 0));
}

void ServerEngine::releasePreparedStatements()
{
    execRaw(QStringLiteral("DEALLOCATE ALL"));
    m_prepared.clear();
}

ServerEngine::Prepared& ServerEngine::statementFor(const QString& source)
{
    auto it = m_prepared.find(source);
    if (it != m_prepared.end())
        return it.value();
    if (m_prepared.size() >= kPreparedStatementCache)
        releasePreparedStatements();
    Prepared p;
    p.statement = Dialect::translateForServer(source);
    p.types.assign(size_t(p.statement.places.size()), 0);
    p.usesChanges = p.statement.sql.contains(QLatin1String("corvanta.changes"));
    p.name = "corvanta_" + QByteArray::number(++m_nextStatement);
    return m_prepared.insert(source, std::move(p)).value();
}

namespace {

// Statements sent to the server together and answered together: one wait for the network and the
// server instead of one for each. The server runs them in turn; after one that fails it runs none
// of the rest, each of whose answers then says so.
class Pipeline
{
public:
    explicit Pipeline(PGconn* conn) : m_conn(conn) { m_open = pq().PQenterPipelineMode(conn) == 1; }
    ~Pipeline()
    {
        for (PGresult* r : m_answers)
            pq().PQclear(r);
    }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    int query(const char* sql, int count = 0, const char* const* values = nullptr)
    {
        return sent(sending() && pq().PQsendQueryParams(m_conn, sql, count, nullptr, values, nullptr, nullptr, 0) == 1);
    }
    int prepare(const QByteArray& name, const QByteArray& sql, const std::vector<Oid>& types)
    {
        return sent(sending()
                    && pq().PQsendPrepare(m_conn, name.constData(), sql.constData(), int(types.size()), types.data())
                           == 1);
    }
    int describe(const QByteArray& name)
    {
        return sent(sending() && pq().PQsendDescribePrepared(m_conn, name.constData()) == 1);
    }
    int execute(const QByteArray& name, int count, const char* const* values)
    {
        return sent(sending()
                    && pq().PQsendQueryPrepared(m_conn, name.constData(), count, values, nullptr, nullptr, 0) == 1);
    }

    // Sends what was queued and reads every answer. Where the connection failed, the answers not
    // come are null.
    void finish()
    {
        m_answers.assign(size_t(m_queued), nullptr);
        if (!m_open)
            return;
        bool ok = pq().PQpipelineSync(m_conn) == 1;
        for (int i = 0; ok && i < m_sent; ++i) {
            m_answers[size_t(i)] = pq().PQgetResult(m_conn);
            if (!m_answers[size_t(i)]) {
                ok = false;
                break;
            }
            // Each statement's answers end with none; a statement of the program has one.
            while (PGresult* more = pq().PQgetResult(m_conn))
                pq().PQclear(more);
        }
        if (ok) {
            PGresult* sync = pq().PQgetResult(m_conn);
            ok = pq().PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
            pq().PQclear(sync);
        }
        if (ok)
            pq().PQexitPipelineMode(m_conn);
    }

    // The answer of the statement queued as `step`; null where none came. Taken, the caller's to clear.
    PGresult* answer(int step) const { return step >= 0 && step < m_sent ? m_answers[size_t(step)] : nullptr; }
    PGresult* take(int step) { return step >= 0 && step < m_sent ? std::exchange(m_answers[size_t(step)], nullptr) : nullptr; }
    bool ok(int step) const
    {
        const ExecStatusType s = pq().PQresultStatus(answer(step));
        return answer(step) && (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK);
    }
    // The first statement queued that did not run, or -1. A statement whose sending failed counts as
    // not run, as every one after it.
    int firstFailed() const
    {
        for (int step = 0; step < m_queued; ++step)
            if (!ok(step))
                return step;
        return -1;
    }

private:
    // Once a statement could not be sent, none after it is.
    bool sending() const { return m_open && m_sent == m_queued; }
    int sent(bool ok)
    {
        if (ok)
            ++m_sent;
        return m_queued++;
    }

    PGconn* m_conn;
    bool m_open = false;
    int m_queued = 0;
    int m_sent = 0;
    std::vector<PGresult*> m_answers;
};

} // namespace

PGresult* ServerEngine::execute(Prepared& p, const std::vector<QVariant>* values)
{
    // A value whose type the statement does not show (a mark compared with another mark, or only
    // tested for NULL) is taken as text, as the file would take it.
    static const QRegularExpression undetermined(QStringLiteral(R"(parameter \$(\d+))"));
    const size_t count = values ? values->size() : 0;
    std::vector<QByteArray> texts(count);
    std::vector<bool> given(count, false);
    bool emptyText = false;
    for (size_t i = 0; i < count; ++i) {
        given[i] = textOf((*values)[i], int(i + 1), texts[i]);
        emptyText = emptyText || (given[i] && texts[i].isEmpty());
    }
    if (!values && p.ready)
        return nullptr;
    // Inside a transaction a statement that fails, or that the server refuses to prepare, leaves the
    // transaction as it was before it, as on the file, instead of spoiling the rest of it.
    const bool guarded = inTransaction();
    const QByteArray changes = QByteArray::number(m_changes);
    const char* const changesValue[] = {changes.constData()};
    for (;;) {
        const bool fresh = !p.ready;
        // An empty text where the statement reads a number is sent as no value, which only the
        // statement's prepared form tells: a statement new to the connection with an empty text
        // is prepared first, then run.
        const bool runs = values && !(fresh && emptyText);
        std::vector<const char*> pointers(count, nullptr);
        for (size_t i = 0; runs && i < count; ++i)
            // The file keeps an empty text where a number is read as a text that equals no number;
            // the server, as no value, which equals nothing either.
            if (given[i] && !(texts[i].isEmpty() && i < p.numeric.size() && p.numeric[i]))
                pointers[i] = texts[i].constData();

        Pipeline exchange(m_conn);
        if (guarded)
            exchange.query("SAVEPOINT corvanta_statement");
        const QByteArray sql = fresh ? p.statement.sql.toUtf8() : QByteArray();
        const int prepareStep = fresh ? exchange.prepare(p.name, sql, p.types) : -1;
        const int describeStep = fresh ? exchange.describe(p.name) : -1;
        if (runs && p.usesChanges)
            exchange.query("SELECT set_config('corvanta.changes', $1, false)", 1, changesValue);
        const int runStep = runs ? exchange.execute(p.name, int(count), pointers.data()) : -1;
        const int releaseStep = guarded ? exchange.query("RELEASE SAVEPOINT corvanta_statement") : -1;
        exchange.finish();

        const int failed = exchange.firstFailed();
        if (fresh && (failed < 0 || failed > prepareStep)) {
            p.ready = true;
            if (PGresult* described = exchange.answer(describeStep); exchange.ok(describeStep)) {
                p.numeric.assign(p.types.size(), false);
                for (int i = 0; i < pq().PQnparams(described) && i < int(p.types.size()); ++i) {
                    const Oid type = pq().PQparamtype(described, i);
                    p.numeric[size_t(i)] = type == kInt2 || type == kInt4 || type == kInt8 || type == kNumeric
                                           || type == kFloat4 || type == kFloat8;
                }
            }
        }
        // A statement that ended the transaction (a COMMIT or ROLLBACK in the text) took its
        // savepoint with it, and the caller tells the end.
        if (failed >= 0 && !(failed == releaseStep && !inTransaction())) {
            if (guarded && pq().PQstatus(m_conn) == CONNECTION_OK)
                pq().PQclear(pq().PQexec(m_conn, "ROLLBACK TO SAVEPOINT corvanta_statement; RELEASE SAVEPOINT corvanta_statement"));
            PGresult* r = exchange.take(failed);
            if (failed == prepareStep && pq().PQstatus(m_conn) == CONNECTION_OK) {
                const QString state = QString::fromLatin1(pq().PQresultErrorField(r, PG_DIAG_SQLSTATE));
                const auto m = undetermined.match(QString::fromUtf8(pq().PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)));
                const int place = m.hasMatch() ? m.captured(1).toInt() : 0;
                if (state == QLatin1String("42P18") && place >= 1 && place <= int(p.types.size())
                    && p.types[size_t(place - 1)] == 0) {
                    p.types[size_t(place - 1)] = kText;
                    pq().PQclear(r);
                    continue;
                }
            }
            raise(r, {}, p.statement.spellings);
        }
        if (runStep < 0) {
            if (!values)
                return nullptr;
            continue;
        }
        return exchange.take(runStep);
    }
}

Recordset ServerEngine::rowsOf(PGresult* result, const Prepared& p)
{
    auto data = std::make_shared<Recordset::Data>();
    const int columns = pq().PQnfields(result);
    const int rows = pq().PQntuples(result);
    data->columns = columns;
    data->rows = rows;
    for (int c = 0; c < columns; ++c) {
        const QString folded = QString::fromUtf8(pq().PQfname(result, c));
        const QString name = p.statement.spellings.value(folded, folded);
        data->names << name;
        data->nameKeys.push_back(Recordset::foldedKey(name));
    }
    data->cells.reserve(size_t(columns) * size_t(rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            Recordset::Cell cell;
            if (pq().PQgetisnull(result, r, c)) {
                data->cells.push_back(cell);
                continue;
            }
            const char* v = pq().PQgetvalue(result, r, c);
            const int len = pq().PQgetlength(result, r, c);
            switch (pq().PQftype(result, c)) {
            case kBool:
                cell.type = Recordset::Cell::Integer;
                cell.i = v[0] == 't' ? 1 : 0;
                break;
            case kInt2:
            case kInt4:
            case kInt8:
            case kOid:
                cell.type = Recordset::Cell::Integer;
                cell.i = QByteArray::fromRawData(v, len).toLongLong();
                break;
            case kFloat4:
            case kFloat8:
                cell.type = Recordset::Cell::Real;
                cell.d = QByteArray::fromRawData(v, len).toDouble();
                break;
            case kNumeric: {
                // A whole number reads back as one, as the file's numeric columns keep it.
                const QByteArray text = QByteArray::fromRawData(v, len);
                bool whole = false;
                const qint64 i = text.toLongLong(&whole);
                if (!whole && text.contains('.')) {
                    QByteArray trimmed = text;
                    while (trimmed.endsWith('0'))
                        trimmed.chop(1);
                    if (trimmed.endsWith('.')) {
                        trimmed.chop(1);
                        cell.i = trimmed.toLongLong(&whole);
                    }
                } else if (whole) {
                    cell.i = i;
                }
                if (whole) {
                    cell.type = Recordset::Cell::Integer;
                } else {
                    cell.type = Recordset::Cell::Real;
                    cell.d = text.toDouble();
                }
                break;
            }
            case kBytea: {
                size_t length = 0;
                unsigned char* bytes = pq().PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &length);
                cell.type = Recordset::Cell::Blob;
                cell.span.offset = quint32(data->arena.size());
                cell.span.length = quint32(length);
                data->arena.append(reinterpret_cast<const char*>(bytes), qsizetype(length));
                pq().PQfreemem(bytes);
                break;
            }
            default:
                cell.type = Recordset::Cell::Text;
                cell.span.offset = quint32(data->arena.size());
                cell.span.length = quint32(len);
                data->arena.append(v, len);
            }
            data->cells.push_back(cell);
        }
    }
    Recordset rs;
    rs.m_data = std::move(data);
    rs.m_open = true;
    rs.m_row = 0;
    return rs;
}

Recordset ServerEngine::run(const QString& statements, const QVariantList& positional, const Procedure* procedure,
                            bool wantRows)
{
    checkConnection();
    followPinnedClock();
    const QStringList parts = procedure ? procedure->sourceStatements
                                        : (statements.contains(u';') ? Dialect::splitStatements(statements)
                                                                     : QStringList{statements});
    int positionalUsed = 0;
    Recordset last;
    bool haveRows = false;
    for (const QString& source : parts) {
        Prepared& p = statementFor(source);
        std::vector<QVariant> values;
        values.reserve(size_t(p.statement.places.size()));
        const int first = positionalUsed;
        int numberedUsed = 0;
        for (const QString& place : std::as_const(p.statement.places)) {
            if (place.startsWith(u'?')) {
                const int number = place.size() > 1 ? place.mid(1).toInt() : 0;
                const int at = number > 0 ? first + number - 1 : positionalUsed++;
                if (at >= positional.size())
                    throw DbError(QStringLiteral("The statement has more parameters than the values given."));
                values.push_back(positional[at]);
                numberedUsed = std::max(numberedUsed, number);
                continue;
            }
            int index = -1;
            if (procedure)
                for (int i = 0; i < procedure->parameters.size(); ++i)
                    if (procedure->parameters[i].compare(place, Qt::CaseInsensitive) == 0) {
                        index = i;
                        break;
                    }
            if (index < 0)
                throw DbError(QStringLiteral("Must declare the scalar variable \"%1\".").arg(place));
            values.push_back(index < positional.size() ? positional[index] : QVariant());
        }
        positionalUsed = std::max(positionalUsed, first + numberedUsed);
        const bool guarded = inTransaction();
        PGresult* r = execute(p, &values);
        const ExecStatusType status = pq().PQresultStatus(r);
        ResultGuard guard{r};
        m_changes = QByteArray(pq().PQcmdTuples(r)).toLongLong();
        // A statement that ended the transaction took its savepoint with it; what follows it would
        // run outside the transaction the caller believes open, so nothing more runs and the caller
        // tells the end.
        if (guarded && !inTransaction())
            break;
        if (wantRows && status == PGRES_TUPLES_OK) {
            last = rowsOf(r, p);
            haveRows = true;
        }
    }
    if (!procedure && positionalUsed < positional.size())
        throw DbError(QStringLiteral("More values were given than the statement has parameters."));
    if (!haveRows) {
        last = Recordset();
        last.m_open = true;
        last.m_row = 0;
    }
    return last;
}
