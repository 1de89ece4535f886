#pragma once
#include "base/Money.h"
#include "platform/server/Connection.h"

#include <QString>
#include <memory>

// Discount classification and discounted amounts of out-patient charges, through a connection of
// its own. The caller names the patient (IDNum, HospNum) and asks for the classification and the
// discount type; it then names an item (RevenueID, ItemCode) and reads the item's net amount and
// discount for one unit.
class clsDiscountCalculator
{
public:
    clsDiscountCalculator();
    ~clsDiscountCalculator();

    // True when the component can work: its connection opened and reaches the discount records.
    bool InitConnection(const QString& connectionText);
    bool Connected() const { return m_connection != nullptr; }

    QString IDNum;
    QString HospNum;
    QString RevenueID;
    QString ItemCode;

    // Reads the social-service classification of the patient named; empty when none is on file.
    void getMSSClassification();
    // Reads the discount (type code and name) the classification gives the patient.
    void getDiscountType();
    QString MSSClassification() const { return m_mssClass; }
    QString DiscountType() const { return m_discountType; }
    QString DiscountName() const { return m_discountName; }

    // For one unit of the item named, at the out-patient price: what the patient pays and what
    // the discount takes off. Both 0 for an item without a price or a patient without a discount.
    Money NetAmount();
    Money DiscountAmount();

private:
    Connection& connection() const;
    // The item's out-patient unit price and the patient's discount percentage.
    Money unitPrice() const;

    std::unique_ptr<Connection> m_connection;
    QString m_mssClass;
    QString m_discountType;
    QString m_discountName;
    int m_percent = 0;
};
