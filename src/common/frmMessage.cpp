/*
 * Builds a small fixed dialog with its own painted title strip and three buttons, and turns the
 * button pressed into a one-letter answer. Each handler writes DialogAnswers.MessageChoice first
 * and then ends the dialog, so the letter is in place by the time the caller goes on.
 */
#include "common/frmMessage.h"

#include "base/Controls.h"
#include "base/Forms.h"
#include "shared/modGlobals.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

frmMessage::frmMessage(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmMessage"));
    setFixedSize(twips(4500), twips(1695));
    move(twips(3645), twips(2985));
    QPalette pal = palette();
    // Takes the application's button colour as the background; without the auto-fill below, a
    // child of another window would not be sure to paint it.
    pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);

    ControlBuilder b(this);
    // A strip in the active caption's colour that looks like a title bar.
    picTitle = b.add<QFrame>(QStringLiteral("picTitle"), 0, 0, 4500, 285);
    // A plain frame does not fill its own background, so without this the strip's colour would not
    // show.
    picTitle->setAutoFillBackground(true);
    QPalette strip = picTitle->palette();
    strip.setColor(QPalette::Window, QApplication::palette().color(QPalette::Active, QPalette::Highlight));
    picTitle->setPalette(strip);
    lblTitle = b.on(picTitle).label(QStringLiteral("lblTitle"), QStringLiteral("Message"), 60, 0, 3000, 285);
    lblTitle->setFont(formFont(8.25, true));
    QPalette white = lblTitle->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    lblTitle->setPalette(white);

    imgIcon = b.label(QStringLiteral("imgIcon"), QString(), 120, 420, 480, 480);
    imgIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    lblMessage = b.label(QStringLiteral("lblMessage"), QStringLiteral("Patient is already registered. Do you want to ?"),
                         720, 360, 3660, 660);
    lblMessage->setWordWrap(true);
    lblMessage->setFont(formFont(11.25, true));

    cmdEdit = b.button(QStringLiteral("cmdEdit"), QStringLiteral("&Edit Record"), 180, 1140, 1335, 405);
    // Placed to even the gaps: the first button ends at 180 + 1335 = 1515, 68 before this one,
    // which ends at 2918, 67 before the third.
    cmdRevoke = b.button(QStringLiteral("cmdRevoke"), QStringLiteral("&Revoke"), 1583, 1140, 1335, 405);
    cmdCancel = b.button(QStringLiteral("cmdCancel"), QStringLiteral("&Exit"), 2985, 1140, 1335, 405);
    connect(cmdEdit, &QPushButton::clicked, this, &frmMessage::cmdEdit_Click);
    connect(cmdRevoke, &QPushButton::clicked, this, &frmMessage::cmdRevoke_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMessage::cmdCancel_Click);
    // The strip above stands where a caption bar would.
    Forms::setTitleBar(this, {.closeBox = false, .captionBar = false});
}

void frmMessage::cmdEdit_Click()
{
    DialogAnswers.MessageChoice = QStringLiteral("E");
    done(QDialog::Accepted);
}

void frmMessage::cmdRevoke_Click()
{
    DialogAnswers.MessageChoice = QStringLiteral("R");
    done(QDialog::Accepted);
}

// Ends with Accepted like the other two, so the dialog's result code cannot tell leaving from
// editing or revoking; a caller has to read MessageChoice.
void frmMessage::cmdCancel_Click()
{
    DialogAnswers.MessageChoice = QStringLiteral("C");
    done(QDialog::Accepted);
}
