#include "platform/controls/DatePicker.h"

#include "base/DateText.h"
#include "base/MsgBox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

DatePicker::DatePicker(QWidget* parent) : QDateTimeEdit(parent)
{
    // Digits, separators and AM/PM as the program writes them everywhere.
    setLocale(QLocale::c());
    setKeyboardTracking(false);
    // Every change of the text goes through the typing below: no menu or drop edits it past it,
    // and no validator of the base box mends a day it finds past the month's end.
    lineEdit()->setValidator(nullptr);
    setContextMenuPolicy(Qt::NoContextMenu);
    lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    lineEdit()->setAcceptDrops(false);
    lineEdit()->installEventFilter(this);
    setMinimumDate(DateText::kBlankDate.addDays(1));
}

DatePicker::~DatePicker()
{
    if (m_filtering)
        qApp->removeEventFilter(this);
}

DatePicker* dateBox(ControlBuilder b, const QString& name, const QString& format, const QString& what, int left,
                    int top, int width, int height)
{
    auto* box = b.add<DatePicker>(name, left, top, width, height);
    box->setDisplayFormat(format);
    box->setWhat(what);
    return box;
}

// --- the value ---------------------------------------------------------------------------------

void DatePicker::allowBlank()
{
    m_blankAllowed = true;
    setMinimumDate(DateText::kBlankDate);
    setSpecialValueText(blankText());
}

bool DatePicker::isBlank() const
{
    return m_blankAllowed && date() == DateText::kBlankDate;
}

QDate DatePicker::shownDate() const
{
    return isBlank() ? QDate() : date();
}

void DatePicker::setShownDate(const QDate& day)
{
    if (DateText::isSet(day))
        setDate(day);
    else if (m_blankAllowed)
        setDateTime(minimumDateTime());
}

void DatePicker::clear()
{
    endTyping();
    setShownDate(QDate());
    showTyped();
}

QDate DatePicker::earliest() const
{
    return m_blankAllowed ? minimumDate().addDays(1) : minimumDate();
}

// The first moment the box takes: the first day's start when it may hold no date (the smallest
// moment stands for none), else its least.
QDateTime DatePicker::earliestMoment() const
{
    return m_blankAllowed ? earliest().startOfDay(dateTime().timeSpec()) : minimumDateTime();
}

// --- the parts of the text ---------------------------------------------------------------------

const std::vector<DatePicker::Part>& DatePicker::parts() const
{
    const QString format = displayFormat();
    if (format == m_partsFormat)
        return m_parts;
    m_partsFormat = format;
    m_parts.clear();
    // Each part is as wide in the text as in the format; a format with a part of another width
    // (a month's name, a day without its zero) is typed as the base box types it.
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if ((c == u'A' || c == u'a') && i + 1 < format.size() && (format.at(i + 1) == u'P' || format.at(i + 1) == u'p')) {
            m_parts.push_back({u'a', i, 2});
            i += 2;
            continue;
        }
        if (c == u'\'' ) {
            m_parts.clear();
            return m_parts;
        }
        if (!c.isLetter()) {
            ++i;
            continue;
        }
        int n = 1;
        while (i + n < format.size() && format.at(i + n) == c)
            ++n;
        const bool known = (c == u'y' && n == 4) || (n == 2 && QStringLiteral("MdhHms").contains(c));
        if (!known) {
            m_parts.clear();
            return m_parts;
        }
        m_parts.push_back({c, i, n});
        i += n;
    }
    return m_parts;
}

bool DatePicker::hasTime() const
{
    return std::any_of(parts().begin(), parts().end(),
                       [](const Part& p) { return QStringLiteral("hHmsa").contains(p.kind); });
}

QString DatePicker::blankText() const
{
    QString text = displayFormat();
    for (const Part& p : parts())
        text.replace(p.pos, p.width, QString(p.width, u' '));
    return text;
}

QString DatePicker::committedText() const
{
    return isBlank() ? blankText() : textFromDateTime(dateTime());
}

