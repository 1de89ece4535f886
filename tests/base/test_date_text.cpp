/*
 * Runs one table of texts through both DateText readers, parseParts and parse, and holds them to
 * the same verdict, date and time. Each text that is read is then written back with serverDateText
 * and shortDate and compared with what QLocale::c() makes of the same parts. Texts to be refused
 * stop after the verdict, and two fixed outputs close the test.
 */
#include "base/DateText.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// The server's storage forms are read digit by digit and written without a local date-time; both
// must give what the general reader and Qt's own formatting give.
TEST(DateText, ReadsEveryFormAsTheGeneralReaderAndWritesAsQtWould)
{
    // A null date marks a text both readers must refuse, such as hour 13 with PM or 30 February;
    // its time is then never looked at.
    struct Case { const char* text; const char* date; const char* time; };
    const Case cases[] = {
        {"2026-12-14 09:15:00", "2026-12-14", "09:15:00.000"},
        {"2026-12-14 00:05:09", "2026-12-14", "00:05:09.000"},
        {"2026-12-14 12:00:00", "2026-12-14", "12:00:00.000"},
        {"2026-12-14 23:59:59.250", "2026-12-14", "23:59:59.250"},
        {" 2024-02-29 13:01:02 ", "2024-02-29", "13:01:02.000"},
        {"2026-12-14", "2026-12-14", "00:00:00.000"},
        {"2026-12-14T08:00:00", "2026-12-14", "08:00:00.000"},
        {"12/14/2026 03:30:00 PM", "2026-12-14", "15:30:00.000"},
        {"1/2/2026", "2026-01-02", "00:00:00.000"},
        {"02/28/2026", "2026-02-28", "00:00:00.000"},
        {"12/14/2026 12:05:09 AM", "2026-12-14", "00:05:09.000"},
        {"12/14/2026 12:05:09 PM", "2026-12-14", "12:05:09.000"},
        {"12/14/2026 01:00:00 PM", "2026-12-14", "13:00:00.000"},
        {"12/14/2026 11:59:59 pm", "2026-12-14", "23:59:59.000"},
        {"12/14/2026 13:00:00 PM", nullptr, nullptr},
        {"02/30/2026", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"2026-02-30 10:00:00", nullptr, nullptr},
        {"2026-12-14 24:00:00", nullptr, nullptr},
        {"2026-12-1x 10:00:00", nullptr, nullptr},
        {"not a date", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        QDate day;
        QTime time;
        const bool read = DateText::parseParts(QString::fromLatin1(c.text), day, time);
        const QDateTime general = DateText::parse(QString::fromLatin1(c.text));
        // Being an ASSERT, a wrong verdict ends the whole test, so the rows after it are not
        // tried.
        ASSERT_EQ(read, c.date != nullptr) << c.text;
        ASSERT_EQ(general.isValid(), read) << c.text;
        if (!read)
            continue;
        EXPECT_EQ(day.toString(Qt::ISODate), QLatin1String(c.date)) << c.text;
        EXPECT_EQ(time.toString(QStringLiteral("HH:mm:ss.zzz")), QLatin1String(c.time)) << c.text;
        EXPECT_EQ(general.date(), day) << c.text;
        EXPECT_EQ(general.time(), time) << c.text;
        EXPECT_EQ(DateText::serverDateText(day, time),
                  QLocale::c().toString(QDateTime(day, time), DateText::kServerDateFormat)) << c.text;
        EXPECT_EQ(DateText::shortDate(day), QLocale::c().toString(day, DateText::kShortDateFormat)) << c.text;
    }
    // On the twelve-hour clock the hour after midnight is written 12 AM, so 00:07:03 becomes
    // 12:07:03 AM.
    EXPECT_EQ(DateText::serverDateText(QDate(2026, 1, 5), QTime(0, 7, 3)), QStringLiteral("01/05/2026 12:07:03 AM"));
    // A year below 1000 is padded to four digits, 987 to 0987, and noon is 12 PM.
    EXPECT_EQ(DateText::serverDateText(QDate(987, 11, 30), QTime(12, 0)), QStringLiteral("11/30/0987 12:00:00 PM"));
}

} // namespace
