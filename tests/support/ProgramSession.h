#pragma once
#include "support/MessageScript.h"
#include "support/TestDatabase.h"
#include "base/modEncryption.h"

// The program as a test sees it: a fresh database with the test's fixture, a signed-on user of
// the unit ("TESTNURSE", employee code "E-0001") owning the shared connection, the nursing request
// and result components, every other shared variable at its start value, and every box answered by the script.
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

    // Gives a user an access code enciphered with the installation's cipher (or another one), kept
    // as the server keeps it: a (cheaply) hashed form.
    static void enrolAccessCode(TestDatabase& db, const QString& userId, const QString& code);
    static void enrolAccessCode(TestDatabase& db, const QString& userId, const QString& code, const CipherKey& cipher);

private:
    TestDatabase m_db;
    MessageScript m_boxes;
};
