#pragma once

class Connection;

// ICD-10 code search on the connection it is given.
class clsDiagnosisCodeFinder
{
public:
    clsDiagnosisCodeFinder();
    ~clsDiagnosisCodeFinder();

    Connection* ActiveConnection() const { return m_connection; }
    void setActiveConnection(Connection* connection);

private:
    Connection* m_connection = nullptr;
};
