/*
 * Works out a patient's discount on one item and the price left after it. The calls build on each
 * other: InitConnection opens the component's own connection, getMSSClassification reads the
 * class, getDiscountType uses that class to load type, name and percent, and the amount methods
 * apply the percent to the item's price. After a change of patient both get methods must run
 * again, in that order, or the amounts still use the earlier percent.
 */
#include "platform/components/clsDiscountCalculator.h"

#include "base/DbError.h"
#include "platform/components/ComponentConnection.h"
#include "platform/components/ComponentSeam.h"

#include <algorithm>

namespace {

const QString kClassificationSql = QStringLiteral(R"sql(
SELECT MSSClass FROM HEMODIALYSIS..tbHemoPatientDiscount WHERE HospNum = ? AND IDNum = ?)sql");

const QString kDiscountSql = QStringLiteral(R"sql(
SELECT DiscountType, DiscountName, DiscountPercent FROM HEMODIALYSIS..tbHemoPatientDiscount
WHERE HospNum = ? AND IDNum = ? AND MSSClass = ?)sql");

// A drug or supply at its out-patient price, else a service of the department at the rate of an
// out-patient's room class.
const QString kItemPriceSql = QStringLiteral(R"sql(
SELECT SellingPriceOut AS Price FROM INVENTORY..tbInvMaster WHERE ItemID = ?
UNION ALL
SELECT RateA FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherRevenueID = ? AND OtherSectionID = ?)sql");

} // namespace

clsDiscountCalculator::clsDiscountCalculator() = default;

clsDiscountCalculator::~clsDiscountCalculator()
{
    ComponentSeam::record(QStringLiteral("release clsDiscountCalculator"));
}

bool clsDiscountCalculator::InitConnection(const QString& connectionText)
{
    const QString call = QStringLiteral("clsDiscountCalculator.InitConnection");
    ComponentSeam::record(call);
    if (ComponentSeam::refused(call))
        return false;
    // Replaces any earlier connection, and a failure leaves null, so later queries throw. A
    // refused call returns before this and leaves the old connection in place.
    m_connection = openComponentConnection(connectionText, QStringLiteral("STATION..tbNurseDiscountSummary"));
    return m_connection != nullptr;
}

Connection& clsDiscountCalculator::connection() const
{
    if (!m_connection)
        throw DbError(QStringLiteral("The discount component is not connected."));
    return *m_connection;
}

void clsDiscountCalculator::getMSSClassification()
{
    // Cleared first, so a missing row or a failed query does not leave the previous patient's
    // class.
    m_mssClass.clear();
    Recordset rs = connection().OpenRecordset(kClassificationSql, {HospNum.trimmed(), IDNum.trimmed()});
    if (!rs.eof())
        m_mssClass = rs.text(QStringLiteral("MSSClass")).trimmed();
}

void clsDiscountCalculator::getDiscountType()
{
    m_discountType.clear();
    m_discountName.clear();
    m_percent = 0;
    // Without a class there is no discount, and the database is not asked.
    if (m_mssClass.isEmpty())
        return;
    Recordset rs = connection().OpenRecordset(kDiscountSql, {HospNum.trimmed(), IDNum.trimmed(), m_mssClass});
    if (rs.eof())
        return;
    m_discountType = rs.text(QStringLiteral("DiscountType")).trimmed();
    m_discountName = rs.text(QStringLiteral("DiscountName")).trimmed();
    // Text that is not a whole number, such as "12.5", becomes 0, and 120 is held to 100, so the
    // discount cannot exceed the price.
    m_percent = std::clamp(rs.text(QStringLiteral("DiscountPercent")).toInt(), 0, 100);
}

Money clsDiscountCalculator::unitPrice() const
{
    // The item code is bound twice, once for each half of the union. The result column is named by
    // the first SELECT, so a service's RateA is read as Price too.
    Recordset rs = connection().OpenRecordset(kItemPriceSql, {ItemCode.trimmed(), ItemCode.trimmed(), RevenueID.trimmed()});
    return rs.eof() ? Money() : rs.money(QStringLiteral("Price"));
}

Money clsDiscountCalculator::DiscountAmount()
{
    if (m_discountType.isEmpty() || m_percent == 0)
        return Money();
    return unitPrice().applyRate(m_percent, 100);
}

Money clsDiscountCalculator::NetAmount()
{
    if (m_discountType.isEmpty() || m_percent == 0)
        return Money();
    // The price is read once and the discount taken from it: 500.00 at 20 percent gives 100.00 off
    // and 400.00 net.
    const Money price = unitPrice();
    return price - price.applyRate(m_percent, 100);
}
