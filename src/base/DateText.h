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
QString shortDate(const QDate& day);
// Reads ServerDate and the other month-first forms, and the server's own storage form.
QDateTime parse(const QString& text);

// Whether a date is set: the hospital's other systems store the server's blank date, 1 January
// 1900, for "no date", so that day counts as no date wherever the program asks.
inline const QDate kBlankDate{1900, 1, 1};
inline bool isSet(const QDate& day) { return day.isValid() && day != kBlankDate; }
inline bool isSet(const QDateTime& at) { return at.isValid() && isSet(at.date()); }

} // namespace DateText
