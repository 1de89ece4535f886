#include "base/DateText.h"

#include <QLocale>

namespace DateText {
namespace {

// The forms a date is read in, tried in order. A local date-time is built only from the one
// that matched, so the fast forms below never need it.
QDateTime parseSlow(const QString& t)
{
    static const QStringList formats = {
        QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"),
        QStringLiteral("M/d/yyyy h:mm:ss AP"), QStringLiteral("M/d/yyyy h:mm AP"),
        QStringLiteral("M/d/yyyy H:mm:ss"), QStringLiteral("M/d/yyyy H:mm"),
        QStringLiteral("yyyy/M/d H:mm:ss"),
    };
    for (const QString& f : formats) {
        const QDateTime at = QDateTime::fromString(t, f);
        if (at.isValid())
            return at;
    }
    static const QStringList dateFormats = {QStringLiteral("yyyy-MM-dd"), QStringLiteral("M/d/yyyy"),
                                            QStringLiteral("yyyy/M/d")};
    for (const QString& f : dateFormats) {
        const QDate d = QDate::fromString(t, f);
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return {};
}

// Digits at [from, from + count), or -1.
int digits(const QString& t, qsizetype from, int count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The server's storage forms, "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" and "yyyy-MM-dd HH:mm:ss.zzz",
// read digit by digit: every row a list shows carries them. Anything else is left to parseSlow.
bool parseStorage(const QString& t, QDate& day, QTime& time)
{
    const qsizetype n = t.size();
    if (n != 10 && n != 19 && n != 23)
        return false;
    if (t[4] != u'-' || t[7] != u'-')
        return false;
    const int y = digits(t, 0, 4), m = digits(t, 5, 2), d = digits(t, 8, 2);
    if (y < 0 || m < 0 || d < 0 || !QDate::isValid(y, m, d))
        return false;
    int h = 0, mi = 0, s = 0, ms = 0;
    if (n >= 19) {
        if (t[10] != u' ' || t[13] != u':' || t[16] != u':')
            return false;
        h = digits(t, 11, 2);
        mi = digits(t, 14, 2);
        s = digits(t, 17, 2);
        if (n == 23) {
            if (t[19] != u'.')
                return false;
            ms = digits(t, 20, 3);
        }
        if (h < 0 || mi < 0 || s < 0 || ms < 0 || !QTime::isValid(h, mi, s, ms))
            return false;
    }
    day = QDate(y, m, d);
    time = QTime(h, mi, s, ms);
    return true;
}

// The program's own month-first forms, "MM/dd/yyyy" and "MM/dd/yyyy hh:mm:ss AP" (what shortDate
// and serverDateText write), read digit by digit. Anything else is left to parseSlow.
bool parseMonthFirst(const QString& t, QDate& day, QTime& time)
{
    const qsizetype n = t.size();
    if ((n != 10 && n != 22) || t[2] != u'/' || t[5] != u'/')
        return false;
    const int m = digits(t, 0, 2), d = digits(t, 3, 2), y = digits(t, 6, 4);
    if (m < 0 || d < 0 || y < 0 || !QDate::isValid(y, m, d))
        return false;
    int h = 0, mi = 0, s = 0;
    if (n == 22) {
        if (t[10] != u' ' || t[13] != u':' || t[16] != u':' || t[19] != u' ' || t[21] != u'M')
            return false;
        const int h12 = digits(t, 11, 2);
        mi = digits(t, 14, 2);
        s = digits(t, 17, 2);
        const bool pm = t[20] == u'P';
        if ((!pm && t[20] != u'A') || h12 < 1 || h12 > 12 || mi < 0 || s < 0 || !QTime::isValid(0, mi, s))
            return false;
        h = h12 % 12 + (pm ? 12 : 0);
    }
    day = QDate(y, m, d);
    time = QTime(h, mi, s);
    return true;
}

void putTwo(QChar*& out, int value)
{
    *out++ = QChar(u'0' + value / 10);
    *out++ = QChar(u'0' + value % 10);
}

} // namespace

QString serverDateText(const QDateTime& at)
{
    return serverDateText(at.date(), at.time());
}

QString serverDateText(const QDate& day, const QTime& time)
{
    if (!day.isValid() || !time.isValid() || day.year() < 1 || day.year() > 9999)
        // AM/PM must not follow the workstation's language.
        return QLocale::c().toString(QDateTime(day, time), kServerDateFormat);
    // "MM/dd/yyyy hh:mm:ss AP", written directly: it is every row's date-time.
    QString text(22, Qt::Uninitialized);
    QChar* out = text.data();
    putTwo(out, day.month());
    *out++ = u'/';
    putTwo(out, day.day());
    *out++ = u'/';
    putTwo(out, day.year() / 100);
    putTwo(out, day.year() % 100);
    *out++ = u' ';
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    putTwo(out, hour12);
    *out++ = u':';
    putTwo(out, time.minute());
    *out++ = u':';
    putTwo(out, time.second());
    *out++ = u' ';
    *out++ = time.hour() < 12 ? u'A' : u'P';
    *out++ = u'M';
    return text;
}

QString shortDate(const QDate& day)
{
    if (!day.isValid() || day.year() < 1 || day.year() > 9999)
        return QLocale::c().toString(day, kShortDateFormat);
    QString text(10, Qt::Uninitialized);
    QChar* out = text.data();
    putTwo(out, day.month());
    *out++ = u'/';
    putTwo(out, day.day());
    *out++ = u'/';
    putTwo(out, day.year() / 100);
    putTwo(out, day.year() % 100);
    return text;
}

bool parseParts(const QString& text, QDate& day, QTime& time)
{
    const QString t = text.trimmed();
    if (parseStorage(t, day, time) || parseMonthFirst(t, day, time))
        return true;
    if (t.isEmpty())
        return false;
    const QDateTime at = parseSlow(t);
    if (!at.isValid())
        return false;
    day = at.date();
    time = at.time();
    return true;
}

QDateTime parse(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QDate day;
    QTime time;
    if (parseStorage(t, day, time) || parseMonthFirst(t, day, time)) {
        const QDateTime at(day, time);
        // A time the local clock skips (a summer-time gap) is read as the slow forms read it.
        if (at.isValid() && at.time() == time)
            return at;
    }
    return parseSlow(t);
}

int ageOn(const QDate& born, const QDate& day)
{
    int years = day.year() - born.year();
    // Month and day compared as written: 29 February falls after every 28 February.
    if (day.month() < born.month() || (day.month() == born.month() && day.day() < born.day()))
        --years;
    return years;
}

} // namespace DateText
