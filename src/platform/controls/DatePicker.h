#pragma once
#include "base/Controls.h"

#include <QDateTimeEdit>
#include <QString>
#include <vector>

// The program's one box for a date or a time the user types (its display format says which:
// "MM/dd/yyyy", "hh:mm:ss AP", "yyyy").
//
// What the box shows is always what it holds. Typing fills the part the caret is in, digit by
// digit; a part full (a month's two digits) moves on to the next, and a separator typed moves on
// from a part typed short ("1/5/2026"), but not a second time right after a full part. Digits
// typed past the last part belong to no part, so the date typed is no date. No key of a date is
// refused on its own: what was typed is judged whole when the typing ends (Tab, Shift+Tab, a click
// elsewhere, Enter, a shortcut, the arrows' step, the wheel). A date or time the box takes becomes
// its value. One that is no date (02/30/2026, or 31/12/2026 typed month first) or lies outside the
// box's days is refused whole: the box goes back to the date it had and says so in a sentence that
// names it, the key or click that ended the typing does not act, and the box keeps the keyboard
// with its whole text selected, so the next date typed replaces it whole from the first part (as
// after Enter, or Ctrl+A). Tab and Shift+Tab go to the next and the previous control and come in
// at the first part; Left and Right move between the parts, Up and Down step the part.
//
// No box takes the server's blank date, 1 January 1900, or a day before it: the hospital's systems
// read that day as no date. A box that may hold no date (allowBlank) shows the blank date as its
// empty parts ("  /  /    ").
class DatePicker : public QDateTimeEdit
{
    Q_OBJECT

public:
    explicit DatePicker(QWidget* parent = nullptr);
    ~DatePicker() override;

    // How a refusal names the box ("the Hct date").
    void setWhat(const QString& what) { m_what = what; }
    QString what() const { return m_what; }

    // The box may hold no date: it starts empty, and a box emptied by the user holds none.
    void allowBlank();
    bool blankAllowed() const { return m_blankAllowed; }
    bool isBlank() const;
    // The date shown, or an invalid date when the box shows none.
    QDate shownDate() const;
    // Shows a date, or none for an invalid one (in a box that may hold none).
    void setShownDate(const QDate& day);
    void clear() override;

    // Whether the user has typed something the box has not judged yet.
    bool typing() const;
    // Judges what was typed now: true when the box holds a date it takes (or was not typed in),
    // false when it refused what was typed and said so.
    bool takeTyped();

signals:
    // Enter pressed on a date the box takes.
    void entered();
    // The user changed what the box holds: a date typed and taken, however the typing ended, or a
    // step of the arrows.
    void edited();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void stepBy(int steps) override;

private:
    struct Part
    {
        QChar kind;   // 'y', 'M', 'd', 'h' (12-hour), 'H', 'm', 's', 'a' (AM/PM)
        int pos = 0;
        int width = 0;
    };
    enum class Verdict { Taken, Blank, NoDate, TooEarly, TooLate };

    const std::vector<Part>& parts() const;
    bool hasTime() const;
    QString blankText() const;
    QString committedText() const;
    QString shownText() const;
    int partAt(int position) const;
    Verdict judge(const QString& text, QDateTime& value) const;
    QString refusal(Verdict verdict, const QString& typed) const;
    QDate earliest() const;
    QDateTime earliestMoment() const;

    void typeCharacter(QChar ch);
    void erase(bool wholePart);
    void moveTo(int part);
    void showTyped();
    void selectWhole();
    void startTyping();
    void endTyping();
    void filterClicks(bool on);
    bool handlesKey(const QKeyEvent& key) const;

    QString m_what;
    bool m_blankAllowed = false;

    mutable QString m_partsFormat;
    mutable std::vector<Part> m_parts;

    // What has been typed into each part since the box last judged; a part not typed shows the
    // box's value.
    std::vector<QString> m_typed;
    std::vector<bool> m_touched;
    int m_part = 0;
    // The caret's part takes the next digit afresh (it was just entered).
    bool m_fresh = true;
    // The last key filled a part and moved on: a separator typed now is the same move.
    bool m_movedOn = false;
    // Digits typed past the last part: they make the typing no date.
    QString m_extra;
    // The whole text is selected: the next character typed starts the date over from the first part.
    bool m_wholeSelected = false;
    // A refusal ended the typing: the press or key that ended it goes no further.
    bool m_swallowPress = false;
    bool m_swallowKey = false;
    bool m_filtering = false;
};

// Places a date or time box on the builder's parent: named, at its twips rectangle, showing
// `format`, named by `what` in a refusal.
DatePicker* dateBox(ControlBuilder b, const QString& name, const QString& format, const QString& what, int left,
                    int top, int width, int height);
