#include "BenchServer.h"

#include "base/Money.h"
#include "platform/server/Connection.h"
#include "platform/server/Dialect.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/ServerEngine.h"
#include "platform/server/ServerFunctions.h"
#include "support/SyntheticHospital.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdlib>
#include <libpq-fe.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSuperuser = QStringLiteral("postgres");

// A server as a unit would run one on a PC of its own, on the machine's socket alone. Its commits
// are synced to the disk as a hospital's must be; the pages it keeps are the size of the large
// hospital, as a server given the machine's memory for it keeps them.
const QByteArray kServerSettings = R"(
listen_addresses = ''
port = 5432
max_connections = 2000
shared_buffers = 1GB
max_wal_size = 8GB
)";

QString serverProgram(const QString& name)
{
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& version : versions)
        if (QFile::exists(root.filePath(version + QStringLiteral("/bin/") + name)))
            return root.filePath(version + QStringLiteral("/bin/") + name);
    qFatal("PostgreSQL's %s is not installed", qPrintable(name));
}

// The server refuses to run as root: as the postgres user, else nobody.
const passwd* serverUser()
{
    if (::geteuid() != 0)
        return nullptr;
    const passwd* user = ::getpwnam("postgres");
    return user ? user : ::getpwnam("nobody");
}

void runAsServer(const QStringList& command)
{
    QStringList arguments = command;
    QString program = arguments.takeFirst();
    if (const passwd* user = serverUser()) {
        arguments = QStringList{QStringLiteral("--reuid=%1").arg(user->pw_uid), QStringLiteral("--regid=%1").arg(user->pw_gid),
                                QStringLiteral("--clear-groups"), program} +
                    arguments;
        program = QStringLiteral("setpriv");
    }
    QProcess process;
    process.setWorkingDirectory(QStringLiteral("/"));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(command.first()), process.readAll().constData());
}

QString socketFolder() { return benchServerFolder() + QStringLiteral("/socket"); }
QString dataFolder() { return benchServerFolder() + QStringLiteral("/data"); }

QString connectionTextFor(const QString& database)
{
    return QStringLiteral("host='%1' port=5432 user=%2 dbname=%3").arg(socketFolder(), kSuperuser, database);
}

