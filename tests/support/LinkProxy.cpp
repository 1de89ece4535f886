/*
 * Carries bytes between TCP clients on the loopback and a server's Unix socket, in one thread
 * around a poll loop. Each client accepted gets a connection of its own to the server, the two
 * kept as a Pair with a buffer for each direction. The public calls do no socket work on the
 * connections: they set atomic flags that the loop reads, most of them also writing a byte to a
 * pipe to wake it at once. The destructor stops and joins the thread before it closes the
 * descriptors the thread uses.
 */
#include "support/LinkProxy.h"

#include <QRegularExpression>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <algorithm>
#include <vector>

namespace {

void nonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

sockaddr_un addressOf(const QString& path)
{
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray p = path.toUtf8();
    ::strncpy(a.sun_path, p.constData(), sizeof(a.sun_path) - 1);
    return a;
}

// One workstation's connection and its partner to the server. A client of -1 marks a closed pair,
// which run takes out of its list.
struct Pair
{
    int client = -1;
    int server = -1;
    QByteArray toServer;
    QByteArray toClient;
    QByteArray seen;        // the last bytes the workstation sent, where a COMMIT is looked for
    bool loseAnswer = false;
    void close()
    {
        if (client >= 0)
            ::close(client);
        if (server >= 0)
            ::close(server);
        client = server = -1;
    }
};

// Moves what `from` has to `into`; false at its end or on a failure.
bool readInto(int from, QByteArray& into)
{
    char buffer[16384];
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, int(n));
        return true;
    }
    // A read of 0 is the peer's end and gives false; nothing to read just now, or a signal, leaves
    // the link open.
    return n < 0 && (errno == EAGAIN || errno == EINTR);
}

bool writeFrom(int to, QByteArray& from)
{
    // A peer gone is an end of the link, not of the test's process.
    const ssize_t n = ::send(to, from.constData(), size_t(from.size()), MSG_NOSIGNAL);
    if (n > 0) {
        // send may take just part of the bytes; the rest stays in front for the next time.
        from.remove(0, int(n));
        return true;
    }
    return n < 0 && (errno == EAGAIN || errno == EINTR);
}

} // namespace

LinkProxy::LinkProxy(const QString& serverSocketFolder, const QString& port)
    : m_serverSocket(serverSocketFolder + QStringLiteral("/.s.PGSQL.") + port)
{
    // A port of the loopback the system picks.
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    // The port was left 0 for the system to choose; getsockname writes the chosen one back into a.
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0
        || ::listen(m_listen, 64) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
        if (m_listen >= 0)
            ::close(m_listen);
        m_listen = -1;
        return;
    }
    m_port = ntohs(a.sin_port);
    nonBlocking(m_listen);
    if (::pipe(m_wake) != 0) {
        ::close(m_listen);
        m_listen = -1;
        return;
    }
    // run reads this end until it is empty, which would block on the last read otherwise.
    nonBlocking(m_wake[0]);
    // Started last, with port and pipe ready. After a failure above there is no thread, and
    // listening() is false.
    m_thread = std::thread([this] { run(); });
}

LinkProxy::~LinkProxy()
{
    m_stop = true;
    if (m_wake[1] >= 0)
        (void)::write(m_wake[1], "x", 1);
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : {m_listen, m_wake[0], m_wake[1]})
        if (fd >= 0)
            ::close(fd);
}

QString LinkProxy::through(const QString& connectionText) const
{
    QString text = connectionText;
    // Takes out both settings, with bare or quoted values: "host=/tmp port=5433 dbname=x" becomes
    // "dbname=x" before the proxy's own are added.
    text.remove(QRegularExpression(QStringLiteral(R"((^|\s)(host|port)\s*=\s*('([^'\\]|\\.)*'|\S+))")));
    return text.trimmed() + QStringLiteral(" host=127.0.0.1 port=%1").arg(m_port);
}

void LinkProxy::freeze()
{
    m_frozen = true;
    (void)::write(m_wake[1], "x", 1);
}

void LinkProxy::thaw()
{
    m_frozen = false;
    (void)::write(m_wake[1], "x", 1);
}

void LinkProxy::cut()
{
    m_cut = true;
    (void)::write(m_wake[1], "x", 1);
}

