#pragma once
#include "platform/server/Connection.h"

#include <QPointer>
#include <QString>
#include <QWidget>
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

    // Shows the sign-on dialog; returns when it closes.
    void ShowMain();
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

    // Checks a user against the department code and, when accepted, opens the connection.
    // Returns an empty text on success, else the refusal to show.
    QString signOn(const QString& userId, const QString& password);

    // The refusals, as the dialog shows them.
    static const QString kInvalidCredentials;
    static const QString kNoDepartmentAccess;

    // Makes the stored form of a password (a salted Argon2id hash).
    static QString hashPassword(const QString& password);

private:
    QString m_path;
    QString m_deptCode;
    QPointer<QWidget> m_owner;
    std::unique_ptr<Connection> m_connection;
    QString m_userId;
    QString m_employeeCode;
    QString m_employeeName;
};
