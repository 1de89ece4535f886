/*
 * Asks whether requests that were entered but not yet sent should go out now, and leaves the
 * answer in DialogAnswers.SendRequestsNow. YES stores True and ends as Accepted; NO, like closing
 * the window without a button, stores False and ends as Rejected, so the flag and the dialog's
 * result agree.
 */
#include "shell/frmMessageAlert.h"

#include "base/Twips.h"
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
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMessageAlert"));
    setWindowTitle(QStringLiteral("IMPORTANT MESSAGE"));
    setFixedSize(twips(7575), twips(1620));
    QPalette pal = palette();
    // The digits read blue, green, red: blue 80 with green FF and red FF gives a light yellow.
    pal.setColor(QPalette::Window, vbColor(0x0080FFFF));
    setPalette(pal);
    setAutoFillBackground(true);
    // Needs the fixed size set above, since half of it is taken from the screen's middle. With no
    // screen the window stays where the system puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setGeometry(twipsRect(120, 180, 480, 480));
    imgIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    lblMessage = new QLabel(kMessage, this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    // Plain text keeps the message's runs of blanks, which rich text would shrink to one each.
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setWordWrap(true);
    lblMessage->setGeometry(twipsRect(720, 60, 6735, 900));
    QFont messageFont(QStringLiteral("MS Sans Serif"));
    messageFont.setPointSize(12);
    messageFont.setBold(true);
    lblMessage->setFont(messageFont);
    QPalette black = lblMessage->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    lblMessage->setPalette(black);

    QFont buttonFont(QStringLiteral("Arial"));
    buttonFont.setPointSize(12);
    buttonFont.setBold(true);
    const QStringList captions{QStringLiteral("YES"), QStringLiteral("NO")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(captions[i], this);
        b->setObjectName(QStringLiteral("cmdOption(%1)").arg(i));
        b->setFont(buttonFont);
        // YES starts at 2400 and NO at 3900, which leaves 165 between them.
        b->setGeometry(twipsRect(2400 + i * 1500, 1050, 1335, 450));
        // The index is captured by value, as the loop's variable is gone by the time of a click.
        connect(b, &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
        cmdOption.push_back(b);
    }
}

void frmMessageAlert::cmdOption_Click(int index)
{
    // Index 0 is YES, by the order of the captions above.
    DialogAnswers.SendRequestsNow = index == 0;
    done(index == 0 ? QDialog::Accepted : QDialog::Rejected);
}

// QDialog sends Escape and the close box here. The NO button ends through done() and does not pass
// this way, so it stores its own False.
void frmMessageAlert::reject()
{
    // Closed without a button: nobody confirmed the sending, so the answer is NO.
    DialogAnswers.SendRequestsNow = false;
    QDialog::reject();
}
