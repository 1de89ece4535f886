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

} // namespace DateText
