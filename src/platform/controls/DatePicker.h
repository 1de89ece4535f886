#pragma once
#include <QDateEdit>

// A date box that takes a date typed in full ("12/01/2026") as its arrows would set it. The box
// moves on to the next part of the date by itself once a part is complete (a month's two digits);
// a separator typed right after is the user's own move to that same part, not a move past it.
class DatePicker : public QDateEdit
{
    Q_OBJECT

public:
    explicit DatePicker(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // The last key typed completed a part and the box moved on to the next.
    bool m_movedOn = false;
};
