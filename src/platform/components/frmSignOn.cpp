#include "platform/components/frmSignOn.h"

#include "platform/components/clsSignedOn.h"
#include "base/Controls.h"
#include "base/FirstPaint.h"
#include "base/Forms.h"
#include "base/MsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

const QString frmSignOn::kTypeUserName = QStringLiteral("Please type your user name.");
const QString frmSignOn::kTypePassword = QStringLiteral("Please type your password.");
const QString frmSignOn::kLastTryRefused =
    QStringLiteral("The user name or password is not correct. That was the last try, so the program will now close.");

frmSignOn::frmSignOn(clsSignedOn* component, QWidget* owner)
    : QDialog(owner), m_component(component)
{
    setObjectName(QStringLiteral("frmSignOn"));
    setWindowTitle(QStringLiteral("Sign On"));
    Forms::setTitleBar(this);
    setFixedSize(twips(4800), twips(2300));

    ControlBuilder b(this);
    lblUserID = b.label(QStringLiteral("lblUserID"), QStringLiteral("&User Name"), 240, 300, 1200, 300);
    txtUserID = b.textBox(QStringLiteral("txtUserID"), 1500, 270, 3000, 330);
    txtUserID->setMaxLength(clsSignedOn::kMaxUserIdLength);
    lblUserID->setBuddy(txtUserID);

    lblPassword = b.label(QStringLiteral("lblPassword"), QStringLiteral("&Password"), 240, 780, 1200, 300);
    txtPassword = b.textBox(QStringLiteral("txtPassword"), 1500, 750, 3000, 330);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(clsSignedOn::kMaxPasswordLength);
    lblPassword->setBuddy(txtPassword);

    cmdOK = b.button(QStringLiteral("cmdOK"), QStringLiteral("&OK"), 1500, 1500, 1400, 420);
    cmdOK->setDefault(true);
    cmdCancel = b.button(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 3100, 1500, 1400, 420);

    connect(cmdOK, &QPushButton::clicked, this, &frmSignOn::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    exitAfterFirstPaintWhenAsked(this);
}

void frmSignOn::cmdOK_Click()
{
    // A box left empty (an Enter pressed before the password was typed) is no try: nothing is
    // checked, the name's tries are not counted, and the keyboard goes to the box to fill.
    // A name is taken without its blanks; a password as typed.
    QLineEdit* empty = txtUserID->text().trimmed().isEmpty() ? txtUserID
                       : txtPassword->text().isEmpty()       ? txtPassword
                                                             : nullptr;
    if (empty) {
        MsgBox(empty == txtUserID ? kTypeUserName : kTypePassword, vbExclamation, QStringLiteral("Sign On"));
        empty->setFocus();
        return;
    }
    const QString refusal = m_component->signOn(txtUserID->text(), txtPassword->text());
    txtPassword->clear();
    if (refusal.isEmpty()) {
        accept();
        return;
    }
    // After the last try the program ends: the refusal says so instead of asking her to try again.
    const bool last = ++m_attempts >= kMaxAttempts;
    MsgBox(!last                                           ? refusal
           : refusal == clsSignedOn::kInvalidCredentials ? kLastTryRefused
                                                         : refusal + QStringLiteral("\n\nThe program will now close."),
           vbExclamation, QStringLiteral("Sign On"));
    if (last) {
        reject();
        return;
    }
    txtPassword->setFocus();
}
