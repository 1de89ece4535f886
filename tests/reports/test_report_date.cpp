/*
 * Opens frmReport under a pinned server clock and checks what it leaves in the shared ReportDates
 * record. A test sets ReportDateMode first, because the dialog takes its layout from it when
 * constructed: "" asks for a range and "1" for a single year. It then works the pickers and
 * buttons as a user would and reads the answers back as text. Message boxes are captured by the
 * ProgramSession, so a refusal shows up as a recorded box instead of stopping the run.
 */
#include "base/DateText.h"
#include "platform/controls/DatePicker.h"
#include "platform/server/ServerClock.h"
#include "platform/server/ServerTrace.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "reports/frmReport.h"
#include "support/ProgramSession.h"

#include "base/Twips.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The session member is built before SetUp runs, so the server date written in SetUp replaces
// whatever the session put there. Each test gets a new fixture and with it a new session.
class ReportDateDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dialog reads the server's clock when it opens.
        ServerClock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(9, 30)));
        // Kept at the same moment as the fixed clock, so the expected 06/15/2026 holds whether the
        // dialog reads the clock or falls back on the stored text.
        Session.ServerDate = "06/15/2026 09:30:00 AM";
    }
    // The fixed time is static state and would otherwise carry over into later tests in the same
    // program.
    void TearDown() override { ServerClock::reset(); }
    ProgramSession session;
};

TEST_F(ReportDateDialog, LoadsEmptyAnswersAndTheServerDateInBothPickers)
{
    // Leftovers from an earlier report: opening the dialog must blank both, or a later cancel
    // could pass old dates on as an answer.
    ReportDates.ReportDateFrom = "old";
    ReportDates.ReportDateTo = "old";
    ReportDates.ReportDateMode = "";
    frmReport dialog;
    EXPECT_EQ(ReportDates.ReportDateFrom, "");
    EXPECT_EQ(ReportDates.ReportDateTo, "");
    EXPECT_EQ(dialog.windowTitle(), "ENTER Report Date");
    EXPECT_EQ(dialog.dtpFrom->date(), QDate(2026, 6, 15));
    EXPECT_EQ(dialog.dtpTo->date(), QDate(2026, 6, 15));
    EXPECT_FALSE(dialog.cmdOption[0]->isDefault());
    // Qt makes push buttons in a dialog auto-default unless told otherwise, and Enter in a picker
    // would then press View Report.
    EXPECT_FALSE(dialog.cmdOption[0]->autoDefault());
    EXPECT_EQ(dialog.cmdOption[0]->text(), "&View Report");
    EXPECT_EQ(dialog.cmdOption[1]->text(), "&CANCEL");
}

