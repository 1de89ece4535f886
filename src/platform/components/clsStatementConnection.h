#pragma once
#include "platform/server/Connection.h"

#include <QString>
#include <memory>

// The statement of account's own connection, established from the sign-on's server, database and
// password.
class clsStatementConnection
{
public:
    clsStatementConnection();
    ~clsStatementConnection();

    // True when the connection is open and reaches the charges.
    bool EstablishedConnection(const QString& serverName, const QString& database, const QString& password);
    bool Connected() const { return m_connection != nullptr; }
    Connection* connection() const { return m_connection.get(); }

private:
    std::unique_ptr<Connection> m_connection;
};