bool running()
{
    QFile pidFile(dataFolder() + QStringLiteral("/postmaster.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return false;
    const pid_t pid = pid_t(pidFile.readLine().trimmed().toLongLong());
    return pid > 0 && ::kill(pid, 0) == 0;
}

// Made the first time (initdb), started when not running.
void startServer()
{
    if (running())
        return;
    if (!QFile::exists(dataFolder() + QStringLiteral("/PG_VERSION"))) {
        QDir(benchServerFolder()).removeRecursively();
        QDir().mkpath(benchServerFolder());
        ::chmod(QFile::encodeName(benchServerFolder()).constData(), 0711);
        for (const QString& folder : {dataFolder(), socketFolder()}) {
            const QByteArray name = QFile::encodeName(folder);
            ::mkdir(name.constData(), 0700);
            if (const passwd* user = serverUser())
                if (::chown(name.constData(), user->pw_uid, user->pw_gid) != 0)
                    qFatal("the server's folder %s could not be given to its user", name.constData());
        }
        runAsServer({serverProgram(QStringLiteral("initdb")), QStringLiteral("--pgdata=") + dataFolder(),
                     QStringLiteral("--username=") + kSuperuser, QStringLiteral("--auth=trust"),
                     QStringLiteral("--encoding=UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-instructions")});
        QFile conf(dataFolder() + QStringLiteral("/postgresql.conf"));
        if (!conf.open(QIODevice::Append))
            qFatal("the server's settings could not be written");
        conf.write(kServerSettings + "unix_socket_directories = '" + QFile::encodeName(socketFolder()) + "'\n");
    }
    runAsServer({serverProgram(QStringLiteral("pg_ctl")), QStringLiteral("start"), QStringLiteral("--pgdata=") + dataFolder(),
                 QStringLiteral("--wait"), QStringLiteral("--timeout=120"), QStringLiteral("--silent"),
                 QStringLiteral("--log=") + dataFolder() + QStringLiteral("/server.log")});
}

class Session
{
public:
    explicit Session(const QString& database)
        : m_conn(PQconnectdb(connectionTextFor(database).toUtf8().constData()))
    {
        if (PQstatus(m_conn) != CONNECTION_OK)
            qFatal("the bench server: %s", PQerrorMessage(m_conn));
    }
    ~Session() { PQfinish(m_conn); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    pg_conn* conn() const { return m_conn; }

    // The rows of a statement (its values bound), each field as text.
    QList<QStringList> rows(const QString& sql, const QStringList& values = {}) const
    {
        std::vector<QByteArray> texts;
        std::vector<const char*> pointers;
        for (const QString& v : values)
            texts.push_back(v.toUtf8());
        for (const QByteArray& t : texts)
            pointers.push_back(t.constData());
        PGresult* r = PQexecParams(m_conn, sql.toUtf8().constData(), int(pointers.size()), nullptr, pointers.data(),
                                   nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
            qFatal("the bench server refused %s: %s", qPrintable(sql), PQresultErrorMessage(r));
        QList<QStringList> out;
        for (int row = 0; row < PQntuples(r); ++row) {
            QStringList fields;
            for (int c = 0; c < PQnfields(r); ++c)
                fields << QString::fromUtf8(PQgetvalue(r, row, c));
            out << fields;
        }
        PQclear(r);
        return out;
    }
    void exec(const QString& sql) const { rows(sql); }

private:
    pg_conn* m_conn;
};

// A column of the server's table, as the copy writes into it.
struct ServerColumn
{
    bool text = false;
    // What a missing value becomes where the column takes none (its default, when a constant),
    // as COPY's text form writes it; \N where the column takes NULL.
    QByteArray missing = "\\N";
};

// A field of the file as COPY's text form takes it: NULL as \N, a blob as the server's hex, and
// the characters the form gives a meaning escaped. An empty text in a column of the server that is
// no text is no value, as the program binds it; no value where the column takes none is its
// default, as the program's INSERT that leaves it out gets it.
void appendCopyField(QByteArray& line, sqlite3_stmt* stmt, int column, const ServerColumn& target)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        line += target.missing;
        return;
    case SQLITE_BLOB: {
        const QByteArray bytes(static_cast<const char*>(sqlite3_column_blob(stmt, column)), sqlite3_column_bytes(stmt, column));
        line += "\\\\x" + bytes.toHex();
        return;
    }
    default:
        break;
    }
    const QByteArray text(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)), sqlite3_column_bytes(stmt, column));
    if (text.isEmpty() && !target.text) {
        line += target.missing;
        return;
    }
    for (const char c : text) {
        switch (c) {
        case '\\': line += "\\\\"; break;
        case '\t': line += "\\t"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += c;
        }
    }
}

