/*
 * Asks for a user ID and password and checks them against the database with a stored procedure,
 * leaving the result in the shared ValidatedUser. Keys reach previewKey first, through the event
 * filter on the two boxes or through the dialog's own key handler; Enter in the password box
 * starts the check. Validate_User sets the name, then txtAccessCode_Enter sets the ID and closes
 * the dialog. One refusal closes it as well, so there is no second try within the same showing.
 */
#include "common/frmTransaction_UserValidation.h"

#include "base/Controls.h"
#include "base/Forms.h"
#include "base/modEncryption.h"
#include "platform/server/AccessCodes.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr auto kCheckUserAccess = "CLINICAL_AREA..spCheckRozuzOvivUserAccess";

} // namespace

frmTransaction_UserValidation::frmTransaction_UserValidation(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTransaction_UserValidation"));
    setWindowTitle(QString());
    setFixedSize(twipsSize(3495, 2490));
    setAutoFillBackground(true);
    setPalette(QPalette(palette().color(QPalette::Window)));

    ControlBuilder b(this);
    QLabel* band = b.label({}, {}, 0, 0, 3495, 495);
    band->setStyleSheet(QStringLiteral("background-color: #000080;"));
    lblHeading = b.label(QStringLiteral("lblHeading"), QStringLiteral("Access Code Entry"), 120, 90, 3255, 315);
    lblHeading->setFont(formFont(12, false));
    lblHeading->setStyleSheet(QStringLiteral("color: white; background-color: #000080;"));
    lblPrompt = b.label(QStringLiteral("lblPrompt"), QStringLiteral("Please sign in to validate user..."), 120, 600, 3255, 255);

    const QString blue = QStringLiteral("color: blue;");
    b.label(QStringLiteral("lblUserID"), QStringLiteral("User Code / ID"), 240, 960, 3015, 255)->setStyleSheet(blue);
    txtUserID = b.textBox(QStringLiteral("txtUserID"), 240, 1200, 3015, 420);
    b.label(QStringLiteral("lblAccessCode"), QStringLiteral("User Password"), 240, 1680, 3015, 255)->setStyleSheet(blue);
    txtAccessCode = b.textBox(QStringLiteral("txtAccessCode"), 240, 1920, 3015, 420);
    txtAccessCode->setEchoMode(QLineEdit::Password);
    for (QLineEdit* box : {txtUserID, txtAccessCode}) {
        box->setFont(formFont(14.25, false));
        box->setStyleSheet(QStringLiteral("color: blue; background-color: white;"));
        box->installEventFilter(this);
    }
    setTabOrder(txtUserID, txtAccessCode);
    // A fixed border without caption or control box: no title bar at all.
    Forms::setTitleBar(this, {.closeBox = false, .captionBar = false});
    // Stays last: Form_Load puts the focus in txtUserID, which must exist by then.
    Form_Load();
}

// Clears both answers before anything is typed, so a user accepted in an earlier dialog cannot be
// taken for this one's.
void frmTransaction_UserValidation::Form_Load()
{
    ValidatedUser.ValidatedUserID = QString();
    ValidatedUser.ValidatedUserName = QString();
    txtUserID->setFocus(Qt::OtherFocusReason);
}

bool frmTransaction_UserValidation::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first because the cast to QKeyEvent holds only for key events. Returning
    // true stops the key before the box sees it.
    if (event->type() == QEvent::KeyPress && previewKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Gets the keys pressed while neither box has the focus, and those a box passed up unused. Here
// the target is the dialog itself, so Enter is consumed and does nothing.
void frmTransaction_UserValidation::keyPressEvent(QKeyEvent* event)
{
    if (!previewKey(this, event))
        QDialog::keyPressEvent(event);
}

bool frmTransaction_UserValidation::previewKey(QObject* target, QKeyEvent* key)
{
    // An apostrophe keystroke is swallowed wherever the focus is, so it is never entered in either
    // box.
    if (key->text() == QLatin1String("'"))
        return true;
    if (key->key() == Qt::Key_Escape) {
        ValidatedUser.ValidatedUserID = QString();
        reject();
        return true;
    }
    // Both Enter keys count, the main one and the keypad's. Any other key goes on to its usual
    // handling.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (target == txtUserID)
        txtAccessCode->setFocus(Qt::TabFocusReason);
    else if (target == txtAccessCode)
        runGuarded(QString(), [this] { txtAccessCode_Enter(); });
    return true;
}

// If Validate_User throws, neither accept nor reject is reached here, and the ID is left as it
// was.
void frmTransaction_UserValidation::txtAccessCode_Enter()
{
    if (Validate_User()) {
        ValidatedUser.ValidatedUserID = txtUserID->text().trimmed();
        accept();
        return;
    }
    MsgBox(QStringLiteral("Unauthorized User for this department"), vbInformation | vbOKOnly, QStringLiteral("Message"));
    ValidatedUser.ValidatedUserID = QString();
    reject();
}

bool frmTransaction_UserValidation::Validate_User()
{
    const QString userId = txtUserID->text().trimmed();
    const QString code = txtAccessCode->text().trimmed();
    // Every workstation on the database enciphers with the installation's values; one that cannot
    // have them says so here, in place of a refusal that would blame the user.
    const CipherKey cipher = AccessCodes::installationCipher(Db());
    // The code is trimmed before it is enciphered, so " abc " and "abc" give the same text, and
    // the result is trimmed again before it is sent.
    const QString enciphered = Crypt_Text(QStringLiteral("E"), cipher, code).trimmed();
    Recordset rs = Db().CallProcedure(QString::fromLatin1(kCheckUserAccess), {userId, enciphered});
    // The procedure accepts by returning a row; no row at all is the refusal.
    if (rs.eof()) {
        ValidatedUser.ValidatedUserName = QString();
        return false;
    }
    // Reached only once a row has come back, so the cipher is reported only after a pair
    // enciphered with it was accepted.
    AccessCodes::acceptedWith(Db(), cipher);
    ValidatedUser.ValidatedUserName = rs.text(QStringLiteral("LastName")) + QStringLiteral(", ")
                                      + rs.text(QStringLiteral("FirstName")) + QStringLiteral(" ")
                                      + rs.text(QStringLiteral("MiddleName"));
    return true;
}
