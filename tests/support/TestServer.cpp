/*
 * Gives tests a PostgreSQL server to work on, either one started here in a temporary folder or the
 * one CORVANTA_TEST_SERVER names. begin() settles which, then makes a random prefix, a folder, and
 * the run's roles with their passwords; each database and template made later carries that prefix.
 * Other processes join the run through an ini file that holds the same values. Databases are
 * copied from templates, which are made once under a lock. Failures are kept as text in
 * m_unavailable, and database() refuses while it is set. The object that ends the run stops the
 * server started here, or drops by prefix what was made on a named one.
 */
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QThread>
#include <QVersionNumber>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The socket folder's port: the server listens on no network port, only the socket's name carries it.
const QString kPort = QStringLiteral("5432");
// initdb creates this role, the log-on lines name it and the administrator's connection text uses
// it, so the three must change together.
const QString kSuperuser = QStringLiteral("postgres");
// The longest name the server keeps whole.
constexpr int kLongestName = 63;

// A test server's data lives no longer than its run: nothing is forced onto the disk. A commit still
// waits for its log to be written, so a save the server told of outlives a server that fell.
const QByteArray kServerSettings = R"(
listen_addresses = ''
port = 5432
fsync = off
full_page_writes = off
max_connections = 300
)";

// The superuser logs on through the socket alone, which only the server's user (and root) may
// reach; every other log-on with its password, as a unit's workstations do.
const QByteArray kLogOnLines = "local all postgres trust\nlocal all all scram-sha-256\n";

// Stops the server and removes the run's folder once the process that began the run ($1) is gone,
// whether it ended the run or not: an interrupted test run leaves no server behind.
const QString kWatcher = QStringLiteral(R"sh(
while kill -0 "$1" 2>/dev/null; do sleep 1; done
pid=$(head -n 1 "$2/data/postmaster.pid" 2>/dev/null)
if [ -n "$pid" ] && kill -QUIT "$pid" 2>/dev/null; then
  n=0
  while kill -0 "$pid" 2>/dev/null && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
fi
rm -rf "$2"
)sh");

// The newest server's programs Debian's packages installed (/usr/lib/postgresql/<version>/bin).
QString serverProgram(const QString& name)
{
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QVersionNumber best;
    QString found;
    for (const QString& version : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = root.filePath(version + QStringLiteral("/bin/") + name);
        // Folder names are compared as versions, not as text: 16 beats 9.6, though "9.6" sorts
        // after "16". The result stays empty when no version has the program.
        const QVersionNumber number = QVersionNumber::fromString(version);
        if (QFile::exists(path) && (found.isEmpty() || number > best)) {
            best = number;
            found = path;
        }
    }
    return found;
}

// Returns two digits a byte, so 4 gives 8 digits. The bytes are filled as whole 32-bit words, so
// the count must be a multiple of four.
QString randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(raw.data()), bytes / 4);
    return QString::fromLatin1(raw.toHex());
}

// A folder of the caller's alone, new, under the temporary folder.
QString newFolder(const QString& pattern)
{
    // mkdtemp writes the chosen name over the pattern's closing XXXXXX in this very buffer, so the
    // pattern must end in those six letters. An empty result means the folder was not made.
    QByteArray path = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + pattern);
    return ::mkdtemp(path.data()) ? QFile::decodeName(path) : QString();
}

// A process that has ended, though not yet reaped by whoever started it, is gone.
bool running(qint64 pid)
{
    // Signal 0 delivers nothing; it only asks whether the process can be signalled.
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // Without a readable stat entry, the answer to the signal alone decides.
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The process name stands in parentheses and may hold spaces or parentheses itself, so the
    // state letter is looked for after the last one: in "12 (a) b) Z 1" it is the Z, two places
    // on.
    const int afterName = line.lastIndexOf(')');
    return afterName < 0 || line.mid(afterName + 2, 1) != "Z";
}

// The lock file's first line is the server's process id. 0 stands for no file or no number there,
// and stop() takes it as a server already gone.
qint64 postmaster(const QString& dataFolder)
{
    QFile lock(dataFolder + QStringLiteral("/postmaster.pid"));
    return lock.open(QIODevice::ReadOnly) ? lock.readLine().trimmed().toLongLong() : 0;
}