// Every table of the file that the server's schema holds, copied row for row (the columns both
// have), the server's own rows of it (a catalogue the schema fills) given way to the file's. The
// identity columns then go on from the highest number copied, and the planner's statistics are
// taken, as a hospital's server has them.
void copyFileInto(const Session& s, const QString& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("the synthetic hospital: %s", sqlite3_errmsg(db));
    sqlite3_stmt* tables = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '%..%' ORDER BY name", -1,
                       &tables, nullptr);
    QStringList names;
    while (sqlite3_step(tables) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)));
    sqlite3_finalize(tables);
    // The foreign keys are not checked row by row: the file's rows hold to them already.
    s.exec(QStringLiteral("SET session_replication_role = replica"));
    for (const QString& name : names) {
        const QString schema = name.section(QStringLiteral(".."), 0, 0).toLower();
        const QString table = name.section(QStringLiteral(".."), 1).toLower();
        const QList<QStringList> serverColumns =
            s.rows(QStringLiteral("SELECT column_name, data_type IN ('text', 'character varying', 'character'), "
                                  "is_nullable = 'YES', COALESCE(column_default, '') "
                                  "FROM information_schema.columns WHERE table_schema = $1 AND table_name = $2"),
                   {schema, table});
        if (serverColumns.isEmpty())
            continue;
        QHash<QString, ServerColumn> textColumn;
        // A constant default: a quoted text or a number, its type named after it.
        static const QRegularExpression constant(QStringLiteral(R"(^\(?(?:'([^']*)'|(-?[0-9.]+))\)?(::[a-z ]+)?$)"));
        for (const QStringList& c : serverColumns) {
            ServerColumn column;
            column.text = c[1] == QLatin1String("true");
            if (c[2] != QLatin1String("true"))
                if (const auto m = constant.match(c[3]); m.hasMatch())
                    column.missing = (m.captured(1) + m.captured(2)).toUtf8();
            textColumn.insert(c[0], column);
        }
        sqlite3_stmt* info = nullptr;
        sqlite3_prepare_v2(db, QStringLiteral("PRAGMA table_info(\"%1\")").arg(name).toUtf8().constData(), -1, &info, nullptr);
        QStringList fileColumns, both;
        while (sqlite3_step(info) == SQLITE_ROW) {
            const QString column = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
            if (textColumn.contains(column.toLower())) {
                fileColumns << QStringLiteral("\"%1\"").arg(column);
                both << column.toLower();
            }
        }
        sqlite3_finalize(info);
        const QString target = QStringLiteral("%1.%2").arg(schema, table);
        s.exec(QStringLiteral("TRUNCATE %1 CASCADE").arg(target));
        PGresult* r = PQexec(s.conn(), QStringLiteral("COPY %1 (%2) FROM STDIN").arg(target, both.join(u',')).toUtf8().constData());
        if (PQresultStatus(r) != PGRES_COPY_IN)
            qFatal("COPY %s: %s", qPrintable(target), PQresultErrorMessage(r));
        PQclear(r);
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, QStringLiteral("SELECT %1 FROM \"%2\"").arg(fileColumns.join(u','), name).toUtf8().constData(),
                           -1, &rows, nullptr);
        QByteArray chunk;
        while (sqlite3_step(rows) == SQLITE_ROW) {
            for (int c = 0; c < both.size(); ++c) {
                if (c)
                    chunk += '\t';
                appendCopyField(chunk, rows, c, textColumn.value(both[c]));
            }
            chunk += '\n';
            if (chunk.size() > (1 << 20)) {
                PQputCopyData(s.conn(), chunk.constData(), int(chunk.size()));
                chunk.clear();
            }
        }
        sqlite3_finalize(rows);
        PQputCopyData(s.conn(), chunk.constData(), int(chunk.size()));
        PQputCopyEnd(s.conn(), nullptr);
        r = PQgetResult(s.conn());
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            qFatal("COPY %s: %s", qPrintable(target), PQresultErrorMessage(r));
        PQclear(r);
        while ((r = PQgetResult(s.conn())))
            PQclear(r);
        for (const QStringList& sequence :
             s.rows(QStringLiteral("SELECT column_name, pg_get_serial_sequence($1, column_name) FROM information_schema.columns "
                                   "WHERE table_schema = $2 AND table_name = $3 AND pg_get_serial_sequence($1, column_name) IS NOT NULL"),
                    {target, schema, table}))
            s.exec(QStringLiteral("SELECT setval('%1', GREATEST(1, (SELECT MAX(%2) FROM %3)))").arg(sequence[1], sequence[0], target));
    }
    sqlite3_close(db);
    s.exec(QStringLiteral("SET session_replication_role = DEFAULT"));
    s.exec(QStringLiteral("ANALYZE"));
}

// The kept hospital's database: named by the program's server schema (its version and its
// scripts), so a change of the schema makes a new one.
QString keptDatabase()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    addFolderTo(hash, QStringLiteral(":/server/postgres"));
    return QStringLiteral("hospital_%1_%2").arg(HospitalServer::latestServerSchemaVersion())
        .arg(QString::fromLatin1(hash.result().toHex().left(8)));
}

