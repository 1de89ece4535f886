#pragma once
#include <QString>

class clsStatementConnection;

// The statement of account of one admission, shown in the component's own window. It reads
// through the statement connection it was created with.
class clsStatement
{
public:
    explicit clsStatement(clsStatementConnection* connection);
    ~clsStatement();

    QString AdmissionNumber;
    QString HospitalNumber;
    QString UserID;
    QString UserName;

    // Shows the statement of that admission. Raises DbError when the statement cannot be read.
    void ShowSOA(const QString& admissionNumber);

private:
    clsStatementConnection* m_connection;
};
