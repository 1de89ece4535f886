/*
 * Drives the outpatient displayer and the quarterly report dialog with key presses and clicks,
 * against a session seeded from one small set of patients, and checks what ends up in the widgets,
 * the server trace, the message boxes and the printed report. One fixture records server calls so
 * that searches can be counted; the other opens the dialog, follows its look-ups into the
 * displayer, and reads the viewer that results. Picks, the active report and the patient index
 * live in globals or statics that outlast a window, so the fixtures unload windows and clear the
 * report after each case, and some tests plant leftovers on purpose. The quarter date arithmetic
 * is checked by itself, without a session.
 */
#include "ReportTestSupport.h"

#include "platform/components/clsPatientFinder.h"
#include "platform/controls/MSHFlexGrid.h"
#include "shared/Database.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportView.h"
#include "platform/server/ServerTrace.h"
#include "shared/modGlobals.h"
#include "reports/frmDisplayOutPatient.h"
#include "reports/frmQuarterly.h"
#include "shared/modReport.h"
#include "reports/modReportMenu.h"
#include "support/ProgramSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// The names are chosen for their prefixes: SANT finds three outpatients, SANTO two, REYES one.
// REYES has a second outpatient row, OP-9 with status R, which the search is expected to leave
// out. Both Q rows belong to ADM-1 but fall in May and July, so a second-quarter report must show
// just one of them. Changing a row here shifts the row numbers and counts expected below.
const char* kPatients = R"(
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES
  ('200001', 'SANTOS', 'ANA', 'BAUTISTA'), ('200002', 'SANTIAGO', 'BEN', 'CRUZ'),
  ('200003', 'SANTOS', 'CARLO', 'DIAZ'), ('200004', 'REYES', 'DINA', 'ESTRADA');
INSERT INTO PATIENT_DATA..tbOutpatient (IDNum, HospNum, AdmDate, BillingDate, OPDStatus) VALUES
  ('OP-1', '200001', '2026-06-01 08:00:00', NULL, ''), ('OP-2', '200002', '2026-06-02 08:00:00', NULL, ''),
  ('OP-3', '200003', '2026-06-03 08:00:00', NULL, ''), ('OP-4', '200004', '2026-06-04 08:00:00', NULL, ''),
  ('OP-9', '200004', '2026-06-05 08:00:00', NULL, 'R');
INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate) VALUES ('ADM-1', '200004', '2026-05-01 08:00:00');
INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, OPDStatus) VALUES
  ('Q-1', '200004', 'ADM-1', '2026-05-02 08:00:00', 'H'), ('Q-2', '200004', 'ADM-1', '2026-07-02 08:00:00', 'H');
)";

// Counts the procedure entries whose whole text equals the name, ignoring case; entries of another
// kind are passed over even if they mention it.
int procedureCalls(const std::vector<TraceEntry>& trace, const QString& name)
{
    return int(std::count_if(trace.begin(), trace.end(), [&](const TraceEntry& e) {
        return e.kind == TraceEntry::Kind::Procedure && e.text.compare(name, Qt::CaseInsensitive) == 0;
    }));
}

class DisplayerWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hook goes in after the session member has been built and seeded, so the trace starts
        // without the seeding statements.
        ServerTrace::setHook([this](const TraceEntry& e) { trace.push_back(e); });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it has to go before the fixture and its trace are
        // destroyed. Unloading the window comes after it and therefore adds nothing to the trace.
        ServerTrace::clearHook();
        frmDisplayOutPatient::Unload();
        settle();
    }
    // The displayer as the quarterly dialog sets it up, searched for `text`.
    frmDisplayOutPatient& open(const QString& text)
    {
        // Each call starts from an unloaded window, so a test that opens twice finishes with the
        // first reference before asking for the second. On return the search for the text has
        // already run and the grid holds its rows.
        frmDisplayOutPatient::Unload();
        settle();
        Show_Displayer(4, 2, 0, 1, "  FullName       |  BillingDate  |  AdmDate |  Admission#  ",
                       "Up,Down,PgUp & PgDown Keys to Scroll", "3500,1000,1000,1000", "600,,,", "Registered OPD List");
        frmDisplayOutPatient::setMode(1);
        frmDisplayOutPatient& w = frmDisplayOutPatient::Get();
        w.txtSearchStr->setText(text);
        w.show();
        // Qt gives keyboard focus only to widgets in the active window, and these tests move
        // between the search box and the grid.
        QApplication::setActiveWindow(&w);
        return w;
    }
    // Counts from the last trace.clear(), which is why tests clear the trace after open():
    // otherwise the search made while opening would be included.
    int searches() const { return procedureCalls(trace, "CLINICAL_AREA..sp_Search_SubRegisteredOPD"); }
    ProgramSession session{kPatients};
    std::vector<TraceEntry> trace;
};

// A size takes effect only when a comma follows it. In "3500,1000,1000,1000" the first three
// widths reach columns 0 to 2, while the last 1000 has no comma and column 3 keeps another width.
// In "600,,," the 600 goes to row 0, the heading.
TEST_F(DisplayerWindow, SetUpGivesCaptionsHelpAndOnlyTheCommaEndedSizes)
{
    frmDisplayOutPatient& w = open("");
    EXPECT_EQ(w.windowTitle(), "Registered OPD List");
    EXPECT_EQ(w.lblTitle->text(), "   Registered OPD List");
    EXPECT_EQ(w.lblSTitle->text(), "   Registered OPD List");
    EXPECT_EQ(w.lblHelpTip->text(), "Up,Down,PgUp & PgDown Keys to Scroll");
    EXPECT_EQ(w.grdDispWindow->ColWidth(0), 3500);
    EXPECT_EQ(w.grdDispWindow->ColWidth(1), 1000);
    EXPECT_EQ(w.grdDispWindow->ColWidth(2), 1000);
    EXPECT_NE(w.grdDispWindow->ColWidth(3), 1000);
    EXPECT_EQ(w.grdDispWindow->RowHeight(0), 600);
}

TEST_F(DisplayerWindow, TypingSearchesWithTheWholeTextInCapitals)
{
    frmDisplayOutPatient& w = open("");
    trace.clear();
    QTest::keyClicks(w.txtSearchStr, "santo");
    EXPECT_EQ(w.txtSearchStr->text(), "SANTO");
    // Five letters make five searches, one per key. This is an ASSERT because trace.back() below
    // needs a trace that is not empty.
    ASSERT_EQ(searches(), 5);
    EXPECT_EQ(trace.back().values, QVariantList{"SANTO"});
    // The fifth letter drops SANTIAGO, which matched as far as SANT, and leaves the two SANTOS
    // rows.
    EXPECT_EQ(w.lblTotal->text(), "2");
    EXPECT_EQ(w.grdDispWindow->TextMatrix(1, 0), "SANTOS, ANA BAUTISTA");
    EXPECT_EQ(w.grdDispWindow->TextMatrix(2, 1), "OP-3");
}

TEST_F(DisplayerWindow, WithoutAutoSearchOnlyEnterSearchesAndItNeverPicks)
{
    frmDisplayOutPatient& w = open("SANT");
    w.chkAutoSearch->click();
    ASSERT_FALSE(w.chkAutoSearch->isChecked());
    trace.clear();
    QTest::keyClicks(w.txtSearchStr, "O");
    EXPECT_EQ(searches(), 0);
    QTest::keyClick(w.txtSearchStr, Qt::Key_Return);
    EXPECT_EQ(searches(), 1);
    // The text has not changed since the last search and rows are present, yet Enter searches
    // again; with automatic search on, the same key would pick the current row.
    QTest::keyClick(w.txtSearchStr, Qt::Key_Return);
    EXPECT_EQ(searches(), 2);
    EXPECT_EQ(w.result(), 0);
    EXPECT_FALSE(Displayer.DisplayerRowPicked);
}

