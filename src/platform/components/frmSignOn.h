#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class clsSignedOn;

// The sign-on component's own dialog: user name and password, checked against the department.
class frmSignOn : public QDialog
{
    Q_OBJECT
public:
    frmSignOn(clsSignedOn* component, QWidget* owner = nullptr);

    QLabel* lblUserID;
    QLineEdit* txtUserID;
    QLabel* lblPassword;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    static constexpr int kMaxAttempts = 3;
    // What the dialog says when a box is empty: no try is used up.
    static const QString kTypeUserName;
    static const QString kTypePassword;
    // The refusal after the last try, after which the program ends.
    static const QString kLastTryRefused;

private:
    void cmdOK_Click();
    clsSignedOn* m_component;
    int m_attempts = 0;
};
