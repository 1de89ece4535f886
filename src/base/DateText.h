#pragma once
#include <QDateTime>
#include <QString>

// The month-first date texts the program writes and reads everywhere.
namespace DateText {

// "MM/dd/yyyy hh:mm:ss AP": the form ServerDate is held in.
inline const QString kServerDateFormat = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");
// "MM/dd/yyyy": a date alone.
inline const QString kShortDateFormat = QStringLiteral("MM/dd/yyyy");
// "hh:mm:ss AP": a time alone, as the time pickers show it and the program stores it.
inline const QString kTimeFormat = QStringLiteral("hh:mm:ss AP");
// "MM/dd/yy": a day's column of the tabular laboratory results.
inline const QString kColumnDateFormat = QStringLiteral("MM/dd/yy");
// "MM/dd/yyyy hh:mm AP": the moment a report was printed, on its pages.
inline const QString kPrintedOnFormat = QStringLiteral("MM/dd/yyyy hh:mm AP");
// "MMMM yyyy": a report's month.
inline const QString kMonthFormat = QStringLiteral("MMMM yyyy");
// "yyyy": a year alone.
inline const QString kYearFormat = QStringLiteral("yyyy");
// "yyyy-MM-dd HH:mm:ss" and "yyyy-MM-dd": the server's own storage forms.
inline const QString kStorageFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
inline const QString kStorageDateFormat = QStringLiteral("yyyy-MM-dd");
// "yyyyMMdd-HHmmss": a moment in a file's name, sorting as it reads.
inline const QString kFileStampFormat = QStringLiteral("yyyyMMdd-HHmmss");

QString serverDateText(const QDateTime& at);
QString serverDateText(const QDate& day, const QTime& time);
QString shortDate(const QDate& day);
// Reads ServerDate and the other month-first forms, and the server's own storage form.
QDateTime parse(const QString& text);
// The same forms read into the date and the time of day as written, placed in no time zone: what
// the server's date functions format for every row, without a time-zone conversion each.
// False when the text is no date.
bool parseParts(const QString& text, QDate& day, QTime& time);

// A person's age on a day in whole years by the calendar: one more on each birthday, and for one
// born on 29 February, on 1 March of a year without that day (the day after 28 February). Negative
// for a birth after the day.
int ageOn(const QDate& born, const QDate& day);

// Whether a date is set: the hospital's other systems store the server's blank date, 1 January
// 1900, for "no date", so that day counts as no date wherever the program asks.
inline const QDate kBlankDate{1900, 1, 1};
inline bool isSet(const QDate& day) { return day.isValid() && day != kBlankDate; }
inline bool isSet(const QDateTime& at) { return at.isValid() && isSet(at.date()); }

} // namespace DateText