void LinkProxy::loseNextCommitAnswer(bool thenFreeze)
{
    // Set before m_loseCommit, so that the loop finds the choice in place once it acts on the
    // COMMIT.
    m_freezeAfterLoss = thenFreeze;
    m_loseCommit = true;
}

void LinkProxy::run()
{
    std::vector<Pair> pairs;
    while (!m_stop) {
        // Looked at before the freeze, so a cut also closes connections that are frozen.
        if (m_cut.exchange(false)) {
            for (Pair& p : pairs)
                p.close();
            pairs.clear();
        }
        // The order counts below: the pipe at 0, the listener at 1, then pair i's client at 2 + 2i
        // and server at 3 + 2i. While frozen just the pipe is watched, and what is sent waits in
        // the system's socket buffers.
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}};
        const bool frozen = m_frozen;
        if (!frozen) {
            fds.push_back({m_listen, POLLIN, 0});
            for (const Pair& p : pairs) {
                // POLLOUT is asked for only with bytes waiting: an idle socket is nearly always
                // writable, and poll would return at once, round after round.
                fds.push_back({p.client, short((p.toClient.isEmpty() ? 0 : POLLOUT) | POLLIN), 0});
                fds.push_back({p.server, short((p.toServer.isEmpty() ? 0 : POLLOUT) | POLLIN), 0});
            }
        }
        if (::poll(fds.data(), nfds_t(fds.size()), 200) < 0)
            continue;
        char drain[64];
        while (::read(m_wake[0], drain, sizeof drain) > 0) {
        }
        // The copy tells that fds holds no more than the pipe; the flag itself catches a freeze
        // that came during the poll.
        if (frozen || m_frozen)
            continue;
        if (fds[1].revents & POLLIN) {
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client >= 0) {
                Pair p;
                p.client = client;
                p.server = ::socket(AF_UNIX, SOCK_STREAM, 0);
                const sockaddr_un a = addressOf(m_serverSocket);
                if (p.server < 0 || ::connect(p.server, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
                    p.close();
                } else {
                    nonBlocking(p.client);
                    nonBlocking(p.server);
                    pairs.push_back(std::move(p));
                }
            }
        }
        // A pair accepted in this round has no entry in fds yet: with one pair polled the size is
        // 4, so i = 1 stops at 5 < 4.
        for (size_t i = 0; i < pairs.size() && 2 + 2 * i + 1 < fds.size(); ++i) {
            Pair& p = pairs[i];
            const short fromClient = fds[2 + 2 * i].revents;
            const short fromServer = fds[2 + 2 * i + 1].revents;
            bool open = true;
            if (fromClient & (POLLIN | POLLHUP | POLLERR)) {
                const int before = int(p.toServer.size());
                open = readInto(p.client, p.toServer);
                // The tail joins one read to the next, so a COMMIT split as "COM" and "MIT" is
                // still found.
                p.seen = (p.seen + p.toServer.mid(before)).right(64);
                // A simple query's COMMIT, as the workstation sends it.
                if (open && m_loseCommit && p.seen.contains(QByteArrayLiteral("COMMIT\0"))) {
                    m_loseCommit = false;
                    p.loseAnswer = true;
                }
            }
            if (open && (fromServer & (POLLIN | POLLHUP | POLLERR))) {
                QByteArray answer;
                open = readInto(p.server, answer);
                // The COMMIT itself has gone on to the server; its first answering bytes are
                // dropped here and the pair closed, leaving the workstation without word of the
                // outcome.
                if (p.loseAnswer && !answer.isEmpty()) {
                    ++m_lost;
                    open = false;
                    if (m_freezeAfterLoss.exchange(false))
                        m_frozen = true;
                } else {
                    p.toClient += answer;
                }
            }
            if (open && (fromClient & POLLOUT))
                open = writeFrom(p.client, p.toClient);
            if (open && (fromServer & POLLOUT))
                open = writeFrom(p.server, p.toServer);
            // Sends on what was just read without waiting for another poll; a full socket keeps
            // the rest in toServer.
            if (open && !p.toServer.isEmpty())
                open = writeFrom(p.server, p.toServer);
            if (!open)
                p.close();
        }
        // Erased after the loop, as removing a pair within it would shift the others off their
        // places in fds.
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [](const Pair& p) { return p.client < 0; }),
                    pairs.end());
    }
    for (Pair& p : pairs)
        p.close();
}
