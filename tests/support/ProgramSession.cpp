/*
 * Opens a test's database and signs a test nurse on, so that code relying on the program's shared
 * variables can run as after a real sign-on. The constructor resets those variables, installs the
 * windows, adds the user, signs her on through the ordinary path, then makes the ward components;
 * the destructor deletes them and resets again. The static helpers write users and access codes
 * with cheap hashes. Because the state is global, one session at a time can stand.
 */
#include "support/ProgramSession.h"

#include "platform/components/clsSignedOn.h"
#include "platform/components/clsWardActivity.h"
#include "platform/server/AccessCodes.h"
#include "reports/frmReportViewer.h"
#include "record/frmFinal.h"
#include "registration/frmPreviousPatient.h"
#include "shared/modGlobals.h"

#include <sodium.h>
#include <stdexcept>

namespace {
QString cheapHash(const QString& secret)
{
    // sodium_init() returns 1 when already initialised, so repeated calls pass and only a negative
    // result is a failure.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium did not start");
    // The cheapest Argon2id settings: verification reads them from the hash, so tests stay fast.
    const QByteArray bytes = secret.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0)
        throw std::runtime_error("hashing failed");
    return QString::fromLatin1(hash);
}
} // namespace

void ProgramSession::enrolAccessCode(TestDatabase& db, const QString& userId, const QString& code)
{
    // Takes the cipher key from the test database's own connection; the other overload is for a
    // caller that brings its key.
    enrolAccessCode(db, userId, code, AccessCodes::installationCipher(db.connection()));
}

void ProgramSession::enrolAccessCode(TestDatabase& db, const QString& userId, const QString& code, const CipherKey& cipher)
{
    // The hash is of the code after Crypt_Text, not of the code as typed, so a check must encrypt
    // with the same key before verifying.
    db.exec(QStringLiteral("INSERT INTO CLINICAL_AREA..tbUserAccessCode (UserID, AccessCodeHash) VALUES (?, ?)"),
            {userId, cheapHash(Crypt_Text(QStringLiteral("E"), cipher, code))});
}

void ProgramSession::addUser(TestDatabase& db, const QString& userId, const QString& password,
                             const QStringList& departments, const QString& employeeCode)
{
    db.exec(QStringLiteral("INSERT INTO Password..tbPasswordUser (UserID, EmployeeCode, LastName, FirstName, "
                           "MiddleName, PasswordHash, Active) VALUES (?, ?, ?, ?, ?, ?, 1)"),
            {userId, employeeCode, QStringLiteral("DELA CRUZ"), QStringLiteral("MARIA"), QStringLiteral("SANTOS"),
             cheapHash(password)});
    // One row for each department; an empty list leaves a user who belongs to none.
    for (const QString& dept : departments)
        db.exec(QStringLiteral("INSERT INTO Password..tbPasswordUserDept (UserID, DeptCode) VALUES (?, ?)"),
                {userId, dept});
}

ProgramSession::ProgramSession(const QString& fixtureSql, bool withDemo) : m_db(fixtureSql, withDemo)
{
    ResetGlobals();
    installReportWindows();
    installRecordWindows();
    installPreviousPatientPicker();
    // The user must be in the database before signOn() below, with the same password and with
    // department 9, the one the sign-on is set to.
    addUser(m_db, QStringLiteral("TESTNURSE"), QStringLiteral("test-password"), {QStringLiteral("9")},
            QStringLiteral("E-0001"));
    SignedOn = new clsSignedOn(m_db.path());
    SignedOn->setPasswordDeptCode(QStringLiteral("9"));
    // An empty text means the sign-on was accepted; anything else is the reason and ends the
    // test's set-up.
    const QString refusal = SignedOn->signOn(QStringLiteral("TESTNURSE"), QStringLiteral("test-password"));
    if (!refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    Session.IsConnected = true;
    // Every record window lists the patient's requests through it.
    WardRequest = new clsWardRequest(QString());
    // And its result tabs their results.
    WardResults = new clsWardResults(QString());
}

ProgramSession::~ProgramSession()
{
    // Deletes whatever the shared variables hold now, which may be null. The database member
    // outlives this body, so the components go while it is still there.
    delete WardRequest;
    delete WardResults;
    delete SignedOn;
    SignedOn = nullptr;
    ResetGlobals();
}