// A value of the client library's connection text, quoted as it reads them.
QString quoted(const QString& value)
{
    QString text = value;
    // Backslashes are doubled first; the other way round, the ones put before quotes would be
    // doubled too. The value it's becomes 'it\'s'.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// The default mode replaces the file's content; Append keeps what is there. A short write counts
// as a failure, like a file that does not open.
bool writeFile(const QString& path, const QByteArray& text, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile file(path);
    return file.open(mode) && file.write(text) == text.size();
}

} // namespace

// ----------------------------------------------------------------------------------------------
// The run

QString TestServer::runFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/test-server-run.ini");
}

TestServer& TestServer::run()
{
    // Made at the first call and kept until the process exits. Its destructor then ends the run
    // only if this process began it; a run joined through the file is left to its owner.
    static const std::unique_ptr<TestServer> theRun = joinOrBegin(runFile());
    return *theRun;
}

std::unique_ptr<TestServer> TestServer::joinOrBegin(const QString& runFile)
{
    // A file left by a run cut short names a server its watcher has stopped and removed.
    if (QFile::exists(runFile)) {
        std::unique_ptr<TestServer> fixtures = fromRunFile(runFile);
        // The watcher removes the whole folder, so a data folder still in place tells a live run
        // from a leftover file. A run on a named server has no such folder and is taken as the
        // file describes it.
        if (fixtures->unavailable().isEmpty() && (!fixtures->startedHere() || QFileInfo::exists(fixtures->m_dataFolder)))
            return fixtures;
    }
    return begin();
}

// Unlike joinOrBegin() this starts nothing, and it also asks that the run belong to the given
// process: a file written for another owner does not count.
bool TestServer::runGoesOn(const QString& runFile, qint64 owner)
{
    if (!QFile::exists(runFile))
        return false;
    std::unique_ptr<TestServer> run = fromRunFile(runFile);
    return run->unavailable().isEmpty() && run->m_owner == owner &&
           (!run->startedHere() || QFileInfo::exists(run->m_dataFolder));
}

// The result is not null even when the start failed; callers must look at unavailable(). Without a
// positive owner the calling process is the owner, whose end the watcher waits for.
std::unique_ptr<TestServer> TestServer::begin(qint64 owner)
{
    std::unique_ptr<TestServer> server(new TestServer);
    // Set before anything is made, so that the destructor also clears up after a start that failed
    // halfway.
    server->m_endsRun = true;
    server->m_owner = owner > 0 ? owner : qint64(::getpid());
    const QString named = qEnvironmentVariable("CORVANTA_TEST_SERVER");
    if (!named.isEmpty()) {
        server->beginOnServer(named);
    } else if (server->startServer(server->m_owner)) {
        // A host that is a folder makes the client library use the Unix socket in it, and the port
        // only completes the socket's file name.
        server->beginOnServer(QStringLiteral("host=%1 port=%2 user=%3 dbname=postgres")
                                  .arg(quoted(server->m_folder + QStringLiteral("/socket")), kPort, kSuperuser));
    }
    return server;
}

std::unique_ptr<TestServer> TestServer::startOwn()
{
    if (!qEnvironmentVariableIsEmpty("CORVANTA_TEST_SERVER")) {
        // Callers get an object that carries the reason rather than null, so they can ask
        // unavailable() as they do after begin().
        std::unique_ptr<TestServer> none(new TestServer);
        none->m_unavailable = QStringLiteral("CORVANTA_TEST_SERVER names the server the tests use: they start none of their own");
        return none;
    }
    return begin();
}

std::unique_ptr<TestServer> TestServer::fromRunFile(const QString& path)
{
    std::unique_ptr<TestServer> server(new TestServer);
    QSettings file(path, QSettings::IniFormat);
    server->m_adminText = file.value(QStringLiteral("run/admin")).toString();
    server->m_prefix = file.value(QStringLiteral("run/prefix")).toString();
    server->m_folder = file.value(QStringLiteral("run/folder")).toString();
    server->m_dataFolder = file.value(QStringLiteral("run/data")).toString();
    server->m_watcher = file.value(QStringLiteral("run/watcher")).toLongLong();
    server->m_owner = file.value(QStringLiteral("run/owner")).toLongLong();
    server->m_serverUser = file.value(QStringLiteral("run/user")).toUInt();
    server->m_serverGroup = file.value(QStringLiteral("run/group")).toUInt();
    // Connection texts are built from the administrator's text, and role and database names from
    // the prefix, so a run without either is unusable. The other values may be empty or 0, as the
    // data folder is on a named server.
    if (server->m_adminText.isEmpty() || server->m_prefix.isEmpty())
        server->m_unavailable = QStringLiteral("the test run's server is not written in %1").arg(path);
    return server;
}

