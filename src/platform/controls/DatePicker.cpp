#include "platform/controls/DatePicker.h"

#include <QKeyEvent>

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) {}

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const QChar ch = typed.size() == 1 ? typed.front() : QChar();
    const bool separator = ch.isPunct() || ch.isSymbol();
    if (separator && m_movedOn) {
        m_movedOn = false;
        event->accept();
        return;
    }
    const Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    m_movedOn = ch.isDigit() && currentSection() != before;
}

void DatePicker::focusInEvent(QFocusEvent* event)
{
    m_movedOn = false;
    QDateEdit::focusInEvent(event);
}
