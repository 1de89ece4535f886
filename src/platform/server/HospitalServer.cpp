#include "platform/server/HospitalServer.h"

#include "base/DbError.h"
#include "base/modEncryption.h"
#include "platform/server/AccessCodes.h"
#include "platform/server/MigrationList.h"
#include "platform/server/SharedFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QResource>
#include <QSettings>
#include <QStandardPaths>
#include <QHash>
#include <QSet>
#include <QUrl>
#include <QtEndian>
#include <QPointer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/sysmacros.h>
#endif

namespace HospitalServer {
namespace {

// The demo's SQL scripts, in order. A plain suffix test: a name filter is turned into a regular
// expression, and compiling one cost its library's code and a few milliseconds.
QStringList demoScripts()
{
    QStringList out;
    QDirIterator it(QStringLiteral(":/server/demo"), QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".sql")))
            out << path;
    }
    out.sort();
    return out;
}

// A script compiled into the program, as its text.
QString readResource(const QString& path)
{
    const QResource resource(path);
    if (!resource.isValid())
        throw DbError(QStringLiteral("Cannot read %1").arg(path));
    return QString::fromUtf8(resource.uncompressedData());
}

int userVersion(Connection& c)
{
    Recordset rs = c.query(QStringLiteral("PRAGMA user_version"));
    return rs.eof() ? 0 : rs.Fields(0).toInt();
}

// Table names keyed by their names upper-cased (names compare without case).
QHash<QString, QString> keyedWithoutCase(const QStringList& tables)
{
    QHash<QString, QString> names;
    for (const QString& table : tables)
        names.insert(table.toUpper(), table);
    return names;
}

// The tables of the file, keyed by their names upper-cased. (A server's are read with the rest of
// what its start reads, checkServerHospital.)
QHash<QString, QString> tableNames(Connection& c)
{
    QStringList tables;
    for (Recordset rs = c.query(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
         !rs.eof(); rs.MoveNext())
        tables << rs.text(0);
    return keyedWithoutCase(tables);
}

// What a file of ours, or a new one, holds before the program writes to it.
struct FileFacts
{
    int applicationId = 0;
    int version = 0;
    int tables = 0;
};

// The whole file's check through a plain read-only handle: every page read, so it takes as long as
// reading the file. Its answer: "ok" when sound, what is wrong when damaged, empty when it did not run
// to its end. `publish` is told the handle while the check runs (and null after), so that another
// thread may interrupt it. Another connection's lock (a writer's, or the last connection's closing
// that folds the log into the file) is waited for until `stopped`: a file is never called damaged
// because it was busy.
QString quickCheck(const QString& path, const std::function<void(sqlite3*)>& publish,
                   const std::atomic<bool>& stopped)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        SharedFiles::vfsName())
        != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        return message;
    }
    sqlite3_busy_handler(
        db,
        [](void* flag, int) -> int {
            if (static_cast<const std::atomic<bool>*>(flag)->load())
                return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return 1;
        },
        const_cast<std::atomic<bool>*>(&stopped));
    publish(db);
    QString answer;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    } else {
        // Only an answer that tells of damage is one; an interrupted or busy check tells nothing.
        const int primary = rc & 0xff;
        if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_IOERR)
            answer = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(stmt);
    publish(nullptr);
    sqlite3_close_v2(db);
    return answer;
}

// Big-endian numbers of the file formats below.
quint32 bigEndian32(const QByteArray& bytes, int at) { return qFromBigEndian<quint32>(bytes.constData() + at); }
quint16 bigEndian16(const QByteArray& bytes, int at) { return qFromBigEndian<quint16>(bytes.constData() + at); }

// The start of the first page that tells whose the file is: the file's header (100 bytes) and the
// head of the schema's table that follows it (its kind and its number of rows).
constexpr int kHeadBytes = 108;

