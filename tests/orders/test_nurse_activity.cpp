/*
 * Checks the nurse's activity tab of the record windows: three grids of an admission's requests by
 * state, the cancelling of a pending request by double-click, and the links that open the
 * station's reports. Requests are planted directly in the log book table, the tab loads them, and
 * the tests act by mouse and then compare grids, message boxes, server calls and stored rows. A
 * grid shows the state at its last load, so a test that changes the table must refresh before the
 * grid follows; some tests rely on that gap. The clock is fixed, which makes cancel times exact.
 */
#include "orders/NurseActivityArea.h"
#include "common/DataList.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportView.h"
#include "platform/server/ServerClock.h"
#include "platform/server/ServerTrace.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "reports/frmReport.h"
#include "reports/frmReportViewer.h"
#include "base/Forms.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modReport.h"
#include "treatment/TreatmentFixture.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The requests of the two patients of the record window's tests: those of the charge in-patient
// 512001 stand in every state (beside a second admission's, which no list of 512001 shows); the
// cash patient 00000006B has one pending.
const char* const kFixture = R"SQL(
INSERT INTO Password..tbPasswordMain (EmployeeID, Lastname, Firstname) VALUES ('16001', 'REYES', 'MARICEL'), ('05014', 'SANTIAGO', 'ARNEL');
INSERT INTO STATION..tbNurseLogBook (LogBookID, HospNum, IDNum, ItemID, Description, Quantity, RequestDate, RevenueID,
                                     RequestedBy, Remarks, RequestingDept, Status, ProcessDate, ProcessedBy, ResultDate, ResultBy, RequestNum) VALUES
    (11, '100101', '512001', 'L001', 'COMPLETE BLOOD COUNT', 1, '2026-12-14 08:05:00', 'LB', '16001', 'fasting', 'DI', 'P', NULL, NULL, NULL, NULL, 'R-1'),
    (12, '100101', '512001', 'M0003', 'HEPARIN VIAL', 2.5, '2026-12-14 08:10:00', 'PH', 'E-7', NULL, 'DI', 'P', NULL, NULL, NULL, NULL, NULL),
    (13, '100101', '512001', 'L012', 'POTASSIUM', 1, '2026-12-14 08:20:00', 'LB', '16001', '', 'DI', 'P', NULL, NULL, NULL, NULL, 'R-2'),
    (14, '100101', '512001', 'S0002', 'BLOODLINE SET', 1, '2026-12-14 08:30:00', 'CS', '16001', '', 'DI', 'P', NULL, NULL, NULL, NULL, NULL),
    (21, '100101', '512001', 'X001', 'CHEST PA', 1, '2026-12-13 09:40:00', 'XR', '16001', 'pre-HD', 'DI', 'X', '2026-12-13 14:05:00', '05014', NULL, NULL, 'R-3'),
    (31, '100101', '512001', 'L011', 'CREATININE', 1, '2026-12-12 09:45:00', 'LB', '16001', '', 'DI', 'R', '2026-12-12 10:00:00', '05014', '2026-12-12 14:30:00', '05014', 'R-4'),
    (32, '100101', '512001', 'L013', 'SODIUM', 1, '2026-12-12 09:45:00', 'LB', '16001', '', 'DI', 'R', '2026-12-12 10:00:00', '05014', '2026-12-12 15:00:00', NULL, 'R-4'),
    (41, '100101', '512001', 'L002', 'HEMOGLOBIN', 1, '2026-12-12 09:45:00', 'LB', '16001', '', 'DI', 'C', NULL, NULL, NULL, NULL, 'R-5'),
    (51, '100102', '512002', 'L001', 'COMPLETE BLOOD COUNT', 1, '2026-12-14 08:05:00', 'LB', '16001', '', 'DI', 'P', NULL, NULL, NULL, NULL, 'R-6'),
    (61, 'C0000004', '00000006B', 'L030', 'HBsAg SCREENING', 1, '2026-12-14 07:50:00', 'LB', '16001', '', 'DI', 'P', NULL, NULL, NULL, NULL, 'R-7');
)SQL";

// Reads the state from the table itself, so a check does not depend on what a grid happens to
// show.
QString statusOf(TestDatabase& db, int key)
{
    return db.scalar(QStringLiteral("SELECT Status FROM STATION..tbNurseLogBook WHERE LogBookID = ?"), {key});
}