bool TestServer::writeRunFile(const QString& path) const
{
    // The old file goes first, so that no value of an earlier run is left among the new ones.
    QFile::remove(path);
    QSettings file(path, QSettings::IniFormat);
    file.setValue(QStringLiteral("run/admin"), m_adminText);
    file.setValue(QStringLiteral("run/prefix"), m_prefix);
    file.setValue(QStringLiteral("run/folder"), m_folder);
    file.setValue(QStringLiteral("run/data"), m_dataFolder);
    file.setValue(QStringLiteral("run/watcher"), m_watcher);
    file.setValue(QStringLiteral("run/owner"), m_owner);
    file.setValue(QStringLiteral("run/user"), m_serverUser);
    file.setValue(QStringLiteral("run/group"), m_serverGroup);
    // QSettings writes late by itself; the status tells of the file only once sync() has forced
    // the writing.
    file.sync();
    return file.status() == QSettings::NoError;
}

// Returns an empty text when the run was ended or there was none. If the file lacks the needed
// values it is left in place and the reason is returned.
QString TestServer::endRun(const QString& runFile)
{
    if (!QFile::exists(runFile))
        return {};
    std::unique_ptr<TestServer> server = fromRunFile(runFile);
    if (!server->m_unavailable.isEmpty())
        return server->m_unavailable;
    // An object read from the file does not end the run by itself. The flag makes the reset()
    // below do so through the destructor, before the file that describes the run is removed.
    server->m_endsRun = true;
    server.reset();
    QFile::remove(runFile);
    return {};
}

TestServer::~TestServer()
{
    if (m_endsRun)
        end();
}

void TestServer::end()
{
    // The watcher goes before the server, as its work is done here instead. The test on its id
    // matters, because kill() with 0 would signal the caller's whole process group.
    if (startedHere()) {
        if (m_watcher > 0)
            ::kill(pid_t(m_watcher), SIGTERM);
        stop();
    } else if (!m_adminText.isEmpty() && !m_prefix.isEmpty()) {
        // On a server of someone else's, the run takes away all it made.
        ServerSession admin(connectionText(maintenanceDatabase(), Logon::Admin));
        QList<QStringList> made;
        // The prefix is compared by its length rather than with LIKE, where each underscore in it
        // would match any character and could catch databases of others.
        admin.exec(QStringLiteral("SELECT datname FROM pg_database WHERE left(datname, length($1)) = $1"), {m_prefix},
                   &made);
        for (const QStringList& row : made) {
            // The server refuses to drop a database still marked as a template, so the mark is
            // taken off first.
            admin.exec(QStringLiteral("ALTER DATABASE %1 IS_TEMPLATE false").arg(admin.identifier(row[0])));
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(admin.identifier(row[0])));
        }
        made.clear();
        // Roles come after the databases, since a role that still owns one or holds rights on it
        // cannot be dropped. The descending order puts the log-on roles before the unit's role,
        // which cannot log on.
        admin.exec(QStringLiteral("SELECT rolname FROM pg_roles WHERE left(rolname, length($1)) = $1 "
                                  "ORDER BY rolcanlogin DESC"),
                   {m_prefix}, &made);
        for (const QStringList& row : made)
            admin.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(admin.identifier(row[0])));
    }
    // Comes last, because a server started here keeps its data and its socket in this folder until
    // stop() has returned.
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
}

// ----------------------------------------------------------------------------------------------
// The server started here

QString TestServer::runAs(const QStringList& command, int timeoutMs) const
{
    // Runs a command to its end and returns an empty text on success, else what went wrong. Under
    // root it runs as m_serverUser and m_serverGroup, which must be set by then.
    QProcess process;
    // The server's user may have no right to enter the folder the tests were started in; the root
    // folder is open to it.
    process.setWorkingDirectory(QStringLiteral("/"));
    // Error output joins the normal output, so the readAll() of a failed command holds its
    // messages. The null input keeps a command from waiting for an answer.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    QStringList arguments = command;
    QString program = arguments.takeFirst();
    if (::geteuid() == 0) {
        // setpriv takes on the server's user and group, drops root's other groups and then runs
        // the program. Messages still name command.first(), the program asked for.
        arguments = QStringList{QStringLiteral("--reuid=%1").arg(m_serverUser), QStringLiteral("--regid=%1").arg(m_serverGroup),
                                QStringLiteral("--clear-groups"), program} +
                    arguments;
        program = QStringLiteral("setpriv");
    }
    process.start(program, arguments);
    // Also false when the program could not be started at all; errorString() tells that apart from
    // a timeout.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        return QStringLiteral("%1 did not finish: %2").arg(command.first(), process.errorString());
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("%1 failed: %2").arg(command.first(), QString::fromLocal8Bit(process.readAll()).trimmed());
    return {};
}