void makeKeptHospital(const Session& admin, const QString& kept)
{
    if (!admin.rows(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1"), {kept}).isEmpty())
        return;
    // One made for an earlier schema is of no more use.
    for (const QStringList& row : admin.rows(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE 'hospital\\_%'")))
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(row[0]));
    // Made under another name and renamed once whole: a run stopped halfway leaves no hospital
    // that the next would take for a finished one.
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS loading"));
    admin.exec(QStringLiteral("CREATE DATABASE loading"));
    {
        HospitalServer::prepareOnServer(connectionTextFor(QStringLiteral("loading")));
        Session loading(QStringLiteral("loading"));
        copyFileInto(loading, syntheticHospitalPath());
    }
    admin.exec(QStringLiteral("ALTER DATABASE loading RENAME TO %1").arg(kept));
}

QStringList g_processDatabases;

void dropProcessDatabases()
{
    if (g_processDatabases.isEmpty() || !running())
        return;
    Session admin(QStringLiteral("postgres"));
    for (const QString& database : g_processDatabases)
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
}

} // namespace

bool benchOnServer()
{
    return qgetenv("CORVANTA_BENCH_ENGINE") == "server";
}

QString benchServerFolder()
{
    return syntheticHospitalPath() + QStringLiteral(".server");
}

namespace {

// The server started and the kept hospital made, under the lock every process of the run takes for
// them; the kept database's name.
QString keptHospital()
{
    static const QString kept = [] {
        QLockFile lock(benchServerFolder() + QStringLiteral(".lock"));
        lock.setStaleLockTime(0);
        lock.lock();
        startServer();
        Session admin(QStringLiteral("postgres"));
        const QString name = keptDatabase();
        makeKeptHospital(admin, name);
        // A process ended before its clean-up left its databases behind ("bench_<process>",
        // "bench_<process>_<copy>").
        for (const QStringList& row : admin.rows(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE 'bench\\_%'"))) {
            const pid_t pid = pid_t(row[0].section(u'_', 1, 1).toLongLong());
            if (pid > 0 && ::kill(pid, 0) != 0)
                admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(row[0]));
        }
        return name;
    }();
    return kept;
}

// A new copy of the kept hospital, dropped when the process ends.
QString copyOfKept(const QString& database)
{
    const QString kept = keptHospital();
    Session admin(QStringLiteral("postgres"));
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(database));
    admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(database, kept));
    static const bool dropsAtExit = [] { return std::atexit(dropProcessDatabases) == 0; }();
    (void)dropsAtExit;
    g_processDatabases << database;
    return connectionTextFor(database);
}

} // namespace

QString benchServerHospital()
{
    static const QString place = copyOfKept(QStringLiteral("bench_%1").arg(::getpid()));
    return place;
}

QString benchServerCopy()
{
    static int copies = 0;
    return copyOfKept(QStringLiteral("bench_%1_%2").arg(::getpid()).arg(++copies));
}

void putHarnessOnBenchServer()
{
    {
        QLockFile lock(benchServerFolder() + QStringLiteral(".lock"));
        lock.setStaleLockTime(0);
        lock.lock();
        startServer();
    }
    qputenv("CORVANTA_TEST_ENGINE", "server");
    qputenv("CORVANTA_TEST_SERVER", connectionTextFor(QStringLiteral("postgres")).toUtf8());
}

pg_conn* openBareServer(const QString& connectionText)
{
    pg_conn* c = PQconnectdb(connectionText.toUtf8().constData());
    if (PQstatus(c) != CONNECTION_OK)
        qFatal("bare server connection: %s", PQerrorMessage(c));
    // The program's session settings, as the file's twin takes the program's pragmas: its
    // statements name the hospital's tables by their schema and compare through the
    // operators of its own schema, which the path puts first; nor does it compile them, and it
    // weighs the index's pages as the program's sessions do.
    PGresult* r = PQexec(c, ServerEngine::sessionSettings());
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        qFatal("bare server connection: %s", PQresultErrorMessage(r));
    PQclear(r);
    return c;
}

pg_conn* bareServerConnection()
{
    static pg_conn* conn = openBareServer(benchServerHospital());
    return conn;
}