class NurseActivity : public TreatmentTest
{
protected:
    void SetUp() override
    {
        // The clock is fixed before anything starts, so whatever reads the time sees 15:04:05. The
        // cancel test expects exactly this moment.
        ServerClock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(15, 4, 5)));
        start(QString::fromUtf8(kFixture));
        // The station whose processed requests are reported; the report's heading becomes STATION
        // ( DI ).
        Session.UnitDeptCode = QStringLiteral("DI");
    }
    void TearDown() override
    {
        // Closes the viewers still open, whichever test opened them. The list of widgets is a
        // copy, so closing windows while going through it does not disturb the loop.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* v = qobject_cast<frmReportViewer*>(w))
                v->close();
        ClearActiveReport();
        TreatmentTest::TearDown();
        // Last, so that the windows closing above still see the fixed time.
        ServerClock::reset();
    }

    // The record opened as the patient list opens it, then the nurse picks the activity tab.
    NurseActivityArea& activity(bool cash = false)
    {
        ClinicalRecordWindow& w = open(cash);
        // Tab 1 holds the activity area. By the time it is handed back the lists have been loaded
        // once, which the tests use as the starting point for their load counts.
        w.tabSSTab1->setCurrentIndex(1);
        return *w.nurseActivity;
    }

    static MSHFlexGrid* grid(NurseActivityArea& a, int index) { return a.mshflexProcessed[size_t(index)]; }

    // The grid's data rows, each as its columns 1 to 11 and the hidden key, joined by bars.
    static std::string text(const QStringList& lines) { return lines.join(QLatin1Char('\n')).toStdString(); }

    // Skips the heading row and the blank first column and keeps the hidden key at the end. An
    // empty cell still leaves its bar, so a value that slipped into the next column changes the
    // text.
    static QStringList rows(MSHFlexGrid* g)
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList cells;
            for (int c = 1; c < g->Cols(); ++c)
                cells << g->TextMatrix(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // Clicks a grid row, counted with the heading as row 0. The view's model has no heading, hence
    // row - 1 when scrolling.
    static void doubleClick(MSHFlexGrid* g, int row)
    {
        QTableView* view = g->view();
        // The cell must be in sight before its position is taken, since a click outside the
        // visible part would hit nothing.
        view->scrollTo(view->model()->index(row - 1, RequestCol::Description));
        // The cell's rectangle is in the grid's coordinates, while the click is delivered to the
        // viewport, so the point is converted.
        const QPoint at = view->viewport()->mapFrom(g, g->cellRect(row, RequestCol::Description).center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }

};

TEST_F(NurseActivity, TheThreeListsShowTheAdmissionsRequestsByStateInTheComponentsOrder)
{
    // The fixture's states divide the rows: P is pending, X processed and R with a result. Row 41,
    // cancelled, appears in no list, and neither does row 51, which belongs to another admission.
    NurseActivityArea& a = activity();
    EXPECT_EQ(text(rows(grid(a, NurseActivityArea::PendingGrid))),
              text(QStringList{
                  "COMPLETE BLOOD COUNT|1|LB|12/14/2026 08:05:00 AM|L001|REYES, MARICEL|||||fasting|11",
                  // An employee the hospital does not know shows by code; a quantity as the number it is;
                  // no remarks, an empty cell.
                  "HEPARIN VIAL|2.5|PH|12/14/2026 08:10:00 AM|M0003|E-7||||||12",
                  "POTASSIUM|1|LB|12/14/2026 08:20:00 AM|L012|REYES, MARICEL||||||13",
                  "BLOODLINE SET|1|CS|12/14/2026 08:30:00 AM|S0002|REYES, MARICEL||||||14",
              }));
    EXPECT_EQ(text(rows(grid(a, NurseActivityArea::ProcessedGrid))),
              text(QStringList{"CHEST PA|1|XR|12/13/2026 09:40:00 AM|X001|REYES, MARICEL|12/13/2026 02:05:00 PM|SANTIAGO, "
                           "ARNEL|||pre-HD|21"}));
    // A result without a known person leaves RESULT BY empty but keeps its time, as in the row of
    // SODIUM.
    EXPECT_EQ(text(rows(grid(a, NurseActivityArea::ResultsGrid))),
              text(QStringList{
                  "CREATININE|1|LB|12/12/2026 09:45:00 AM|L011|REYES, MARICEL|12/12/2026 10:00:00 AM|SANTIAGO, "
                  "ARNEL|12/12/2026 02:30:00 PM|SANTIAGO, ARNEL||31",
                  "SODIUM|1|LB|12/12/2026 09:45:00 AM|L013|REYES, MARICEL|12/12/2026 10:00:00 AM|SANTIAGO, "
                  "ARNEL|12/12/2026 03:00:00 PM|||32",
              }));

    // The full layout: captions, widths from the grid's own width, the key column hidden.
    const QStringList captions{"ITEM DESCRIPTION", "QTY", "DEPT", "REQUEST DATE/TIME", "Code", "REQUESTED BY",
                               "PROCESS DATE/TIME", "PROCESSED BY", "RESULT DATE/TIME", "RESULT BY", "REMARKS"};
    const struct
    {
        int index;
        int thirteenth;
        int fifth;
    } widths[] = {{0, 451, 1173}, {1, 433, 1125}, {2, 458, 1191}};
    // The three grids differ slightly in width, so the shares are checked for each. In the first,
    // 451 times 13 is 5863 and 1173 times 5 is 5865, two shares of nearly the same width. The
    // description and the date columns do not follow the grid's width.
    for (const auto& w : widths) {
        SCOPED_TRACE(w.index);
        MSHFlexGrid* g = grid(a, w.index);
        EXPECT_TRUE(g->isEnabled());
        // Thirteen columns: the blank one, the eleven with captions and the hidden key.
        ASSERT_EQ(g->Cols(), RequestCol::Count);
        for (int c = 1; c <= RequestCol::Remarks; ++c)
            EXPECT_EQ(g->TextMatrix(0, c), captions[c - 1]);
        EXPECT_EQ(g->ColWidth(RequestCol::Blank), 1);
        EXPECT_EQ(g->ColWidth(RequestCol::Description), 3001);
        EXPECT_EQ(g->ColWidth(RequestCol::RequestDate), 1 + kDateTimeColumnWidth);
        EXPECT_EQ(g->ColWidth(RequestCol::Qty), w.thirteenth);
        EXPECT_EQ(g->ColWidth(RequestCol::Code), w.thirteenth);
        EXPECT_EQ(g->ColWidth(RequestCol::RequestedBy), w.fifth);
        EXPECT_EQ(g->ColWidth(RequestCol::ResultBy), w.fifth);
        // Width 0 hides the key from the nurse, yet its text stays readable, and the cancel
        // depends on it.
        EXPECT_EQ(g->ColWidth(RequestCol::Key), 0);
    }
}

TEST_F(NurseActivity, TheMeterClimbsOverEachListAndAnEmptyListShowsTheShortHeaderDisabled)
{
    // The window is fetched before the tab is opened so that the spy is in place when the first
    // list starts to load.
    ClinicalRecordWindow& w = frmFinal::Get();
    QSignalSpy values(w.ProgressBarMeter, &QProgressBar::valueChanged);
    NurseActivityArea& a = activity();
    // Pending (four), processed (one: already at 100), with results (two).
    QList<int> seen;
    for (const QList<QVariant>& v : values)
        seen << v.at(0).toInt();
    // Four pending rows move the meter by 25 each. The single processed row would set 100 again,
    // and QProgressBar signals only a changed value, so nothing is seen for it. The two results
    // then give 50 and 100. The missing zeros show that the meter is not reset between lists.
    EXPECT_EQ(seen, (QList<int>{25, 50, 75, 100, 50, 100}));

    // The cash patient has a pending request only.
    NurseActivityArea& cash = activity(true);
    EXPECT_EQ(grid(cash, NurseActivityArea::PendingGrid)->Rows(), 2);
    EXPECT_TRUE(grid(cash, NurseActivityArea::PendingGrid)->isEnabled());
    for (int index : {int(NurseActivityArea::ProcessedGrid), int(NurseActivityArea::ResultsGrid)}) {
        SCOPED_TRACE(index);
        MSHFlexGrid* g = grid(cash, index);
        EXPECT_FALSE(g->isEnabled());
        EXPECT_EQ(g->Rows(), 2);
        // The short header has six columns against the thirteen of a filled grid, so a column
        // number of the full layout, such as the key's, does not exist here.
        EXPECT_EQ(g->Cols(), 6);
        // The length is 19 + 37 for the first two columns, 20 + 21 up to the end of the date and 6
        // for the code: 103. In this notation a bar starts a new column and < aligns it to the
        // left.
        EXPECT_EQ(g->FormatString().size(), 103);
        EXPECT_EQ(g->FormatString(), QStringLiteral(" |<ITEM DESCRIPTION") + QString(37, QLatin1Char(' '))
                                         + QStringLiteral("|QTY|DEPT|<DATE/TIME") + QString(21, QLatin1Char(' '))
                                         + QStringLiteral("|<Code"));
        // One blank row under the heading: five empty cells joined by four bars.
        EXPECT_EQ(rows(g), QStringList{"||||"});
    }
    // Opening the cash patient's record has not made the charge window load again.
    EXPECT_EQ(a.loadCount(), 1);
}

TEST_F(NurseActivity, RefreshEnablesEveryGridThatAnEarlierEmptyLoadDisabled)
{
    NurseActivityArea& cash = activity(true);
    ASSERT_FALSE(grid(cash, NurseActivityArea::ProcessedGrid)->isEnabled());
    ASSERT_FALSE(grid(cash, NurseActivityArea::ResultsGrid)->isEnabled());
    // Moves the only pending request to the processed state and, with the insert below, adds one
    // with a result, so that each grid changes between empty and filled in a single refresh.
    session->db().exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET Status = 'X', ProcessDate = '2026-12-14 09:00:00' "
                                      "WHERE LogBookID = 61"));
    session->db().exec(QStringLiteral(
        "INSERT INTO STATION..tbNurseLogBook (LogBookID, HospNum, IDNum, ItemID, Description, RequestDate, RevenueID, Status) "
        "VALUES (62, 'C0000004', '00000006B', 'L002', 'HEMOGLOBIN', '2026-12-14 07:50:00', 'LB', 'R')"));
    // The first button reloads the lists; nothing above has touched the grids yet.
    QTest::mouseClick(cash.cmdView[0], Qt::LeftButton);
    EXPECT_EQ(cash.loadCount(), 2);
    // The pending grid now empty is disabled; the two that got rows take clicks again.
    EXPECT_FALSE(grid(cash, NurseActivityArea::PendingGrid)->isEnabled());
    for (int index : {int(NurseActivityArea::ProcessedGrid), int(NurseActivityArea::ResultsGrid)}) {
        MSHFlexGrid* g = grid(cash, index);
        EXPECT_TRUE(g->isEnabled()) << index;
        // The full layout must come back as well, otherwise the grid would be enabled with the six
        // columns of the short header.
        EXPECT_EQ(g->Cols(), RequestCol::Count) << index;
        EXPECT_EQ(g->Rows(), 2) << index;
    }
    EXPECT_EQ(grid(cash, NurseActivityArea::ProcessedGrid)->TextMatrix(1, RequestCol::Key), "61");
    EXPECT_EQ(grid(cash, NurseActivityArea::ResultsGrid)->TextMatrix(1, RequestCol::Description), "HEMOGLOBIN");
    EXPECT_TRUE(session->boxes().boxes().empty());
}