// Works in a fixed order: programs, user, folders, watcher, initdb, settings, start. Each failure
// leaves its reason in m_unavailable; what was made by then is removed by the destructor, as
// begin() has set m_endsRun.
bool TestServer::startServer(qint64 owner)
{
    const QString initdb = serverProgram(QStringLiteral("initdb"));
    if (initdb.isEmpty() || serverProgram(QStringLiteral("pg_ctl")).isEmpty()) {
        m_unavailable = QStringLiteral("PostgreSQL's server is not installed (setup.sh installs it)");
        return false;
    }
    // The server refuses to run as root: it runs as the user made for it, else as nobody.
    if (::geteuid() == 0) {
        const passwd* user = ::getpwnam("postgres");
        if (!user)
            user = ::getpwnam("nobody");
        if (!user) {
            m_unavailable = QStringLiteral("no user other than root to run the server as");
            return false;
        }
        m_serverUser = user->pw_uid;
        m_serverGroup = user->pw_gid;
    }
    m_folder = newFolder(QStringLiteral("corvanta-pg-XXXXXX"));
    if (m_folder.isEmpty()) {
        m_unavailable = QStringLiteral("no folder for the server under %1").arg(QDir::tempPath());
        return false;
    }
    // Only the server's user passes into its folders; the run's folder holds the password file,
    // readable by whoever runs the tests alone.
    ::chmod(QFile::encodeName(m_folder).constData(), 0711);
    m_dataFolder = m_folder + QStringLiteral("/data");
    const QString socketFolder = m_folder + QStringLiteral("/socket");
    for (const QString& folder : {m_dataFolder, socketFolder}) {
        const QByteArray name = QFile::encodeName(folder);
        // Mode 0700 shuts other users out, and PostgreSQL refuses a data folder open to everyone.
        // Under root the folders must also pass to the server's user, or initdb could not write
        // there.
        if (::mkdir(name.constData(), 0700) != 0 ||
            (::geteuid() == 0 && ::chown(name.constData(), m_serverUser, m_serverGroup) != 0)) {
            m_unavailable = QStringLiteral("the server's folder %1 could not be made").arg(folder);
            return false;
        }
    }
    // The server is watched from before it starts, so that nothing of it outlives its owner.
    QProcess watcher;
    watcher.setStandardInputFile(QProcess::nullDevice());
    watcher.setStandardOutputFile(QProcess::nullDevice());
    watcher.setStandardErrorFile(QProcess::nullDevice());
    watcher.setWorkingDirectory(QStringLiteral("/"));
    // A session of its own: an interrupt typed at the test run does not reach it.
    watcher.setProgram(QStringLiteral("setsid"));
    // After -c and the script, the shell takes the next word as its own name ($0). The owner's
    // process id thus becomes $1 and the folder $2, as the script expects.
    watcher.setArguments({QStringLiteral("/bin/sh"), QStringLiteral("-c"), kWatcher, QStringLiteral("corvanta-pg-watch"),
                          QString::number(owner), m_folder});
    if (!watcher.startDetached(&m_watcher)) {
        m_unavailable = QStringLiteral("the server's watcher did not start: %1").arg(watcher.errorString());
        return false;
    }
    // Trust holds only for the log-on file initdb writes, which is replaced below before the
    // server first starts.
    QString failure = runAs({initdb, QStringLiteral("--pgdata=") + m_dataFolder, QStringLiteral("--username=") + kSuperuser,
                             QStringLiteral("--auth=trust"), QStringLiteral("--encoding=UTF8"), QStringLiteral("--locale=C.UTF-8"),
                             QStringLiteral("--no-sync"), QStringLiteral("--no-instructions")},
                            120000);
    // The settings are appended because the last value given for a name wins in postgresql.conf.
    // The log-on file is replaced instead, because there the first matching line decides and
    // initdb's trust lines would let everyone in without a password.
    if (failure.isEmpty() &&
        (!writeFile(m_dataFolder + QStringLiteral("/postgresql.conf"),
                    kServerSettings + "unix_socket_directories = " + quoted(socketFolder).toUtf8() + "\n",
                    QIODevice::Append) ||
         !writeFile(m_dataFolder + QStringLiteral("/pg_hba.conf"), kLogOnLines, QIODevice::WriteOnly | QIODevice::Truncate)))
        failure = QStringLiteral("the server's settings could not be written in %1").arg(m_dataFolder);
    // start() has already stored its own reason, with the server's log, so nothing is added here.
    if (failure.isEmpty() && !start())
        return false;
    if (!failure.isEmpty()) {
        m_unavailable = failure;
        return false;
    }
    return true;
}

