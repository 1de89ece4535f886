/*
 * Asks what to do about a patient who is already registered and leaves the answer in
 * DialogAnswers.MessageChoice: E to edit the record, R to revoke, C to leave. Each of the three
 * buttons ends the dialog as Accepted, so a caller tells them apart by that letter and not by the
 * dialog's result. The window has no system frame; a coloured strip with its own label stands in
 * for the title bar.
 */
#include "shell/frmMessage.h"

#include "base/Twips.h"
#include "shared/modGlobals.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

frmMessage::frmMessage(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmMessage"));
    setFixedSize(twips(4500), twips(1695));
    move(twips(3645), twips(2985));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);

    // A strip in the active caption's colour that looks like a title bar.
    picTitle = new QFrame(this);
    picTitle->setObjectName(QStringLiteral("picTitle"));
    picTitle->setGeometry(twipsRect(0, 0, 4500, 285));
    // A child widget shows its parent's background unless it fills its own; without this the
    // strip's colour set below would not appear.
    picTitle->setAutoFillBackground(true);
    QPalette strip = picTitle->palette();
    strip.setColor(QPalette::Window, QApplication::palette().color(QPalette::Active, QPalette::Highlight));
    picTitle->setPalette(strip);
    // A child of the strip, so its place counts from the strip's corner and not from the dialog's.
    lblTitle = new QLabel(QStringLiteral("Message"), picTitle);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(twipsRect(60, 0, 3000, 285));
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSizeF(8.25);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    QPalette white = lblTitle->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    lblTitle->setPalette(white);

    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setGeometry(twipsRect(120, 420, 480, 480));
    // At 96 dots to the inch, 480 twips are 32 pixels (1440 twips to the inch), so the picture
    // just fills its label.
    imgIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    lblMessage = new QLabel(QStringLiteral("Patient is already registered. Do you want to ?"), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    lblMessage->setGeometry(twipsRect(720, 360, 3660, 660));
    QFont messageFont(QStringLiteral("Arial"));
    messageFont.setPointSizeF(11.25);
    messageFont.setBold(true);
    lblMessage->setFont(messageFont);

    // The three buttons are 1335 wide and start at 180, 1583 and 2985. That leaves gaps of 68 and
    // 67 between them and a margin of 180 at both ends of the 4500.
    cmdEdit = new QPushButton(QStringLiteral("&Edit Record"), this);
    cmdEdit->setObjectName(QStringLiteral("cmdEdit"));
    cmdEdit->setGeometry(twipsRect(180, 1140, 1335, 405));
    cmdRevoke = new QPushButton(QStringLiteral("&Revoke"), this);
    cmdRevoke->setObjectName(QStringLiteral("cmdRevoke"));
    cmdRevoke->setGeometry(twipsRect(1583, 1140, 1335, 405));
    cmdCancel = new QPushButton(QStringLiteral("&Exit"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twipsRect(2985, 1140, 1335, 405));
    connect(cmdEdit, &QPushButton::clicked, this, &frmMessage::cmdEdit_Click);
    connect(cmdRevoke, &QPushButton::clicked, this, &frmMessage::cmdRevoke_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMessage::cmdCancel_Click);
}

void frmMessage::cmdEdit_Click()
{
    // Stored before done() ends the dialog, so the caller finds the letter in place when it goes
    // on.
    DialogAnswers.MessageChoice = QStringLiteral("E");
    done(QDialog::Accepted);
}

void frmMessage::cmdRevoke_Click()
{
    DialogAnswers.MessageChoice = QStringLiteral("R");
    done(QDialog::Accepted);
}

void frmMessage::cmdCancel_Click()
{
    DialogAnswers.MessageChoice = QStringLiteral("C");
    done(QDialog::Accepted);
}
