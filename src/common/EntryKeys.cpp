/*
 * Filters the key presses of a group of boxes so that one handler can pass, swallow or replace
 * each typed character. The constructor installs the filter on every box; eventFilter turns a
 * press into a code, calls the handler with the box's position in the list, and compares the code
 * before and after. An unchanged code leaves the press to the box itself.
 */
#include "common/EntryKeys.h"

#include <QCoreApplication>
#include <algorithm>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

// The character code of a key press, or -1 for a key that has none.
int keyAsciiOf(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Tab: case Qt::Key_Backtab: return -1;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    // Letters with Ctrl count from 1, so Ctrl+V is 21 + 1 = 22.
    if ((key.modifiers() & Qt::ControlModifier) && key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z)
        return key.key() - Qt::Key_A + 1;
    const QString typed = key.text();
    if (typed.size() == 1 && typed.at(0).unicode() >= 32)
        return typed.at(0).unicode();
    return -1;
}

}  // namespace

EntryKeys::EntryKeys(const std::vector<QWidget*>& boxes, Handler handler, QObject* parent)
    : QObject(parent), m_boxes(boxes), m_handler(std::move(handler))
{
    for (QWidget* box : m_boxes)
        box->installEventFilter(this);
}

void EntryKeys::sendTab(QWidget* box)
{
    // sendEvent delivers before it returns, so the event can live on the stack. A Tab has no code
    // here, so this filter lets it through.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &tab);
}

bool EntryKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto found = std::find(m_boxes.begin(), m_boxes.end(), watched);
    if (found == m_boxes.end())
        return false;
    const int typed = keyAsciiOf(*static_cast<QKeyEvent*>(event));
    if (typed < 0)
        return false;
    int keyAscii = typed;
    m_handler(int(found - m_boxes.begin()), keyAscii);
    if (keyAscii == typed)
        return false;
    // If the handler turns "a" (97) into 65, "A" is inserted at the cursor and the original press
    // is dropped. A read-only box gets no text, yet its press is consumed as well.
    if (keyAscii != 0) {
        const QString replacement = QString(QChar(char16_t(keyAscii)));
        if (auto* line = qobject_cast<QLineEdit*>(*found); line && !line->isReadOnly())
            line->insert(replacement);
        else if (auto* text = qobject_cast<QPlainTextEdit*>(*found); text && !text->isReadOnly())
            text->insertPlainText(replacement);
    }
    return true;
}
