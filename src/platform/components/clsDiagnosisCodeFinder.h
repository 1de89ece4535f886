#pragma once
#include <QString>

class Connection;
class QWidget;

// ICD-10 code search on the connection it is given. ValidateICDCode shows the component's own
// search dialog: the nurse finds a code by its beginning or by words of its description and reads
// it there; the code picked (or "" when none was) is the answer.
class clsDiagnosisCodeFinder
{
public:
    clsDiagnosisCodeFinder();
    ~clsDiagnosisCodeFinder();

    Connection* ActiveConnection() const { return m_connection; }
    void setActiveConnection(Connection* connection);

    QString ValidateICDCode(QWidget* owner = nullptr);

private:
    Connection* m_connection = nullptr;
};