// Row 0 is the heading, so data starts at row 1. Down steps from row 1 to row 2 if there is one
// and otherwise stays on row 1. It also writes the row's full name into the search box, and that
// write must not count as typing: a search on the full name would replace the rows being browsed.
TEST_F(DisplayerWindow, DownArrowMovesIntoTheGridAndWritesTheRowWithoutSearching)
{
    const struct
    {
        const char* search;
        int row;
        const char* text;
    } cases[] = {
        {"SANT", 2, "SANTOS, ANA BAUTISTA"},  // three rows: the second becomes current
        {"REYES", 1, "REYES, DINA ESTRADA"},  // one row: the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        frmDisplayOutPatient& w = open(c.search);
        trace.clear();
        QTest::keyClick(w.txtSearchStr, Qt::Key_Down);
        EXPECT_EQ(w.grdDispWindow->Row(), c.row);
        EXPECT_EQ(w.txtSearchStr->text(), c.text);
        EXPECT_EQ(searches(), 0);
    }
}

TEST_F(DisplayerWindow, EnterPicksTheCurrentRowAndAnEmptyGridPicksNothing)
{
    frmDisplayOutPatient& empty = open("ZZZ");
    QTest::keyClick(empty.txtSearchStr, Qt::Key_Return);
    EXPECT_EQ(empty.result(), 0);
    EXPECT_FALSE(Displayer.DisplayerRowPicked);

    frmDisplayOutPatient& w = open("SANT");
    QTest::keyClick(w.txtSearchStr, Qt::Key_Down);
    QTest::keyClick(w.txtSearchStr, Qt::Key_Return);
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_TRUE(Displayer.DisplayerRowPicked);
    // Down made row 2 current, which is ANA SANTOS, so the number picked is that of her outpatient
    // row, OP-1.
    EXPECT_EQ(frmDisplayOutPatient::IDNum(), "OP-1");
}

// The picked number is kept outside the window and survives both opening and Escape, while opening
// resets the flag. A caller must therefore test DisplayerRowPicked before using IDNum(), or it may
// take a number from an earlier use.
TEST_F(DisplayerWindow, EscapeAfterAnEarlierPickKeepsThatPickAndClearsTheFlag)
{
    frmDisplayOutPatient::setIDNum("OP-2");
    Displayer.DisplayerRowPicked = true;
    frmDisplayOutPatient& w = open("SANT");
    EXPECT_FALSE(Displayer.DisplayerRowPicked);
    QTest::keyClick(w.txtSearchStr, Qt::Key_Escape);
    EXPECT_EQ(w.result(), int(QDialog::Rejected));
    EXPECT_EQ(frmDisplayOutPatient::IDNum(), "OP-2");
    EXPECT_FALSE(Displayer.DisplayerRowPicked);
}

TEST_F(DisplayerWindow, BackspaceInTheGridReturnsToTheBoxWithItsTextSelected)
{
    frmDisplayOutPatient& w = open("SANT");
    QTest::keyClick(w.txtSearchStr, Qt::Key_Down);
    QTest::keyClick(w.grdDispWindow->view(), Qt::Key_Backspace);
    EXPECT_EQ(w.txtSearchStr->selectedText(), w.txtSearchStr->text());
    // Without this check the comparison above would also pass with an empty box and nothing
    // selected.
    EXPECT_FALSE(w.txtSearchStr->text().isEmpty());
    // The next typed character replaces the whole text.
    QTest::keyClicks(w.txtSearchStr, "r");
    EXPECT_EQ(w.txtSearchStr->text(), "R");
}

// Each test gets its own session, so data changed by one does not reach the next. TearDown runs
// while that session still exists, and closes the viewers before the report is cleared.
class Quarterly : public ::testing::Test
{
protected:
    void TearDown() override
    {
        closeAllViewers();
        ClearActiveReport();
        frmDisplayOutPatient::Unload();
        settle();
    }
    ProgramSession session{kPatients};
};

