#pragma once
#include "support/MessageScript.h"
#include "support/TestDatabase.h"

// The program as a test sees it: a fresh database with the test's fixture, a signed-on user of
// the unit ("TESTNURSE", employee code "E-0001") owning the shared connection, every shared
// variable at its start value, and every box answered by the script.
class ProgramSession
{
public:
    explicit ProgramSession(const QString& fixtureSql = {}, bool withDemo = false);
    ~ProgramSession();

    TestDatabase& db() { return m_db; }
    MessageScript& boxes() { return m_boxes; }

    // Adds a user with a (cheaply) hashed password and the given department codes.
    static void addUser(TestDatabase& db, const QString& userId, const QString& password,
                        const QStringList& departments, const QString& employeeCode = QStringLiteral("E-0009"));

private:
    TestDatabase m_db;
    MessageScript m_boxes;
};
