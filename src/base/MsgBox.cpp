#include "base/MsgBox.h"

#include "base/FirstPaint.h"
#include "base/Forms.h"
#include "base/ModalKeys.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

namespace {
constexpr int kTitleBarRoom = 160;

MessageSeam::BoxHandler& boxHandler()
{
    static MessageSeam::BoxHandler h;
    return h;
}
MessageSeam::DialogHandler& dialogHandler()
{
    static MessageSeam::DialogHandler h;
    return h;
}

// A box is as narrow as its text, and the window manager cuts a title wider than the box down to
// its first letter ("C..."): a box is wide enough for its title beside the title bar's icon and
// buttons.
void widenForTitle(QMessageBox& mb)
{
    auto* grid = qobject_cast<QGridLayout*>(mb.layout());
    if (!grid)
        return;
    QFont bold = mb.font();
    bold.setBold(true);
    const int width = QFontMetrics(bold).horizontalAdvance(mb.windowTitle()) + kTitleBarRoom;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

int showRealBox(const MessageSeam::Box& box)
{
    QMessageBox mb(QApplication::activeWindow());
    mb.setObjectName(QStringLiteral("MsgBox"));
    mb.setWindowTitle(box.title);
    // A box has its close box alone: minimised, it would take the windows it stands over with it
    // and leave the program waiting on a box no one can see.
    Forms::setTitleBar(&mb);
    mb.setTextFormat(Qt::PlainText);
    mb.setText(box.text);
    switch (box.icon()) {
    case vbCritical: mb.setIcon(QMessageBox::Critical); break;
    case vbQuestion: mb.setIcon(QMessageBox::Question); break;
    case vbExclamation: mb.setIcon(QMessageBox::Warning); break;
    case vbInformation: mb.setIcon(QMessageBox::Information); break;
    default: mb.setIcon(QMessageBox::NoIcon);
    }
    struct Choice { QMessageBox::StandardButton button; int answer; };
    std::vector<Choice> choices;
    switch (box.buttons()) {
    case vbOKCancel: choices = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbAbortRetryIgnore:
        choices = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
        break;
    case vbYesNoCancel:
        choices = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbYesNo: choices = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: choices = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: choices = {{QMessageBox::Ok, vbOK}};
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice& c : choices)
        buttons |= c.button;
    mb.setStandardButtons(buttons);
    size_t defaultIndex = (box.style & vbDefaultButton3) ? 2 : (box.style & vbDefaultButton2) ? 1 : 0;
    if (defaultIndex < choices.size())
        mb.setDefaultButton(choices[defaultIndex].button);
    widenForTitle(mb);
    exitAfterBoxWhenAsked(&mb, box.text);
    const auto typedAhead = ModalKeys::keepTypedAheadFrom(mb);
    const auto clicked = static_cast<QMessageBox::StandardButton>(mb.exec());
    for (const Choice& c : choices)
        if (c.button == clicked)
            return c.answer;
    // Closed with Escape or the close box: the cancelling answer, else the only one.
    for (const Choice& c : choices)
        if (c.answer == vbCancel || c.answer == vbNo)
            return c.answer;
    return choices.front().answer;
}
} // namespace

int MsgBox(const QString& prompt, int style, const QString& title)
{
    const MessageSeam::Box box{title, prompt, style};
    if (auto& h = boxHandler())
        return h(box);
    return showRealBox(box);
}

int ShowModal(QDialog* dialog)
{
    if (auto& h = dialogHandler())
        return h(dialog);
    return MessageSeam::showModalAsTheProgramDoes(dialog);
}

int MessageSeam::showModalAsTheProgramDoes(QDialog* dialog)
{
    // A window that takes typing takes every key typed at it, in order; a window of buttons asks a
    // question, which no key typed before it stood may answer.
    const auto keys = ModalKeys::takesTyping(*dialog) ? ModalKeys::giveTypingTo(*dialog)
                                                      : ModalKeys::keepTypedAheadFrom(*dialog);
    return dialog->exec();
}

namespace MessageSeam {
void setBoxHandler(BoxHandler handler) { boxHandler() = std::move(handler); }
void setDialogHandler(DialogHandler handler) { dialogHandler() = std::move(handler); }
void reset()
{
    boxHandler() = nullptr;
    dialogHandler() = nullptr;
}
} // namespace MessageSeam
