// Every list the nurse reads figures from, in the program as it starts on the demo hospital at
// 1366x768: each figure, reference number, code, name and time drawn whole, at the list's font,
// within what the list shows without scrolling sideways. Only free text (a description, a remark,
// a name of the staff) may be cut short.
#include "charging/frmCharge.h"
#include "charging/frmInquireCharges.h"
#include "orders/ExamListLine.h"
#include "orders/NurseActivityArea.h"
#include "orders/SendRequestsArea.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/components/frmPickList.h"
#include "platform/components/frmStatementOfAccount.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/controls/SSTab.h"
#include "record/frmFinal.h"
#include "registration/frmPendingRequest.h"
#include "registration/frmPreviousPatient.h"
#include "results/ResultTabsArea.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shell/mdiHemoMenu.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"

#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <functional>
#include <set>
#include <gtest/gtest.h>

namespace {

void settle() { settleEvents(6, 5); }

// What a list shows that is not whole: a text wider than its cell leaves it room (the cell's
// margins and the grid line taken off), a column of texts lying past the list's visible width, or
// a caption cut short without an ellipsis. Columns captioned as one of `freeText` may be cut, but
// lie within the visible width too. `measured` counts the texts measured.
QStringList notWhole(const MSHFlexGrid& grid, const QStringList& freeText, int& measured)
{
    // Columns are taken from left to right, their widths summed in right, so each column's far
    // edge is known without scrolling. One column can give both a caption fault and cell faults.
    QStringList out;
    const QTableView* view = grid.view();
    const QHeaderView* header = view->horizontalHeader();
    // The room Qt's common style leaves between a cell's edge and its text, on one side; the
    // checks below take it off twice, for left and right.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int captionMargin = view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int line = view->showGrid() ? 1 : 0;
    // The viewport's width is what the cells can really use: headers, frame and a vertical scroll
    // bar already lie outside it.
    const int visible = view->viewport()->width();
    int right = 0;
    for (int col = 0; col < grid.Cols(); ++col) {
        // A hidden column is passed over before its width is added, so it neither gives faults nor
        // pushes later columns to the right. With shown columns of 100, 80 and 60 px, right ends
        // at 240, and a viewport of 230 px leaves only the third one past the edge.
        if (view->isColumnHidden(col))
            continue;
        const int width = view->columnWidth(col);
        right += width;
        const QString caption = grid.TextMatrix(0, col).trimmed();
        const QString shown = grid.shownCaption(col).trimmed();
        // A column with a blank caption skips only the caption checks; its cells are still
        // measured below. A caption that ends in an ellipsis passes the first check but must still
        // fit between the header's margins.
        if (!caption.isEmpty()) {
            const QString where = QStringLiteral("%1 caption \"%2\"").arg(grid.objectName(), caption);
            if (shown != caption && !shown.endsWith(QChar(0x2026)))
                out << where + QStringLiteral(" shows as \"%1\", cut without an ellipsis").arg(shown);
            else if (header->fontMetrics().horizontalAdvance(shown) > width - 2 * captionMargin)
                out << where + QStringLiteral(" shows as \"%1\", wider than its column's %2 px").arg(shown).arg(width);
        }
        // The match is on the whole trimmed caption and minds upper and lower case, which is why
        // the cases spell captions exactly as their lists do. Free text never adds to measured.
        if (freeText.contains(caption)) {
            // Past the visible width only where the list has no room left: cut to two letters and
            // an ellipsis.
            const int least = QFontMetrics(view->font()).horizontalAdvance(QStringLiteral("MM\u2026")) + 2 * margin + line;
            // The loop only looks for one row with text in it. The position is the same for every
            // row, so the first one found reports the column once, and a column with no text in it
            // is no fault wherever it ends.
            for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
                if (!grid.TextMatrix(row, col).trimmed().isEmpty() && right > visible && width > least) {
                    out << QStringLiteral("%1 \"%2\" ends at %3 px, the list shows %4")
                               .arg(grid.objectName(), caption)
                               .arg(right)
                               .arg(visible);
                    break;
                }
            continue;
        }
        // The fixed rows hold captions, so the texts start below them.
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const QString text = grid.TextMatrix(row, col);
            if (text.trimmed().isEmpty())
                continue;
            ++measured;
            QFont font = view->font();
            // Bold text is usually wider than plain, so the width is taken in the weight of this
            // very cell; the view's font alone would let a cut bold figure pass.
            font.setBold(grid.CellFontBold(row, col));
            const int need = QFontMetrics(font).horizontalAdvance(text);
            const QString where = QStringLiteral("%1 \"%2\" \"%3\"").arg(grid.objectName(), caption, text);
            // With a column of 80 px, a grid line of 1 and a margin of 3, the text has 80 - 1 - 6
            // = 73 px: 73 fits and 74 is a fault. A cell gives at most one fault, and its position
            // is looked at only when its text fits.
            if (need > width - line - 2 * margin)
                out << where + QStringLiteral(" needs %1 px, its column shows %2").arg(need).arg(width - line - 2 * margin);
            else if (right > visible)
                out << where + QStringLiteral(" ends at %1 px, the list shows %2").arg(right).arg(visible);
        }
    }
    return out;
}