QString DatePicker::shownText() const
{
    QString text = committedText();
    const auto& ps = parts();
    for (size_t i = 0; i < ps.size() && i < m_touched.size(); ++i) {
        if (!m_touched[i])
            continue;
        const QString& typed = m_typed[i];
        QString shown = typed.isEmpty() ? QString(ps[i].width, u' ')
                        : ps[i].kind == u'a' ? typed
                                             : typed.rightJustified(ps[i].width, u'0');
        text.replace(ps[i].pos, ps[i].width, shown.left(ps[i].width));
    }
    return text + m_extra;
}

int DatePicker::partAt(int position) const
{
    const auto& ps = parts();
    for (size_t i = 0; i < ps.size(); ++i)
        if (position <= ps[i].pos + ps[i].width)
            return int(i);
    return int(ps.size()) - 1;
}

bool DatePicker::typing() const
{
    return std::find(m_touched.begin(), m_touched.end(), true) != m_touched.end();
}

// --- judging what was typed --------------------------------------------------------------------

DatePicker::Verdict DatePicker::judge(const QString& text, QDateTime& value) const
{
    const QDateTime had = dateTime();
    int year = had.date().year(), month = had.date().month(), day = had.date().day();
    int hour = had.time().hour(), minute = had.time().minute(), second = had.time().second();
    bool afternoon = hour >= 12;
    const bool twelveHour = std::any_of(parts().begin(), parts().end(), [](const Part& p) { return p.kind == u'a'; });
    int hourOfHalfDay = hour % 12;
    bool anyBlank = false;
    bool allBlank = true;
    for (const Part& p : parts()) {
        const QString part = text.mid(p.pos, p.width).trimmed();
        if (part.isEmpty()) {
            anyBlank = true;
            continue;
        }
        allBlank = false;
        if (p.kind == u'a') {
            if (part == QLatin1String("AM"))
                afternoon = false;
            else if (part == QLatin1String("PM"))
                afternoon = true;
            else
                return Verdict::NoDate;
            continue;
        }
        if (!std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); }))
            return Verdict::NoDate;
        const int n = part.toInt();
        switch (p.kind.unicode()) {
        case u'y': year = n; break;
        case u'M': month = n; break;
        case u'd': day = n; break;
        case u'm': minute = n; break;
        case u's': second = n; break;
        case u'H': hour = n; hourOfHalfDay = n % 12; afternoon = n >= 12; break;
        case u'h':
            if (twelveHour) {
                if (n < 1 || n > 12)
                    return Verdict::NoDate;
                hourOfHalfDay = n % 12;
            } else {
                hour = n;
                hourOfHalfDay = n % 12;
                afternoon = n >= 12;
            }
            break;
        default: break;
        }
    }
    if (allBlank)
        return m_blankAllowed ? Verdict::Blank : Verdict::NoDate;
    if (anyBlank)
        return Verdict::NoDate;
    if (twelveHour)
        hour = hourOfHalfDay + (afternoon ? 12 : 0);
    if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return Verdict::NoDate;
    value = QDateTime(QDate(year, month, day), QTime(hour, minute, second), had.timeSpec());
    if (hasTime()) {
        if (value < earliestMoment())
            return Verdict::TooEarly;
        if (value > maximumDateTime())
            return Verdict::TooLate;
    } else {
        if (value.date() < earliest())
            return Verdict::TooEarly;
        if (value.date() > maximumDate())
            return Verdict::TooLate;
    }
    return Verdict::Taken;
}

QString DatePicker::refusal(Verdict verdict, const QString& typed) const
{
    QString named = m_what.isEmpty() ? QStringLiteral("the box") : m_what;
    named[0] = named[0].toUpper();
    const bool dated = std::any_of(parts().begin(), parts().end(),
                                   [](const Part& p) { return QStringLiteral("yMd").contains(p.kind); });
    const QString kept = isBlank() ? QStringLiteral("the box stays empty")
                                   : QStringLiteral("the box keeps %1").arg(committedText().trimmed());
    const QString kind = dated ? QStringLiteral("day") : QStringLiteral("time");
    switch (verdict) {
    case Verdict::TooEarly:
        return QStringLiteral("%1 \"%2\" is before %3, the earliest %4 it takes: %5.")
            .arg(named, typed, textFromDateTime(earliestMoment()).trimmed(), kind, kept);
    case Verdict::TooLate:
        return QStringLiteral("%1 \"%2\" is after %3, the latest %4 it takes: %5.")
            .arg(named, typed, textFromDateTime(maximumDateTime()).trimmed(), kind, kept);
    default:
        return QStringLiteral("%1 \"%2\" is no %3: %4.")
            .arg(named, typed, dated ? QStringLiteral("date") : QStringLiteral("time"), kept);
    }
}

