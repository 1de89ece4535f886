/*
 * Lets the user pick an inventory item by code or name, with one connection shared by the lists of
 * the same class name. The constructor and destructor count the lists alive under that name,
 * InitConnection sets the shared connection, and the last list to go closes it. ShowList gets its
 * rows from listRows, which the generic-name list overrides: first to settle a text that fits a
 * single row, then to feed the pick list. Some list of the same class name must have connected
 * before ShowList is called.
 */
#include "platform/components/clsMedicineList.h"

#include "base/DbError.h"
#include "base/MsgBox.h"
#include "platform/components/ComponentConnection.h"
#include "platform/components/ComponentSeam.h"
#include "platform/components/frmPickList.h"

#include <map>
#include <QLineEdit>
#include <memory>

namespace {

// @drug 1 for drugs, 0 for supplies; @inUse 1 leaves out the inactive items; a location other
// than "" keeps the items stocked there, drugs and supplies alike (the location decides what it
// stocks).
const QString kByItemNameSql = QStringLiteral(R"sql(
SELECT m.ItemID AS "Code", m.ItemName AS "Description", m.GenericName AS "Generic Name", m.Unit AS "Unit"
FROM INVENTORY..tbInvMaster m
WHERE (m.IsDrug = ? OR ? <> '') AND (? = 0 OR m.Status = 0)
  AND (? = '' OR EXISTS (SELECT 1 FROM INVENTORY..tbInvLocationStock s WHERE s.ItemID = m.ItemID AND s.LocationID = ?))
  AND (m.ItemID LIKE ? ESCAPE '\' OR m.ItemName LIKE ? ESCAPE '\' OR m.ItemName LIKE ? ESCAPE '\')
ORDER BY m.ItemName LIMIT 500)sql");

// The drugs by their generic name, then (@inUse 0) the generic names of the catalogue, each
// generic name before its drugs.
const QString kByGenericNameSql = QStringLiteral(R"sql(
SELECT "Code", "Generic Name", "Description", "Unit" FROM (
    SELECT ItemID AS "Code", GenericName AS "Generic Name", ItemName AS "Description", Unit AS "Unit", 1 AS SortGroup
    FROM INVENTORY..tbInvMaster
    WHERE IsDrug = ? AND (? = 0 OR Status = 0)
      AND (ItemID LIKE ? ESCAPE '\' OR GenericName LIKE ? ESCAPE '\' OR GenericName LIKE ? ESCAPE '\')
    UNION ALL
    SELECT GenericID, GenericName, ClassificationName, NULL, 0
    FROM INVENTORY..tbInvGeneric
    WHERE ? = 0 AND (GenericID LIKE ? ESCAPE '\' OR GenericName LIKE ? ESCAPE '\' OR GenericName LIKE ? ESCAPE '\')
)
ORDER BY "Generic Name", SortGroup, "Description" LIMIT 500)sql");

// A component library: the lists of one kind alive, and the connection they share. The connection
// closes with the last list of its kind.
struct ListLibrary
{
    int lists = 0;
    std::unique_ptr<Connection> connection;
};

ListLibrary& library(const QString& className)
{
    // The map lives from the first call to the end of the program. A name not seen before gets an
    // entry with no lists and no connection, and references to entries stay valid while other
    // names are added.
    static std::map<QString, ListLibrary> libraries;
    return libraries[className];
}

} // namespace

clsMedicineList::clsMedicineList(const QString& className) : m_className(className)
{
    ++library(m_className).lists;
}

clsMedicineList::~clsMedicineList()
{
    // className() is not virtual and returns the stored name, so a generic-name list is recorded
    // under its own name even from this base destructor.
    ComponentSeam::record(QStringLiteral("release ") + className());
    ListLibrary& lib = library(m_className);
    // With a drug list and a supply list of one kind the count is 2: the first to go leaves 1 and
    // the connection open, the second brings it to 0 and closes it. The map entry stays and serves
    // the next list made.
    if (--lib.lists == 0)
        lib.connection.reset();
}

bool clsMedicineList::Connected() const { return library(m_className).connection != nullptr; }

bool clsMedicineList::InitConnection(const QString& connectionText)
{
    const QString call = className() + QStringLiteral(".InitConnection");
    ComponentSeam::record(call);
    if (ComponentSeam::refused(call))
        return false;
    // Opened into a local first, so a failure leaves the shared connection as it was.
    std::unique_ptr<Connection> opened = openComponentConnection(connectionText, QStringLiteral("INVENTORY..tbInvMaster"));
    if (!opened)
        return false;
    // This closes the previous connection for every list of the kind, so a reference obtained
    // earlier from connection() must not be used afterwards.
    library(m_className).connection = std::move(opened);
    return true;
}

void clsMedicineList::setDrugsORCSR(bool drugs)
{
    ComponentSeam::record(className() + QStringLiteral(".DrugsORCSR=") + (drugs ? QStringLiteral("True") : QStringLiteral("False")));
    m_drugs = drugs;
    // Set even when the value equals the default, so DrugsORCSRSet() tells a choice made from the
    // default left alone.
    m_drugsSet = true;
}

Connection& clsMedicineList::connection() const
{
    ListLibrary& lib = library(m_className);
    if (!lib.connection)
        throw DbError(className() + QStringLiteral(": the drug list is not connected."));
    return *lib.connection;
}

Recordset clsMedicineList::listRows(const QString& typed, bool inUseOnly, const QString& location) const
{
    const QString start = likeStart(typed);
    // The order follows the placeholders: the location is bound three times, to lift the drug
    // test, to switch the stock test off when empty, and to name the place. The last pattern asks
    // for a space before the text: if start is "syr%", "% syr%" finds a later word of the name.
    return connection().OpenRecordset(kByItemNameSql, {m_drugs ? 1 : 0, location, inUseOnly ? 1 : 0, location, location, start,
                                                       start, QStringLiteral("% ") + start});
}

// The location is ignored here: this list is not narrowed by where an item is stocked.
Recordset clsGenericNameList::listRows(const QString& typed, bool inUseOnly, const QString&) const
{
    const QString start = likeStart(typed);
    const QString laterWord = QStringLiteral("% ") + start;
    const int inUse = inUseOnly ? 1 : 0;
    // inUse is bound once for each half of the union. With 1 the first half drops inactive drugs
    // and the second half, which needs 0, gives no generic names at all.
    return connection().OpenRecordset(kByGenericNameSql, {m_drugs ? 1 : 0, inUse, start, start, laterWord, inUse, start,
                                                          start, laterWord});
}

QString clsMedicineList::ShowList(QString& search, bool inUseOnly, const QString& location)
{
    connection();   // an unconnected list refuses before anything is shown
    // A blank text goes straight to the list, so nothing is taken on the user's behalf before a
    // letter is typed.
    if (!search.trimmed().isEmpty()) {
        Recordset matches = listRows(search, inUseOnly, location);
        // Both no match and several matches go on to the list. A single match returns its first
        // column, the code, and leaves `search` unchanged.
        if (matches.RecordCount() == 1)
            return matches.text(0);
    }
    frmPickList::Look look;
    look.objectName = QStringLiteral("frmMedicineList");
    look.searchCaption = searchCaption();
    // The row source captures the filter and location by value and this list by pointer; the
    // dialog is local, so it ends before the list does.
    frmPickList list(
        m_drugs ? QStringLiteral("Medicines") : QStringLiteral("Supplies"),
        [this, inUseOnly, location](const QString& typed) { return listRows(typed, inUseOnly, location); }, true,
        look, m_owner);
    list.txtSearch->setText(search.trimmed());
    list.Load_List();
    const bool picked = ShowModal(&list) == QDialog::Accepted;
    // Handed back on a cancel too, so the caller has the last text typed whatever the outcome.
    search = list.txtSearch->text();
    return picked ? list.PickedKey() : QString();
}

QString clsMedicineList::ShowList(QLineEdit* entry, bool inUseOnly)
{
    QString search = entry ? entry->text() : QString();
    // The box is only read: the text last typed in the list ends in the local variable, and a null
    // box starts from an empty text.
    return ShowList(search, inUseOnly);
}
