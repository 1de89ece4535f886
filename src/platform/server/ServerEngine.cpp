#include "platform/server/ServerEngine.h"

#include "base/DateText.h"
#include "base/DbError.h"
#include "base/DrawnWait.h"
#include "base/Money.h"
#include "platform/server/ClientLibrary.h"
#include "platform/server/Connection.h"
#include "platform/server/PasswordFile.h"
#include "platform/server/ProcedureCatalog.h"
#include "platform/server/ServerClock.h"
#include "platform/server/ServerFunctions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <poll.h>
#include <thread>

#include <utility>

namespace {

// Result codes a caller may tell apart, the embedded file's numbers for the same failures.
constexpr int kBusyCode = 5;
constexpr int kInterruptCode = 9;
constexpr int kConstraintCode = 19;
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


// The client library's own lines (its prefixes, line breaks and indents) as one sentence's reason.
QString plainReason(const QString& library)
{
    QStringList kept;
    for (QString line : library.split(u'\n', Qt::SkipEmptyParts)) {
        line = line.simplified();
        // The server is named by the sentence itself.
        static const QRegularExpression where(QStringLiteral(R"(^connection to server (on socket|at) .*? failed: )"));
        line.remove(where);
        for (const char* word : {"FATAL:", "ERROR:", "DETAIL:", "HINT:", "fe_sendauth:"})
            if (line.startsWith(QLatin1String(word)))
                line = line.mid(int(qstrlen(word))).trimmed();
        if (!line.isEmpty() && !kept.contains(line))
            kept << line;
    }
    QString reason = kept.join(QStringLiteral(". "));
    if (!reason.isEmpty() && !reason.endsWith(u'.') && !reason.endsWith(u'?'))
        reason += u'.';
    return reason.isEmpty() ? reason : reason.left(1).toUpper() + reason.mid(1);
}

std::mutex boundsMutex;
ServerEngine::Bounds currentBounds;

// Waits on a connection's descriptor without drawing: `forWriting` or to read, at most `ms`.
bool socketReady(PGconn* conn, bool forWriting, int ms)
{
    pollfd p{pq().PQsocket(conn), short(forWriting ? POLLOUT : POLLIN), 0};
    if (p.fd < 0)
        return false;
    int rc;
    do
        rc = ::poll(&p, 1, std::max(0, ms));
    while (rc < 0 && errno == EINTR);
    return rc > 0;
}

// The keywords of a connection the program sets before the place's own (which override them): a
// bound on making it, and keepalives and a user time-out that find a link gone within half a minute.
struct ConnectionKeywords
{
    explicit ConnectionKeywords(const QString& place, int connectMs)
        : timeout(QByteArray::number(std::max(1, (connectMs + 999) / 1000))), placeText(place.trimmed().toUtf8())
    {
    }
    QByteArray timeout;
    QByteArray placeText;
    const char* const* keys() const
    {
        static const char* const k[] = {"connect_timeout", "keepalives",       "keepalives_idle", "keepalives_interval",
                                        "keepalives_count", "tcp_user_timeout", "dbname",          nullptr};
        return k;
    }
    std::vector<const char*> values() const
    {
        return {timeout.constData(), "1", "10", "5", "3", "30000", placeText.constData(), nullptr};
    }
};

// Starts a connection and carries it on until it is made, fails, or `ms` have passed. `wait(conn,
// forWriting, left)` waits on its descriptor (drawn or not) for at most `left` and tells whether it
// is ready: the library is asked to go on only then. Null where no connection object could be made.
template <class Wait>
PGconn* connectWithin(const QString& place, int ms, Wait&& wait)
{
    const ConnectionKeywords keywords(place, ms);
    const std::vector<const char*> values = keywords.values();
    PGconn* conn = pq().PQconnectStartParams(keywords.keys(), values.data(), 1);
    if (!conn || pq().PQstatus(conn) == CONNECTION_BAD)
        return conn;
    QElapsedTimer took;
    took.start();
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (state != PGRES_POLLING_OK && state != PGRES_POLLING_FAILED) {
        for (;;) {
            const int left = int(ms - took.elapsed());
            if (left <= 0)
                return conn;  // not made in time: the caller finds it not OK
            if (wait(conn, state == PGRES_POLLING_WRITING, left))
                break;
        }
        state = pq().PQconnectPoll(conn);
    }
    return conn;
}

// What the server says of one of its sessions, asked on a connection of its own while a workstation
// waits for that session's answer: a working link would have brought it (it waits for the
// workstation, or it is gone), or the session still works on it.
class SessionQuestion
{
public:
    enum Verdict { Pending, StillWorking, LinkGone };

