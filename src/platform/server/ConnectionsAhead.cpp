/*
 * Starts a batch of opens on their own threads, publishes it through one global pointer, and hands
 * its futures out in order, one per caller. The mutex guards that pointer and the published queue;
 * waiting happens outside it.
 */
#include "platform/server/ConnectionsAhead.h"

#include "platform/server/Connection.h"

#include <deque>
#include <future>
#include <mutex>

struct ConnectionsAhead::Opening
{
    QString path;
    std::deque<std::future<std::unique_ptr<Connection>>> opening;
};

namespace {

std::mutex g_mutex;
// Weak, so it keeps no batch alive; a later batch replaces an earlier one.
std::weak_ptr<ConnectionsAhead::Opening> g_current;
// Set on the threads that open ahead: their own open is a plain one.
thread_local bool t_openingAhead = false;

} // namespace

ConnectionsAhead::ConnectionsAhead(const QString& path, int count) : m_opening(std::make_shared<Opening>())
{
    m_opening->path = path;
    for (int i = 0; i < count; ++i)
        m_opening->opening.push_back(std::async(std::launch::async, [path] {
            // Must precede the open, which could otherwise take its own future from the queue and
            // wait on itself forever.
            t_openingAhead = true;
            return Connection::open(path);
        }));
    // Published only once filled, since the loop above pushes without the lock.
    std::lock_guard lock(g_mutex);
    g_current = m_opening;
}

ConnectionsAhead::~ConnectionsAhead()
{
    {
        std::lock_guard lock(g_mutex);
        // A newer batch may stand here by now; it stays. Past this block no taker can reach this
        // queue, so the loop below needs no lock.
        if (g_current.lock() == m_opening)
            g_current.reset();
    }
    // Waits for the opens still running; what they opened is closed here.
    for (auto& f : m_opening->opening) {
        try {
            f.get();
        } catch (...) {
        }
    }
}

std::unique_ptr<Connection> takeOpenedAhead(const QString& path)
{
    if (t_openingAhead)
        return nullptr;
    std::future<std::unique_ptr<Connection>> next;
    {
        std::lock_guard lock(g_mutex);
        const std::shared_ptr<ConnectionsAhead::Opening> current = g_current.lock();
        if (!current || current->path != path || current->opening.empty())
            return nullptr;
        // Moved out under the lock, so no two callers share a future; with a count of 2, a third
        // caller gets null.
        next = std::move(current->opening.front());
        current->opening.pop_front();
    }
    try {
        return next.get();
    } catch (...) {
        return nullptr;
    }
}
