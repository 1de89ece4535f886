#include "base/DateText.h"

#include <QLocale>

namespace DateText {

QString serverDateText(const QDateTime& at)
{
    // AM/PM must not follow the workstation's language.
    return QLocale::c().toString(at, kServerDateFormat);
}

QString shortDate(const QDate& day)
{
    return QLocale::c().toString(day, kShortDateFormat);
}

QDateTime parse(const QString& text)
{
    const QString t = text.trimmed();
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

} // namespace DateText
