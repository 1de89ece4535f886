/*
 * Gives tests print systems in several states: a private cupsd whose queues save their jobs as
 * files, sockets that accept and stay silent, a web server in a print server's place, and a port
 * with a full queue. PrintServer writes a configuration into its temporary folder, sets
 * CUPS_SERVER, then starts the scheduler; the tools it runs find that scheduler through the
 * inherited variable. Jobs pass from the queue to the shell backend, which writes them where
 * jobs() looks. CUPS_SERVER is shared by the whole process, so the objects that change it put back
 * the value they found and must be destroyed in reverse order of their making.
 */
#include "support/PrintServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <pwd.h>
#include <unistd.h>
#include <cstring>

namespace {

// Looks in the system folders by name, since the sbin ones, where cupsd and lpadmin live, are
// often missing from an ordinary user's PATH. Empty where nothing is found.
QString program(const QString& name)
{
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                 QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

// A socket of that path, unbound: -1 where the path does not fit.
int unixSocket(const QString& path, sockaddr_un& address)
{
    const QByteArray name = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    // The >= keeps one byte for the closing zero: with a 108-byte sun_path, a name of 107 bytes
    // fits and one of 108 does not.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

// A connection is the proof that somebody listens: a socket file left by a dead process still
// exists but refuses it. The kernel completes the connection itself, so a frozen scheduler passes
// too.
bool answersAt(const QString& path)
{
    sockaddr_un address;
    const int fd = unixSocket(path, address);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// False on a short write as well as a failed open. Without `permissions` the file keeps those it
// was created with.
bool writeText(const QString& path, const QByteArray& text, QFile::Permissions permissions = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    return permissions ? file.setPermissions(permissions) : true;
}

// Keeps each job, as the queue received it, in the folder its device names.
const QByteArray kBackend = R"(#!/bin/sh
[ $# -eq 0 ] && exit 0
dir="${DEVICE_URI#keep:}"
if [ -n "$6" ]; then cat "$6"; else cat; fi > "$dir/.job-$1" && mv "$dir/.job-$1" "$dir/job-$1.pdf"
)";

} // namespace

PrintServer::PrintServer()
{
    // Read before the first early return, so the destructor has the earlier value however the
    // constructor ends.
    m_previousServer = qgetenv("CUPS_SERVER");
    for (const char* needed : {"cupsd", "lpadmin", "cupsreject", "cupsaccept"})
        if (program(QString::fromLatin1(needed)).isEmpty()) {
            m_unavailable = QStringLiteral("the print system's %1 is not installed").arg(QString::fromLatin1(needed));
            return;
        }
    if (!m_dir.isValid()) {
        m_unavailable = QStringLiteral("no temporary folder");
        return;
    }
    const QString root = m_dir.path();
    for (const char* folder : {"conf", "spool", "tmp", "cache", "state", "log", "bin/backend", "out"})
        QDir().mkpath(root + QLatin1Char('/') + QString::fromLatin1(folder));
    // ServerBin below points the scheduler at this folder alone, so the system's daemons and
    // filters are linked in, while bin/backend holds nothing but the test's own backend.
    QFile::link(QStringLiteral("/usr/lib/cups/daemon"), root + QStringLiteral("/bin/daemon"));
    QFile::link(QStringLiteral("/usr/lib/cups/filter"), root + QStringLiteral("/bin/filter"));
    // A backend readable by its owner alone runs as the scheduler does: root's can write the
    // test's folder.
    writeText(root + QStringLiteral("/bin/backend/keep"), kBackend,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QByteArray files = "ServerRoot " + root.toUtf8() + "/conf\nRequestRoot " + root.toUtf8() + "/spool\nTempDir " +
                       root.toUtf8() + "/tmp\nCacheDir " + root.toUtf8() + "/cache\nStateDir " + root.toUtf8() +
                       "/state\nServerBin " + root.toUtf8() + "/bin\nDataDir /usr/share/cups\nAccessLog " +
                       root.toUtf8() + "/log/access_log\nErrorLog " + root.toUtf8() + "/log/error_log\nPageLog " +
                       root.toUtf8() + "/log/page_log\nSandboxing Relaxed\n";
    // The scheduler refuses to run its programs as root; any other user runs it as herself.
    if (::geteuid() == 0) {
        files += "SystemGroup root\n";
    } else {
        const passwd* user = ::getpwuid(::geteuid());
        const group* own = ::getgrgid(::getegid());
        if (user && own)
            files += QByteArray("User ") + user->pw_name + "\nGroup " + own->gr_name + "\nSystemGroup " +
                     own->gr_name + "\n";
    }
    // Listens on the private socket only and asks for no sign-in, so lpadmin can add queues
    // without a password prompt. DirtyCleanInterval 0 has changed queues written out without
    // delay, for a later start() to find.
    const QByteArray conf = "Listen " + socket().toUtf8() + R"(
LogLevel warn
DirtyCleanInterval 0
Browsing No
WebInterface No
DefaultAuthType None
<Location />
Order allow,deny
Allow all
</Location>
<Policy default>
<Limit All>
Order deny,allow
</Limit>
</Policy>
)";
    if (!writeText(root + QStringLiteral("/conf/cups-files.conf"), files) ||
        !writeText(root + QStringLiteral("/conf/cupsd.conf"), conf)) {
        m_unavailable = QStringLiteral("the print server's configuration could not be written");
        return;
    }
    // Set before the start and left set if the start fails, so from here the process no longer
    // addresses the machine's own print system.
    qputenv("CUPS_SERVER", socket().toUtf8());
    if (!start())
        m_unavailable = QStringLiteral("the print server did not start: ") +
                        QString::fromLocal8Bit(m_cupsd ? m_cupsd->readAllStandardError() : QByteArray());
}

// The scheduler is stopped first, while its folder still exists; m_dir removes the folder after
// this body.
PrintServer::~PrintServer()
{
    stop();
    qputenv("CUPS_SERVER", m_previousServer);
}

QString PrintServer::socket() const
{
    return m_dir.filePath(QStringLiteral("cups.sock"));
}

bool PrintServer::start()
{
    m_cupsd = std::make_unique<QProcess>();
    // -f keeps cupsd in the foreground, so the process held here is the scheduler itself and its
    // id is the one that freeze(), thaw() and stop() signal.
    m_cupsd->start(program(QStringLiteral("cupsd")),
                   {QStringLiteral("-f"), QStringLiteral("-c"), m_dir.filePath(QStringLiteral("conf/cupsd.conf")),
                    QStringLiteral("-s"), m_dir.filePath(QStringLiteral("conf/cups-files.conf"))});
    if (!m_cupsd->waitForStarted(5000))
        return false;
    // A started process is not yet a listening one: the socket is tried every 50 ms, for up to 10
    // seconds, and the first connection taken ends the wait.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000 && m_cupsd->state() == QProcess::Running) {
        if (answersAt(socket()))
            return true;
        QThread::msleep(50);
    }
    return false;
}

void PrintServer::stop()
{
    if (!m_cupsd)
        return;
    // A stopped process does not act on SIGTERM until it is continued; without this, a frozen
    // scheduler would sit out the 5 seconds and be killed.
    thaw();
    m_cupsd->terminate();
    if (!m_cupsd->waitForFinished(5000)) {
        m_cupsd->kill();
        m_cupsd->waitForFinished(2000);
    }
    // With the pointer empty, freeze(), thaw() and a second stop() do nothing until start() makes
    // a new process.
    m_cupsd.reset();
    // A killed scheduler leaves its socket file behind; removed, the path is simply absent, as
    // with a server that is gone.
    QFile::remove(socket());
}

void PrintServer::freeze()
{
    if (m_cupsd)
        ::kill(pid_t(m_cupsd->processId()), SIGSTOP);
}

void PrintServer::thaw()
{
    if (m_cupsd)
        ::kill(pid_t(m_cupsd->processId()), SIGCONT);
}

// True only for a normal exit with code 0 within 10 seconds; a tool that is missing, crashes or
// hangs gives false.
bool PrintServer::tool(const QString& name, const QStringList& arguments)
{
    QProcess run;
    run.start(program(name), arguments);
    return run.waitForFinished(10000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

bool PrintServer::addQueue(const QString& name, const QString& media)
{
    // The folder becomes the device address: queue "a" gets keep:<folder>/out/a, the backend
    // strips "keep:", and job 3 ends as job-3.pdf there. It must exist before the first job, as
    // the backend does not make it.
    const QString out = m_dir.filePath(QStringLiteral("out/") + name);
    QDir().mkpath(out);
    // After -p, -E enables the queue and lets it accept jobs; a new queue would otherwise hold
    // back.
    return tool(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-v"), QStringLiteral("keep:") + out,
                                            QStringLiteral("-E"), QStringLiteral("-o"),
                                            QStringLiteral("media-default=") + media});
}

bool PrintServer::setDefault(const QString& name)
{
    return tool(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name});
}

QList<QByteArray> PrintServer::jobs(const QString& queue, int count, int waitMs) const
{
    const QDir out(m_dir.filePath(QStringLiteral("out/") + queue));
    QElapsedTimer waited;
    waited.start();
    QStringList names;
    for (;;) {
        // The backend writes to .job-N and renames it when complete, so a name matching here is a
        // whole job. The order is that of the names as text: job-10.pdf comes before job-2.pdf.
        names = out.entryList({QStringLiteral("job-*.pdf")}, QDir::Files, QDir::Name);
        // On timeout the jobs found so far are returned, perhaps fewer than `count`; callers check
        // the size. A `count` of 0 looks once and returns.
        if (names.size() >= count || waited.elapsed() > waitMs)
            break;
        // Keeps the program's own timers and events going while the test waits, in case the
        // printing depends on them.
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
    QList<QByteArray> jobs;
    for (const QString& name : names) {
        QFile file(out.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            jobs << file.readAll();
    }
    return jobs;
}

PrintSystemAt::PrintSystemAt(const QString& socket) : m_previous(qgetenv("CUPS_SERVER"))
{
    qputenv("CUPS_SERVER", socket.toUtf8());
}

PrintSystemAt::~PrintSystemAt()
{
    qputenv("CUPS_SERVER", m_previous);
}

// Reads CUPS_SERVER at the call, so the text names whichever print system is set at that moment.
QString noPrintSystemHere()
{
    return QStringLiteral("No printer could be found: the print system at %1 is not running.")
        .arg(qEnvironmentVariable("CUPS_SERVER"));
}

bool hasPdfText()
{
    return !program(QStringLiteral("pdftotext")).isEmpty();
}

QString pdfText(const QByteArray& pdf, bool boxes)
{
    if (!hasPdfText())
        return {};
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.pdf"));
    writeText(in, pdf);
    QProcess run;
    QStringList arguments;
    if (boxes)
        arguments << QStringLiteral("-bbox");
    // The "-" sends the text to standard output instead of a file beside the PDF.
    arguments << in << QStringLiteral("-");
    run.start(program(QStringLiteral("pdftotext")), arguments);
    run.waitForFinished(20000);
    return QString::fromUtf8(run.readAllStandardOutput());
}

HungPrintServer::HungPrintServer()
{
    sockaddr_un address;
    // Bound and listening but never accepted from: the kernel completes connections into the
    // backlog of 16, and a client then waits for a reply. Any failure leaves m_fd at -1, which
    // listening() reports.
    m_fd = unixSocket(m_dir.filePath(QStringLiteral("cups.sock")), address);
    if (m_fd >= 0 && (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
                      ::listen(m_fd, 16) != 0)) {
        ::close(m_fd);
        m_fd = -1;
    }
}

HungPrintServer::~HungPrintServer()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString HungPrintServer::socket() const
{
    return m_dir.filePath(QStringLiteral("cups.sock"));
}

namespace {

// A TCP socket listening on 127.0.0.1 at a free port, with this queue of connections; -1 where none.
int listenOnLoopback(int backlog, int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    // The port stays 0 from the initialiser, so bind() takes a free one and getsockname() reads
    // back which.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, backlog) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Reads what comes until nothing has come for `quietMs`, or the peer closed; false once it closed.
bool readWhileComing(int fd, int quietMs)
{
    char buffer[4096];
    // A closed peer also wakes poll(), and read() then returns 0; that is how closing is told
    // apart from silence, which ends the loop with true.
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, quietMs) > 0)
        if (::read(fd, buffer, sizeof buffer) <= 0)
            return false;
    return true;
}

} // namespace

NotAPrintServer::NotAPrintServer()
{
    // m_fd and m_port are set before the thread starts and left alone until it is joined, so only
    // m_stop needs to be atomic.
    m_fd = listenOnLoopback(16, m_port);
    if (m_fd < 0)
        return;
    m_answering = std::thread([this] {
        pollfd p{m_fd, POLLIN, 0};
        while (!m_stop) {
            // The 100 ms limit lets the loop look at m_stop again when no client comes.
            if (::poll(&p, 1, 100) <= 0)
                continue;
            const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            // The request read whole, the answer a web server gives a page it does not have, and
            // the connection closed only once the other side closed it, so no unread byte is lost.
            if (readWhileComing(client, 300)) {
                static const char answer[] = "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\n"
                                             "Content-Length: 0\r\nConnection: close\r\n\r\n";
                // sizeof counts the closing zero of the text; the - 1 keeps it off the wire.
                [[maybe_unused]] const ssize_t written = ::write(client, answer, sizeof answer - 1);
                ::shutdown(client, SHUT_WR);
                readWhileComing(client, 2000);
            }
            ::close(client);
        }
    });
}

NotAPrintServer::~NotAPrintServer()
{
    // The thread must have ended before m_fd is closed, since it polls and accepts on it. The join
    // can wait for a client still being served.
    m_stop = true;
    if (m_answering.joinable())
        m_answering.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

QString NotAPrintServer::address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

DeadAddress::DeadAddress()
{
    // Linux still admits a connection with a backlog of 0, so listening alone does not make the
    // port unresponsive; the connections below take up the room.
    m_fd = listenOnLoopback(0, m_port);
    if (m_fd < 0)
        return;
    // Connections nobody takes fill the queue; the next waits for a place that never comes.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(m_port));
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, because a connect() that finds the queue full would otherwise hold up the
        // constructor.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            continue;
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        // Kept open until the destructor: these sockets are what occupies the queue.
        m_waiting.push_back(fd);
    }
}

DeadAddress::~DeadAddress()
{
    for (int fd : m_waiting)
        ::close(fd);
    if (m_fd >= 0)
        ::close(m_fd);
}

QString DeadAddress::address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
