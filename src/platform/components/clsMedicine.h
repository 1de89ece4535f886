#pragma once
#include "platform/server/Connection.h"

#include <QString>
#include <memory>

// One drug of the inventory, loaded by its code.
class clsDrug
{
public:
    explicit clsDrug(const std::unique_ptr<Connection>& connection) : m_connection(connection) {}

    // Loads the drug of that code: True when the inventory has it (its fields are then filled),
    // False (and the fields emptied) when not. Raises DbError when the component is not connected.
    bool SearchDrug(const QString& drugCode);

    QString DrugCode;
    QString DrugName;
    QString GenericName;
    QString Unit;

private:
    const std::unique_ptr<Connection>& m_connection;
};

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

public:
    // The drug last searched; it reads through the component's connection.
    clsDrug Drug{m_connection};
};