TEST_F(NurseActivity, ADoubleClickedPendingRequestIsCancelledByItsKeyInOneTransaction)
{
    NurseActivityArea& a = activity();
    // Two requests of one exam at one minute: only the key tells them apart.
    session->db().exec(QStringLiteral(
        "INSERT INTO STATION..tbNurseLogBook (LogBookID, HospNum, IDNum, ItemID, Description, RequestDate, RevenueID, Status) "
        "VALUES (15, '100101', '512001', 'L012', 'POTASSIUM', '2026-12-14 08:20:00', 'LB', 'P')"));
    // The new row was written behind the window's back, so the lists are loaded again to show it.
    QTest::mouseClick(a.cmdView[0], Qt::LeftButton);
    MSHFlexGrid* pending = grid(a, NurseActivityArea::PendingGrid);
    // Confirms which row is about to be clicked: row 3 is request 13 and row 4 its twin, 15, alike
    // in exam and time.
    ASSERT_EQ(pending->TextMatrix(4, RequestCol::Key), "15");
    ASSERT_EQ(pending->TextMatrix(3, RequestCol::RequestDate), pending->TextMatrix(4, RequestCol::RequestDate));

    std::vector<TraceEntry> calls;
    // Leaves out plain statements and the call that reloads the lists. What remains is the cancel
    // itself and the limits of its transaction.
    ServerTrace::setHook([&](const TraceEntry& e) {
        if (e.kind != TraceEntry::Kind::Statement && e.text != QLatin1String("STATION..sp_Ward_GetRequests"))
            calls.push_back(e);
    });
    // The answer is given in advance, since the question comes up and is settled during the
    // double-click.
    session->boxes().answer(vbYes);
    doubleClick(pending, 4);
    // The hook refers to a local list, so it is removed as soon as the calls are collected.
    ServerTrace::clearHook();

    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    const MessageSeam::Box& box = session->boxes().last();
    EXPECT_EQ(box.text, QStringLiteral("Are you sure you want to Cancel this request?"));
    EXPECT_EQ(box.title, AppTitle);
    EXPECT_EQ(box.style, vbYesNo + vbQuestion);

    // Begin, one procedure call and commit, with no rollback and no second update.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, TraceEntry::Kind::Begin);
    EXPECT_EQ(calls[1].text, QStringLiteral("STATION..Nurse_UpdateNurseLogBook"));
    // The key 15 goes along with the patient, admission, exam and department. The single blank is
    // what ends up as the cancel remark, and the time is the fixed 15:04:05 in the twelve-hour
    // form.
    EXPECT_EQ(calls[1].values, (QVariantList{"100101", "512001", "L012", "LB", "15", " ", "12/14/2026 03:04:05 PM", "E-0001"}));
    EXPECT_EQ(calls[2].kind, TraceEntry::Kind::Commit);

    EXPECT_EQ(statusOf(session->db(), 15), "C");
    // The twin with the same exam and minute stays pending, which a cancel matched on those values
    // alone would not achieve.
    EXPECT_EQ(statusOf(session->db(), 13), "P");
    EXPECT_EQ(session->db().scalar(QStringLiteral("SELECT CancelDate || '/' || CancelledBy || '/[' || CancelRemarks || ']' "
                                                  "FROM STATION..tbNurseLogBook WHERE LogBookID = 15")),
              "2026-12-14 15:04:05/E-0001/[ ]");
    // Reloaded without it.
    EXPECT_EQ(pending->Rows(), 5);
    for (int r = 1; r < pending->Rows(); ++r)
        EXPECT_NE(pending->TextMatrix(r, RequestCol::Key), "15");
}

