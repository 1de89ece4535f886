#include "platform/components/clsMedicine.h"

#include "base/DbError.h"
#include "platform/components/ComponentConnection.h"
#include "platform/components/ComponentSeam.h"

namespace {

const QString kDrugSql = QStringLiteral(R"sql(
SELECT ItemID, ItemName, GenericName, Unit FROM INVENTORY..tbInvMaster WHERE ItemID = ? AND IsDrug = 1)sql");

} // namespace

bool clsDrug::SearchDrug(const QString& drugCode)
{
    if (!m_connection)
        throw DbError(QStringLiteral("clsMedicine: the drug records are not connected."));
    DrugCode.clear();
    DrugName.clear();
    GenericName.clear();
    Unit.clear();
    if (drugCode.trimmed().isEmpty())
        return false;
    Recordset rs = m_connection->OpenRecordset(kDrugSql, {drugCode.trimmed()});
    if (rs.eof())
        return false;
    DrugCode = rs.text(QStringLiteral("ItemID"));
    DrugName = rs.text(QStringLiteral("ItemName"));
    GenericName = rs.text(QStringLiteral("GenericName"));
    Unit = rs.text(QStringLiteral("Unit"));
    return true;
}

clsMedicine::clsMedicine() = default;

clsMedicine::~clsMedicine() { ComponentSeam::record(QStringLiteral("release clsMedicine")); }

bool clsMedicine::InitConnect(const QString& connectionText)
{
    const QString call = QStringLiteral("clsMedicine.InitConnect");
    ComponentSeam::record(call);
    if (ComponentSeam::refused(call))
        return false;
    m_connection = openComponentConnection(connectionText, QStringLiteral("INVENTORY..tbInvStockCard"));
    return m_connection != nullptr;
}
