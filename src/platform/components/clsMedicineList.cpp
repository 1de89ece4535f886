#include "platform/components/clsMedicineList.h"

#include "platform/components/ComponentConnection.h"
#include "platform/components/ComponentSeam.h"
#include "platform/components/frmPickList.h"
#include "base/DbError.h"
#include "base/MsgBox.h"

#include <QLineEdit>

namespace {

const QString kDrugListSql = QStringLiteral(R"sql(
SELECT ItemID AS "Code", ItemName AS "Item Description", Unit AS "Unit" FROM INVENTORY..tbInvMaster
WHERE IsDrug = 1 AND Status = 0 AND (ItemID LIKE ? ESCAPE '\' OR ItemName LIKE ? ESCAPE '\')
ORDER BY ItemName LIMIT 500)sql");
const QString kStockedListSql = QStringLiteral(R"sql(
SELECT m.ItemID AS "Code", m.ItemName AS "Item Description", m.Unit AS "Unit" FROM INVENTORY..tbInvMaster m
JOIN INVENTORY..tbInvLocationStock s ON s.ItemID = m.ItemID
WHERE s.LocationID = ? AND m.Status = 0 AND (m.ItemID LIKE ? ESCAPE '\' OR m.ItemName LIKE ? ESCAPE '\')
ORDER BY m.ItemName LIMIT 500)sql");
const QString kGenericListSql = QStringLiteral(R"sql(
SELECT GenericID AS "Code", GenericName AS "Generic Name", ClassificationName AS "Classification"
FROM INVENTORY..tbInvGeneric WHERE GenericID LIKE ? ESCAPE '\' OR GenericName LIKE ? ESCAPE '\'
ORDER BY GenericName LIMIT 500)sql");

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

Connection& clsMedicineList::connection() const
{
    if (!m_connection)
        throw DbError(className() + QStringLiteral(" is not connected."));
    return *m_connection;
}

Recordset clsMedicineList::listRows(const QString& typed, const QString& location) const
{
    const QString start = likeStart(typed);
    if (!location.isEmpty())
        return connection().OpenRecordset(kStockedListSql, {location, start, start});
    return connection().OpenRecordset(kDrugListSql, {start, start});
}

Recordset clsGenericNameList::listRows(const QString& typed, const QString&) const
{
    const QString start = likeStart(typed);
    return connection().OpenRecordset(kGenericListSql, {start, start});
}

QString clsMedicineList::pick(const QString& typed, const QString& location)
{
    // Letters that name one item only take it without a list.
    if (!typed.trimmed().isEmpty()) {
        Recordset matches = listRows(typed, location);
        if (matches.RecordCount() == 1)
            return matches.text(0);
    }
    frmPickList::Look look;
    look.objectName = QStringLiteral("frmMedicineList");
    look.searchCaption = QStringLiteral("&Search");
    frmPickList list(
        m_drugs ? QStringLiteral("Medicines") : QStringLiteral("Supplies"),
        [this, location](const QString& search) { return listRows(search, location); }, true, look, m_owner);
    list.txtSearch->setText(typed.trimmed());
    list.Load_List();
    if (ShowModal(&list) != QDialog::Accepted)
        return {};
    return list.PickedKey();
}

QString clsMedicineList::ShowList(QLineEdit* entry, bool)
{
    return pick(entry ? entry->text() : QString(), {});
}

QString clsMedicineList::ShowList(const QString& typed, bool, const QString& location)
{
    return pick(typed, location);
}
