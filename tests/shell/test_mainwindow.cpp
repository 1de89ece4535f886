/*
 * Tests of the main window that call its timer handlers directly, so no test waits for an interval
 * to pass. Timer1_Timer polls the request table and switches on or off the banner, the Timer2
 * typing effect and the tmrMerlin announcements; the tests change rows through the session's
 * database, call the poll and read the widgets. Errors are read from the session's list of message
 * boxes. The later tests cover the menus, the inquiry window, the statement of account and the
 * help window.
 */
#include "StartupFixture.h"
#include "charging/frmInquireCharges.h"
#include "platform/agent/AgentCharacter.h"
#include "base/Twips.h"
#include "platform/controls/VbColor.h"
#include "platform/server/ServerClock.h"
#include "shared/modGlobals.h"
#include "shell/frmHelp.h"
#include "shell/mdiHemoMenu.h"
#include "reports/modReportMenu.h"
#include "shell/modStartup.h"
#include "support/ProgramSession.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Processed and Revoked are both 0, which is what the poll counts as pending. The tests set either
// flag to 1 to end the pending state without deleting the row.
const char* kRequest =
    "INSERT INTO HEMODIALYSIS..tbHemoRequest (HospNum, IDNum, RequestDate, DateSent, AccountKind, PatientType, Processed, Revoked) "
    "VALUES ('100101', '512001', '2026-12-14 13:00:00', '2026-12-14 06:30:00', 'Charge', 'I', 0, 0)";

