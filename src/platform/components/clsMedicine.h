#pragma once
#include "platform/server/Connection.h"

#include <QString>
#include <memory>

// Drug and supply records with their prices and stock cards, read through a connection of its own.
class clsMedicine
{
public:
    clsMedicine();
    ~clsMedicine();

    // Opens the component's connection from the connection text; True when it can work.
    bool InitConnect(const QString& connectionText);
    bool Connected() const { return m_connection != nullptr; }

private:
    std::unique_ptr<Connection> m_connection;
};
