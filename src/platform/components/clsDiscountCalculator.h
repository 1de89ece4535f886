#pragma once
#include "platform/server/Connection.h"

#include <QString>
#include <memory>

// Discount classification and discounted amounts of out-patient charges, through a connection of
// its own.
class clsDiscountCalculator
{
public:
    clsDiscountCalculator();
    ~clsDiscountCalculator();

    // True when the component can work: its connection opened and reaches the discount records.
    bool InitConnection(const QString& connectionText);
    bool Connected() const { return m_connection != nullptr; }

private:
    std::unique_ptr<Connection> m_connection;
};