// What an exam list shows that is not whole: a line whose department and code are cut, or lie
// past the list's visible width, or do not hold the line's code.
QStringList notWhole(const QListWidget& list, int& measured)
{
    QStringList out;
    const QFontMetrics metrics(list.font());
    const int visible = list.viewport()->width();
    for (int row = 0; row < list.count(); ++row) {
        // The line's parts and their rectangles come from ExamListLine itself, so the check does
        // not work out a layout of its own that could drift from it.
        const ExamListLine::Drawn d = ExamListLine::drawn(list, row);
        const QString code = ExamListLine::code(*list.item(row));
        ++measured;
        const QString where = QStringLiteral("%1 \"%2\"").arg(list.objectName(), list.item(row)->text().simplified());
        // This check stands apart from the two below, so one line can be reported both for a
        // missing code and for its width or place. A line without a code is only measured.
        if (!code.isEmpty() && !d.rest.contains(code))
            out << where + QStringLiteral(" shows \"%1\" apart from its name, not its code %2").arg(d.rest, code);
        // The width is checked first, and the place only when the text fits. QRect's right() is
        // the last pixel inside, so in a list 200 px wide a right of 199 is still whole and 200 is
        // past the edge.
        if (metrics.horizontalAdvance(d.rest) > d.restRoom.width())
            out << where + QStringLiteral(" needs %1 px, has %2").arg(metrics.horizontalAdvance(d.rest)).arg(d.restRoom.width());
        else if (d.restRoom.left() < d.nameRoom.left() || d.restRoom.right() >= visible)
            out << where + QStringLiteral(" lies from %1 to %2 px, the list shows %3")
                               .arg(d.restRoom.left())
                               .arg(d.restRoom.right())
                               .arg(visible);
    }
    return out;
}

// Holds one running program at a time. There is no SetUp: the test calls start itself for each
// case, so no case inherits the windows another one left open.
class WholeFigures : public ::testing::Test
{
public:
    // The program started afresh, its main window at the workstation's size.
    void start()
    {
        // The new program is built before the assignment lets go of an old one, so program must be
        // empty here or two would run at once. The test's loop resets it at the end of each case
        // for that reason.
        program = std::make_unique<RunningProgram>();
        // A failed ASSERT returns from start only, not from the test; the caller has to look at
        // HasFatalFailure before it uses the program.
        ASSERT_TRUE(program->started()) << program->boxes().texts().join(u'|').toStdString();
        ASSERT_TRUE(program->showOnScreen()) << "the main window stays inactive";
    }
    // Ends the program when the test returns early; after a full run it is already empty and this
    // does nothing.
    void TearDown() override { program.reset(); }

    // A record opened from today's list as the nurse opens it.
    frmFinal& openRecord(const QString& hospNum)
    {
        // The answer has to be set before the record is opened, as boxes may come up on the way.
        // Clearing afterwards keeps them out of the texts that later failure messages print.
        program->boxes().answer(vbNo);
        openFromHemoList(*program, hospNum);
        program->boxes().clear();
        // An EXPECT, because ASSERT needs a function that returns void and this one returns a
        // reference.
        EXPECT_TRUE(frmFinal::Loaded());
        return frmFinal::Get();
    }
    template <typename W>
    W* inWorkspace()
    {
        // Gives the first window of the type in the workspace's list, or null when there is none,
        // so callers check the result before using it.
        for (QMdiSubWindow* frame : program->window().mdiArea->subWindowList())
            if (auto* w = qobject_cast<W*>(frame->widget()))
                return w;
        return nullptr;
    }

    std::unique_ptr<RunningProgram> program;
};

using Measure = std::function<void(const QWidget&)>;