TEST_F(NurseActivity, NoCancelWithoutYesAndOnlyThePendingGridAsks)
{
    NurseActivityArea& a = activity();
    // The number of boxes tells the cases apart: the pending grid asks once and takes No, while
    // the other two never ask, even though a Yes stands ready.
    const struct
    {
        const char* name;
        int grid;
        int answer;
        size_t boxes;
    } cases[] = {
        {"the nurse answers No", NurseActivityArea::PendingGrid, vbNo, 1},
        {"the processed grid", NurseActivityArea::ProcessedGrid, vbYes, 0},
        {"the grid of exams with results", NurseActivityArea::ResultsGrid, vbYes, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session->boxes().clear();
        session->boxes().answer(c.answer);
        const int loads = a.loadCount();
        doubleClick(grid(a, c.grid), 1);
        EXPECT_EQ(session->boxes().boxes().size(), c.boxes);
        // A double-click reloads the lists even when nothing is cancelled.
        EXPECT_EQ(a.loadCount(), loads + 1);
        // The one cancelled request is row 41 of the fixture, which was so from the start.
        EXPECT_EQ(session->db().count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("Status = 'C'")), 1);
    }
}

TEST_F(NurseActivity, ARequestProcessedSinceTheLoadIsNotCancelledAndTheNurseIsTold)
{
    NurseActivityArea& a = activity();
    // The message depends on the state found at the moment of cancelling: X and R share the one
    // about the department, while C only says that the request is no longer pending.
    const struct
    {
        const char* name;
        const char* status;
        const char* told;
    } cases[] = {
        {"processed by the department", "X",
         "This request has already been processed by the department and can no longer be cancelled."},
        {"resulted", "R", "This request has already been processed by the department and can no longer be cancelled."},
        {"cancelled at another workstation", "C", "This request is no longer pending; nothing was cancelled."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings request 11, set back to pending at the end of the previous case, into row 1
        // again.
        QTest::mouseClick(a.cmdView[0], Qt::LeftButton);
        MSHFlexGrid* pending = grid(a, NurseActivityArea::PendingGrid);
        ASSERT_EQ(pending->TextMatrix(1, RequestCol::Key), "11");
        // Changed after the load and without a refresh, so the grid still offers the request as
        // pending, as it would if another workstation had acted in between.
        session->db().exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET Status = ?, ProcessedBy = '05014' WHERE LogBookID = 11"),
                           {QString::fromLatin1(c.status)});
        session->boxes().clear();
        session->boxes().answer(vbYes);
        doubleClick(pending, 1);
        // The question comes first and the refusal second: the state is checked only after the
        // nurse has said Yes.
        ASSERT_EQ(session->boxes().boxes().size(), 2u);
        EXPECT_EQ(session->boxes().last().text, QString::fromLatin1(c.told));
        EXPECT_EQ(session->boxes().last().style, vbInformation);
        EXPECT_EQ(statusOf(session->db(), 11), QString::fromLatin1(c.status));
        // The dash stands for an empty CancelledBy. It matters most in the third case, where the
        // state is C anyway and would not betray a second cancel.
        EXPECT_EQ(session->db().scalar(QStringLiteral("SELECT COALESCE(CancelledBy, '-') FROM STATION..tbNurseLogBook WHERE LogBookID = 11")), "-");
        // The refusal must close its transaction too, or the next one would start inside it.
        EXPECT_FALSE(Db().InTransaction());
        // The lists show where the request stands now.
        EXPECT_NE(pending->TextMatrix(1, RequestCol::Key), "11");
        // Restores the row for the next case, including the ProcessedBy that each case fills in.
        session->db().exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET Status = 'P', ProcessedBy = NULL WHERE LogBookID = 11"));
    }
}

