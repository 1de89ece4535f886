#pragma once
#include "platform/server/Connection.h"

#include <QString>
#include <memory>

class QLineEdit;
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

    // Shows the pick list starting from the letters in the entry box; returns the code picked,
    // empty when nothing was. Letters that match one item only take it at once. The callers pass False as the second value. Raises DbError.
    QString ShowList(QLineEdit* entry, bool option);
    // The same from a typed text, listing the items stocked at the location ("21" the central
    // supply).
    QString ShowList(const QString& typed, bool option, const QString& location);
    // Owner of the pick list.
    void setOwnerWindow(QWidget* owner) { m_owner = owner; }

protected:
    // The list's rows (code first, then the name) whose code or name begins with the text.
    virtual Recordset listRows(const QString& typed, const QString& location) const;
    QString pick(const QString& typed, const QString& location);
    Connection& connection() const;

    explicit clsMedicineList(const QString& className) : m_className(className) {}
    QString m_className;
    std::unique_ptr<Connection> m_connection;
    bool m_drugs = true;
    bool m_drugsSet = false;
    QWidget* m_owner = nullptr;
};

// The drug list by generic name, used when the hospital settings ask for it.
class clsGenericNameList : public clsMedicineList
{
public:
    clsGenericNameList() : clsMedicineList(QStringLiteral("clsGenericNameList")) {}

protected:
    Recordset listRows(const QString& typed, const QString& location) const override;
};