bool validPageSize(qint64 size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// The page size a header gives, or 0 when it gives none the server would take.
qint64 pageSizeOf(const QByteArray& header)
{
    if (header.size() < 18)
        return 0;
    const quint16 field = bigEndian16(header, 16);
    const qint64 size = field == 1 ? 65536 : field;
    return validPageSize(size) ? size : 0;
}

// The pages the write-ahead log beside the file holds for the transactions it committed: frames of
// the log's present generation (its salt) up to its last commit frame. Frames after that commit
// were never committed, and frames of an older generation were already written into the file.
// `committedPages` is the database's size at that last commit (0 without one); `firstPage` the
// start of page 1 as the last commit that wrote it left it (empty when none did).
struct LogPages
{
    QSet<quint32> pages;
    quint32 committedPages = 0;
    QByteArray firstPage;
};

// `pageSize` is the file's; 0 takes the log's own (a file without a header yet).
LogPages pagesInLog(const QString& path, qint64 pageSize)
{
    LogPages out;
    // Read only where a log of its own stands: never through a link, nor held by a FIFO put there.
    const int fd = ::open(QFile::encodeName(SharedFiles::realFile(path) + QStringLiteral("-wal")).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    QFile log;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1
        || !log.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return out;
    }
    const QByteArray header = log.read(32);
    if (header.size() < 32 || (bigEndian32(header, 0) & ~1u) != 0x377f0682u)
        return out;
    const qint64 logPageSize = bigEndian32(header, 8);
    if (!validPageSize(logPageSize) || (pageSize && logPageSize != pageSize))
        return out;
    QSet<quint32> pending;
    QByteArray pendingFirst;
    for (qint64 at = 32;; at += 24 + logPageSize) {
        if (!log.seek(at))
            break;
        const QByteArray frame = log.read(24);
        if (frame.size() < 24 || frame.mid(8, 8) != header.mid(16, 8))
            break;
        const quint32 page = bigEndian32(frame, 0);
        pending.insert(page);
        if (page == 1)
            pendingFirst = log.read(kHeadBytes);
        if (const quint32 size = bigEndian32(frame, 4)) {
            out.pages.unite(pending);
            pending.clear();
            if (!pendingFirst.isEmpty())
                out.firstPage = std::exchange(pendingFirst, {});
            out.committedPages = size;
        }
    }
    return out;
}

// Whether the file is shorter than it says, by what the file itself says: its header's page count
// against its length. The header's count is taken only where the header vouches for it (not 0, and
// written with the file's change counter: bytes 24 and 92 agree); otherwise the server takes the
// file's length as its size. The server's own page count is no measure here: it takes in the pages
// still in the write-ahead log, which the file lacks until a checkpoint writes them (a second
// workstation at work, a crash). A page past the file's end is sound where the log holds it (a
// checkpoint cut off after it wrote the header), or where the log's last commit made the database
// smaller. Empty when sound, else what is wrong. It costs what reading the log's frame headers
// costs, however many pages a damaged header claims.
QString cutShort(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = file.read(100);
    const qint64 length = file.size();
    if (header.size() < 100)
        return {};
    const qint64 pageSize = pageSizeOf(header);
    const qint64 pages = bigEndian32(header, 28);
    if (pageSize == 0 || pages == 0 || header.mid(24, 4) != header.mid(92, 4) || length >= pages * pageSize)
        return {};
    const LogPages log = pagesInLog(path, pageSize);
    // The pages past the file's end that the database still has: all of them must be in the log.
    const qint64 first = length / pageSize + 1;
    const qint64 last = log.committedPages ? std::min<qint64>(pages, log.committedPages) : pages;
    bool whole = last < first || last - first + 1 <= log.pages.size();
    for (qint64 page = first; whole && page <= last; ++page)
        whole = log.pages.contains(quint32(page));
    if (whole)
        return {};
    return QStringLiteral("the file is shorter than its header says (%1 pages of %2 bytes)").arg(pages).arg(pageSize);
}

// A plain read-only handle on the file, beside the program's connections, that reads single values
// and refuses a file it cannot read, naming it. `asItStands` reads the file alone, without its
// write-ahead log, and makes and changes nothing beside it (the server opening a file in that mode
// makes its log and index, or changes an index left there).
class PlainRead
{
public:
    PlainRead(const QString& path, bool asItStands) : m_path(path)
    {
        const QByteArray name = asItStands ? "file:" + QUrl::toPercentEncoding(path, "/") + "?immutable=1"
                                           : path.toUtf8();
        m_rc = sqlite3_open_v2(name.constData(), &m_db,
                               SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (asItStands ? SQLITE_OPEN_URI : 0),
                               SharedFiles::vfsName());
        if (m_rc != SQLITE_OK)
            fail(QStringLiteral("open"));
        // Another workstation making the file new, or taking it into log mode, holds it a moment.
        sqlite3_busy_timeout(m_db, Connection::kDefaultCommandTimeout * 1000);
    }
    ~PlainRead() { sqlite3_close_v2(m_db); }
    PlainRead(const PlainRead&) = delete;
    PlainRead& operator=(const PlainRead&) = delete;

    QString value(const char* sql)
    {
        sqlite3_stmt* stmt = nullptr;
        m_rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
        if (m_rc != SQLITE_OK)
            fail(QString::fromLatin1(sql));
        m_rc = sqlite3_step(stmt);
        QString value;
        if (m_rc == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        if (m_rc != SQLITE_ROW && m_rc != SQLITE_DONE)
            fail(QString::fromLatin1(sql));
        return value;
    }

private:
    [[noreturn]] void fail(const QString& what)
    {
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        const int primary = m_rc & 0xff;
        if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
            throw DbError(QStringLiteral("The hospital database %1 is damaged or is no database: %2").arg(m_path, message),
                          m_rc);
        // Reading a file in log mode writes the log's index beside it: a full disk, or the process's
        // limit on a file's size, stops that, which the server only calls an I/O error.
        const int cause = sqlite3_system_errno(m_db);
        if (primary == SQLITE_FULL || (primary == SQLITE_IOERR && (cause == ENOSPC || cause == EFBIG)))
            throw DbError(QStringLiteral("The hospital database %1 cannot be opened: its disk is full; nothing more "
                                         "can be written to it.")
                              .arg(m_path),
                          m_rc);
        throw DbError(QStringLiteral("The hospital database %1 cannot be read (%2): %3").arg(m_path, what, message),
                      m_rc);
    }

    QString m_path;
    sqlite3* m_db = nullptr;
    int m_rc = SQLITE_OK;
};

FileFacts inspect(const QString& path)
{
    // A file cut short is damaged, and telling it costs nothing. It is told before the server reads
    // the file, which would only call it malformed. The whole check of every page is left to
    // checkInBackground.
    if (const QString shorter = cutShort(path); !shorter.isEmpty())
        throw DbError(damagedText(path, shorter));
    PlainRead file(path, false);
    FileFacts facts;
    facts.applicationId = file.value("PRAGMA application_id").toInt();
    facts.version = file.value("PRAGMA user_version").toInt();
    facts.tables = file.value("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'").toInt();
    return facts;
}

bool isSqliteHeader(const QByteArray& header)
{
    return header.size() >= 100 && header.startsWith(QByteArrayView("SQLite format 3\0", 16));
}

// Whose a file is, told from its first page before the server opens it. A file marked ours by its own
// header is ours; for any other, page 1 is taken as the server would read it, from the log beside
// the file where the log's last commit wrote it. A new file (no bytes, or no mark, no schema and no
// version) becomes a hospital; one with a version but no schema was written by another program.
enum class Owner { New, Ours, Another, NoDatabase };

Owner ownerOf(const QString& path)
{
    QByteArray head;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        head = file.read(kHeadBytes);
    if (isSqliteHeader(head) && bigEndian32(head, 68) == quint32(kApplicationId))
        return Owner::Ours;
    if (head.isEmpty() || isSqliteHeader(head)) {
        const QByteArray logged = pagesInLog(path, pageSizeOf(head)).firstPage;
        if (!logged.isEmpty())
            head = logged;
    }
    if (head.isEmpty())
        return Owner::New;
    if (!isSqliteHeader(head) || head.size() < kHeadBytes)
        return Owner::NoDatabase;
    const quint32 mark = bigEndian32(head, 68);
    if (mark == quint32(kApplicationId))
        return Owner::Ours;
    if (mark != 0)
        return Owner::Another;
    const bool noSchema = quint8(head[100]) == 0x0D && bigEndian16(head, 103) == 0;
    if (noSchema)
        return bigEndian32(head, 60) == 0 ? Owner::New : Owner::Another;
    // An unmarked file with a schema is ours when it holds the hospital's settings table: a file this
    // program made before it marked its files. A table that stands only in the log is not looked
    // for; such a file is left as it is.
    PlainRead asItStands(path, true);
    return asItStands.value(R"sql(SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'
AND name = 'PATIENT_DATA..tbHospitalInfo' COLLATE NOCASE)sql").toInt() > 0
               ? Owner::Ours
               : Owner::Another;
}

// Whether the file's header marks it as ours, in write-ahead-log mode and with a schema version: the
// connection the program goes on with may read it straight away, as its open writes nothing there.
bool markedOursInLogMode(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(100);
    return isSqliteHeader(header) && header[18] == 2 && header[19] == 2
        && bigEndian32(header, 68) == quint32(kApplicationId) && bigEndian32(header, 60) > 0;
}

// Read-only as the user means it: not writable by this process, or marked read-only for everyone
// (which an administrator's account would otherwise write through).
bool readOnly(const QFileInfo& info)
{
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & anyWrite);
}

void checkWritable(const QString& path)
{
    const QFileInfo file(path);
    if (file.isDir())
        throw DbError(QStringLiteral("The hospital database %1 is a folder, not a file.").arg(path));
    const QFileInfo folder(QFileInfo(SharedFiles::realFile(path)).absolutePath());
    if (!folder.isDir())
        throw DbError(QStringLiteral("The folder of the hospital database %1 cannot be made.").arg(path));
    // The server keeps its journal beside the file, so the folder must take new files too.
    if (readOnly(folder))
        throw DbError(QStringLiteral("The folder of the hospital database %1 is read-only; the program "
                                     "needs to write there.").arg(path));
    if (file.exists() && readOnly(file))
        throw DbError(QStringLiteral("The hospital database %1 is read-only; the program needs to write to it.")
                          .arg(path));
}

// Refuses a file of another program before anything opens it: the server's open alone may make or
// change the files beside it.
void checkOwner(const QString& path)
{
    if (ownerOf(path) == Owner::Another)
        throw DbError(QStringLiteral("The file %1 is not a hospital database of this program; it was left "
                                     "untouched.").arg(path));
}

// Refuses a file of ours the program must not work on, before anything is written to it.
void checkFile(const QString& path, const FileFacts& facts)
{
    if (facts.version > latestSchemaVersion())
        throw DbError(QStringLiteral("The hospital database %1 was written by a newer version of the program "
                                     "(schema %2; this version knows up to %3). Use the newer version.")
                          .arg(path).arg(facts.version).arg(latestSchemaVersion()));
}

void checkTables(const QString& path, const QHash<QString, QString>& present)
{
    QStringList missing;
    for (const char* table : MigrationList::requiredTables()) {
        const QString name = QString::fromUtf8(table);
        if (!present.contains(name.toUpper()))
            missing << name;
    }
    if (missing.isEmpty())
        return;
    missing.sort();
    throw DbError(QStringLiteral("The hospital database %1 lacks tables the program needs: %2")
                      .arg(path, missing.join(QStringLiteral(", "))));
}

constexpr auto kEnrolAccessCode = R"sql(INSERT INTO CLINICAL_AREA..tbUserAccessCode (UserID, AccessCodeHash) VALUES (?, ?))sql";

} // namespace