TEST_F(NurseActivity, AFailingCancelIsRolledBackAndTheGridsKeepTheirRows)
{
    NurseActivityArea& a = activity();
    // Makes the database refuse any change of a state from here on, with a text the test can
    // recognise. The table's whole dotted name is quoted because it is a single name in this
    // database.
    session->db().exec(QStringLiteral(
        "CREATE TRIGGER refuseCancel BEFORE UPDATE OF Status ON \"STATION..tbNurseLogBook\" "
        "BEGIN SELECT RAISE(ABORT, 'the log book is closed for the night'); END"));
    MSHFlexGrid* pending = grid(a, NurseActivityArea::PendingGrid);
    // Taken before the attempt, to show that a failed cancel leaves the grid exactly as it was.
    const QStringList before = rows(pending);
    const int loads = a.loadCount();
    session->boxes().answer(vbYes);
    doubleClick(pending, 2);
    ASSERT_EQ(session->boxes().boxes().size(), 2u);
    // The server's own words follow the fixed text, with two blanks in between.
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Error While Canceling Request  the log book is closed for the night"));
    EXPECT_EQ(session->boxes().last().style, vbOKOnly);
    EXPECT_EQ(session->boxes().last().title, AppTitle);
    // The failed transaction has already been rolled back, so the connection can be used again.
    EXPECT_FALSE(Db().needsRollback());
    EXPECT_EQ(statusOf(session->db(), 12), "P");
    // No reload after a failure, unlike a refusal or a No, which both load the lists again.
    EXPECT_EQ(a.loadCount(), loads);
    EXPECT_EQ(rows(pending), before);
}