bool TestServer::start()
{
    if (!startedHere())
        return false;
    // With --wait, pg_ctl returns once the server takes connections or its 60 seconds are over.
    // The outer limit of 90 seconds is longer, so that pg_ctl's own report comes first.
    const QString failure =
        runAs({serverProgram(QStringLiteral("pg_ctl")), QStringLiteral("start"), QStringLiteral("--pgdata=") + m_dataFolder,
               QStringLiteral("--wait"), QStringLiteral("--timeout=60"), QStringLiteral("--silent"),
               QStringLiteral("--log=") + m_dataFolder + QStringLiteral("/server.log")},
              90000);
    if (!failure.isEmpty()) {
        QFile log(m_dataFolder + QStringLiteral("/server.log"));
        m_unavailable = failure + (log.open(QIODevice::ReadOnly) ? QStringLiteral("\n") + QString::fromLocal8Bit(log.readAll()) : QString());
        return false;
    }
    // A server started again becomes usable again, as database() refuses while a reason is stored.
    m_unavailable.clear();
    return true;
}

// True means the server is gone, even if it was not running to begin with. The data folder stays,
// so start() can bring the same databases back.
bool TestServer::stop()
{
    if (!startedHere())
        return false;
    const qint64 pid = postmaster(m_dataFolder);
    if (pid <= 0 || !running(pid))
        return true;
    // The immediate shutdown: the server ends its clients' sessions and goes, as a server that fell.
    ::kill(pid_t(pid), SIGQUIT);
    QElapsedTimer waited;
    waited.start();
    // Asks every 20 ms for up to 20 seconds. Returning earlier would let start() or the folder's
    // removal meet a server still at work.
    while (running(pid) && waited.elapsed() < 20000)
        QThread::msleep(20);
    // A server that outlasts the wait is killed outright, and the caller learns from false that it
    // did not go by itself.
    if (running(pid)) {
        ::kill(pid_t(pid), SIGKILL);
        return false;
    }
    return true;
}

// ----------------------------------------------------------------------------------------------
// Roles and log-ons

bool TestServer::beginOnServer(const QString& adminText)
{
    m_adminText = adminText;
    // Eight random hex digits, as in corvanta_1a2b3c4d_, keep runs on one server apart. end()
    // finds what to drop by this prefix alone, so everything made on the server must carry it.
    m_prefix = QStringLiteral("corvanta_%1_").arg(randomHex(4));
    // Only a named server leaves the folder unset here; the run still needs one for its password
    // file.
    if (m_folder.isEmpty())
        m_folder = newFolder(QStringLiteral("corvanta-run-XXXXXX"));
    if (m_folder.isEmpty()) {
        m_unavailable = QStringLiteral("no folder for the run under %1").arg(QDir::tempPath());
        return false;
    }
    // Tried before any role is made, so that a server out of reach is reported as such.
    ServerSession admin(connectionText(maintenanceDatabase(), Logon::Admin));
    if (!admin.connected()) {
        m_unavailable = QStringLiteral("the test server does not answer: %1").arg(admin.error());
        return false;
    }
    return makeRoles();
}

QString TestServer::roleName(Logon logon) const
{
    switch (logon) {
    case Logon::Owner: return m_prefix + QStringLiteral("owner");
    case Logon::Workstation: return m_prefix + QStringLiteral("station1");
    case Logon::SecondWorkstation: return m_prefix + QStringLiteral("station2");
    case Logon::Outsider: return m_prefix + QStringLiteral("outsider");
    case Logon::Admin: break;
    }
    // The administrator's name is not made from the prefix but read from its text. Parsing fills
    // in no defaults, hence the look at PGUSER afterwards. Text that cannot be parsed gives null,
    // and the loop is skipped.
    PQconninfoOption* options = PQconninfoParse(m_adminText.toUtf8().constData(), nullptr);
    QString user;
    for (PQconninfoOption* option = options; option && option->keyword; ++option)
        if (qstrcmp(option->keyword, "user") == 0 && option->val)
            user = QString::fromUtf8(option->val);
    PQconninfoFree(options);
    return user.isEmpty() ? QString::fromLocal8Bit(qgetenv("PGUSER")) : user;
}

