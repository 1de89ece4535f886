#pragma once
#include "base/Money.h"
#include "platform/server/Connection.h"

#include <QString>
#include <memory>

class clsMedicine;

// A generic name the pharmacy may be asked for in place of a stock item.
class clsGenericRecord
{
public:
    explicit clsGenericRecord(clsMedicine* owner) : m_owner(owner) {}
    // True when the code is a generic-name code; the fields then describe it. False (and the
    // fields emptied) when not. Raises DbError when the component is not connected.
    bool Search(const QString& code);

    QString GenericName;
    QString ClassificationName;

private:
    clsMedicine* m_owner;
};

struct clsInventRecord
{
    Money SellingPriceIn;    // the in-patient unit price
    Money SellingPriceOut;
};

// One movement of a stock card: an item charged to a patient under a slip.
struct clsStockCardEntry
{
    QString HospNum;
    QString IDNum;
    QString ItemID;
    QString TransDate;        // month first, "MM/dd/yyyy hh:mm:ss AP"
    QString RefNum;
    double Quantity = 0;
    Money Amount;             // the line's amount (an out-patient's net amount where discounted)
    QString UserID;
    QString LocationID;
    QString RoomID;
    QString RevenueID;        // "PH" pharmacy, "CS" central supply
    QString TransType;
    QString PatientType;      // "I" or "O"
    QString EntryKind;        // the reversal of a cancel sends "D"; a posting sends none
};

// One drug or supply of the inventory, loaded by its code.
class clsDrugRecord
{
public:
    explicit clsDrugRecord(clsMedicine* owner) : Generic(owner), m_owner(owner) {}
    // True when the code is a drug (no location) or an item stocked at the location ("21" the
    // central supply); the record then holds it. False (and the record emptied) when not, so no
    // earlier item's name or price is left behind. Raises DbError when the component is not
    // connected.
    bool SearchDrug(const QString& code, const QString& location = {});
    // Writes the movement on the item's stock card. The inventory bills a patient's issue as it
    // writes it, and takes the bill line back with its return: the card and the patient's bill
    // change together. Raises DbError.
    void AppendStockCard(const clsStockCardEntry& entry);
    // The same on the caller's connection, so the movement goes or stays with the caller's
    // transaction. Raises DbError.
    void AppendStockCard(const clsStockCardEntry& entry, Connection& within);

    bool Status = false;     // True: the item is inactive
    QString DrugCode;
    QString DrugName;
    QString GenericName;     // the item's own generic name, as the inventory names it
    QString Unit;
    clsInventRecord Invent;
    clsGenericRecord Generic;

private:
    clsMedicine* m_owner;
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
    // The component's connection; raises DbError when it was never opened.
    Connection& connection() const;

    // The drug last searched; it reads through the component's connection.
    clsDrugRecord Drug{this};

private:
    std::unique_ptr<Connection> m_connection;
};