TEST_F(NurseActivity, AReloadFailingAfterTheCancelSaysTheCancelWasSaved)
{
    NurseActivityArea& a = activity();
    bool failReload = true;
    // Connected after the first load, so the failure can strike only a later one.
    QObject::connect(a.window().area<NurseActivityArea>(), &RecordArea::loaded, &a, [&] {
        // Fails once and disarms itself in the same step. Setting the flag again arms it for the
        // next load.
        if (std::exchange(failReload, false))
            throw DbError(QStringLiteral("the server went away"));
    });
    session->boxes().answer(vbYes);
    doubleClick(grid(a, NurseActivityArea::PendingGrid), 1);
    ASSERT_EQ(session->boxes().boxes().size(), 2u);
    // The cancel is already committed when the reload fails, so the message must say so; the usual
    // error text would lead the nurse to believe that the request still stands.
    EXPECT_EQ(session->boxes().last().text,
              QStringLiteral("The request has been cancelled, but the lists of requests could not be reloaded: the server went away"));
    EXPECT_FALSE(session->boxes().last().text.contains(QStringLiteral("Error While Canceling")));
    EXPECT_EQ(statusOf(session->db(), 11), "C");

    // Without a cancel, a failing reload is the double-click's own failure.
    failReload = true;
    session->boxes().clear();
    doubleClick(grid(a, NurseActivityArea::ProcessedGrid), 1);
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Error While Canceling Request  the server went away"));
}

TEST_F(NurseActivity, ExitLeavesThroughTheWindowsCommonExit)
{
    NurseActivityArea& a = activity(true);
    // The same button is pressed twice: No must leave the window loaded, and only Yes takes it
    // away, once the pending events have run.
    session->boxes().answer(vbNo);
    QTest::mouseClick(a.cmdView[1], Qt::LeftButton);
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Do you want to Exit?"));
    EXPECT_TRUE(frmCashFinal::Loaded());
    session->boxes().answer(vbYes);
    QTest::mouseClick(a.cmdView[1], Qt::LeftButton);
    settle();
    EXPECT_FALSE(frmCashFinal::Loaded());
}

// --- the station reports ---------------------------------------------------------------------------

const char* const kPostings = R"SQL(
INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, TransDate, RevenueID, EntryKind, RefNum, Cancelled) VALUES
    ('100101', '512001', 'M0003', 'HEPARIN 5000 IU/ML VIAL', 2, 64000, '2026-12-13 13:10:00', 'OM', 'D', '1001', 0),
    ('100101', '512001', 'M0001', 'EPREX 4000 IU', 1, 195000, '2026-12-13 13:10:00', 'OM', 'D', '1001', 0),
    ('100101', '512001', 'S0002', 'BLOODLINE SET (ADULT)', 1, 45000, '2026-12-13 13:10:00', 'KS', 'D', '1001', 0),
    ('100102', '512002', 'M0004', 'IRON SUCROSE AMPULE', 1, 99900, '2026-12-13 13:10:00', 'OM', 'D', '1002', 0);