bool TestServer::makeRoles()
{
    ServerSession admin(connectionText(maintenanceDatabase(), Logon::Admin));
    QByteArray passwords;
    // Makes one role and notes its password in the client library's file format: host, port,
    // database, user, password. The three stars let the line serve any database of the run. Hex
    // digits need no escaping there, as a colon or backslash would.
    auto logOn = [&](Logon logon, const QString& more) {
        const QString password = randomHex(12);
        passwords += QStringLiteral("*:*:*:%1:%2\n").arg(roleName(logon), password).toUtf8();
        // CREATE ROLE takes no bound values, so the password is written into the statement as an
        // escaped literal.
        return admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2%3")
                              .arg(admin.identifier(roleName(logon)), admin.literal(password), more));
    };
    const QString inUnit = QStringLiteral(" IN ROLE ") + admin.identifier(unitRole());
    // The unit's role comes first because IN ROLE needs it to exist. The chain stops at the first
    // failure, so admin.error() still tells of that one. The owner and the outsider stay outside
    // the unit's role.
    const bool made = admin.exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(admin.identifier(unitRole()))) &&
                      logOn(Logon::Owner, {}) && logOn(Logon::Workstation, inUnit) &&
                      logOn(Logon::SecondWorkstation, inUnit) && logOn(Logon::Outsider, {});
    if (!made) {
        m_unavailable = QStringLiteral("the run's roles could not be made: %1").arg(admin.error());
        return false;
    }
    // The client library reads a password file only its owner may read.
    const QString passfile = m_folder + QStringLiteral("/passfile");
    if (!writeFile(passfile, passwords) ||
        !QFile::setPermissions(passfile, QFile::ReadOwner | QFile::WriteOwner)) {
        m_unavailable = QStringLiteral("the run's password file could not be written in %1").arg(m_folder);
        return false;
    }
    return true;
}

// The database administrative sessions connect to: a database cannot be dropped from a session of
// its own. It is the one the administrator's text names, else postgres.
QString TestServer::maintenanceDatabase() const
{
    PQconninfoOption* options = PQconninfoParse(m_adminText.toUtf8().constData(), nullptr);
    QString database;
    for (PQconninfoOption* option = options; option && option->keyword; ++option)
        if (qstrcmp(option->keyword, "dbname") == 0 && option->val)
            database = QString::fromUtf8(option->val);
    PQconninfoFree(options);
    return database.isEmpty() ? QStringLiteral("postgres") : database;
}

QString TestServer::connectionText(const QString& database, Logon logon) const
{
    char* failure = nullptr;
    PQconninfoOption* options = PQconninfoParse(m_adminText.toUtf8().constData(), &failure);
    PQfreemem(failure);
    QStringList pairs;
    // Carries over the host, port and other options given, but not the database, and for a test's
    // log-on not the administrator's user or password. So host='/s' user='a' dbname='b' becomes
    // host='/s' with the new dbname, user and passfile.
    for (PQconninfoOption* option = options; option && option->keyword; ++option) {
        const QByteArray keyword = option->keyword;
        if (!option->val || keyword == "dbname" ||
            (logon != Logon::Admin && (keyword == "user" || keyword == "password" || keyword == "passfile")))
            continue;
        pairs << QString::fromUtf8(keyword) + QLatin1Char('=') + quoted(QString::fromUtf8(option->val));
    }
    PQconninfoFree(options);
    pairs << QStringLiteral("dbname=") + quoted(database);
    // The password is found through the file by user name. A password in the text would win over
    // the file, which is why the administrator's is left out above.
    if (logon != Logon::Admin)
        pairs << QStringLiteral("user=") + quoted(roleName(logon))
              << QStringLiteral("passfile=") + quoted(m_folder + QStringLiteral("/passfile"));
    return pairs.join(QLatin1Char(' '));
}

QString TestServer::password(Logon logon) const
{
    QFile file(m_folder + QStringLiteral("/passfile"));
    if (logon == Logon::Admin || !file.open(QIODevice::ReadOnly))
        return {};
    // The closing colon makes the whole role name match, so a name that merely begins the same is
    // passed over. The administrator's password is not in this file, hence the empty answer above.
    const QString prefix = QStringLiteral("*:*:*:%1:").arg(roleName(logon));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return {};
}