// The quarter counts from 0, like the index of the quarter box. The result is seven strings: first
// and last day of each of the three months, then the label. The February rows cover both century
// rules: 2000 divides by 400 and has 29 days, 2100 divides by 100 but not by 400 and has 28.
TEST(QuarterDates, EachQuarterGivesItsMonthsFirstAndLastDaysAndFebruaryFollowsTheLeapYear)
{
    const struct
    {
        int quarter;
        int year;
        QStringList values;
    } cases[] = {
        {0, 2024, {"01/01/2024", "01/31/2024", "02/01/2024", "02/29/2024", "03/01/2024", "03/31/2024", "1st Quarter"}},
        {0, 2025, {"01/01/2025", "01/31/2025", "02/01/2025", "02/28/2025", "03/01/2025", "03/31/2025", "1st Quarter"}},
        {0, 2000, {"01/01/2000", "01/31/2000", "02/01/2000", "02/29/2000", "03/01/2000", "03/31/2000", "1st Quarter"}},
        {0, 2100, {"01/01/2100", "01/31/2100", "02/01/2100", "02/28/2100", "03/01/2100", "03/31/2100", "1st Quarter"}},
        {1, 2026, {"04/01/2026", "04/30/2026", "05/01/2026", "05/31/2026", "06/01/2026", "06/30/2026", "2nd Quarter"}},
        {2, 2026, {"07/01/2026", "07/31/2026", "08/01/2026", "08/31/2026", "09/01/2026", "09/30/2026", "3rd Quarter"}},
        {3, 2026, {"10/01/2026", "10/31/2026", "11/01/2026", "11/30/2026", "12/01/2026", "12/31/2026", "4th Quarter"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frmQuarterly::QuarterValues(c.quarter, c.year), c.values) << c.quarter << " " << c.year;
    // December is the month whose following month lies in another year, so the result must stay in
    // 2026.
    EXPECT_EQ(frmQuarterly::MonthLastDay(QDate(2026, 12, 5)), QDate(2026, 12, 31));
}

TEST_F(Quarterly, LoadingLeavesBothTypeAndAdmissionOpenAndTheFirstChoiceLocksTheType)
{
    frmQuarterly dialog;
    EXPECT_EQ(dialog.windowTitle(), "Patient's Quarterly");
    EXPECT_EQ(dialog.cboPatientType->currentText(), "Inpatient");
    EXPECT_EQ(dialog.cboQuarter->currentText(), "1st Quarter");
    EXPECT_TRUE(dialog.cboPatientType->isEnabled());
    EXPECT_TRUE(dialog.txtRequestEntry->isEnabled());
    dialog.cboPatientType->setCurrentIndex(1);
    // Qt sends activated() only when a user chooses an item, not for setCurrentIndex(), so the
    // test emits it to stand for the user's choice.
    emit dialog.cboPatientType->activated(1);
    EXPECT_FALSE(dialog.cboPatientType->isEnabled());
    EXPECT_TRUE(dialog.txtRequestEntry->isEnabled());
}

TEST_F(Quarterly, ViewReportPrintsTheAdmissionAndTheQuarterOfThisYear)
{
    // The dialog offers a quarter but no year, so the expected dates are built from the
    // workstation's current year.
    const int year = WorkstationToday().year();
    const struct
    {
        const char* admission;
        // The second case has no admission: the report still opens, with an empty string as its
        // first value.
        int quarter;
    } cases[] = {{"ADM-1", 1}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.admission);
        frmQuarterly dialog;
        dialog.txtRequestEntry->setText(c.admission);
        dialog.cboQuarter->setCurrentIndex(c.quarter);
        dialog.cmdOption[0]->click();
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
        ASSERT_NE(ActiveReport, nullptr);
        EXPECT_EQ(ActiveReport->reportFile, App_Path() + "\\HemoPrint_Quarterly.rpt");
        // The report takes eight values in a fixed order: the admission, the six month dates, then
        // the quarter label.
        QVariantList expected{c.admission};
        for (const QString& v : frmQuarterly::QuarterValues(c.quarter, year))
            expected << v;
        EXPECT_EQ(ActiveReport->values, expected);
        EXPECT_EQ(ReportDates.ReportYear, QString::number(year));
        ASSERT_EQ(viewers().size(), 1);
        EXPECT_EQ(viewers().first()->windowTitle(), "Patient's Quarterly Report");
        // Closing the viewer here lets the next pass again expect exactly one.
        closeAllViewers();
    }
}

TEST_F(Quarterly, CancelAndEscapeCloseWithoutPrinting)
{
    frmQuarterly cancelled;
    cancelled.cmdOption[1]->click();
    EXPECT_EQ(cancelled.result(), int(QDialog::Rejected));
    frmQuarterly escaped;
    escaped.show();
    // The key goes to the quarter box, not to the dialog, so this covers Escape pressed while a
    // control inside the dialog has the focus.
    QTest::keyClick(escaped.cboQuarter, Qt::Key_Escape);
    EXPECT_EQ(escaped.result(), int(QDialog::Rejected));
    EXPECT_EQ(ActiveReport, nullptr);
    EXPECT_TRUE(viewers().isEmpty());
}

TEST_F(Quarterly, InPatientLookUpTakesTheAdmissionsOwnNumberOrLeavesTheTextSilently)
{
    frmQuarterly dialog;
    QTest::keyClicks(dialog.txtRequestEntry, "adm-1");
    EXPECT_EQ(dialog.txtRequestEntry->text(), "ADM-1");
    // Surrounding spaces and small letters do not prevent a match, and Enter replaces them with
    // the stored number. An unknown admission leaves the text as it is and shows no message,
    // unlike the outpatient look-up.
    dialog.txtRequestEntry->setText(" adm-1 ");
    QTest::keyClick(dialog.txtRequestEntry, Qt::Key_Return);
    EXPECT_EQ(dialog.txtRequestEntry->text(), "ADM-1");
    dialog.txtRequestEntry->setText("NOPE");
    QTest::keyClick(dialog.txtRequestEntry, Qt::Key_Return);
    EXPECT_EQ(dialog.txtRequestEntry->text(), "NOPE");
    EXPECT_TRUE(session.boxes().boxes().empty());
}

TEST_F(Quarterly, InPatientLookUpGoesThroughThePatientIndexWhenItIsThere)
{
    // The dialog works with the index or without it; this case puts one in, connected as the
    // start-up connects it, beside the cases that have none.
    clsPatientFinder finder;
    ASSERT_TRUE(finder.InitConnection(&Db(), QString()));
    // The global points at a local object, so it must be reset before this test returns. The
    // ASSERT above can leave early, but only before the pointer is set; the checks below are
    // EXPECTs, which carry on to the reset.
    PatientFinder = &finder;
    frmQuarterly dialog;
    dialog.txtRequestEntry->setText("adm-1");
    QTest::keyClick(dialog.txtRequestEntry, Qt::Key_Return);
    EXPECT_EQ(dialog.txtRequestEntry->text(), "ADM-1");
    dialog.txtRequestEntry->setText("NOPE");
    QTest::keyClick(dialog.txtRequestEntry, Qt::Key_Return);
    EXPECT_EQ(dialog.txtRequestEntry->text(), "NOPE");
    PatientFinder = nullptr;
}

TEST_F(Quarterly, OutPatientLookUpCopiesOnlyAPickedRowAndSaysWhenNoneMatches)
{
    frmQuarterly dialog;
    dialog.cboPatientType->setCurrentIndex(1);
    emit dialog.cboPatientType->activated(1);

    // No match: the box every time, whatever an earlier use of the displayer left.
    for (bool earlierPick : {true, false}) {
        // The flag is planted both ways to show that the message depends on this search finding
        // nothing and not on what the flag held before.
        Displayer.DisplayerRowPicked = earlierPick;
        session.boxes().clear();
        dialog.txtRequestEntry->setText("ZZZ");
        QTest::keyClick(dialog.txtRequestEntry, Qt::Key_Return);
        ASSERT_EQ(session.boxes().boxes().size(), 1u);
        EXPECT_EQ(session.boxes().last().text, "OPD Patient Not Found!");
        EXPECT_EQ(dialog.txtRequestEntry->text(), "ZZZ");
    }

    // Closed without a pick: the box keeps the typed text, not the displayer's earlier pick.
    frmDisplayOutPatient::setIDNum("OLD-PICK");
    session.boxes().clear();
    // The handler plays the user while the displayer is open: Enter in the entry box below opens
    // it, and the handler closes it and hands back its result.
    session.boxes().onDialog([](QDialog* d) {
        d->reject();
        return d->result();
    });
    dialog.txtRequestEntry->setText("SANT");
    QTest::keyClick(dialog.txtRequestEntry, Qt::Key_Return);
    EXPECT_EQ(session.boxes().dialogs(), QStringList{"frmDisplayOutPatient"});
    EXPECT_EQ(dialog.txtRequestEntry->text(), "SANT");

    // A pick: its admission number.
    session.boxes().onDialog([](QDialog* d) {
        auto* w = qobject_cast<frmDisplayOutPatient*>(d);
        // Four rows are the heading and the three SANT matches. Down then makes row 2 current, ANA
        // SANTOS, and Enter in the grid picks her OP-1.
        EXPECT_EQ(w->grdDispWindow->Rows(), 4);
        QTest::keyClick(w->txtSearchStr, Qt::Key_Down);
        QTest::keyClick(w->grdDispWindow->view(), Qt::Key_Return);
        return d->result();
    });
    // The entry box still holds SANT from the rejected attempt, so Enter alone repeats the
    // look-up.
    QTest::keyClick(dialog.txtRequestEntry, Qt::Key_Return);
    EXPECT_EQ(dialog.txtRequestEntry->text(), "OP-1");
    EXPECT_TRUE(session.boxes().boxes().empty());

    // A failing search: its own box only, and the text stays.
    session.db().exec("ALTER TABLE \"PATIENT_DATA..tbOutpatient\" RENAME TO \"PATIENT_DATA..tbOutpatientAway\"");
    dialog.txtRequestEntry->setText("SANT");
    QTest::keyClick(dialog.txtRequestEntry, Qt::Key_Return);
    ASSERT_EQ(session.boxes().boxes().size(), 1u);
    EXPECT_NE(session.boxes().last().text, "OPD Patient Not Found!");
    EXPECT_TRUE(session.boxes().last().text.contains("tbOutpatient")) << session.boxes().last().text.toStdString();
    EXPECT_EQ(dialog.txtRequestEntry->text(), "SANT");
}

TEST_F(Quarterly, TheReportListsTheAdmissionsSessionsOfTheQuarter)
{
    // The report is opened directly with fixed 2026 dates, since the dialog would use the current
    // year and the seeded sessions are dated 2026. The values keep the order the dialog uses.
    ASSERT_TRUE(Open_Report(App_Path() + "\\HemoPrint_Quarterly.rpt",
                            QVariantList{"ADM-1"} + QVariantList{"04/01/2026", "04/30/2026", "05/01/2026", "05/31/2026",
                                                                 "06/01/2026", "06/30/2026", "2nd Quarter"}));
    ASSERT_TRUE(Show_Report(false, "Patient's Quarterly Report", false));
    const QString text = viewers().first()->CRViewer1->ReportSource()->plainText();
    // The heading joins the label with the first and the last of the six dates. Q-1, on 2 May,
    // lies between them.
    EXPECT_TRUE(text.contains("2nd Quarter: 04/01/2026 to 06/30/2026"));
    EXPECT_TRUE(text.contains("Q-1"));
    EXPECT_FALSE(text.contains("Q-2"));  // a session of the next quarter
}

} // namespace
