#include "platform/components/frmSignOn.h"

#include "platform/components/clsSignedOn.h"
#include "base/Twips.h"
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

    lblUserID = new QLabel(QStringLiteral("&User Name"), this);
    lblUserID->setObjectName(QStringLiteral("lblUserID"));
    lblUserID->setGeometry(twipsRect(240, 300, 1200, 300));
    txtUserID = new QLineEdit(this);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    txtUserID->setGeometry(twipsRect(1500, 270, 3000, 330));
    txtUserID->setMaxLength(clsSignedOn::kMaxUserIdLength);
    lblUserID->setBuddy(txtUserID);

    lblPassword = new QLabel(QStringLiteral("&Password"), this);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    lblPassword->setGeometry(twipsRect(240, 780, 1200, 300));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setGeometry(twipsRect(1500, 750, 3000, 330));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(clsSignedOn::kMaxPasswordLength);
    lblPassword->setBuddy(txtPassword);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(1500, 1500, 1400, 420));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twipsRect(3100, 1500, 1400, 420));

    connect(cmdOK, &QPushButton::clicked, this, &frmSignOn::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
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