    SessionQuestion(const QString& place, int backend, int ms) : m_state(std::make_shared<State>())
    {
        // On a thread of its own, so that the windows go on being drawn; left to end by itself,
        // bounded, where the answer it waits for comes first.
        std::thread([state = m_state, place, backend, ms] {
            state->verdict = ask(place, backend, ms);
        }).detach();
    }
    Verdict verdict() const { return m_state->verdict; }

private:
    struct State
    {
        std::atomic<Verdict> verdict{Pending};
    };

    static Verdict ask(const QString& place, int backend, int ms)
    {
        QElapsedTimer took;
        took.start();
        const auto wait = [](PGconn* c, bool forWriting, int left) { return socketReady(c, forWriting, left); };
        PGconn* conn = connectWithin(place, ms, wait);
        struct Finish
        {
            PGconn* c;
            ~Finish() { if (c) pq().PQfinish(c); }
        } finish{conn};
        if (!conn)
            return StillWorking;
        if (pq().PQstatus(conn) != CONNECTION_OK) {
            // A server that answered with a refusal (too many connections, shutting down) says
            // nothing of the link; one that could not be reached in time says the link is gone.
            const bool reached = took.elapsed() < ms && !QString::fromUtf8(pq().PQerrorMessage(conn)).contains(
                                                             QLatin1String("timeout"), Qt::CaseInsensitive);
            return reached ? StillWorking : LinkGone;
        }
        const QByteArray pid = QByteArray::number(backend);
        const char* values[] = {pid.constData()};
        if (pq().PQsendQueryParams(conn, "SELECT state, wait_event FROM pg_catalog.pg_stat_activity WHERE pid = $1", 1,
                                   nullptr, values, nullptr, nullptr, 0)
            != 1)
            return StillWorking;
        Verdict verdict = StillWorking;
        bool answered = false;
        for (;;) {
            while (pq().PQisBusy(conn)) {
                const int left = int(ms - took.elapsed());
                if (left <= 0 || !socketReady(conn, false, left))
                    return LinkGone;
                if (pq().PQconsumeInput(conn) == 0)
                    return StillWorking;
            }
            PGresult* r = pq().PQgetResult(conn);
            if (!r)
                break;
            if (!answered && pq().PQresultStatus(r) == PGRES_TUPLES_OK) {
                answered = true;
                if (pq().PQntuples(r) == 0) {
                    verdict = LinkGone;
                } else if (!pq().PQgetisnull(r, 0, 0)) {
                    const QByteArray state = pq().PQgetvalue(r, 0, 0);
                    const QByteArray event = pq().PQgetvalue(r, 0, 1);
                    // Idle: it answered, or never heard the question; held writing to the
                    // workstation: nothing of its answer gets through.
                    if (state.startsWith("idle") || (state == "active" && event == "ClientWrite"))
                        verdict = LinkGone;
                }
            }
            pq().PQclear(r);
        }
        return verdict;
    }