TEST_F(ReportDateDialog, AnswersRefusalsAndCancelInBothModes)
{
    const struct
    {
        const char* name;
        const char* mode;
        QDate from;
        // A default QDate is invalid, which is how the year rows say that TO is not touched; their
        // expected TO is therefore the server date, 06/15/2026.
        QDate to;  // invalid: left at the server date
        int button;
        QString expectFrom;
        QString expectTo;
        // The limit is inclusive in both modes: 06/01 to 06/01 and the year 2026 are accepted,
        // while 06/02 to 06/01 and the year 2027 are refused.
        bool refused;
    } cases[] = {
        {"range, from equal to to", "", {2026, 6, 1}, {2026, 6, 1}, 0, "06/01/2026", "06/01/2026", false},
        {"range, a month", "", {2026, 5, 1}, {2026, 5, 31}, 0, "05/01/2026", "05/31/2026", false},
        {"range, from a day after to", "", {2026, 6, 2}, {2026, 6, 1}, 0, "", "", true},
        {"range, cancel", "", {2026, 5, 1}, {2026, 5, 31}, 1, "", "", false},
        {"year, a past year", "1", {2024, 6, 15}, {}, 0, "2024", "06/15/2026", false},
        {"year, the server's own year", "1", {2026, 6, 15}, {}, 0, "2026", "06/15/2026", false},
        {"year, a year after the server's", "1", {2027, 6, 15}, {}, 0, "", "", true},
        {"year, cancel", "1", {2024, 6, 15}, {}, 1, "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One session serves all the rows, so boxes from the previous row must go before this one
        // counts its own.
        session.boxes().clear();
        // Must be set before the next line, since the dialog reads the mode while it is being
        // constructed.
        ReportDates.ReportDateMode = c.mode;
        frmReport dialog;
        dialog.dtpFrom->setDate(c.from);
        if (c.to.isValid())
            dialog.dtpTo->setDate(c.to);
        dialog.cmdOption[c.button]->click();
        EXPECT_EQ(ReportDates.ReportDateFrom, c.expectFrom);
        EXPECT_EQ(ReportDates.ReportDateTo, c.expectTo);
        if (c.refused) {
            // An assertion that stops the test, because last() below needs a recorded box.
            ASSERT_EQ(session.boxes().boxes().size(), 1u);
            EXPECT_EQ(session.boxes().last().text, "Invalid dates!....");
            EXPECT_EQ(session.boxes().last().title, AppTitle);
            EXPECT_EQ(session.boxes().last().style, vbOKOnly);
            // The dialog stays for the user to correct; closing it then leaves both answers empty.
            EXPECT_EQ(dialog.result(), 0);
            // Closes the refused dialog without an answer, to show that the rejected FROM value
            // does not remain behind.
            dialog.reject();
            EXPECT_EQ(ReportDates.ReportDateFrom, "");
        } else {
            EXPECT_TRUE(session.boxes().boxes().empty());
            // Button 0 is View Report and ends in Accepted; button 1 is CANCEL and ends in
            // Rejected.
            EXPECT_EQ(dialog.result(), c.button == 0 ? int(QDialog::Accepted) : int(QDialog::Rejected));
        }
    }
}

// A program started before midnight and used after it: the dialog offers the day the server's
// clock reads when it opens, not the start-up's.
TEST_F(ReportDateDialog, OpenedPastMidnightOffersTheNewDay)
{
    const struct
    {
        const char* name;
        const char* mode;
        // The two moments lie twenty minutes apart across midnight. In the second row the year
        // changes too, so 2027 has to be offered and also accepted as the server's current year.
        QDateTime startUp;
        QDateTime opened;
        QString expectFrom;
        QString expectTo;
    } cases[] = {
        {"range", "", {{2026, 12, 14}, {23, 50}}, {{2026, 12, 15}, {0, 10}}, "12/15/2026", "12/15/2026"},
        {"year, on new year's night", "1", {{2026, 12, 31}, {23, 50}}, {{2027, 1, 1}, {0, 10}}, "2027", "01/01/2027"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerClock::setFixed(c.startUp);
        // Takes the start-up reading while the clock still shows the old day. A dialog relying on
        // it would answer 12/14/2026 in the first row, not 12/15/2026.
        Get_ServerDate();
        ServerClock::setFixed(c.opened);
        ReportDates.ReportDateMode = c.mode;
        frmReport dialog;
        dialog.cmdOption[0]->click();
        EXPECT_EQ(ReportDates.ReportDateFrom, c.expectFrom);
        EXPECT_EQ(ReportDates.ReportDateTo, c.expectTo);
        EXPECT_TRUE(session.boxes().boxes().empty());
    }
}

// A clock that cannot be read is said so; the dialog still offers the day last read, to be changed.
TEST_F(ReportDateDialog, AClockThatCannotBeReadIsSaidAndTheDayLastReadOffered)
{
    // Makes the clock query fail by throwing from the trace hook on a statement that contains
    // GETDATE; other statements pass through.
    ServerTrace::setHook([](const TraceEntry& e) {
        if (e.kind == TraceEntry::Kind::Statement && e.text.contains(QStringLiteral("GETDATE")))
            throw DbError(QStringLiteral("The server's clock could not be read."));
    });
    ReportDates.ReportDateMode = "";
    frmReport dialog;
    // The hook is shared, so it is removed as soon as the dialog has been constructed, before
    // anything else asks for the time.
    ServerTrace::clearHook();
    EXPECT_EQ(session.boxes().texts(), QStringList{"The server's clock could not be read."});
    EXPECT_EQ(dialog.dtpFrom->date(), QDate(2026, 6, 15));
    EXPECT_EQ(dialog.dtpTo->date(), QDate(2026, 6, 15));
}

// QDialog by default rejects on Escape. The key is sent both to a picker and to the dialog itself,
// since either could lead to that default.
TEST_F(ReportDateDialog, EscapeDoesNotCloseIt)
{
    frmReport dialog;
    dialog.show();
    QTest::keyClick(dialog.dtpFrom, Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // Visibility is the telling check here: result() is 0 for an open dialog and also for a
    // rejected one.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    QTest::mouseClick(dialog.cmdOption[1], Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(ReportDates.ReportDateFrom, "");
}

// A nurse tabs into FROM and types the date, then goes on with Tab: the box keeps what she typed,
// separators or not, as the arrows would have set it.
TEST_F(ReportDateDialog, ADateTypedIntoAPickerStaysAfterTab)
{
    const struct
    {
        // Month comes first. Eight digits without separators split as 12, 01 and 2025, and single
        // digits such as 1/5/2026 give January 5.
        const char* typed;
        QDate from;
    } cases[] = {
        {"12/01/2025", QDate(2025, 12, 1)},
        {"12012025", QDate(2025, 12, 1)},
        {"1/5/2026", QDate(2026, 1, 5)},
        {"03/31/2026", QDate(2026, 3, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ReportDates.ReportDateMode = "";
        frmReport dialog;
        dialog.show();
        // Keyboard focus only takes effect in the active window, so the dialog is activated before
        // focus is set.
        QApplication::setActiveWindow(&dialog);
        dialog.dtpFrom->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(dialog.dtpFrom, QString::fromLatin1(c.typed));
        QTest::keyClick(dialog.dtpFrom, Qt::Key_Tab);
        EXPECT_EQ(dialog.dtpFrom->date(), c.from);
        // A day other than the server's 06/15, so an untouched picker cannot pass; it is also
        // later than every FROM in the table, so View Report accepts the range.
        QTest::keyClicks(dialog.dtpTo, QStringLiteral("06/14/2026"));
        QTest::keyClick(dialog.dtpTo, Qt::Key_Tab);
        EXPECT_EQ(dialog.dtpTo->date(), QDate(2026, 6, 14));
        QTest::mouseClick(dialog.cmdOption[0], Qt::LeftButton);
        EXPECT_EQ(ReportDates.ReportDateFrom, DateText::shortDate(c.from));
        EXPECT_EQ(ReportDates.ReportDateTo, "06/14/2026");
    }
}

TEST_F(ReportDateDialog, YearModeShowsTheYearAloneInANarrowerWindow)
{
    ReportDates.ReportDateMode = "1";
    frmReport dialog;
    // The dialog is never shown, so isVisible() would be false for everything; isVisibleTo() tells
    // whether the frame would appear along with its dialog.
    EXPECT_FALSE(dialog.fraTo->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.lblFrom->text(), "Year");
    EXPECT_EQ(dialog.dtpFrom->displayFormat(), "yyyy");
    EXPECT_EQ(dialog.width(), twips(2940));
    EXPECT_EQ(dialog.cmdOption[0]->x(), twips(120));
    EXPECT_EQ(dialog.cmdOption[1]->x(), twips(1800));

    // Changing the mode affects the next dialog constructed, so the range layout is checked on a
    // second one.
    ReportDates.ReportDateMode = "";
    frmReport range;
    EXPECT_TRUE(range.fraTo->isVisibleTo(&range));
    EXPECT_EQ(range.lblFrom->text(), "FROM");
    EXPECT_EQ(range.width(), twips(4365));
}

} // namespace
