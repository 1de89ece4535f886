#include "support/MessageScript.h"

#include <QDialog>

MessageScript::MessageScript()
{
    MessageSeam::setBoxHandler([this](const MessageSeam::Box& box) {
        m_boxes.push_back(box);
        if (!m_answers.empty()) {
            const int reply = m_answers.front();
            m_answers.pop_front();
            return reply;
        }
        switch (box.buttons()) {
        case vbOKCancel: return int(vbOK);
        case vbAbortRetryIgnore: return int(vbAbort);
        case vbYesNoCancel:
        case vbYesNo: return int(vbYes);
        case vbRetryCancel: return int(vbRetry);
        default: return int(vbOK);
        }
    });
    MessageSeam::setDialogHandler([this](QDialog* dialog) {
        m_dialogs << dialog->objectName();
        if (!m_dialogHandlers.empty()) {
            auto handler = std::move(m_dialogHandlers.front());
            m_dialogHandlers.pop_front();
            return handler(dialog);
        }
        return int(QDialog::Rejected);
    });
}

MessageScript::~MessageScript()
{
    MessageSeam::reset();
}

void MessageScript::answer(int reply) { m_answers.push_back(reply); }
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