// The demo users' access codes, as the README gives them. They can only be stored once the
// installation has its cipher (the demo database's own, made beside it with the database; on a
// server the maker's own file), so they are enciphered with it here rather than kept as rows.
void enrolDemoAccessCodes(Connection& c)
{
    static const struct { const char* user; const char* code; } demo[] = {
        {"NURSE", "2468"}, {"JOCAMPO", "1357"}, {"RFERRER", "8642"}, {"AGONZALES", "9753"}, {"CLERK", "1111"},
    };
    const CipherKey cipher = AccessCodes::installationCipher(c);
    c.writeAllOrNothing([&] {
        for (const auto& user : demo)
            c.exec(QString::fromLatin1(kEnrolAccessCode),
                   {QString::fromLatin1(user.user),
                    AccessCodes::hash(Crypt_Text(QStringLiteral("E"), cipher, QString::fromLatin1(user.code)))});
    });
}

QStringList requiredTableNames()
{
    QStringList names;
    for (const char* table : MigrationList::requiredTables())
        names << QString::fromUtf8(table);
    return names;
}

QString damagedText(const QString& path, const QString& what)
{
    return QStringLiteral("The hospital database %1 is damaged: %2").arg(path, what);
}

namespace {

// Whether a program other than this one has the file open now. Every connection to a file in
// write-ahead-log mode holds a shared lock on one byte of the log's index (the file "-shm" beside
// it, byte 128) for as long as it is open, and the system lets go of it when its program ends,
// however it ends. The locks are read from the system's table of them: opening the index here to
// ask would let go of the locks this program's own connections hold on it.
bool openInAnotherProgram(const QString& path)
{
#ifdef Q_OS_LINUX
    constexpr qint64 kOpenByte = 128;
    struct stat index;
    if (::stat(QFile::encodeName(SharedFiles::realFile(path) + QStringLiteral("-shm")).constData(), &index) != 0)
        return false;
    const auto hex = [](unsigned n) { return QByteArray::number(n, 16).rightJustified(2, '0'); };
    const QByteArray file = hex(major(index.st_dev)) + ':' + hex(minor(index.st_dev)) + ':'
                            + QByteArray::number(quint64(index.st_ino));
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray self = QByteArray::number(qint64(::getpid()));
    // "1: POSIX  ADVISORY  READ 4711 fe:00:1234 128 128"; a lock still waited for has "->" after
    // its number and holds nothing yet.
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() == 8 && f[1] == "POSIX" && f[4] != self && f[5] == file && f[6].toLongLong() <= kOpenByte
            && (f[7] == "EOF" || f[7].toLongLong() >= kOpenByte))
            return true;
    }
