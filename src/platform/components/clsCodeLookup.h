#pragma once
#include <QString>

class Connection;

// Code searches by kind (addresses, nationalities, civil status, companies, doctors, ...) on the
// connection it is given.
class clsCodeLookup
{
public:
    clsCodeLookup();
    ~clsCodeLookup();

    QString MTS_Server() const { return m_server; }
    void setMTS_Server(const QString& server) { m_server = server; }
    // True: a search shows the component's pick list when more than one code matches.
    bool SearchMode() const { return m_searchMode; }
    void setSearchMode(bool on) { m_searchMode = on; }
    // Makes the component's record holders ready; searches need it first.
    void Initialize_Classes();
    bool Initialized() const { return m_initialized; }
    Connection* connection() const { return m_connection; }
    void setConnection(Connection* connection);
    QString CompanyName() const { return m_company; }
    void setCompanyName(const QString& name) { m_company = name; }

private:
    QString m_server;
    bool m_searchMode = false;
    bool m_initialized = false;
    Connection* m_connection = nullptr;
    QString m_company;
};
