#include "support/MessageScript.h"

#include "base/ModalKeys.h"
#include "platform/components/clsSignedOn.h"
#include "shared/modGlobals.h"
#include "support/Keyboard.h"
#include "support/XScreen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QTimer>

namespace {

// A box or a dialog waits on the nurse: no transaction of the program's may stand meanwhile, as it
// would hold every other workstation's save (and the server ends a session left so).
void noTransactionWhileWaitingOn(const QString& what)
{
    if (SignedOn && SignedOn->Connected() && SignedOn->SQLConnection().InTransaction())
        ADD_FAILURE() << "a transaction stands while " << qPrintable(what) << " waits on the nurse";
}

} // namespace

MessageScript::MessageScript()
{
    installBoxHandler();
    MessageSeam::setDialogHandler([this](QDialog* dialog) {
        if (!m_transactionAllowed)
            noTransactionWhileWaitingOn(QStringLiteral("the dialog ") + dialog->objectName());
        m_dialogs << dialog->objectName();
        if (!m_dialogHandlers.empty()) {
            auto handler = std::move(m_dialogHandlers.front());
            m_dialogHandlers.pop_front();
            return handler(dialog);
        }
        return int(QDialog::Rejected);
    });
}

void MessageScript::installBoxHandler()
{
    MessageSeam::setBoxHandler([this](const MessageSeam::Box& box) { return onBox(box); });
}

int MessageScript::onBox(const MessageSeam::Box& box)
{
    if (!m_transactionAllowed)
        noTransactionWhileWaitingOn(QStringLiteral("the box \"") + box.text + u'"');
    m_boxes.push_back(box);
    if (qEnvironmentVariableIsSet("CORVANTA_TEST_SHOW_BOXES"))
        qWarning("box: %s", qPrintable(box.text));
    if (m_shown && Keyboard::throughXServer()) {
        // She reads the box before she answers it, and presses again if it is still up.
        QTimer nurse;
        QElapsedTimer standing;
        QObject::connect(&nurse, &QTimer::timeout, [&standing] {
            auto* up = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QWidget* focus = QApplication::focusWidget();
            if (!up || !Keyboard::hasKeyboard(*up) || !focus || !up->isAncestorOf(focus)) {
                standing.invalidate();
                return;
            }
            if (!standing.isValid())
                standing.start();
            else if (standing.elapsed() >= kTypingPauseMs + 200) {
                standing.restart();
                // Not waited for: the Enter closes the box, and its release may go with it.
                XKeys::press(Qt::Key_Return);
            }
        });
        nurse.start(20);
        // The box shown for real; this handler is taken away meanwhile, so nothing of it is used
        // after the box until it is put back.
        MessageSeam::setBoxHandler({});
        const int answer = MsgBox(box.text, box.style, box.title);
        installBoxHandler();
        return answer;
    }
    if (!m_answers.empty()) {
        const Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        if (answer.meanwhile)
            answer.meanwhile();
        return answer.reply;
    }
    switch (box.buttons()) {
    case vbOKCancel: return int(vbOK);
    case vbAbortRetryIgnore: return int(vbAbort);
    case vbYesNoCancel:
    case vbYesNo: return int(vbYes);
    case vbRetryCancel: return int(vbRetry);
    default: return int(vbOK);
    }
}

void MessageScript::answerShownBoxesWithEnter() { m_shown = true; }

MessageScript::~MessageScript()
{
    MessageSeam::reset();
}

void MessageScript::answer(int reply, std::function<void()> meanwhile)
{
    m_answers.push_back({reply, std::move(meanwhile)});
}
void MessageScript::onDialog(std::function<int(QDialog*)> handler) { m_dialogHandlers.push_back(std::move(handler)); }

QStringList MessageScript::texts() const
{
    QStringList out;
    for (const auto& b : m_boxes)
        out << b.text;
    return out;
}

void MessageScript::clear()
{
    m_boxes.clear();
    m_dialogs.clear();
}
