#include "shared/DateText.h"

#include "platform/server/ServerFunctions.h"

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
    return ServerFunctions::parseDateTime(text);
}

} // namespace DateText
