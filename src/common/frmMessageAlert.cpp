/*
 * Shows a fixed warning in the middle of the primary screen and records a yes-or-no answer in
 * DialogAnswers.SendRequestsNow. A button goes through cmdOption_Click, any other way of closing
 * through reject; both set the answer before the dialog ends, so it agrees with the result code.
 */
#include "common/frmMessageAlert.h"

#include "base/Controls.h"
#include "base/Forms.h"
#include "platform/controls/VbColor.h"
#include "shared/modGlobals.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

const QString frmMessageAlert::kMessage = QStringLiteral(
    "  The request entered were not yet sent to the departments!                      Press Yes Button to send the "
    "request now                                  Press No Button to cancel the request.");

frmMessageAlert::frmMessageAlert(QWidget* owner)
    : QDialog(owner)
{
    Forms::setTitleBar(this);
    setObjectName(QStringLiteral("frmMessageAlert"));
    setWindowTitle(QStringLiteral("IMPORTANT MESSAGE"));
    setFixedSize(twips(7575), twips(1830));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, vbColor(0x0080FFFF));
    setPalette(pal);
    setAutoFillBackground(true);
    // Needs the fixed size set above, since rect() gives the half width and height to take off the
    // centre. With no screen the dialog is not moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    ControlBuilder b(this);
    imgIcon = b.label(QStringLiteral("imgIcon"), QString(), 120, 180, 480, 480);
    imgIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    // Four lines high: the program's font breaks the message once more than the drawing did.
    lblMessage = b.label(QStringLiteral("lblMessage"), kMessage, 720, 60, 6735, 1170);
    lblMessage->setWordWrap(true);
    lblMessage->setFont(formFont(12, true, QStringLiteral("MS Sans Serif")));
    QPalette black = lblMessage->palette();
    // The background is a fixed colour, so the text is fixed too and does not follow the desktop's
    // palette.
    black.setColor(QPalette::WindowText, Qt::black);
    lblMessage->setPalette(black);

    // The order matters: cmdOption_Click takes index 0 as YES and any other as NO.
    cmdOption = b.buttonArray(QStringLiteral("cmdOption"), {QStringLiteral("YES"), QStringLiteral("NO")}, 2400, 1260,
                              1335, 450, 1500);
    for (QPushButton* button : cmdOption)
        button->setFont(formFont(12, true));
    onArrayClicked(cmdOption, this, [this](int index) { cmdOption_Click(index); });
}

void frmMessageAlert::cmdOption_Click(int index)
{
    DialogAnswers.SendRequestsNow = index == 0;
    // done does not call reject, so a NO from the button is recorded by the line above alone.
    done(index == 0 ? QDialog::Accepted : QDialog::Rejected);
}

void frmMessageAlert::reject()
{
    // Closed without a button: nobody confirmed the sending, so the answer is NO.
    DialogAnswers.SendRequestsNow = false;
    QDialog::reject();
}
