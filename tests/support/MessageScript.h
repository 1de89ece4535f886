#pragma once
#include "base/MsgBox.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class QDialog;

// Answers the program's message boxes and modal dialogs without blocking, and records them.
// Unscripted boxes get their first button (OK, Yes, ...); unscripted dialogs are cancelled.
class MessageScript
{
public:
    MessageScript();
    ~MessageScript();

    // The answer to give the next box (vbYes, vbNo, vbOK, ...); `meanwhile` runs while that box is
    // up, before it is answered (another workstation at work as the nurse reads it).
    void answer(int reply, std::function<void()> meanwhile = {});
    // What to do with the next modal dialog: fill it, click it, return its result.
    void onDialog(std::function<int(QDialog*)> handler);
    // From here, on an X display, the boxes are shown as the program shows them, modal windows of
    // their own, and the nurse answers each with Enter through the keyboard once it has the
    // keyboard; the window manager then gives the keyboard back. Offscreen, where nothing gives it
    // back, they are answered as scripted. Recorded either way.
    void answerShownBoxesWithEnter();
    // A box or dialog that waits on the nurse while a transaction stands fails the test, unless the
    // test set that transaction up itself to show what becomes of it.
    void allowTransactionWhileWaiting() { m_transactionAllowed = true; }

    const std::vector<MessageSeam::Box>& boxes() const { return m_boxes; }
    QStringList texts() const;
    const MessageSeam::Box& last() const { return m_boxes.back(); }
    // Object names of the dialogs shown, in order.
    const QStringList& dialogs() const { return m_dialogs; }
    void clear();

private:
    void installBoxHandler();
    int onBox(const MessageSeam::Box& box);

    struct Answer
    {
        int reply;
        std::function<void()> meanwhile;
    };
    std::deque<Answer> m_answers;
    bool m_shown = false;
    bool m_transactionAllowed = false;
    std::deque<std::function<int(QDialog*)>> m_dialogHandlers;
    std::vector<MessageSeam::Box> m_boxes;
    QStringList m_dialogs;
};
