#pragma once
#include <QDateTime>
#include <QString>

// The month-first date texts the program writes and reads everywhere.
namespace DateText {

// "MM/dd/yyyy hh:mm:ss AP": the form ServerDate is held in.
inline const QString kServerDateFormat = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");
// "MM/dd/yyyy": a date alone.
inline const QString kShortDateFormat = QStringLiteral("MM/dd/yyyy");

QString serverDateText(const QDateTime& at);
QString serverDateText(const QDate& day, const QTime& time);
QString shortDate(const QDate& day);
// Reads ServerDate and the other month-first forms, and the server's own storage form.
QDateTime parse(const QString& text);
// The same forms read into the date and the time of day as written, placed in no time zone: what
// the server's date functions format for every row, without a time-zone conversion each.
// False when the text is no date.
bool parseParts(const QString& text, QDate& day, QTime& time);

} // namespace DateText
