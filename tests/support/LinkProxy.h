#pragma once
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

// The way between a workstation and a server of the tests, as a router or a cable on it would be:
// a TCP port of its own on the loopback that passes every byte to the server's socket and back, until it is
// told to stop passing them (the connections kept open, as a router that hung or a cable pulled
// without a reset), to cut every connection at once, or to lose the answer to the next COMMIT that
// passes (the server commits; the workstation's connection is cut before the answer reaches it).
class LinkProxy
{
public:
    // Passes to the server listening in `serverSocketFolder` on `port`.
    LinkProxy(const QString& serverSocketFolder, const QString& port = QStringLiteral("5432"));
    ~LinkProxy();
    LinkProxy(const LinkProxy&) = delete;
    LinkProxy& operator=(const LinkProxy&) = delete;

    bool listening() const { return m_listen >= 0; }
    // `connectionText` going this way: its host and port the proxy's.
    QString through(const QString& connectionText) const;

    // Nothing passes from now on, either way, and no new connection is taken; what is sent waits.
    void freeze();
    // Everything passes again, what waited first.
    void thaw();
    // Every connection through it closed at once, as a reset.
    void cut();
    // The next COMMIT a workstation sends reaches the server; once the server has answered, that
    // workstation's connection is closed without the answer (and, `thenFreeze`, nothing passes more).
    void loseNextCommitAnswer(bool thenFreeze = false);
    // How many COMMIT answers were lost so.
    int commitAnswersLost() const { return m_lost; }

private:
    void run();

    int m_port = 0;
    QString m_serverSocket;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_frozen{false};
    std::atomic<bool> m_cut{false};
    std::atomic<bool> m_loseCommit{false};
    std::atomic<bool> m_freezeAfterLoss{false};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_lost{0};
    std::thread m_thread;
};