// ----------------------------------------------------------------------------------------------
// Databases

std::unique_ptr<ServerDatabase> TestServer::createDatabase(const QString& name, const QString& from, QString* error)
{
    ServerSession admin(connectionText(maintenanceDatabase(), Logon::Admin));
    // Only the unit's workstations (and the owner) may connect, as on the unit's server.
    const bool made =
        admin.exec(QStringLiteral("CREATE DATABASE %1 OWNER %2 TEMPLATE %3")
                       .arg(admin.identifier(name), admin.identifier(roleName(Logon::Owner)), admin.identifier(from))) &&
        admin.exec(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC").arg(admin.identifier(name))) &&
        admin.exec(QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2")
                       .arg(admin.identifier(name), admin.identifier(unitRole())));
    if (!made) {
        if (error)
            *error = QStringLiteral("the database %1 could not be made: %2").arg(name, admin.error());
        // The error text is taken before this, because the next exec() overwrites it. The drop
        // clears a database that was created but whose rights could not be set.
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(admin.identifier(name)));
        return nullptr;
    }
    return std::make_unique<ServerDatabase>(*this, name);
}

// Without a template's name the new database is a copy of template0, so it holds none of the
// program's tables.
std::unique_ptr<ServerDatabase> TestServer::database(QString* error)
{
    return database({}, {}, error);
}

std::unique_ptr<ServerDatabase> TestServer::database(const QString& templateName, const MakeTemplate& make, QString* error)
{
    if (!m_unavailable.isEmpty()) {
        if (error)
            *error = m_unavailable;
        return nullptr;
    }
    QString from = QStringLiteral("template0");
    if (!templateName.isEmpty()) {
        const QString failure = templateFor(templateName, make);
        if (!failure.isEmpty()) {
            if (error)
                *error = failure;
            return nullptr;
        }
        from = m_prefix + QStringLiteral("tpl_") + templateName;
    }
    // The process id keeps the names of parallel test processes apart, the counter those within
    // one: process 4711 makes t4711_1, then t4711_2, after the prefix. It is atomic so that
    // threads may ask at once.
    static std::atomic<int> made{0};
    return createDatabase(m_prefix + QStringLiteral("t%1_%2").arg(::getpid()).arg(++made), from, error);
}

// Makes sure the template exists and is complete; an empty text means it is. The first caller
// makes it, and later ones find it marked and return at once.
QString TestServer::templateFor(const QString& templateName, const MakeTemplate& make)
{
    const QString name = m_prefix + QStringLiteral("tpl_") + templateName;
    // The server would cut a longer name short, and never find the template by the name asked for.
    if (name.toUtf8().size() > kLongestName)
        return QStringLiteral("the template's name %1 is longer than the server's %2 bytes").arg(name).arg(kLongestName);
    // Advisory locks count within one database, so callers exclude each other only because all of
    // them lock from the maintenance database.
    ServerSession admin(connectionText(maintenanceDatabase(), Logon::Admin));
    // Held until this session closes: the run's other tests wait here while one makes it.
    if (!admin.exec(QStringLiteral("SELECT pg_advisory_lock(hashtext($1))"), {name}))
        return QStringLiteral("the template %1 could not be locked: %2").arg(name, admin.error());
    // The template mark is set as the very last step, so it tells a finished template from one cut
    // short. No row, and so an empty state, means it has yet to be made.
    const QString state =
        admin.scalar(QStringLiteral("SELECT CASE WHEN datistemplate THEN 'made' ELSE 'half' END FROM pg_database WHERE datname = $1"),
                     {name});
    if (state == QLatin1String("made"))
        return {};
    // What a test killed while making it left.
    if (state == QLatin1String("half"))
        admin.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(admin.identifier(name)));
    QString failure;
    // Until keep() is called this object owns the new database: a return on failure drops it, so
    // that the next caller starts afresh.
    std::unique_ptr<ServerDatabase> made = createDatabase(name, QStringLiteral("template0"), &failure);
    if (!made)
        return failure;
    // Runs while the lock is held. A missing function is allowed and leaves the template empty.
    failure = make ? make(*made) : QString();
    // A copy is refused while anyone is still connected to its template.
    admin.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = $1 AND pid <> pg_backend_pid()"),
               {name});
    // One statement closes the database to new connections and marks it as finished, so no later
    // session can stand in the way of a copy.
    if (failure.isEmpty() &&
        !admin.exec(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS false IS_TEMPLATE true").arg(admin.identifier(name))))
        failure = admin.error();
    if (!failure.isEmpty())
        return QStringLiteral("the template %1 could not be made: %2").arg(name, failure);
    made->keep();
    return {};
}

ServerDatabase::~ServerDatabase()
{
    if (m_keep)
        return;
    // Connects to the maintenance database, as the one to be dropped cannot be the session's own.
    // FORCE ends connections a test left open, which would otherwise block the drop.
    ServerSession admin(m_server.connectionText(m_server.maintenanceDatabase(), Logon::Admin));
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(admin.identifier(m_name)));
}