    std::shared_ptr<State> m_state;
};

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
    : m_conn(conn), m_database(QString::fromUtf8(pq().PQdb(conn))), m_place(place.trimmed())
{
    m_serverName = nameOf(m_database, QString::fromUtf8(pq().PQhost(conn)), QString::fromUtf8(pq().PQport(conn)));
    m_backend = pq().PQbackendPID(conn);
}

void ServerEngine::setBounds(const Bounds& b)
{
    std::lock_guard<std::mutex> lock(boundsMutex);
    currentBounds = b;
}

ServerEngine::Bounds ServerEngine::bounds()
{
    std::lock_guard<std::mutex> lock(boundsMutex);
    return currentBounds;
}

// A connection to `place`, made beside the windows once it takes longer than a moment (a note given),
// `waiter` waiting meanwhile; null where it could not be made, the reason then in `why`.
PGconn* ServerEngine::connect(const QString& place, const QString& note, QString* why, const ServerEngine* waiter)
{
    const Bounds b = bounds();
    std::unique_ptr<DrawnWait> drawn;
    QElapsedTimer took;
    took.start();
    PGconn* conn = connectWithin(place, b.connect, [&](PGconn* c, bool forWriting, int left) {
        const int undrawn = int(b.undrawn - took.elapsed());
        if (note.isEmpty() || undrawn > 0)
            return socketReady(c, forWriting, note.isEmpty() ? left : std::min(left, undrawn));
        if (!drawn)
            drawn = std::make_unique<DrawnWait>(note);
        std::optional<Waiting> marked;
        if (waiter)
            marked.emplace(*waiter);
        return drawn->wait(pq().PQsocket(c), std::min(left, 250), forWriting);
    });
    if (!conn) {
        *why = QStringLiteral("Out of memory.");
        return nullptr;
    }
    if (pq().PQstatus(conn) == CONNECTION_OK) {
        // The server's notices (its warning as it shuts down) are no line of the program's: what
        // matters of them reaches the nurse as the call's own sentence.
        pq().PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
        return conn;
    }
    const QString said = plainReason(QString::fromUtf8(pq().PQerrorMessage(conn)));
    *why = said.isEmpty() ? QStringLiteral("It did not answer within %1 seconds.").arg(b.connect / 1000) : said;
    const QString passwordFile = PasswordFile::unreadNote(conn);
    if (!passwordFile.isEmpty())
        *why += u' ' + passwordFile;
    pq().PQfinish(conn);
    return nullptr;
}

std::unique_ptr<ServerEngine> ServerEngine::open(const QString& place)
{
    QString why;
    if (!ClientLibrary::load(&why))
        throw DbError::connectionLost(QStringLiteral("The hospital server %1 cannot be reached: the server's client "
                                                     "library could not be loaded: %2")
                                          .arg(place.trimmed(), why));
    PGconn* conn = connect(place, QString(), &why);
    if (!conn)
        throw DbError::connectionLost(QStringLiteral("The hospital server %1 cannot be reached: %2").arg(placeName(place), why));
    std::unique_ptr<ServerEngine> engine(new ServerEngine(conn, place));
    try {
        engine->settle();
    } catch (const Lost&) {
        engine->drop();
        throw DbError::connectionLost(QStringLiteral("The hospital server %1 cannot be reached: the connection was "
                                                     "lost as it was made.")
                                          .arg(engine->m_serverName));
    }
    return engine;
}

const char* ServerEngine::sessionSettings()
{
    // A session that sits in its transaction without a word for ten seconds is a workstation that
    // hung or lost its link: the program never holds a transaction open over a person, a box or a
    // printer, and a save's statements follow each other within milliseconds. The server ends such a
    // session, so that the lock every writer takes is not held from the others for longer. Its own
    // keepalives find a workstation whose link went while it was not sending.
    return "SET client_encoding = 'UTF8'; SET search_path = corvanta, pg_catalog; SET jit = off; "
           "SET random_page_cost = 1.1; SET idle_in_transaction_session_timeout = 10000; "
           "SET tcp_keepalives_idle = 10; SET tcp_keepalives_interval = 5; SET tcp_keepalives_count = 3";
}

// What every new session of the workstation's is told before its first statement.
void ServerEngine::settle()
{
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
    QString settings = QString::fromLatin1(sessionSettings()) + QStringLiteral("; SET application_name = 'corvanta'");
    const int version = pq().PQserverVersion(m_conn);
    // Unacknowledged data for 30 seconds ends the link from the server's side too; a statement
    // that runs long notices a workstation gone every 5 seconds.
    if (version >= 120000)
        settings += QStringLiteral("; SET tcp_user_timeout = 30000");
    if (version >= 140000)
        settings += QStringLiteral("; SET client_connection_check_interval = 5000");
    settings += timeoutSettings();
    // Last, when the session began: with its number, what names it among the server's sessions.
    settings += QStringLiteral("; SELECT backend_start::text FROM pg_catalog.pg_stat_activity WHERE pid = pg_catalog.pg_backend_pid()");
    PGresult* r = ask(settings.toUtf8(), {}, QString());
    m_backendStart = pq().PQntuples(r) ? QString::fromLatin1(pq().PQgetvalue(r, 0, 0)) : QString();
    pq().PQclear(r);
}

QString ServerEngine::timeoutSettings() const
{
    // A writer behind another workstation's transaction is told the hospital is busy; a statement
    // that runs too long, that its time ran out.
    const qint64 ms = m_timeoutSeconds <= 0 ? 0 : qint64(m_timeoutSeconds) * 1000;
    return QStringLiteral("; SET lock_timeout = %1; SET statement_timeout = %2").arg(ms).arg(ms ? ms + 500 : 0);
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
    const QString state = QString::fromLatin1(result ? pq().PQresultErrorField(result, PG_DIAG_SQLSTATE) : "");
    // The server ending the session (its shutdown, a session idle too long inside its transaction)
    // is the connection lost, whatever the library says of it yet.
    if (pq().PQstatus(m_conn) != CONNECTION_OK || state.startsWith(QLatin1String("08"))
        || state == QLatin1String("57P01") || state == QLatin1String("57P02") || state == QLatin1String("57P03")
        || state == QLatin1String("25P03")) {
        pq().PQclear(result);
        throw Lost();
    }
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

// --- the conversation with the server ------------------------------------------------------------

namespace {

// What a nurse is told where the server went, by what it took with it.
const char* const kLostSaving = "The connection to the hospital server %1 was lost, so what was being saved was not "
                                "stored; it is still on the screen: save it again.";
const char* const kLostReading = "The connection to the hospital server %1 was lost: try again.";
const char* const kNotAnsweringSaving =
    "The hospital server %1 is not answering, so nothing was saved: try again once it is back.";
const char* const kNotAnswering = "The hospital server %1 is not answering: try again once it is back.";
const char* const kCommitNotStored = "The connection to the hospital server %1 was lost as the save was being "
                                     "stored, and it was not stored; it is still on the screen: save it again.";
const char* const kCommitUnknown =
    "The connection to the hospital server %1 was lost as the save was being stored, and whether it was stored "
    "cannot be told until the server answers again; nothing more is saved here until then.";
const char* const kStoredAfterAll =
    "The save that was being stored at %2 when the connection to the hospital server %1 was lost was stored "
    "after all, so nothing was saved now: look at what is stored before saving again.";
const char* const kStillUnknown =
    "The hospital server %1 is not answering, and whether the save of %2 was stored is not known yet, so nothing "
    "was saved: try again once it is back.";
const char* const kCommitUnknowable =
    "Whether the save that was being stored at %2 when the connection to the hospital server %1 was lost was "
    "stored cannot be found out, so nothing was saved now: look at what is stored before saving again.";

// A wait for the server is told by what the program waits for.
const QString kWaitingForServer = QStringLiteral("Waiting for the hospital server %1...");
const QString kWaitingForWriter = QStringLiteral("Waiting for another workstation to finish saving...");
const QString kConnectingAgain = QStringLiteral("Connecting to the hospital server %1 again...");
const QString kFindingCommit =
    QStringLiteral("The connection to the hospital server was lost as the save was being stored: finding out "
                   "whether it was stored...");

// After an answer that says the link is gone, the answer itself is waited for this long more.
constexpr int kAfterLinkGoneMs = 2000;
// How long the program's work in the background leaves a server alone whose last try ran out of time.
constexpr int kQuietAfterSlowFailureMs = 60000;

} // namespace

DbError ServerEngine::lostText(const char* sentence) const
{
    return DbError::connectionLost(QString::fromLatin1(sentence).arg(m_serverName));
}

// The connection went: its socket closed, and with it the transaction it held and the statements
// it had prepared. The server's session of it may stand a moment more; the next connection ends it.
void ServerEngine::drop()
{
    if (m_conn) {
        m_goneBackend = m_backend;
        m_goneBackendStart = m_backendStart;
        pq().PQfinish(m_conn);
        m_conn = nullptr;
    }
    for (Prepared& p : m_prepared)
        p.ready = false;
    m_writing = false;
}

// True where the server has closed an idle connection since it was last used (a restart, a stop,
// the end of a session idle in its transaction): read now, without waiting.
bool ServerEngine::closedMeanwhile()
{
    if (!socketReady(m_conn, false, 0))
        return false;
    return pq().PQconsumeInput(m_conn) == 0 || pq().PQstatus(m_conn) != CONNECTION_OK;
}

void ServerEngine::ready(bool writes)
{
    if (m_conn && closedMeanwhile()) {
        const bool writing = m_writing;
        drop();
        // What the transaction held is gone with the session: the caller is told, not given a new one.
        if (writing)
            throw lostText(kLostSaving);
    }
    if (!m_conn) {
        // The poll does not wait on a link that made the last try run out of time, for a while.
        if (inBackground() && m_slowFailure.isValid() && m_slowFailure.elapsed() < kQuietAfterSlowFailureMs)
            throw lostText(kNotAnswering);
        QString why;
        QElapsedTimer tried;
        tried.start();
        PGconn* conn = connect(m_place, kConnectingAgain.arg(m_serverName), &why, this);
        if (!conn && tried.elapsed() >= bounds().connect)
            m_slowFailure.start();
        else
            m_slowFailure.invalidate();
        if (!conn) {
            if (writes && m_unknownCommit)
                throw DbError::connectionLost(
                    QString::fromLatin1(kStillUnknown).arg(m_serverName, m_unknownCommit->at.toString(QStringLiteral("hh:mm"))));
            throw lostText(writes ? kNotAnsweringSaving : kNotAnswering);
        }
        m_conn = conn;
        m_backend = pq().PQbackendPID(conn);
        ++m_connectionsMade;
        try {
            settle();
            endGoneSession();
        } catch (const Lost&) {
            drop();
            throw lostText(writes ? kNotAnsweringSaving : kNotAnswering);
        }
    }
    if (writes && m_unknownCommit)
        settleUnknownCommit();
}

// The session of a connection that went may still hold its transaction, and so the lock every
// writer takes, until the server notices; it is the workstation's own, and ended now. A session of
// the same number begun since is another's, and left alone.
void ServerEngine::endGoneSession()
{
    if (!m_goneBackend)
        return;
    const QByteArray pid = QByteArray::number(m_goneBackend);
    const QByteArray start = m_goneBackendStart.toUtf8();
    m_goneBackend = 0;
    try {
        pq().PQclear(ask("SELECT pg_catalog.pg_terminate_backend(pid) FROM pg_catalog.pg_stat_activity "
                         "WHERE pid = $1 AND backend_start = $2::timestamptz AND usename = current_user",
                         {pid.constData(), start.constData()}, QString()));
    } catch (const DbError&) {
        // Not allowed, or gone already: the server ends it by itself within seconds.
    }
}

// A commit whose answer never came: asked again at the next save, which it holds until its fate is
// known, so that nothing is stored twice.
void ServerEngine::settleUnknownCommit()
{
    const UnknownCommit unknown = *m_unknownCommit;
    const QString at = unknown.at.toString(QStringLiteral("hh:mm"));
    switch (fateOfCommit(unknown.xid, unknown.backend, unknown.backendStart, bounds().connect)) {
    case Fate::NotStored:
        m_unknownCommit.reset();
        return;
    case Fate::Stored:
        m_unknownCommit.reset();
        throw DbError(QString::fromLatin1(kStoredAfterAll).arg(m_serverName, at));
    case Fate::Unknowable:
        m_unknownCommit.reset();
        throw DbError(QString::fromLatin1(kCommitUnknowable).arg(m_serverName, at));
    case Fate::Unknown:
        throw DbError::connectionLost(QString::fromLatin1(kStillUnknown).arg(m_serverName, at));
    }
}

// Finds out on the server whether the transaction `xid` of the session `backend` was stored,
// connecting again as long as `withinMs` allows. A session that still holds it unfinished is the
// workstation's own that lost its link: it is ended, which settles the transaction one way or the
// other.
ServerEngine::Fate ServerEngine::fateOfCommit(const QString& xid, int backend, const QString& backendStart, int withinMs)
{
    QElapsedTimer took;
    took.start();
    DrawnWait drawn(kFindingCommit);
    for (;;) {
        try {
            if (!m_conn) {
                QString why;
                if (PGconn* conn = connect(m_place, QString(), &why, this)) {
                    m_conn = conn;
                    m_backend = pq().PQbackendPID(conn);
                    ++m_connectionsMade;
                    settle();
                }
            }
            if (m_conn) {
                const QByteArray x = xid.toUtf8();
                PGresult* r = ask(pq().PQserverVersion(m_conn) >= 130000 ? "SELECT pg_catalog.pg_xact_status($1::xid8)"
                                                                         : "SELECT pg_catalog.txid_status($1::bigint)",
                                  {x.constData()}, QString());
                const QByteArray status = pq().PQntuples(r) ? QByteArray(pq().PQgetvalue(r, 0, 0)) : QByteArray();
                const bool known = pq().PQntuples(r) && !pq().PQgetisnull(r, 0, 0);
                pq().PQclear(r);
                if (status == "committed")
                    return Fate::Stored;
                if (status == "aborted")
                    return Fate::NotStored;
                if (!known)
                    return Fate::Unknowable;
                m_goneBackend = backend;
                m_goneBackendStart = backendStart;
                endGoneSession();
            }
        } catch (const Lost&) {
            drop();
        } catch (const DbError&) {
            if (m_conn && pq().PQstatus(m_conn) != CONNECTION_OK)
                drop();
        }
        if (took.elapsed() >= withinMs)
            return Fate::Unknown;
        Waiting marked(*this);
        drawn.wait(-1, m_conn ? 200 : 1000);
    }
}

// Sends `sql` (one or more statements, or one statement with its values) and reads every answer: the
// last one is returned, the caller's to clear; the first that failed is raised.
PGresult* ServerEngine::ask(const QByteArray& sql, const std::vector<const char*>& values, const QString& note)
{
    const int sent = values.empty() ? pq().PQsendQuery(m_conn, sql.constData())
                                    : pq().PQsendQueryParams(m_conn, sql.constData(), int(values.size()), nullptr,
                                                             values.data(), nullptr, nullptr, 0);
    if (sent != 1) {
        if (pq().PQstatus(m_conn) != CONNECTION_OK)
            throw Lost();
        raise(nullptr);
    }
    PGresult* last = nullptr;
    PGresult* failed = nullptr;
    for (;;) {
        awaitAnswer(note);
        PGresult* r = pq().PQgetResult(m_conn);
        if (!r)
            break;
        const ExecStatusType status = pq().PQresultStatus(r);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            pq().PQclear(last);
            last = r;
        } else if (!failed) {
            failed = r;
        } else {
            pq().PQclear(r);
        }
    }
    if (pq().PQstatus(m_conn) != CONNECTION_OK) {
        pq().PQclear(last);
        pq().PQclear(failed);
        throw Lost();
    }
    if (failed) {
        pq().PQclear(last);
        raise(failed);
    }
    return last;
}

// Waits until the answer under way has come, a moment undrawn, then drawn. The wait ends without
// the answer (Lost) where the connection broke, where the server, asked on a connection of its own,
// says twice that a working link would have brought it, or past the statement's own time-out.
void ServerEngine::awaitAnswer(const QString& note)
{
    if (!pq().PQisBusy(m_conn))
        return;
    const Bounds b = bounds();
    QElapsedTimer waited;
    waited.start();
    const qint64 limit = m_timeoutSeconds > 0 ? qint64(m_timeoutSeconds) * 1000 + b.beyondTimeout : -1;
    std::unique_ptr<DrawnWait> drawn;
    std::unique_ptr<SessionQuestion> question;
    qint64 nextQuestion = b.askAfter;
    int linkGone = 0;
    qint64 linkGoneAt = -1;
    for (;;) {
        if (pq().PQconsumeInput(m_conn) == 0 || pq().PQstatus(m_conn) != CONNECTION_OK)
            throw Lost();
        if (!pq().PQisBusy(m_conn))
            return;
        const qint64 ms = waited.elapsed();
        if (limit >= 0 && ms >= limit)
            throw Lost();
        if (!question && ms >= nextQuestion)
            question = std::make_unique<SessionQuestion>(m_place, m_backend, b.ask);
        if (question && question->verdict() != SessionQuestion::Pending) {
            if (question->verdict() == SessionQuestion::LinkGone) {
                if (++linkGone >= 2 && ms - linkGoneAt >= kAfterLinkGoneMs)
                    throw Lost();
                if (linkGone == 1)
                    linkGoneAt = ms;
                nextQuestion = ms + kAfterLinkGoneMs;
            } else {
                linkGone = 0;
                nextQuestion = ms + b.askEvery;
            }
            question.reset();
        }
        const int slice = 250;
        if (ms < b.undrawn) {
            socketReady(m_conn, false, int(std::min<qint64>(slice, b.undrawn - ms)));
            continue;
        }
        if (!drawn)
            drawn = std::make_unique<DrawnWait>(note.isEmpty() ? kWaitingForServer.arg(m_serverName) : note);
        Waiting marked(*this);
        drawn->wait(pq().PQsocket(m_conn), slice);
    }
}

void ServerEngine::execRaw(const QString& sql) { steer(sql.toUtf8()); }

// Runs statements whose answer is only whether they ran; the connection lost meanwhile is told by
// what the transaction held.
void ServerEngine::steer(const QByteArray& sql)
{
    try {
        ready(false);
        pq().PQclear(ask(sql, {}, QString()));
    } catch (const Lost&) {
        const bool writing = m_writing;
        drop();
        throw lostText(writing ? kLostSaving : kLostReading);
    }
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
    PGresult* r = nullptr;
    try {
        ready(false);
        // A query without values still goes as one with values, so that it is one statement alone.
        r = pointers.empty() ? ask(sql.toUtf8(), {}, QString()) : ask(sql.toUtf8(), pointers, QString());
    } catch (const Lost&) {
        const bool writing = m_writing;
        drop();
        throw lostText(writing ? kLostSaving : kLostReading);
    }
    ResultGuard guard{r};
    QStringList row;
    if (!r || pq().PQntuples(r) == 0)
        return row;
    for (int c = 0; c < pq().PQnfields(r); ++c)
        row << (pq().PQgetisnull(r, 0, c) ? QString() : QString::fromUtf8(pq().PQgetvalue(r, 0, c)));
    return row;
}

void ServerEngine::prepare(const QString& statement)
{
    try {
        ready(false);
        execute(statementFor(statement), nullptr);
    } catch (const Lost&) {
        drop();
        throw lostText(kLostReading);
    }
}

// A clock the tests pin stands for the server's, read by the connection's next statement.
void ServerEngine::followPinnedClock()
{
    if (!ServerClock::pinned())
        return;
    const QByteArray now = ServerClock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
    pq().PQclear(ask("SELECT set_config('corvanta.now', $1, false)", {now.constData()}, QString()));
}

template <typename MayAskAgain, typename Ask>
auto ServerEngine::askedAgainOnceLost(MayAskAgain&& mayAskAgain, Ask&& question) -> decltype(question())
{
    for (int attempt = 0;; ++attempt) {
        ready(false);
        const bool held = inTransaction();
        const bool writing = m_writing;
        try {
            followPinnedClock();
            return question();
        } catch (const Lost&) {
            drop();
            if (attempt == 0 && !held && mayAskAgain())
                continue;
            throw lostText(writing ? kLostSaving : held ? kLostReading : kNotAnswering);
        }
    }
}

QDateTime ServerEngine::now()
{
    // Outside a transaction the clock is read again on a new connection.
    return askedAgainOnceLost([] { return true; }, [&] {
        PGresult* r = ask("SELECT corvanta.getdate()", {}, QString());
        ResultGuard guard{r};
        return DateText::parse(pq().PQntuples(r) ? QString::fromUtf8(pq().PQgetvalue(r, 0, 0)) : QString());
    });
}

void ServerEngine::begin(bool writes)
{
    for (int attempt = 0;; ++attempt) {
        ready(writes);
        try {
            if (!writes) {
                pq().PQclear(ask("BEGIN", {}, QString()));
                return;
            }
            // The lock, and the transaction's number by which a commit whose answer was lost is
            // found out, in the same exchange as its beginning. Where another workstation holds the
            // lock, it is waited for, said so; any other wait there is the server's or the link's.
            const QByteArray lock = QByteArray::number(kWriterLock);
            const QByteArray sql = "BEGIN; SELECT pg_catalog.pg_try_advisory_xact_lock(" + lock + "), "
                                   + (pq().PQserverVersion(m_conn) >= 130000 ? "pg_catalog.pg_current_xact_id()::text"
                                                                             : "pg_catalog.txid_current()::text");
            PGresult* r = ask(sql, {}, QString());
            const bool taken = qstrcmp(pq().PQgetvalue(r, 0, 0), "t") == 0;
            m_xid = QString::fromLatin1(pq().PQgetvalue(r, 0, 1));
            pq().PQclear(r);
            if (!taken)
                pq().PQclear(ask("SELECT pg_catalog.pg_advisory_xact_lock(" + lock + ")", {}, kWaitingForWriter));
            m_writing = true;
            m_xidBackend = m_backend;
            m_xidBackendStart = m_backendStart;
            return;
        } catch (const Lost&) {
            drop();
            // Nothing of the transaction had begun: once more, on a new connection.
            if (attempt == 0)
                continue;
            throw lostText(writes ? kNotAnsweringSaving : kNotAnswering);
        } catch (const DbError&) {
            // The lock not taken in time: the transaction begun for it goes.
            rollback();
            throw;
        }
    }
}

void ServerEngine::commit()
{
    const bool writing = m_writing;
    if (!m_conn || closedMeanwhile()) {
        drop();
        throw lostText(writing ? kLostSaving : kLostReading);
    }
    const QString xid = m_xid;
    try {
        PGresult* r = ask("COMMIT", {}, QString());
        // A transaction the server had marked failed ends in a rollback, said so only by its tag.
        const bool rolledBack = qstrcmp(pq().PQcmdStatus(r), "ROLLBACK") == 0;
        pq().PQclear(r);
        m_writing = false;
        if (rolledBack)
            throw DbError(Connection::transactionEndedText());
        return;
    } catch (const Lost&) {
        drop();
        if (!writing)
            throw lostText(kLostReading);
    } catch (const DbError&) {
        m_writing = false;
        throw;
    }
    switch (fateOfCommit(xid, m_xidBackend, m_xidBackendStart, bounds().findCommit)) {
    case Fate::Stored:
        return;
    case Fate::NotStored:
        throw lostText(kCommitNotStored);
    case Fate::Unknowable:
        throw DbError(QString::fromLatin1(kCommitUnknowable)
                          .arg(m_serverName, QTime::currentTime().toString(QStringLiteral("hh:mm"))));
    case Fate::Unknown:
        m_unknownCommit = UnknownCommit{xid, m_xidBackend, m_xidBackendStart, QDateTime::currentDateTime()};
        throw lostText(kCommitUnknown);
    }
}

void ServerEngine::rollback() noexcept
{
    m_writing = false;
    if (!m_conn)
        return;
    try {
        if (inTransaction())
            pq().PQclear(ask("ROLLBACK", {}, QString()));
    } catch (const Lost&) {
        drop();
    } catch (...) {
        // What failed is told; a connection gone meanwhile has rolled back by itself.
    }
}

void ServerEngine::savepoint(const QString& name) { steer(("SAVEPOINT " + name).toUtf8()); }

void ServerEngine::release(const QString& name) { steer(("RELEASE " + name).toUtf8()); }

void ServerEngine::rollbackTo(const QString& name) noexcept
{
    if (!m_conn)
        return;
    try {
        if (inTransaction())
            pq().PQclear(ask(("ROLLBACK TO " + name + "; RELEASE " + name).toUtf8(), {}, QString()));
    } catch (const Lost&) {
        drop();
    } catch (...) {
    }
}

bool ServerEngine::inTransaction() const
{
    if (!m_conn)
        return false;
    const PGTransactionStatusType s = pq().PQtransactionStatus(m_conn);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

void ServerEngine::setTimeout(int seconds)
{
    if (seconds == m_timeoutSeconds)
        return;
    m_timeoutSeconds = seconds;
    if (!m_conn)
        return;
    try {
        pq().PQclear(ask(timeoutSettings().mid(2).toUtf8(), {}, QString()));
    } catch (const Lost&) {
        // The next connection is told it.
        drop();
    }
}

void ServerEngine::releasePreparedStatements()
{
    pq().PQclear(ask("DEALLOCATE ALL", {}, QString()));
    m_prepared.clear();
}

namespace {

// Statements sent to the server together and answered together: one wait for the network and the
// server instead of one for each. The server runs them in turn; after one that fails it runs none
// of the rest, each of whose answers then says so.
class Pipeline
{
public:
    // `await` waits until the next answer has come (drawn and bounded), or raises.
    Pipeline(PGconn* conn, std::function<void()> await) : m_conn(conn), m_await(std::move(await))
    {
        m_open = pq().PQenterPipelineMode(conn) == 1;
    }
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
            m_answers[size_t(i)] = next();
            if (!m_answers[size_t(i)]) {
                ok = false;
                break;
            }
            // Each statement's answers end with none; a statement of the program has one.
            while (PGresult* more = next())
                pq().PQclear(more);
        }
        if (ok) {
            PGresult* sync = next();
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
    PGresult* next()
    {
        m_await();
        return pq().PQgetResult(m_conn);
    }
    // Once a statement could not be sent, none after it is.
    bool sending() const { return m_open && m_sent == m_queued; }
    int sent(bool ok)
    {
        if (ok)
            ++m_sent;
        return m_queued++;
    }

    PGconn* m_conn;
    std::function<void()> m_await;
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

        Pipeline exchange(m_conn, [this] { awaitAnswer(QString()); });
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
            if (pq().PQstatus(m_conn) != CONNECTION_OK)
                throw Lost();
            if (guarded)
                pq().PQclear(ask("ROLLBACK TO SAVEPOINT corvanta_statement; RELEASE SAVEPOINT corvanta_statement", {},
                                 QString()));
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
                            bool wantRows, bool writesRefused)
{
    const QStringList parts = procedure ? procedure->sourceStatements
                                        : (statements.contains(u';') ? Dialect::splitStatements(statements)
                                                                     : QStringList{statements});
    const auto writes = [&] { return Dialect::writes(procedure ? procedure->sourceStatements.join(u';') : statements); };
    if (writesRefused && writes())
        throw DbError(Connection::writeRefusedText());
    // What only reads, outside a transaction, is asked again on a new connection.
    return askedAgainOnceLost([&] { return !writes(); }, [&] { return runOnce(parts, positional, procedure, wantRows); });
}

Recordset ServerEngine::runOnce(const QStringList& parts, const QVariantList& positional, const Procedure* procedure,
                                bool wantRows)
{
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
