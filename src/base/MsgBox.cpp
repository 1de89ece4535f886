#include "base/MsgBox.h"

#include "base/FirstPaint.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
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

int showRealBox(const MessageSeam::Box& box)
{
    QMessageBox mb(QApplication::activeWindow());
    mb.setObjectName(QStringLiteral("MsgBox"));
    mb.setWindowTitle(box.title);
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
    exitAfterBoxWhenAsked(&mb, box.text);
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
