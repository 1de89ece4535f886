#pragma once
#include "platform/server/Connection.h"

#include <QString>

class QLineEdit;
class QWidget;

// The drug list, and (with DrugsORCSR False) the central supply's list of supplies. It reads the
// inventory through a connection of its own, which belongs to its component library rather than to
// one list: every list of one kind works through the connection that the last InitConnection of
// any of them opened, for as long as one list of that kind exists. So a supply list made beside a
// connected drug list of the same kind serves without connecting again.
class clsMedicineList
{
public:
    clsMedicineList() : clsMedicineList(QStringLiteral("clsMedicineList")) {}
    virtual ~clsMedicineList();

    // Opens the library's connection from the connection text; True when it can work. A list that
    // cannot connect leaves the connection its library already had.
    bool InitConnection(const QString& connectionText);
    bool Connected() const;

    // True: the list offers drugs; False: supplies. Drugs until told otherwise.
    bool DrugsORCSR() const { return m_drugs; }
    void setDrugsORCSR(bool drugs);
    bool DrugsORCSRSet() const { return m_drugsSet; }

    QString className() const { return m_className; }
    // Owner of the pick list.
    void setOwnerWindow(QWidget* owner) { m_owner = owner; }
    QWidget* ownerWindow() const { return m_owner; }

    // Offers the items in the pick list, searched by the text the user types, starting from
    // `search` (which holds the last search typed when the list closes); letters that match one
    // item only take it without a list. `inUseOnly` offers only the items in use; without it the
    // list offers every item the catalogue knows, inactive ones included (the entry windows refuse
    // those with their own message). A location ("21" the central supply) offers only the items
    // stocked there, drugs or supplies. Returns the code picked, or "" when the list was closed without a pick.
    // Raises DbError when the component is not connected.
    QString ShowList(QString& search, bool inUseOnly, const QString& location = {});
    // The same, starting from the letters typed in an entry box.
    QString ShowList(QLineEdit* entry, bool inUseOnly);

protected:
    explicit clsMedicineList(const QString& className);
    // The list's rows, code first, whose code or name (or a later word of the name) begins with
    // the text.
    virtual Recordset listRows(const QString& typed, bool inUseOnly, const QString& location) const;
    virtual QString searchCaption() const { return QStringLiteral("&Description"); }
    Connection& connection() const;

    QString m_className;
    bool m_drugs = true;
    bool m_drugsSet = false;
    QWidget* m_owner = nullptr;
};

// The drug list by generic name, used when the hospital settings ask for it: the drugs under their
// generic names and, unless only the items in use are asked for, the generic names themselves, so
// the pharmacy can be asked for a generic name and choose the stock item itself.
class clsGenericNameList : public clsMedicineList
{
public:
    clsGenericNameList() : clsMedicineList(QStringLiteral("clsGenericNameList")) {}

protected:
    Recordset listRows(const QString& typed, bool inUseOnly, const QString& location) const override;
    QString searchCaption() const override { return QStringLiteral("&Generic Name"); }
};
