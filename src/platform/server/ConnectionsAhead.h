#pragma once
#include <QString>
#include <memory>

class Connection;

// Connections to one file opened at once, each on a thread of its own, for a start that opens
// several one after another: an open reads the file's whole schema, which is most of its time.
// While one stands, Connection::open of that file takes one of them, waiting for it when it is still
// being opened; an open that failed on its thread is tried again by the caller, so it fails there
// as it would have. Those nobody took are closed with it.
class ConnectionsAhead
{
public:
    ConnectionsAhead(const QString& path, int count);
    ~ConnectionsAhead();
    ConnectionsAhead(const ConnectionsAhead&) = delete;
    ConnectionsAhead& operator=(const ConnectionsAhead&) = delete;

    struct Opening;

private:
    std::shared_ptr<Opening> m_opening;
};

// For Connection::open: one of the connections opened ahead for `path`, or null.
std::unique_ptr<Connection> takeOpenedAhead(const QString& path);