namespace {

// A value as text, as the program hands it to the server.
bool valueText(const QVariant& v, QByteArray& out)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.metaType() == QMetaType::fromType<Money>())
        out = QByteArray::number(v.value<Money>().centavos());
    else if (v.typeId() == QMetaType::Bool)
        out = v.toBool() ? "1" : "0";
    else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        out = QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    else if (v.typeId() == QMetaType::QByteArray)
        out = "\\x" + v.toByteArray().toHex();
    else if (v.typeId() == QMetaType::QDateTime)
        out = ServerFunctions::storageText(v.toDateTime()).toUtf8();
    else if (v.typeId() == QMetaType::QDate)
        out = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    else
        out = v.toString().toUtf8();
    return true;
}

int g_nextBare = 0;

} // namespace

ServerBare prepareServerBare(const QString& source, const QVariantList& values, const QStringList& parameters,
                             pg_conn* conn)
{
    if (!conn)
        conn = bareServerConnection();
    const Dialect::ServerStatement statement = Dialect::translateForServer(source);
    ServerBare bare;
    bare.name = "bare_" + QByteArray::number(++g_nextBare);
    bare.sql = statement.sql.toUtf8();
    // A mark whose type the statement does not show is text, as the program takes it.
    std::vector<Oid> types(size_t(statement.places.size()), 0);
    static const QRegularExpression undetermined(QStringLiteral(R"(parameter \$(\d+))"));
    for (;;) {
        PGresult* r = PQprepare(conn, bare.name.constData(), statement.sql.toUtf8().constData(), int(types.size()), types.data());
        if (PQresultStatus(r) == PGRES_COMMAND_OK) {
            PQclear(r);
            break;
        }
        const auto m = undetermined.match(QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)));
        if (m.hasMatch() && m.captured(1).toInt() >= 1 && m.captured(1).toInt() <= int(types.size()) &&
            types[size_t(m.captured(1).toInt() - 1)] == 0) {
            types[size_t(m.captured(1).toInt() - 1)] = 25;
            PQclear(r);
            continue;
        }
        qFatal("bare server statement: %s\n%s", PQresultErrorMessage(r), qPrintable(statement.sql));
    }
    PGresult* described = PQdescribePrepared(conn, bare.name.constData());
    int next = 0;
    for (int i = 0; i < statement.places.size(); ++i) {
        const QString& place = statement.places[i];
        QVariant value;
        if (place.startsWith(u'?')) {
            const int at = place.size() > 1 ? place.mid(1).toInt() - 1 : next++;
            value = values.value(at);
        } else {
            for (int p = 0; p < parameters.size(); ++p)
                if (parameters[p].compare(place, Qt::CaseInsensitive) == 0)
                    value = values.value(p);
        }
        QByteArray text;
        bool present = valueText(value, text);
        // An empty text where the statement reads a number is no value, as the program sends it.
        const Oid type = PQparamtype(described, i);
        if (present && text.isEmpty() && (type == 20 || type == 21 || type == 23 || type == 1700 || type == 700 || type == 701))
            present = false;
        bare.values.push_back(text);
        bare.isNull.push_back(!present);
        bare.places << place;
    }
    PQclear(described);
    return bare;
}

void ServerBare::bind(const QString& parameter, const QString& value)
{
    for (qsizetype i = 0; i < places.size(); ++i)
        if (places[i].compare(parameter, Qt::CaseInsensitive) == 0) {
            values[size_t(i)] = value.toUtf8();
            isNull[size_t(i)] = false;
        }
}

int ServerBare::run(pg_conn* conn) const
{
    std::vector<const char*> pointers(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        pointers[i] = isNull[i] ? nullptr : values[i].constData();
    PGresult* r = PQexecPrepared(conn, name.constData(), int(pointers.size()), pointers.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        qFatal("a bare server statement failed: %s%s", PQresultErrorMessage(r), sql.constData());
    int rows = -1;
    if (status == PGRES_TUPLES_OK) {
        rows = PQntuples(r);
        qsizetype total = 0;
        for (int row = 0; row < rows; ++row)
            for (int c = 0, n = PQnfields(r); c < n; ++c)
                total += QString::fromUtf8(PQgetvalue(r, row, c), PQgetlength(r, row, c)).size();
        benchmark::DoNotOptimize(total);
    }
    PQclear(r);
    return rows;
}