#else
    Q_UNUSED(path);
#endif
    return false;
}

} // namespace

bool leftUnclean(const QString& path)
{
    // A server keeps its own log: a workstation that went away left nothing to check.
    if (Connection::namesServer(path))
        return false;
    checkNamedAsText(path);
    // A log another program still works with is that program's to fold into the file.
    const QFileInfo log(SharedFiles::realFile(path) + QStringLiteral("-wal"));
    return log.exists() && log.size() > 0 && !openInAnotherProgram(path);
}

QString fullCheck(const QString& path)
{
    if (Connection::namesServer(path))
        return {};
    const std::atomic<bool> never{false};
    const QString answer = quickCheck(path, [](sqlite3*) {}, never);
    return answer.isEmpty() || answer == QLatin1String("ok") ? QString() : damagedText(path, answer);
}

namespace {

// The one check running behind the program. The program's end interrupts it rather than wait.
struct BackgroundCheck
{
    std::mutex mutex;
    sqlite3* running = nullptr;
    std::atomic<bool> stopping{false};
    std::thread thread;

    ~BackgroundCheck() { stop(); }
    void stop()
    {
        stopping = true;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (running)
                sqlite3_interrupt(running);
        }
        if (thread.joinable())
            thread.join();
        stopping = false;
    }
};