// The main window on a signed-on session, without the start-up; the character loaded from the
// program's folder.
class MainWindow : public ::testing::Test
{
protected:
    MainWindow()
    {
        // The pace is a static setting that outlives a test. One test below sets it to 0.0, so it
        // is put back here before each test.
        AgentCharacter::setPace(1.0);
        window.Agent1.Load("merlin", QCoreApplication::applicationDirPath() + "/merlin.acs");
    }
    // This body runs before the members are destroyed. The shared pointer to the workspace is
    // dropped and deferred deletions are carried out while both the window and the session still
    // exist.
    ~MainWindow() override
    {
        Forms::setMdiArea(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // isHidden() looks at the widget's own state. isVisible() would also need the main window to
    // be on screen, and the fixture does not show it.
    bool bannerShown() const { return !window.Picture1->isHidden() && !window.cmdPending->isHidden(); }
    AgentCharacter* merlin() { return window.Agent1.Character("merlin"); }

    // Declared before the window, so the session is built first and destroyed last: the window has
    // its database and message boxes for its whole life.
    ProgramSession session;
    mdiHemoMenu window;
};

// One window goes through four states in turn: no request, one pending, the same one processed,
// then revoked. Each state starts from what the previous poll left, so the order matters.
TEST_F(MainWindow, ThePollShowsAndHidesTheAnnouncementAsRequestsComeAndGo)
{
    window.Timer1_Timer();
    EXPECT_FALSE(bannerShown());
    EXPECT_FALSE(window.Timer2.isActive());
    EXPECT_FALSE(window.tmrMerlin.isActive());

    session.db().exec(kRequest);
    window.Timer1_Timer();
    EXPECT_TRUE(bannerShown());
    EXPECT_TRUE(window.Timer2.isActive());
    EXPECT_TRUE(window.tmrMerlin.isActive());
    window.tmrMerlin_Timer();
    EXPECT_TRUE(merlin()->CharacterVisible());
    // At 1150, 400 where the screen holds it whole there; on a smaller screen moved back in, so
    // the balloon is read whole.
    const QRect screen = merlin()->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(merlin()->frameGeometry()))
        << merlin()->x() << "," << merlin()->y() << " on a screen of " << screen.width() << "x" << screen.height();
    // The exact place is checked only where the whole figure fits there. On a screen 1024 wide, x
    // = 1150 is already outside, and only the containment check above applies.
    if (screen.contains(QRect(QPoint(1150, 400), merlin()->frameGeometry().size())))
        EXPECT_EQ(merlin()->pos(), QPoint(1150, 400));

    // Processed on another workstation: the next poll stops everything.
    session.db().exec("UPDATE HEMODIALYSIS..tbHemoRequest SET Processed = 1");
    window.Timer1_Timer();
    EXPECT_FALSE(bannerShown());
    EXPECT_FALSE(window.Timer2.isActive());
    EXPECT_FALSE(window.tmrMerlin.isActive());
    EXPECT_FALSE(merlin()->CharacterVisible());
    // Hiding the character is not enough: an action left in the queue could bring it back after
    // the request was dealt with.
    EXPECT_EQ(merlin()->QueuedActions(), 0);
    EXPECT_FALSE(merlin()->Busy());

    // Processed goes back to 0 so that Revoked alone decides the result of this poll.
    session.db().exec("UPDATE HEMODIALYSIS..tbHemoRequest SET Processed = 0, Revoked = 1");
    window.Timer1_Timer();
    EXPECT_FALSE(bannerShown()) << "a revoked request is not pending";
    EXPECT_TRUE(session.boxes().boxes().empty());
}

TEST_F(MainWindow, AFailingPollIsReportedOnceUntilAPollSucceedsAgain)
{
    session.db().exec(kRequest);
    window.Timer1_Timer();
    ASSERT_TRUE(bannerShown());
    // With the table renamed the query fails, which differs from finding no rows: an empty result
    // would hide the banner, a failure must leave it.
    session.db().exec("ALTER TABLE HEMODIALYSIS..tbHemoRequest RENAME TO HEMODIALYSIS..tbHemoRequestAway");
    for (int i = 0; i < 5; ++i)
        window.Timer1_Timer();
    ASSERT_EQ(session.boxes().boxes().size(), 1u);
    EXPECT_TRUE(session.boxes().last().text.contains("tbHemoRequest")) << session.boxes().last().text.toStdString();
    EXPECT_EQ(session.boxes().last().title, "Corvanta");
    EXPECT_TRUE(bannerShown()) << "a failed poll leaves the announcement as it was";
    EXPECT_TRUE(window.Timer2.isActive());

    session.db().exec("ALTER TABLE HEMODIALYSIS..tbHemoRequestAway RENAME TO HEMODIALYSIS..tbHemoRequest");
    // A successful poll adds no box, but it arms the report again. Without it the next outage
    // would stay silent and the count below would remain 1.
    window.Timer1_Timer();
    EXPECT_EQ(session.boxes().boxes().size(), 1u);
    session.db().exec("ALTER TABLE HEMODIALYSIS..tbHemoRequest RENAME TO HEMODIALYSIS..tbHemoRequestAway");
    window.Timer1_Timer();
    window.Timer1_Timer();
    EXPECT_EQ(session.boxes().boxes().size(), 2u) << "a new outage is reported again, once";
}

TEST_F(MainWindow, TheBannerTypesOneCharacterPerTickAndTheButtonBlinksOncePerCycle)
{
    const QString text = mdiHemoMenu::kBannerText;
    // The tick numbers in the table are worked out from this length, so a change of the text must
    // stop the test here.
    ASSERT_EQ(text.size(), 47);
    // Visual Basic colours hold blue, green and red from the high byte down, so 0x00FFFF is full
    // green and red: yellow.
    const QColor yellow = vbColor(0x00FFFF), grey = vbColor(0xC0C0C0);
    ASSERT_EQ(window.PendingBackColor(), yellow);
    // Ticks are counted from the start of the test, not from the row before, so rows must be in
    // ascending order. From the row for 2 to the row for 10 the loop runs eight ticks.
    struct Tick { int tick; QString label; QColor colour; };
    const Tick expected[] = {
        {1, "", yellow},                 // the first tick after the load shows nothing
        {2, "T", yellow},
        {10, text.left(9), yellow},
        {48, text, yellow},              // whole
        {49, text, grey},                // whole again, and the button changes colour
        {50, "T", grey},
        {96, text, grey},
        {97, text, yellow},              // 48 ticks later it changes back
        {98, "T", yellow},
    };
    int done = 0;
    for (const Tick& t : expected) {
        while (done < t.tick) {
            window.Timer2_Timer();
            ++done;
        }
        EXPECT_EQ(window.lblPending->text(), t.label) << "tick " << t.tick;
        EXPECT_EQ(window.PendingBackColor(), t.colour) << "tick " << t.tick;
    }
    EXPECT_EQ(window.cmdPending->palette().color(QPalette::Button), yellow);

    // The count survives a pause: a later pending period goes on where this one stopped.
    window.Timer2.stop();
    // This is tick 99, two characters into the cycle that tick 98 began with "T". A count
    // restarted by stop() would show an empty label instead.
    window.Timer2_Timer();
    EXPECT_EQ(window.lblPending->text(), "Th");
}

// The test processes no events between the 200 ticks, so the first announcement cannot play on.
// One more may wait behind it, and further ticks must add nothing.
TEST_F(MainWindow, TheAnnouncementQueueNeverGrowsWhileTheCharacterIsBusy)
{
    for (int i = 0; i < 200; ++i)
        window.tmrMerlin_Timer();
    AgentCharacter* c = merlin();
    EXPECT_TRUE(c->Busy());
    EXPECT_EQ(c->CurrentPose(), "rest") << "the announcement plays from its first frame";
    EXPECT_EQ(c->WaitingRequests(), 1);
    // The one being performed has begun (show, balloon, move), the next waits whole.
    EXPECT_LE(c->QueuedActions(), 4 + 7);
}

TEST_F(MainWindow, TheCharacterSpeaksTheAnnouncementInItsBalloonAndRepeatsIt)
{
    AgentCharacter::setPace(0.0);
    AgentCharacter* c = merlin();
    for (int round = 0; round < 2; ++round) {
        window.tmrMerlin_Timer();
        QStringList seen;
        // The cap of 1000 passes keeps a character that never finishes from hanging the test; the
        // Busy check after the loop then fails. Each balloon text is kept once, so the comparison
        // also catches a partial or additional text.
        for (int i = 0; i < 1000 && c->Busy(); ++i) {
            QCoreApplication::processEvents();
            if (!c->BalloonText().isEmpty() && !seen.contains(c->BalloonText()))
                seen << c->BalloonText();
        }
        EXPECT_FALSE(c->Busy());
        EXPECT_EQ(seen, QStringList{"There are pending requests from nursing stations."}) << "round " << round;
        EXPECT_TRUE(c->CharacterVisible());
        EXPECT_TRUE(c->BalloonText().isEmpty()) << "the balloon is put away after the words";
    }
}

// The name is the action's object name, by which the test finds it in the window. The caption is
// compared exactly, ampersands and trailing spaces included.
struct MenuItem
{
    const char* name;
    QString caption;
    QKeySequence shortcut;
    bool enabled;
};

// Report entries take their expected state from ReportMenuHandles, so an entry must be enabled
// exactly when that function accepts its name.
TEST_F(MainWindow, MenusCarryTheirCaptionsShortcutsAndStates)
{
    const MenuItem items[] = {
        {"mnuIn", "In Patient", QKeySequence("Ctrl+I"), true},
        {"mnuOut", "Out Patient", QKeySequence("Ctrl+O"), true},
        {"mnuCash", "Cash Patient", QKeySequence("Ctrl+C"), true},
        {"mnuNew", "New Patient", QKeySequence("Ctrl+N"), true},
        {"mnuHemoList", "&Hemo Patient List", {}, true},
        {"mnuSOA", "View Patient Statement of Acccounts", {}, true},
        {"mnuHemoLocation", "Update Hemo Location", {}, false},  // until a row of the list is picked
        {"mnuPast", "&View Previous Patient", {}, true},
        {"mnuPatientSchedule", "Patient Schedule Sheet", {}, true},
        {"mnuQuarterly", "Hemo Patient's Quarterly Report", {}, ReportMenuHandles("mnuQuarterly")},
        {"mnu3rdQuarter", "3rd Quarter Summary of Hemo Lab Exam", {}, ReportMenuHandles("mnu3rdQuarter")},
        {"HemoFourthShift", "Hemo Fourth Shift", {}, ReportMenuHandles("HemoFourthShift")},
        {"mnuRegionalGender", "Hemo Regional According to Gender ", {}, ReportMenuHandles("mnuRegionalGender")},
        {"HemoRegionAge", "Hemo Total Patient: Age", {}, ReportMenuHandles("HemoRegionAge")},
        {"mnuBillsO", "Out Patient", {}, ReportMenuHandles("mnuBillsO")},
        {"mnuSheet", "Schedule Sheet", {}, ReportMenuHandles("mnuSheet")},
        {"mnuLedger", "View Patient Ledger", {}, ReportMenuHandles("mnuLedger")},
    };
    for (const auto& i : items) {
        SCOPED_TRACE(i.name);
        auto* a = window.findChild<QAction*>(i.name);
        // A missing action ends the test here, before the pointer is used; the trace names the
        // entry concerned.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), i.caption);
        EXPECT_EQ(a->shortcut(), i.shortcut);
        EXPECT_EQ(a->isEnabled(), i.enabled);
    }
    QStringList tops;
    for (QAction* a : window.menuBar()->actions())
        tops << a->text();
    EXPECT_EQ(tops, (QStringList{"&Register Patient", "&Hemo Patient List", "&Inquiry", "", "&View Previous Patient",
                                 "R&eports", "Others", "&Window"}));
    EXPECT_FALSE(window.mnuInqr->menuAction()->isEnabled());
    EXPECT_EQ(window.mnuReports->actions().size(), 9);
    EXPECT_EQ(window.HemoShift->actions().size(), 4);
    EXPECT_EQ(window.tbrRegister->toolTip(), "Register In/Out Patient");
    EXPECT_EQ(window.tbrList->toolTip(), "Hemo Patient List");
    // Before the first Timer2 tick the label holds the whole text; that tick then empties it and
    // the typing begins.
    EXPECT_EQ(window.lblPending->text(), mdiHemoMenu::kBannerText);
    EXPECT_TRUE(window.ProgressBar1->isHidden());
}

TEST_F(MainWindow, ViewPreviousPatientOpensOneInquiryWindowListedInTheWindowMenu)
{
    window.mnuPast->trigger();
    window.mnuPast->trigger();
    ASSERT_EQ(window.mdiArea->subWindowList().size(), 1);
    EXPECT_EQ(window.mdiArea->activeSubWindow()->widget(), &frmInquireCharges::Get());
    // The menu is not opened on screen, so the signal that precedes its showing is sent by hand to
    // have the window list filled in.
    emit window.mnuwindow->aboutToShow();
    ASSERT_EQ(window.mnuwindow->actions().size(), 1);
    EXPECT_EQ(window.mnuwindow->actions().front()->text(), "&1 Inquiry of Charges");
    // The position is read only after pending events have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.mdiArea->subWindowList().front()->pos(), QPoint(0, twips(100)));
}

// The fixture skips the start-up, so the component is absent here and the menu must answer with
// one message.
TEST_F(MainWindow, StatementOfAccountShowsTheCurrentAdmissionOrTheComponentsError)
{
    window.mnuSOA->trigger();
    ASSERT_EQ(session.boxes().boxes().size(), 1u);
    EXPECT_EQ(session.boxes().last().text, "The statement of account component is not available.");
}

TEST_F(MainWindow, HelpOpensTheGuideInAWindowOfTheProgram)
{
    setAppHelpFile(QCoreApplication::applicationDirPath() + "/Hemo.Hlp");
    // The path is read at each call: the same window first opens the guide, then reports the
    // missing file once the setting has changed.
    window.ShowHelp();
    ASSERT_TRUE(frmHelp::Loaded());
    EXPECT_TRUE(frmHelp::Get().rtbHelp->toPlainText().contains("Signing on"));
    EXPECT_TRUE(session.boxes().boxes().empty());

    setAppHelpFile(QCoreApplication::applicationDirPath() + "/Missing.Hlp");
    window.ShowHelp();
    ASSERT_EQ(session.boxes().boxes().size(), 1u);
    EXPECT_TRUE(session.boxes().last().text.startsWith("Cannot find the help file"));
    // The help path is program-wide and would otherwise carry over into later tests.
    setAppHelpFile({});
}

} // namespace