bool DatePicker::takeTyped()
{
    if (!typing())
        return true;
    const QString typed = shownText();
    QDateTime value;
    const Verdict verdict = m_extra.isEmpty() ? judge(typed, value) : Verdict::NoDate;
    // The typing ends before anything is said: a box shown now finds nothing left to judge.
    endTyping();
    m_fresh = true;
    if (verdict == Verdict::Taken || verdict == Verdict::Blank) {
        setDateTime(verdict == Verdict::Taken ? value : minimumDateTime());
        showTyped();
        emit edited();
        return true;
    }
    // The date typed next is typed whole, from the first part: none of the refused one stays.
    selectWhole();
    MsgBox(refusal(verdict, typed), vbOKOnly | vbExclamation, AppTitle);
    return false;
}

// --- typing ------------------------------------------------------------------------------------

void DatePicker::startTyping()
{
    const size_t n = parts().size();
    if (m_touched.size() != n) {
        m_typed.assign(n, QString());
        m_touched.assign(n, false);
    }
    filterClicks(true);
}

void DatePicker::endTyping()
{
    m_typed.clear();
    m_touched.clear();
    m_extra.clear();
    m_movedOn = false;
    if (!m_swallowPress)
        filterClicks(false);
}

void DatePicker::filterClicks(bool on)
{
    if (on == m_filtering)
        return;
    m_filtering = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void DatePicker::moveTo(int part)
{
    m_part = std::clamp(part, 0, std::max(0, int(parts().size()) - 1));
    m_fresh = true;
    m_movedOn = false;
    m_wholeSelected = false;
}

void DatePicker::selectWhole()
{
    moveTo(0);
    m_wholeSelected = true;
    showTyped();
}

void DatePicker::showTyped()
{
    const auto& ps = parts();
    if (ps.empty())
        return;
    m_part = std::clamp(m_part, 0, int(ps.size()) - 1);
    const Part& p = ps[size_t(m_part)];
    // The base box never sees these edits: it would read the text as it reads its own.
    const QSignalBlocker block(lineEdit());
    const QString text = typing() ? shownText() : committedText();
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
    if (m_wholeSelected)
        lineEdit()->setSelection(int(text.size()), -int(text.size()));
    else if (m_fresh)
        lineEdit()->setSelection(p.pos, p.width);
    else
        lineEdit()->setCursorPosition(p.pos + p.width);
}

void DatePicker::typeCharacter(QChar ch)
{
    const auto& ps = parts();
    const size_t n = ps.size();
    if (n == 0)
        return;
    const QChar upper = ch.toUpper();
    const auto meridian = std::find_if(ps.begin(), ps.end(), [](const Part& p) { return p.kind == u'a'; });
    const bool halfOfDay = (upper == u'A' || upper == u'P') && meridian != ps.end();
    if (m_wholeSelected && (ch.isDigit() || halfOfDay || !ch.isLetterOrNumber())) {
        startTyping();
        for (size_t i = 0; i < n; ++i) {
            m_typed[i].clear();
            m_touched[i] = true;
        }
        m_extra.clear();
        moveTo(0);
    }
    m_part = std::clamp(m_part, 0, int(n) - 1);
    if (halfOfDay) {
        startTyping();
        m_part = int(meridian - ps.begin());
        m_typed[size_t(m_part)] = QString(upper) + u'M';
        m_touched[size_t(m_part)] = true;
        m_fresh = true;
        m_movedOn = false;
        showTyped();
        return;
    }
    const Part& p = ps[size_t(m_part)];
    // A digit no part takes: the last part typed full, or the half of the day.
    const bool lastFull = size_t(m_part) + 1 == n && !m_fresh && m_touched.size() == n && m_touched[size_t(m_part)]
                          && m_typed[size_t(m_part)].size() >= p.width;
    if (ch.isDigit() && (p.kind == u'a' || lastFull || !m_extra.isEmpty())) {
        startTyping();
        m_extra += ch;
        m_movedOn = false;
        showTyped();
        return;
    }
    if (ch.isDigit()) {
        startTyping();
        QString& typed = m_typed[size_t(m_part)];
        if (m_fresh || !m_touched[size_t(m_part)] || typed.size() >= p.width)
            typed.clear();
        typed += ch;
        m_touched[size_t(m_part)] = true;
        m_fresh = false;
        m_movedOn = false;
        if (typed.size() >= p.width && size_t(m_part) + 1 < n) {
            moveTo(m_part + 1);
            m_movedOn = true;
        }
        showTyped();
        return;
    }
    if (ch.isLetterOrNumber())
        return;
    // A separator: the move to the next part, unless a full part has just made it.
    if (m_movedOn) {
        m_movedOn = false;
        return;
    }
    if (size_t(m_part) + 1 < n)
        moveTo(m_part + 1);
    else
        m_fresh = true;
    showTyped();
}

void DatePicker::erase(bool wholePart)
{
    startTyping();
    const QString text = lineEdit()->text();
    if (!m_extra.isEmpty() && !m_wholeSelected) {
        m_extra.chop(1);
        showTyped();
        return;
    }
    m_extra.clear();
    if (!text.isEmpty() && lineEdit()->selectedText().size() == text.size()) {
        for (size_t i = 0; i < m_typed.size(); ++i) {
            m_typed[i].clear();
            m_touched[i] = true;
        }
        m_part = 0;
        m_wholeSelected = false;
    } else {
        QString& typed = m_typed[size_t(m_part)];
        if (wholePart || m_fresh || !m_touched[size_t(m_part)])
            typed.clear();
        else
            typed.chop(1);
        m_touched[size_t(m_part)] = true;
    }
    m_fresh = false;
    m_movedOn = false;
    showTyped();
}

namespace {

// Shift, Ctrl, Alt and the like, pressed alone on the way to a key that uses them.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta:
    case Qt::Key_CapsLock: case Qt::Key_NumLock: case Qt::Key_Super_L: case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

} // namespace

bool DatePicker::handlesKey(const QKeyEvent& key) const
{
    if (isModifierKey(key.key()))
        return true;
    if (key.matches(QKeySequence::Paste) || key.matches(QKeySequence::SelectAll) || key.matches(QKeySequence::Copy))
        return true;
    if (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Backspace: case Qt::Key_Delete:
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Home: case Qt::Key_End:
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown:
    case Qt::Key_Return: case Qt::Key_Enter:
        return true;
    default: break;
    }
    const QString text = key.text();
    return text.size() == 1 && text.at(0).isPrint();
}

// --- events ------------------------------------------------------------------------------------

bool DatePicker::event(QEvent* event)
{
    // A shortcut (a button's Alt key, a menu's key) acts on what the box holds: the typing is
    // judged first, and a refused one keeps the shortcut from acting. A key held back for a
    // refusal whose press never came is not held past the next key.
    if (event->type() == QEvent::ShortcutOverride)
        m_swallowKey = false;
    if (event->type() == QEvent::ShortcutOverride && typing() && !isReadOnly()) {
        if (handlesKey(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        if (!takeTyped()) {
            m_swallowKey = true;
            event->accept();
            return true;
        }
    }
    return QDateTimeEdit::event(event);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (watched == lineEdit()) {
        if (isReadOnly() || parts().empty() || !isEnabled())
            return QDateTimeEdit::eventFilter(watched, event);
        // A click in the text picks the part under it; nothing else of the mouse edits the text.
        if (press) {
            if (!hasFocus())
                setFocus(Qt::MouseFocusReason);
            const auto* mouse = static_cast<QMouseEvent*>(event);
            moveTo(partAt(lineEdit()->cursorPositionAt(mouse->position().toPoint())));
            showTyped();
            return true;
        }
        if (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove)
            return true;
        return QDateTimeEdit::eventFilter(watched, event);
    }
    // While typing: a click anywhere else comes after the typing is judged, and not at all when
    // the typing was refused.
    if (press && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        if (target != this && !isAncestorOf(target)) {
            if (m_swallowPress) {
                m_swallowPress = false;
                if (!typing())
                    filterClicks(false);
                return true;
            }
            if (typing() && !takeTyped())
                return true;
        }
    }
    return QDateTimeEdit::eventFilter(watched, event);
}

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly() || parts().empty() || isModifierKey(event->key())) {
        QDateTimeEdit::keyPressEvent(event);
        return;
    }
    if (m_swallowKey) {
        m_swallowKey = false;
        event->accept();
        return;
    }
    event->accept();
    if (event->matches(QKeySequence::Paste)) {
        for (QChar ch : QGuiApplication::clipboard()->text())
            typeCharacter(ch);
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectWhole();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        lineEdit()->copy();
        return;
    }
    const int last = int(parts().size()) - 1;
    if (!(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        switch (event->key()) {
        case Qt::Key_Left: moveTo(m_part - 1); showTyped(); return;
        case Qt::Key_Right: moveTo(m_part + 1); showTyped(); return;
        case Qt::Key_Home: moveTo(0); showTyped(); return;
        case Qt::Key_End: moveTo(last); showTyped(); return;
        case Qt::Key_Backspace: erase(false); return;
        case Qt::Key_Delete: erase(true); return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!takeTyped())
                return;
            QDateTimeEdit::keyPressEvent(event);
            selectWhole();
            emit entered();
            return;
        case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown:
        case Qt::Key_Tab: case Qt::Key_Backtab:
            QDateTimeEdit::keyPressEvent(event);
            return;
        default: break;
        }
        const QString text = event->text();
        if (text.size() == 1 && text.at(0).isPrint()) {
            typeCharacter(text.at(0));
            return;
        }
    }
    // Any other key (a function key, Escape) acts on what the box holds, and goes on to the window:
    // the text is edited by the keys above only.
    if (typing() && !takeTyped())
        return;
    event->ignore();
}

void DatePicker::focusInEvent(QFocusEvent* event)
{
    QDateTimeEdit::focusInEvent(event);
    if (isReadOnly() || parts().empty())
        return;
    switch (event->reason()) {
    case Qt::MouseFocusReason: moveTo(partAt(lineEdit()->cursorPosition())); break;
    case Qt::PopupFocusReason: case Qt::ActiveWindowFocusReason: m_fresh = true; break;
    default: moveTo(0); break;
    }
    showTyped();
}

void DatePicker::focusOutEvent(QFocusEvent* event)
{
    if (typing() && event->reason() != Qt::PopupFocusReason) {
        // Focus taken by a click goes before the click itself: a refusal keeps the click from
        // acting, as it does for a click while the box keeps the focus. Focus taken any other way
        // past the box's own keys (a window moving it on) comes back as well.
        const bool byMouse = event->reason() == Qt::MouseFocusReason;
        if (!takeTyped()) {
            if (byMouse) {
                m_swallowPress = true;
                filterClicks(true);
            }
            QTimer::singleShot(0, this, [this, byMouse] {
                if (byMouse) {
                    m_swallowPress = false;
                    if (!typing())
                        filterClicks(false);
                }
                if (isVisible() && isEnabled() && !typing()) {
                    setFocus(Qt::OtherFocusReason);
                    selectWhole();
                }
            });
        }
    }
    QDateTimeEdit::focusOutEvent(event);
}

void DatePicker::mousePressEvent(QMouseEvent* event)
{
    // The arrows and the calendar's button act on what the box holds.
    if (typing() && !takeTyped()) {
        event->accept();
        return;
    }
    QDateTimeEdit::mousePressEvent(event);
}

bool DatePicker::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab leave the box once what was typed is taken: the arrows move between its
    // parts.
    if (typing() && !isReadOnly() && !takeTyped())
        return true;
    return QWidget::focusNextPrevChild(next);
}

void DatePicker::stepBy(int steps)
{
    if (typing() && !takeTyped())
        return;
    if (!parts().empty())
        setCurrentSectionIndex(m_part);
    QDateTimeEdit::stepBy(steps);
    m_fresh = true;
    showTyped();
    emit edited();
}