BackgroundCheck& backgroundCheck()
{
    static BackgroundCheck check;
    return check;
}

} // namespace

void checkInBackground(const QString& path, QObject* receiver, std::function<void(const QString&)> damaged)
{
    if (Connection::namesServer(path))
        return;
    BackgroundCheck& check = backgroundCheck();
    check.stop();
    QPointer<QObject> target(receiver);
    check.thread = std::thread([path, target, damaged = std::move(damaged)] {
        BackgroundCheck& self = backgroundCheck();
        const QString answer = quickCheck(path, [&self](sqlite3* db) {
            std::lock_guard<std::mutex> lock(self.mutex);
            self.running = db;
            // Stopped before it began: it ends at its first step.
            if (db && self.stopping)
                sqlite3_interrupt(db);
        }, self.stopping);
        if (answer.isEmpty() || answer == QLatin1String("ok"))
            return;
        const QString text = damagedText(path, answer);
        // Told on the application's thread, where the receiver is looked at: dropped when it is gone.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [target, damaged, text] { if (target) damaged(text); }, Qt::QueuedConnection);
    });
}

void stopBackgroundCheck() { backgroundCheck().stop(); }

bool demoRequested()
{
    return qEnvironmentVariable("CORVANTA_DEMO") == QLatin1String("1");
}

void checkNamedAsText(const QString& path)
{
    // The environment holds the path's bytes, which the text read from it may have lost.
    const QByteArray named = qgetenv("CORVANTA_DATABASE");
    if (!named.isEmpty() && QFile::decodeName(named) == path)
        SharedFiles::checkNameIsText(named, QStringLiteral("The hospital database named by CORVANTA_DATABASE"));
}

QString databasePath()
{
    const QString fromEnv = qEnvironmentVariable("CORVANTA_DATABASE");
    if (!fromEnv.isEmpty())
        return fromEnv;
    QSettings settings(QStringLiteral("Corvanta"), QStringLiteral("Corvanta"));
    const QString fromSetting = settings.value(QStringLiteral("Server/DatabaseFile")).toString();
    if (!fromSetting.isEmpty())
        return fromSetting;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share/Corvanta");
    return folder + QStringLiteral("/hospital.sqlite");
}

