#include "platform/components/clsMedicineList.h"

#include "base/DbError.h"
#include "base/MsgBox.h"
#include "platform/components/ComponentConnection.h"
#include "platform/components/ComponentSeam.h"
#include "platform/components/frmPickList.h"

namespace {

// The items whose name (or a later word of it) begins with the search; @drug 1 for drugs, 0 for
// supplies; @inUse 1 leaves out the inactive ones.
const QString kByItemNameSql = QStringLiteral(R"sql(
SELECT ItemID AS "Code", ItemName AS "Description", GenericName AS "Generic Name", Unit AS "Unit"
FROM INVENTORY..tbInvMaster
WHERE IsDrug = ? AND (? = 0 OR Status = 0)
  AND (ItemID LIKE ? ESCAPE '\' OR ItemName LIKE ? ESCAPE '\' OR ItemName LIKE ? ESCAPE '\')
ORDER BY ItemName LIMIT 500)sql");
const QString kByGenericNameSql = QStringLiteral(R"sql(
SELECT ItemID AS "Code", GenericName AS "Generic Name", ItemName AS "Description", Unit AS "Unit"
FROM INVENTORY..tbInvMaster
WHERE IsDrug = ? AND (? = 0 OR Status = 0)
  AND (ItemID LIKE ? ESCAPE '\' OR GenericName LIKE ? ESCAPE '\' OR GenericName LIKE ? ESCAPE '\')
ORDER BY GenericName, ItemName LIMIT 500)sql");

} // namespace

clsMedicineList::~clsMedicineList()
{
    ComponentSeam::record(QStringLiteral("release ") + className());
}

bool clsMedicineList::InitConnection(const QString& connectionText)
{
    const QString call = className() + QStringLiteral(".InitConnection");
    ComponentSeam::record(call);
    if (ComponentSeam::refused(call))
        return false;
    m_connection = openComponentConnection(connectionText, QStringLiteral("INVENTORY..tbInvMaster"));
    return m_connection != nullptr;
}

void clsMedicineList::setDrugsORCSR(bool drugs)
{
    ComponentSeam::record(className() + QStringLiteral(".DrugsORCSR=") + (drugs ? QStringLiteral("True") : QStringLiteral("False")));
    m_drugs = drugs;
    m_drugsSet = true;
}

QString clsMedicineList::ShowList(QString& searchText, bool inUseOnly)
{
    if (!m_connection)
        throw DbError(className() + QStringLiteral(": the drug list is not connected."));
    Connection& c = *m_connection;
    const QString& sql = m_naming == Naming::GenericName ? kByGenericNameSql : kByItemNameSql;
    const int drug = m_drugs ? 1 : 0;
    const int inUse = inUseOnly ? 1 : 0;
    frmPickList::Look look;
    look.objectName = QStringLiteral("frmMedicineList");
    look.searchCaption = m_naming == Naming::GenericName ? QStringLiteral("&Generic Name") : QStringLiteral("&Description");
    frmPickList pick(
        m_drugs ? QStringLiteral("Medicines") : QStringLiteral("Supplies"),
        [&c, &sql, drug, inUse](const QString& typed) {
            const QString start = likeStart(typed);
            return c.OpenRecordset(sql, {drug, inUse, start, start, QStringLiteral("% ") + start});
        },
        true, look, m_owner);
    pick.txtSearch->setText(searchText);
    pick.Load_List();
    const bool picked = ShowModal(&pick) == QDialog::Accepted;
    searchText = pick.txtSearch->text();
    return picked ? pick.PickedKey() : QString();
}