INSERT INTO HEMODIALYSIS..tbHemoAssessment (HospNum, IDNum, PatientName, AssessDate, RevenueID, ItemID, Description, Quantity, Amount, RefNum, Status) VALUES
    ('C0000004', '00000006B', 'BAUTISTA, LINA', '2026-12-14 09:00:00', 'OM', 'M0005', 'ERYTHROPOIETIN 2000 IU', 1, 120000, '2001', 'A'),
    ('C0000004', '00000006B', 'BAUTISTA, LINA', '2026-12-14 09:00:00', 'OM', 'M0006', 'REVOKED VIAL', 1, 5000, '2001', 'R');
INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, Description, RequestDate, RevenueID, RequestingDept, Status, ProcessDate) VALUES
    ('100777', '599999', 'X009', 'ANOTHER STATIONS XRAY', '2026-12-13 08:00:00', 'XR', 'PW', 'X', '2026-12-13 09:00:00');
)SQL";

// Only visible viewers count, because one that has been closed may exist a little longer until its
// deletion is carried out.
std::vector<frmReportViewer*> openViewers()
{
    std::vector<frmReportViewer*> out;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* v = qobject_cast<frmReportViewer*>(w); v && v->isVisible())
            out.push_back(v);
    return out;
}

// The page as plain text, which lets a test look for names and totals without regard to the
// layout.
QString reportText(frmReportViewer* v) { return v->CRViewer1->ReportSource()->plainText(); }