TEST_F(WholeFigures, EveryListShowsItsFiguresAndTimesWhole)
{
    const struct
    {
        const char* name;
        // Brings the lists up and hands each to measure while it is showing. Lists are not
        // returned, because some are measured in a handler that closes their window before open
        // comes back.
        std::function<void(WholeFigures&, const Measure&)> open;
        QStringList freeText;
        // How often open must call measure; a negative number means at least once, for a case
        // whose count is not fixed.
        int lists;
    } cases[] = {
        {"Statement of Account",
         [](WholeFigures& t, const Measure& measure) {
             // A laboratory charge under its request's nine-digit number, as the departments post them.
             Db().Execute(QStringLiteral(
                 "INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, NetAmount, "
                 "Discount, DiscountType, TransDate, RevenueID, ChargeKind, EntryKind, PatientType, RoomID, "
                 "RequestingDept, RefNum, ARCode, LocationID, EmployeeCode) VALUES ('100109', '710001', 'L011', "
                 "'CREATININE', 1, 30000, 30000, 0, '', datetime(GETDATE(), 'start of day', '+7 hours', "
                 "'+35 minutes'), 'LB', 'X', 'D', 'O', 'HEMO/OPD', 'LB', '000000001', '', NULL, '16002')"));
             frmFinal& record = t.openRecord(QStringLiteral("100109"));
             QWidget* keys = QApplication::focusWidget();
             // The key goes to the widget with the keyboard only if that lies inside the record;
             // otherwise the record gets it directly, so focus left elsewhere cannot swallow F11.
             QTest::keyClick(keys && record.isAncestorOf(keys) ? keys : &record, Qt::Key_F11);
             settle();
             frmStatementOfAccount* statement = t.inWorkspace<frmStatementOfAccount>();
             ASSERT_NE(statement, nullptr) << t.program->boxes().texts().join(u'|').toStdString();
             // Looks down column 1 for the reference number before anything is measured. Without
             // this the case could pass on shorter texts while the nine-digit number was not in
             // the list at all.
             ASSERT_FALSE(statement->mshflexStatement->view()->model()->match(
                                   statement->mshflexStatement->view()->model()->index(0, 1), Qt::DisplayRole,
                                   QStringLiteral("000000001"))
                              .isEmpty());
             measure(*statement->mshflexStatement);
         },
         {"Description"},
         1},
        {"Post Charges list",
         [](WholeFigures& t, const Measure& measure) {
             frmFinal& record = t.openRecord(QStringLiteral("100109"));
             QTest::mouseClick(record.sendRequests->cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
             settle();
             // A failed ASSERT leaves only this function. Measure is then not called, so the case
             // fails on its count too, and the loop stops at the check after the next start.
             ASSERT_TRUE(frmCharge::Loaded()) << t.program->boxes().texts().join(u'|').toStdString();
             measure(*frmCharge::Get().mshflexList);
         },
         {"Description", "PostedBy"},
         1},
        {"Nurses Activity lists",
         [](WholeFigures& t, const Measure& measure) {
             frmFinal& record = t.openRecord(QStringLiteral("100101"));
             // The page is made current and events are run before measuring, since widgets on a
             // page not yet shown may not have their final size, and the checks rest on the
             // viewport's width.
             record.tabSSTab1->setCurrentIndex(1);
             settle();
             for (const MSHFlexGrid* grid : record.nurseActivity->mshflexProcessed)
                 measure(*grid);
         },
         {"ITEM DESCRIPTION", "REQUESTED BY", "PROCESSED BY", "RESULT BY", "REMARKS"},
         3},
        {"List of Pending Requests",
         [](WholeFigures& t, const Measure& measure) {
             // The handler must be in place before the click that brings the window up. If no
             // window came, measure would not run and the count of lists would fail the case.
             onNextWindow<frmPendingRequest>(t.program->boxes(), [&](frmPendingRequest& pending) {
                 settle();
                 measure(*pending.mshflexLsitHemodialysis);
                 pending.cmdOption[2]->click();
             });
             QTest::mouseClick(t.program->window().cmdPending, Qt::LeftButton);
             settle();
         },
         {"Doctor", "Remarks"},
         1},
        {"exam lists",
         [](WholeFigures& t, const Measure& measure) {
             frmFinal& record = t.openRecord(QStringLiteral("100101"));
             record.tabSSTab1->setCurrentIndex(0);
             settle();
             const SendRequestsArea& orders = *record.sendRequests;
             for (const QListWidget* list :
                  {orders.lstListLaboratory, orders.lstListXray, orders.lstListUltra, orders.lstListOthers})
                 measure(*list);
         },
         {},
         4},
        {"the record's lists",
         [](WholeFigures& t, const Measure& measure) {
             frmFinal& record = t.openRecord(QStringLiteral("100109"));
             // Each tab's pass finds all the record's grids again; this set lets each be measured
             // once.
             std::set<const MSHFlexGrid*> seen;
             auto measureShown = [&] {
                 t.program->boxes().clear();
                 // The insert comes last in the condition on purpose: a grid that is hidden or
                 // empty now is not marked as seen, so it can still be measured under a later tab.
                 for (const MSHFlexGrid* grid : record.findChildren<MSHFlexGrid*>())
                     if (grid->isVisible() && !grid->isEmptyGrid() && seen.insert(grid).second)
                         measure(*grid);
             };
             for (int tab = 0; tab < record.tabSSTab1->count(); ++tab) {
                 if (!record.tabSSTab1->isTabEnabled(tab))
                     continue;
                 record.tabSSTab1->setCurrentIndex(tab);
                 settle();
                 measureShown();
             }
             // The loop above leaves its last enabled tab current. A grid under a hidden page is
             // not visible, so the inner tabs' grids are measured only when that outer page shows
             // them.
             for (int tab = 0; tab < record.results->tabSSTab2->count(); ++tab) {
                 record.results->tabSSTab2->setCurrentIndex(tab);
                 settle();
                 measureShown();
             }
         },
         {"ITEM DESCRIPTION", "REQUESTED BY", "PROCESSED BY", "RESULT BY", "REMARKS", "Description/s", "Remarks", "Exam. Name", "Section Name", "DR. Lastname", "DR. Firstname",
          "DR. Middlename", "Interpretation", "ATTN. DOCTOR", "CARDIOLOGIST", "EXAM. NAME", "RESULT",
          "INITIALEVALUATION", "ENDORSEMENT"},
         -1},
        {"Hemodialysis Patient (Previous)",
         [](WholeFigures& t, const Measure& measure) {
             // Yesterday's registrations, as the inquiry of charges' search offers them.
             onNextWindow<frmPreviousPatient>(t.program->boxes(), [&](frmPreviousPatient& list) {
                 list.Command1[0]->click();
                 settle();
                 measure(*list.MSHFlexList);
                 // Closes the list so that the click that brought it up can finish.
                 list.reject();
             });
             t.program->window().mnuPast->trigger();
             settle();
             frmInquireCharges::Get().cmdOption[0]->click();
             settle();
         },
         {},
         1},
        {"Confined Patients",
         [](WholeFigures& t, const Measure& measure) {
             onNextWindow<frmPickList>(t.program->boxes(), [&](frmPickList& list) {
                 settle();
                 measure(*list.mshflexList);
                 list.reject();
             });
             // Stops here on a null pointer, which the next line would follow.
             ASSERT_NE(PatientFinder, nullptr);
             PatientFinder->ValidateAdmission(QString());
             settle();
         },
         {},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        // True after any fatal failure of the test so far, so an ASSERT that failed in an earlier
        // case's open ends the run here as well.
        if (HasFatalFailure())
            return;
        int lists = 0;
        int measured = 0;
        QStringList faults;
        // Runs once for each list handed over, and the widget's type picks the matching notWhole.
        // An empty list is reported on its own, since with no texts it would give no faults and
        // seem whole.
        c.open(*this, [&](const QWidget& shown) {
            ++lists;
            if (const auto* grid = qobject_cast<const MSHFlexGrid*>(&shown)) {
                EXPECT_FALSE(grid->isEmptyGrid()) << grid->objectName().toStdString() << " lists nothing";
                faults << notWhole(*grid, c.freeText, measured);
            } else if (const auto* list = qobject_cast<const QListWidget*>(&shown)) {
                EXPECT_GT(list->count(), 0) << list->objectName().toStdString() << " lists nothing";
                faults << notWhole(*list, measured);
            }
        });
        if (c.lists >= 0)
            EXPECT_EQ(lists, c.lists);
        else
            EXPECT_GT(lists, 0);
        // Free text is not counted, so a case whose lists held nothing else would fail here rather
        // than pass unmeasured.
        EXPECT_GT(measured, 0);
        // Comparing the joined text with an empty one makes a failure print every fault of the
        // case, one to a line.
        EXPECT_EQ(faults.join(u'\n').toStdString(), "");
        program.reset();
    }
}

} // namespace
