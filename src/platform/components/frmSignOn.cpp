#include "platform/components/frmSignOn.h"

#include "platform/components/clsSignedOn.h"
#include "base/Controls.h"
#include "base/FirstPaint.h"
#include "base/MsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmSignOn::frmSignOn(clsSignedOn* component, QWidget* owner)
    : QDialog(owner), m_component(component)
{
    setObjectName(QStringLiteral("frmSignOn"));
    setWindowTitle(QStringLiteral("Sign On"));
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
    const QString refusal = m_component->signOn(txtUserID->text(), txtPassword->text());
    txtPassword->clear();
    if (refusal.isEmpty()) {
        accept();
        return;
    }
    MsgBox(refusal, vbExclamation, QStringLiteral("Sign On"));
    if (++m_attempts >= kMaxAttempts) {
        reject();
        return;
    }
    txtPassword->setFocus();
}