TEST_F(NurseActivity, TheAdmissionsReportsShowItsRequestsAndPostingsInViewersWithoutCaption)
{
    // Added after the common fixture, since only the report tests need postings.
    session->db().exec(QString::fromUtf8(kPostings));
    // Amounts are stored in hundredths. The two medicines of admission 512001 come to 64000 +
    // 195000 = 259000, shown as 2,590.00; the quantity of 2 is not multiplied in again. Each
    // absent text guards one limit: supplies among medicines, another admission's posting, or an
    // entry with status R.
    const struct
    {
        const char* name;
        bool cash;
        int label;
        bool groupTree;
        QStringList shown;
        QStringList absent;
    } cases[] = {
        {"requests and orders", false, NurseActivityArea::RequestOrders, true,
         {"LIST OF REQUESTS / ORDERS", "Admission # 512001", "COMPLETE BLOOD COUNT", "CHEST PA", "CREATININE", "Cancelled",
          "Pending", "Resulted", "Department: XR"},
         {"HBsAg"}},
        {"medicines posted", false, NurseActivityArea::MedicinesPosted, false,
         {"HEPARIN 5000 IU/ML VIAL", "EPREX 4000 IU", "2,590.00"}, {"BLOODLINE", "IRON SUCROSE"}},
        {"supplies posted", false, NurseActivityArea::SuppliesPosted, false, {"BLOODLINE SET (ADULT)", "450.00"},
         {"HEPARIN"}},
        {"a cash patient's medicines", true, NurseActivityArea::MedicinesPosted, false,
         {"Admission # 00000006B", "ERYTHROPOIETIN 2000 IU", "1,200.00"}, {"REVOKED VIAL", "HEPARIN"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NurseActivityArea& a = activity(c.cash);
        QTest::mouseClick(a.lblReports[size_t(c.label)], Qt::LeftButton);
        // On a mismatch the texts of the message boxes are printed, which usually tell why no
        // viewer came up.
        ASSERT_EQ(openViewers().size(), 1u) << session->boxes().texts().join(" | ").toStdString();
        frmReportViewer* v = openViewers().front();
        EXPECT_EQ(v->windowTitle(), QString());
        EXPECT_EQ(v->CRViewer1->DisplayGroupTree(), c.groupTree);
        const QString text = reportText(v);
        for (const QString& s : c.shown)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const QString& s : c.absent)
            EXPECT_FALSE(text.contains(s)) << s.toStdString();
        // Closed before the next case, so that exactly one viewer can be expected each time.
        v->close();
        settle();
    }
    EXPECT_TRUE(session->boxes().boxes().empty());
}

TEST_F(NurseActivity, ProcessedRequestsAskTheirDatesAndPrintTheStationsOwnForThem)
{
    session->db().exec(QString::fromUtf8(kPostings));
    NurseActivityArea& a = activity();
    QLabel* link = a.lblReports[NurseActivityArea::ProcessedRequests];

    // Cancelled: nothing prints and nothing is said.
    session->boxes().onDialog([](QDialog* d) {
        qobject_cast<frmReport*>(d)->cmdOption[1]->click();
        return d->result();
    });
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_TRUE(openViewers().empty());
    EXPECT_TRUE(session->boxes().boxes().empty());
    EXPECT_EQ(session->boxes().dialogs().size(), 1);

    // One day, picked twice: two viewers.
    for (int i = 0; i < 2; ++i) {
        session->boxes().onDialog([](QDialog* d) {
            auto* dialog = qobject_cast<frmReport*>(d);
            // The same day at both ends must cover that whole day: CHEST PA was processed at 14:05
            // and is expected in the report.
            dialog->dtpFrom->setDate(QDate(2026, 12, 13));
            dialog->dtpTo->setDate(QDate(2026, 12, 13));
            dialog->cmdOption[0]->click();
            return d->result();
        });
        QTest::mouseClick(link, Qt::LeftButton);
    }
    // Each request for the report opens a viewer of its own, and the first one is neither reused
    // nor replaced.
    ASSERT_EQ(openViewers().size(), 2u) << session->boxes().texts().join(" | ").toStdString();
    frmReportViewer* v = openViewers().back();
    EXPECT_EQ(v->windowTitle(), QStringLiteral("List of Processed Request"));
    EXPECT_FALSE(v->CRViewer1->DisplayGroupTree());
    // The two dates come first, then the station's code, and last the two lines of the heading
    // made from them.
    EXPECT_EQ(v->report()->values, (QVariantList{"12/13/2026", "12/13/2026", "DI", "STATION ( DI )",
                                                  "AS OF 12/13/2026 - 12/13/2026"}));
    const QString text = reportText(v);
    for (const char* s : {"STATION ( DI )", "AS OF 12/13/2026 - 12/13/2026", "CHEST PA", "SANTIAGO"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(s))) << s << "\n" << text.toStdString();
    // Processed on another day, and another station's.
    for (const char* s : {"CREATININE", "ANOTHER STATIONS XRAY", "COMPLETE BLOOD COUNT"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(s))) << s;
}

TEST_F(NurseActivity, ReportLinksHighlightUnderTheMouseAndTheFirstThreeStayDisabled)
{
    NurseActivityArea& a = activity();
    const QColor blue(0, 0, 192);
    const QColor yellow(255, 255, 0);
    // The colour is read from the label's palette, so it needs no painting and does not depend on
    // the real mouse.
    auto colour = [&](int i) { return a.lblReports[size_t(i)]->palette().color(QPalette::WindowText); };
    const QStringList captions{"Diet List", "Census Report", "Discharges for the Day", "List of Requests / Orders",
                               "List of Medicines Posted", "List of Supplies Posted", "List of Processed Request"};
    for (int i = 0; i < NurseActivityArea::ReportCount; ++i) {
        EXPECT_EQ(a.lblReports[size_t(i)]->text(), captions[i]);
        // The order of the labels carries meaning: the first three come before RequestOrders and
        // are the disabled ones.
        EXPECT_EQ(a.lblReports[size_t(i)]->isEnabled(), i >= NurseActivityArea::RequestOrders) << i;
        EXPECT_EQ(colour(i), blue) << i;
    }

    // Hands the label a mouse move directly, with no button held. sendEvent returns only after the
    // event has been handled, so the colour can be checked at once.
    auto moveOver = [](QWidget* label) {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), label->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(label, &move);
    };
    moveOver(a.lblReports[NurseActivityArea::MedicinesPosted]);
    EXPECT_EQ(colour(NurseActivityArea::MedicinesPosted), yellow);
    moveOver(a.lblReports[NurseActivityArea::RequestOrders]);
    EXPECT_EQ(colour(NurseActivityArea::RequestOrders), yellow);
    // Lighting one link puts the previous one back to blue, so no two of them are lit together.
    EXPECT_EQ(colour(NurseActivityArea::MedicinesPosted), blue);
    // Off the links the last one stays lit; a disabled one neither lights nor prints.
    moveOver(a.cmdView[0]);
    moveOver(a.lblReports[NurseActivityArea::CensusReport]);
    QTest::mouseClick(a.lblReports[NurseActivityArea::DietList], Qt::LeftButton);
    // Neither the move over the button nor the one over the disabled link has changed which link
    // is lit.
    EXPECT_EQ(colour(NurseActivityArea::RequestOrders), yellow);
    EXPECT_EQ(colour(NurseActivityArea::CensusReport), blue);
    EXPECT_TRUE(openViewers().empty());

    // The cash window has the same links, the same three disabled.
    NurseActivityArea& cash = activity(true);
    for (int i = 0; i < NurseActivityArea::ReportCount; ++i) {
        EXPECT_EQ(cash.lblReports[size_t(i)]->text(), captions[i]);
        EXPECT_EQ(cash.lblReports[size_t(i)]->isEnabled(), i >= NurseActivityArea::RequestOrders) << i;
    }
}

} // namespace
