/*
 * Looks up drugs, supplies and generic names by code and writes stock-card movements, with each
 * value bound as a parameter. InitConnect has to succeed first: the records keep only a pointer to
 * their owner and ask it for the connection at each call, which throws DbError while there is
 * none. The exception is the AppendStockCard that takes a connection, which uses that one alone. A
 * search empties its result fields before it reads, so a miss leaves nothing of the item before.
 */
#include "platform/components/clsMedicine.h"

#include "base/DbError.h"
#include "platform/components/ComponentConnection.h"
#include "platform/components/ComponentSeam.h"

namespace {

const QString kDrugSql = QStringLiteral(R"sql(
SELECT ItemID, ItemName, GenericName, Unit, Status, SellingPriceIn, SellingPriceOut FROM INVENTORY..tbInvMaster
WHERE ItemID = ? AND IsDrug = 1)sql");
// Being stocked at the location takes the place of the IsDrug test, so a drug and a supply both
// qualify here.
const QString kStockedItemSql = QStringLiteral(R"sql(
SELECT m.ItemID, m.ItemName, m.GenericName, m.Unit, m.Status, m.SellingPriceIn, m.SellingPriceOut
FROM INVENTORY..tbInvMaster m
JOIN INVENTORY..tbInvLocationStock s ON s.ItemID = m.ItemID
WHERE m.ItemID = ? AND s.LocationID = ?)sql");
const QString kGenericSql = QStringLiteral(R"sql(
SELECT GenericName, ClassificationName FROM INVENTORY..tbInvGeneric WHERE GenericID = ?)sql");

// An empty EntryKind is stored as NULL through NULLIF, while "D" is stored as it stands.
const QString kAppendStockCardSql = QStringLiteral(R"sql(
INSERT INTO INVENTORY..tbInvStockCard (ItemID, IDNum, HospNum, RefNum, locationID, RevenueID, Quantity, Amount, TransDate,
                                       TransType, UserID, EntryKind, PatientType, RoomID)
VALUES (?, ?, ?, ?, ?, ?, ?, ?, TODATETIME(?), ?, ?, NULLIF(?, ''), ?, ?))sql");

} // namespace

clsMedicine::clsMedicine() = default;

clsMedicine::~clsMedicine() { ComponentSeam::record(QStringLiteral("release clsMedicine")); }

bool clsMedicine::InitConnect(const QString& connectionText)
{
    const QString call = QStringLiteral("clsMedicine.InitConnect");
    ComponentSeam::record(call);
    if (ComponentSeam::refused(call))
        return false;
    // A failed open puts null in place of any earlier connection, so Connected() turns False; a
    // refused call returns before this and keeps the earlier one.
    m_connection = openComponentConnection(connectionText, QStringLiteral("INVENTORY..tbInvStockCard"));
    return m_connection != nullptr;
}

Connection& clsMedicine::connection() const
{
    if (!m_connection)
        throw DbError(QStringLiteral("The medicine component is not connected."));
    return *m_connection;
}

void clsDrugRecord::AppendStockCard(const clsStockCardEntry& e) { AppendStockCard(e, m_owner->connection()); }

void clsDrugRecord::AppendStockCard(const clsStockCardEntry& e, Connection& within)
{
    // The values are bound by position and must stay in the order of the column list in
    // kAppendStockCardSql.
    within.Execute(kAppendStockCardSql, {e.ItemID, e.IDNum, e.HospNum, e.RefNum, e.LocationID, e.RevenueID, e.Quantity,
                                         QVariant::fromValue(e.Amount), e.TransDate, e.TransType, e.UserID, e.EntryKind,
                                         e.PatientType, e.RoomID});
}

bool clsDrugRecord::SearchDrug(const QString& code, const QString& location)
{
    // Taken before the fields are emptied, so an unconnected component throws and the record keeps
    // its former item.
    Connection& c = m_owner->connection();
    Status = false;
    DrugCode.clear();
    DrugName.clear();
    GenericName.clear();
    Unit.clear();
    Invent = {};
    if (code.trimmed().isEmpty())
        return false;
    // An empty location asks for a drug; "21" asks for an item of either kind stocked there. The
    // code is trimmed, the location is used as given.
    Recordset rs = location.isEmpty() ? c.OpenRecordset(kDrugSql, {code.trimmed()})
                                      : c.OpenRecordset(kStockedItemSql, {code.trimmed(), location});
    if (rs.eof())
        return false;
    DrugCode = rs.text(QStringLiteral("ItemID"));
    DrugName = rs.text(QStringLiteral("ItemName"));
    GenericName = rs.text(QStringLiteral("GenericName"));
    Unit = rs.text(QStringLiteral("Unit"));
    // A text that is not a number converts to 0 and so counts as active.
    Status = rs.text(QStringLiteral("Status")).toInt() != 0;
    Invent.SellingPriceIn = rs.money(QStringLiteral("SellingPriceIn"));
    Invent.SellingPriceOut = rs.money(QStringLiteral("SellingPriceOut"));
    return true;
}

bool clsGenericRecord::Search(const QString& code)
{
    Connection& c = m_owner->connection();
    GenericName.clear();
    ClassificationName.clear();
    Recordset rs = c.OpenRecordset(kGenericSql, {code.trimmed()});
    if (rs.eof())
        return false;
    GenericName = rs.text(QStringLiteral("GenericName"));
    ClassificationName = rs.text(QStringLiteral("ClassificationName"));
    return true;
}