// ----------------------------------------------------------------------------------------------
// A plain session

ServerSession::ServerSession(const QString& connectionText)
    : m_conn(PQconnectdb(connectionText.toUtf8().constData()))
{
    // A failed attempt still yields a connection object, which carries the reason; it is kept
    // because exec() returns early on such a session without touching m_error.
    if (!connected())
        m_error = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
}

ServerSession::~ServerSession()
{
    // Needed after a failed connection too, since its object also holds memory; null is accepted.
    PQfinish(m_conn);
}

bool ServerSession::connected() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

// Runs one statement with its values bound to $1, $2 and so on; the client library takes no second
// statement in such a call. Rows are appended to the list, not put in place of what it holds, so a
// caller that uses it again must clear it first.
bool ServerSession::exec(const QString& sql, const QVariantList& values, QList<QStringList>* rows)
{
    if (!connected())
        return false;
    // Owns the bytes that the pointers below refer to, so it must live until the statement has
    // run.
    QList<QByteArray> texts;
    std::vector<const char*> pointers;
    for (const QVariant& value : values)
        texts << (value.isNull() ? QByteArray() : value.toString().toUtf8());
    // A null value goes as a null pointer, which the server reads as NULL; an empty string stays
    // an empty string.
    for (qsizetype i = 0; i < texts.size(); ++i)
        pointers.push_back(values[i].isNull() ? nullptr : texts[i].constData());
    // No types are given, so the server infers them from the statement. Without lengths the values
    // are read as text up to their closing zero, and the final 0 asks for results as text.
    PGresult* result = PQexecParams(m_conn, sql.toUtf8().constData(), int(pointers.size()), nullptr, pointers.data(),
                                    nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    const bool ran = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    m_error = ran ? QString() : QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    if (ran && rows) {
        for (int row = 0; row < PQntuples(result); ++row) {
            QStringList fields;
            // A NULL field arrives as an empty string, so rows do not tell the two apart.
            for (int column = 0; column < PQnfields(result); ++column)
                fields << QString::fromUtf8(PQgetvalue(result, row, column));
            rows->append(fields);
        }
    }
    // Failed results must be released as well.
    PQclear(result);
    return ran;
}

// Returns the first field of the first row. A failed statement, no row and NULL all give an empty
// text; exec()'s result is needed to tell them apart.
QString ServerSession::scalar(const QString& sql, const QVariantList& values)
{
    QList<QStringList> rows;
    return exec(sql, values, &rows) && !rows.isEmpty() && !rows.first().isEmpty() ? rows.first().first() : QString();
}

// Returns the name with its double quotes, inner ones doubled: a"b becomes "a""b". Quoting also
// keeps capitals, which the server would otherwise fold to small letters.
QString ServerSession::identifier(const QString& name) const
{
    const QByteArray text = name.toUtf8();
    char* escaped = m_conn ? PQescapeIdentifier(m_conn, text.constData(), size_t(text.size())) : nullptr;
    const QString result = escaped ? QString::fromUtf8(escaped) : QString();
    PQfreemem(escaped);
    return result;
}

// Returns the text with its single quotes, so it's becomes 'it''s'; callers add none of their own.
// It is for statements that take no bound values.
QString ServerSession::literal(const QString& text) const
{
    const QByteArray bytes = text.toUtf8();
    char* escaped = m_conn ? PQescapeLiteral(m_conn, bytes.constData(), size_t(bytes.size())) : nullptr;
    const QString result = escaped ? QString::fromUtf8(escaped) : QString();
    PQfreemem(escaped);
    return result;
}

// Only the exact word in small letters selects the server; an unset variable or any other value
// gives false.
bool onServer()
{
    return qEnvironmentVariable("CORVANTA_TEST_ENGINE") == QLatin1String("server");
}
