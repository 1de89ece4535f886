#pragma once
#include "platform/server/Connection.h"

#include <QString>
#include <memory>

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

protected:
    explicit clsMedicineList(const QString& className) : m_className(className) {}
    QString m_className;
    std::unique_ptr<Connection> m_connection;
    bool m_drugs = true;
    bool m_drugsSet = false;
};

// The drug list by generic name, used when the hospital settings ask for it.
class clsGenericNameList : public clsMedicineList
{
public:
    clsGenericNameList() : clsMedicineList(QStringLiteral("clsGenericNameList")) {}
};
