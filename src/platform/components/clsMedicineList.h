#pragma once
#include "platform/server/Connection.h"

#include <QString>
#include <memory>

class QWidget;

// The drug list, and (with DrugsORCSR False) the central supply's list of supplies. It reads the
// inventory through a connection of its own.
class clsMedicineList
{
public:
    clsMedicineList() : clsMedicineList(QStringLiteral("clsMedicineList")) {}
    virtual ~clsMedicineList();

    // Opens the component's connection from the connection text; True when it can work.
    bool InitConnection(const QString& connectionText);
    bool Connected() const { return m_connection != nullptr; }

    // True: the list offers drugs; False: supplies. Drugs until told otherwise.
    bool DrugsORCSR() const { return m_drugs; }
    void setDrugsORCSR(bool drugs);
    bool DrugsORCSRSet() const { return m_drugsSet; }

    QString className() const { return m_className; }
    // Owner of the pick list.
    void setOwnerWindow(QWidget* owner) { m_owner = owner; }

    // Offers the items in the pick list, searched by the text the user types (starting from
    // `searchText`, which holds the last search typed when the list closes). `inUseOnly` leaves out
    // items the inventory no longer carries. Returns the code of the item picked, or "" when the
    // list was closed without a pick. Raises DbError when the component is not connected.
    QString ShowList(QString& searchText, bool inUseOnly);

protected:
    // How the list names its items: by the item's own name, or by its generic name.
    enum class Naming { ItemName, GenericName };
    clsMedicineList(const QString& className, Naming naming = Naming::ItemName)
        : m_className(className), m_naming(naming)
    {
    }
    QString m_className;
    Naming m_naming;
    std::unique_ptr<Connection> m_connection;
    bool m_drugs = true;
    bool m_drugsSet = false;
    QWidget* m_owner = nullptr;
};

// The drug list by generic name, used when the hospital settings ask for it.
class clsGenericNameList : public clsMedicineList
{
public:
    clsGenericNameList() : clsMedicineList(QStringLiteral("clsGenericNameList"), Naming::GenericName) {}
};
