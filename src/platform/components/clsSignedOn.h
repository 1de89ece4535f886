#pragma once
#include "platform/server/Connection.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

// The current-user component: signs the user on with its own dialog and owns the program's one
// database connection. Users, their password hashes and their departments live in the Password
// database; the password itself is never stored, logged or shown.
class clsSignedOn
{
public:
    // The database file to sign on to; the program's own by default.
    explicit clsSignedOn(const QString& databasePath = {});
    ~clsSignedOn();

    QString PasswordDeptCode() const { return m_deptCode; }
    void setPasswordDeptCode(const QString& code) { m_deptCode = code; }
    void sethwndParentForm(QWidget* owner) { m_owner = owner; }

    // Shows the sign-on dialog; returns when it closes. `meanwhile`, when given, runs while the file
    // is made ready, before the dialog shows (the start's work that needs no file); what it throws
    // comes out of ShowMain as it was thrown.
    void ShowMain(const std::function<void()>& meanwhile = {});
    // True exactly when a user is signed on and the connection is open.
    bool Connected() const { return m_connection != nullptr; }
    // The shared connection: the same object at every read while signed on.
    Connection& SQLConnection();

    QString ServerName() const;
    QString Database() const;
    QString UserID() const;
    // The embedded server has no password; whoever asks gets empty text.
    QString ServerPassword() const { return {}; }
    QString EmployeeCode() const { return m_employeeCode; }
    QString employeename() const { return m_employeeName; }
    // A user's name as employeename gives the signed-on user's: "LAST, First Middle".
    static QString employeeNameOf(const QString& lastName, const QString& firstName, const QString& middleName);

    // Checks a user against the department code and, when accepted, opens the connection.
    // Returns an empty text on success, else the refusal to show. Every refusal reads the same,
    // whether the name is unknown, the password wrong, the department not the user's or the name
    // locked out, so that nothing tells a guesser which part was right.
    QString signOn(const QString& userId, const QString& password);

    // The refusal, as the dialog shows it.
    static const QString kInvalidCredentials;

    // After this many failed tries for one user name within the window, that name is refused for
    // the window's length, whichever workstation tries.
    static constexpr int kLockOutFailures = 5;
    static constexpr int kLockOutMinutes = 15;

    // The longest user name and password a user may have; the sign-on boxes take as many.
    static constexpr int kMaxUserIdLength = 30;
    static constexpr int kMaxPasswordLength = 128;
    static constexpr int kMinPasswordLength = 8;

    // Makes the stored form of a password (a salted Argon2id hash).
    static QString hashPassword(const QString& password);

    // A new user of the hospital's programs, with the departments whose programs they may use.
    struct NewUser
    {
        QString userId;
        QString employeeCode;
        QString lastName;
        QString firstName;
        QString middleName;
        QStringList departments;
    };
    // Adds a user with the hash of `password` to the database at `path` (made ready first). Raises
    // DbError when the name is taken or an entry is not acceptable.
    static void addUser(const QString& path, const NewUser& user, const QString& password);

    // Sees every password hash verified, before it is verified: the same work for a known and an
    // unknown user is what keeps the two apart from nobody. Empty to stop.
    using VerificationHook = std::function<void(const QByteArray& hash)>;
    static void setVerificationHook(VerificationHook hook);

private:
    QString m_path;
    QString m_deptCode;
    QPointer<QWidget> m_owner;
    std::unique_ptr<Connection> m_connection;
    // Open on the file, no user signed on through it yet.
    std::unique_ptr<Connection> m_prepared;
    QString m_userId;
    QString m_employeeCode;
    QString m_employeeName;
};