void runScript(Connection& connection, const QString& script)
{
    connection.writeAllOrNothing([&] { connection.exec(script); });
}

int latestSchemaVersion()
{
    const auto all = MigrationList::migrations();
    return all.empty() ? 0 : all.back().version;
}

int schemaVersion(const QString& path)
{
    auto c = Connection::open(path);
    return c->server() ? serverSchemaVersion(*c) : userVersion(*c);
}

QStringList demoScriptPaths() { return demoScripts(); }

std::unique_ptr<Connection> prepare(const QString& path, bool withDemo, const MigrationStep& onStep)
{
    // On a server the administrator's command makes and upgrades the hospital: a workstation only
    // checks that it may work there, and that every table the program needs is there. None of the
    // file's other checks apply.
    if (Connection::namesServer(path)) {
        std::unique_ptr<Connection> c = Connection::open(path);
        const QStringList tables = checkServerHospital(*c);
        checkTables(path, keyedWithoutCase(tables));
        return c;
    }
    checkNamedAsText(path);
    SharedFiles::makeFolder(path);
    SharedFiles::checkSingleName(path);
    SharedFiles::checkFolderWritable(path);
    checkWritable(path);
    SharedFiles::checkNoLogWithoutDatabase(path);
    if (!QFileInfo::exists(path)) {
        if (!SharedFiles::makeDatabaseFile(path))
            throw DbError(QStringLiteral("Cannot create the hospital database %1").arg(path));
        // Another workstation may have made it first; a file someone else put there is judged as any.
        SharedFiles::checkFolderWritable(path);
    } else {
        SharedFiles::checkFilesBeside(path);
    }
    checkOwner(path);
    // A file of ours is looked at through the connection the program goes on with, so its schema is
    // read once. What that connection cannot read is looked at as any other file is, which says
    // what is wrong in the same words.
    std::unique_ptr<Connection> c;
    FileFacts facts;
    if (markedOursInLogMode(path) && cutShort(path).isEmpty()) {
        try {
            c = Connection::open(path);
            facts.applicationId = kApplicationId;
            facts.version = userVersion(*c);
            facts.tables = c->query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")).Fields(0).toInt();
        } catch (const DbError&) {
            c.reset();
        }
    }
    if (!c) {
        facts = inspect(path);
        checkFile(path, facts);
        c = Connection::open(path);
    } else {
        checkFile(path, facts);
    }
    const bool fresh = facts.tables == 0;
    const int current = facts.version;
    const auto makeOurs = [&] {
        if (facts.applicationId != kApplicationId)
            c->exec(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
        // A migration's text is read only when it runs.
        const auto all = MigrationList::migrations();
        const int steps =
            int(std::count_if(all.begin(), all.end(), [current](const auto& m) { return m.version > current; }));
        int step = 0;
        for (const MigrationList::Migration& m : all) {
            if (m.version <= current)
                continue;
            const QString resource = QString::fromUtf8(m.resource);
            if (onStep)
                onStep(++step, steps, QString::fromUtf8(m.name));
            try {
                runScript(*c, readResource(resource)
                                  + QStringLiteral("\nPRAGMA user_version = %1;").arg(m.version));
            } catch (const DbError& e) {
                throw DbError(QStringLiteral("Schema step %1 failed on %2: %3")
                                  .arg(QFileInfo(resource).fileName(), path, e.Description()));
            }
        }
        if (fresh && withDemo) {
            for (const QString& script : demoScripts()) {
                try {
                    runScript(*c, readResource(script));
                } catch (const DbError& e) {
                    throw DbError(
                        QStringLiteral("Demo data %1 failed: %2").arg(QFileInfo(script).fileName(), e.Description()));
                }
            }
            enrolDemoAccessCodes(*c);
        }
    };
    // A new file becomes a hospital whole or stays new: a full disk or a crash on the way leaves
    // nothing, and the next start makes it again, demo and all. Another workstation starting on the
    // same new file may have made it while this one waited for the write lock: then it is left as
    // that one made it. A file that holds data takes each migration in its own transaction, so one
    // that fails leaves the steps before it done.
    if (fresh)
        c->writeAllOrNothing([&] {
            if (tableNames(*c).isEmpty())
                makeOurs();
        });
    else
        makeOurs();
    checkTables(path, tableNames(*c));
    return c;
}

} // namespace HospitalServer
