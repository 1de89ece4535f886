// The lists of the program as it starts, worked by keyboard alone once the keys are in the grid:
// the arrows pick a row as a click does (the buttons a picked row enables come on, and nothing
// opens and nothing is written), Enter picks the current row, and the button is then pressed by
// its key. Run offscreen and on an X display, the keys typed through the X server.
#include "orders/SendRequestsArea.h"
#include "support/PrintServer.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/reports/ReportPrinting.h"
#include "platform/server/Connection.h"
#include "platform/server/ServerTrace.h"
#include "record/frmFinal.h"
#include "registration/frmHemoList.h"
#include "registration/frmPendingRequest.h"
#include "reports/frmReportViewer.h"
#include "requests/frmReprintLabForm.h"
#include "results/ResultTabsArea.h"
#include "shared/modGlobals.h"
#include "shell/mdiHemoMenu.h"
#include "support/Keyboard.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The patient at work today, whose record holds results of every kind and posted laboratory exams.
const QString kHospNum = QStringLiteral("100109");
const QString kIdNum = QStringLiteral("710001");

class GridKeys;
using UseGrid = std::function<void(MSHFlexGrid& grid, QPushButton& button)>;

struct KeyedGrid
{
    const char* name;
    // Brings up the window by the program's own ways and hands `use` its list and the button a
    // picked row enables.
    std::function<void(GridKeys&, const UseGrid& use)> open;
    std::vector<Qt::Key> keys;   // pressed in the list
    int pickedRow;
    // What else the picked row shows; then, when set, what pressing the button did.
    std::function<void(GridKeys&, MSHFlexGrid&)> shown;
    std::function<void(GridKeys&, MSHFlexGrid&)> pressed;
};

void PrintTo(const KeyedGrid& c, std::ostream* os) { *os << c.name; }

class GridKeys : public ::testing::TestWithParam<KeyedGrid>
{
public:
    void SetUp() override
    {
        if (ReportPrinting::hasDefaultPrinter())
            GTEST_SKIP() << "this machine has a printer; the forms would print on it";
        RunningProgram::Options options;
        // A second x-ray result, older than the demo's own, and two laboratory exams posted on
        // one slip from this unit, so that the lists have rows to arrow through.
        options.prepare = [](const QString& path) {
            auto c = Connection::open(path);
            c->exec(QStringLiteral(
                "INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, PatientType, ItemID, Description, Amount, "
                "Quantity, SectionID, RequestDate, RevenueID, RequestedBy, RequestingDept, Stat, Status, ChargeSlip, "
                "RequestNum) VALUES "
                "('100109', '710001', 'O', 'L001', 'COMPLETE BLOOD COUNT', 20000, 1, 'H', "
                "datetime(GETDATE(), 'start of day', '-1 days'), 'LB', '16002', 'DI', 'N', 'R', 'LB-26-00390', "
                "'000000031'), "
                "('100109', '710001', 'O', 'L012', 'POTASSIUM', 18000, 1, 'C', "
                "datetime(GETDATE(), 'start of day', '-1 days'), 'LB', '16002', 'DI', 'N', 'R', 'LB-26-00390', "
                "'000000031')"));
            c->exec(QStringLiteral(
                "INSERT INTO RADIOLOGY..tbRadioResult (TransNum, RevenueID, IDNum, HospNum, ExamID, Examination, "
                "XraySectionID, RoomID, RequestNum, Transdate, ResultDate, RadiologistID, FileNum, Interpretation, "
                "Remarks, TranscribedBy, VerifiedBy) VALUES ('XR-26-01199', 'XR', '710001', '100109', 'X001', "
                "'CHEST PA', 'G', 'OPD', '000000030', datetime(GETDATE(), 'start of day', '-3 days'), "
                "datetime(GETDATE(), 'start of day', '-2 days'), 'D007', 'F-90120', 'Clear lungs.', '', 'TRANS-01', "
                "'D007')"));
        };
        program = std::make_unique<RunningProgram>(options);
        ASSERT_TRUE(program->started()) << program->boxes().texts().join(u'|').toStdString();
        program->window().activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([this] { return Keyboard::hasKeyboard(program->window()); }, 5000))
            << "the main window stays inactive";
        settle();
        program->boxes().clear();
        // Every statement the program sends that could write, on either engine: a transaction, a
        // procedure, or a statement other than a read.
        ServerTrace::setHook([this](const TraceEntry& e) {
            static const QRegularExpression read(QStringLiteral(R"re(^\s*(SELECT|WITH)\b)re"),
                                                 QRegularExpression::CaseInsensitiveOption);
            if (e.kind != TraceEntry::Kind::Statement || !read.match(e.text).hasMatch())
                writes << e.text;
        });
    }
    void TearDown() override
    {
        ServerTrace::clearHook();
        program.reset();
    }

    static void settle() { settleEvents(6, 5); }
    mdiHemoMenu& main() { return program->window(); }
    MessageScript& boxes() { return program->boxes(); }

    // A key pressed where the keyboard is, which must be `target`.
    static void press(QWidget* target, Qt::Key key)
    {
        ASSERT_EQ(QApplication::focusWidget(), target)
            << "the keyboard is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        Keyboard::press(key);
        settle();
    }

    // The record of the patient at work, opened from the hemodialysis list by its own keys: the
    // arrows to his row, Enter to open it.
    frmFinal& openRecord()
    {
        main().mnuHemoList->trigger();
        settle();
        MSHFlexGrid* list = frmHemoList::Get().MSHFlexList;
        list->setFocus(Qt::TabFocusReason);
        for (int moves = 0; moves < 50 && !(list->TextMatrix(list->Row(), 1) == kHospNum
                                             && list->TextMatrix(list->Row(), 2) == kIdNum); ++moves)
            press(list->view(), Qt::Key_Down);
        EXPECT_EQ(list->TextMatrix(list->Row(), 2), kIdNum) << "the patient is listed";
        EXPECT_FALSE(frmFinal::Loaded()) << "an arrow in the patient list opens nothing";
        boxes().answer(vbNo);   // his free laboratory examination is not taken now
        press(list->view(), Qt::Key_Return);
        EXPECT_TRUE(frmFinal::Loaded()) << boxes().texts().join(u'|').toStdString();
        boxes().clear();
        return frmFinal::Get();
    }
    static void showTab(QTabWidget* tabs, int index)
    {
        tabs->setCurrentIndex(index);
        settle();
    }
    ResultTabsArea& openResults(int tab)
    {
        frmFinal& record = openRecord();
        showTab(record.tabSSTab1, 8);
        ResultTabsArea& results = *record.results;
        showTab(results.tabSSTab2, tab);
        return results;
    }
    template <typename W>
    void onNextWindow(std::function<void(W&)> act)
    {
        ::onNextWindow<W>(boxes(), std::move(act));
    }

    // What the user could see happen or the database keep: every window of the workspace and on
    // the screen, every box and modal window shown, every printout, and what the program sent that
    // could write.
    struct Trace
    {
        int workspaceWindows;
        int screenWindows;
        size_t boxes;
        qsizetype dialogs;
        qsizetype printouts;
        QStringList writes;
        bool operator==(const Trace&) const = default;
    };
    Trace trace()
    {
        int screen = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            screen += w->isVisible() ? 1 : 0;
        return {int(main().mdiArea->subWindowList().size()), screen, boxes().boxes().size(), boxes().dialogs().size(),
                printouts().size(), writes};
    }
    QStringList printouts() const { return QDir(program->printoutFolder()).entryList({QStringLiteral("*.pdf")}); }
    // One form printed, saved as a PDF on this machine without a printer, which the one box says.
    void expectPrintedAsPdf(const QString& report)
    {
        EXPECT_EQ(printouts().filter(report).size(), 1) << printouts().join(u'|').toStdString();
        EXPECT_EQ(printouts().size(), 1);
        ASSERT_EQ(boxes().boxes().size(), 1u) << boxes().texts().join(u'|').toStdString();
        EXPECT_TRUE(boxes().texts().first().startsWith(noPrintSystemHere()))
            << boxes().texts().first().toStdString();
    }
    // The radiology results staged for their report with this interpretation.
    int staged(const QString& interpretation)
    {
        return watcher->query(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadioResultPrint WHERE Interpretation = ?"),
                              {interpretation})
            .text(0)
            .toInt();
    }

    std::unique_ptr<RunningProgram> program;
    QStringList writes;
    // A connection of its own, which sees every commit the program makes.
    std::unique_ptr<Connection> watcher;
};

// The x-ray result of the current row in the detail boxes and the interpretation box.
void expectXrayShown(GridKeys&, MSHFlexGrid& grid)
{
    ResultTabsArea& results = *frmFinal::Get().results;
    const int row = grid.Row();
    EXPECT_FALSE(grid.TextMatrix(row, 1).isEmpty());
    EXPECT_EQ(results.lblXrayInfo[6]->text(), grid.TextMatrix(row, 1));
    EXPECT_EQ(results.txtXrayInterp->toPlainText(), grid.TextMatrix(row, 8));
}

const KeyedGrid kCases[] = {
    {"the first x-ray result opened by Enter and printed",
     [](GridKeys& t, const UseGrid& use) {
         ResultTabsArea& results = t.openResults(ResultTab::Xray);
         use(*results.mshflexXray, *results.cmdResultX[2]);
     },
     {Qt::Key_Return}, 1,
     expectXrayShown,
     [](GridKeys& t, MSHFlexGrid& grid) {
         QMdiSubWindow* front = t.main().mdiArea->activeSubWindow();
         EXPECT_TRUE(front && qobject_cast<frmReportViewer*>(front->widget())) << "the result's report is in front";
         EXPECT_EQ(t.staged(grid.TextMatrix(1, 8)), 1);
         EXPECT_FALSE(t.writes.isEmpty()) << "the staging the button wrote is seen as a write";
         EXPECT_TRUE(t.boxes().boxes().empty()) << t.boxes().texts().join(u'|').toStdString();
     }},
    {"the second x-ray result opened by arrowing to it",
     [](GridKeys& t, const UseGrid& use) {
         ResultTabsArea& results = t.openResults(ResultTab::Xray);
         use(*results.mshflexXray, *results.cmdResultX[2]);
     },
     {Qt::Key_Down}, 2, expectXrayShown, {}},
    {"the laboratory's view buttons by arrowing to a row",
     [](GridKeys& t, const UseGrid& use) {
         ResultTabsArea& results = t.openResults(ResultTab::Laboratory);
         EXPECT_FALSE(results.cmdLabView[1]->isEnabled());
         use(*results.mshflexLab, *results.cmdLabView[0]);
     },
     {Qt::Key_Down}, 2,
     [](GridKeys&, MSHFlexGrid& grid) {
         ResultTabsArea& results = *frmFinal::Get().results;
         EXPECT_TRUE(results.cmdLabView[1]->isEnabled());
         EXPECT_FALSE(grid.TextMatrix(2, 6).trimmed().isEmpty());
         EXPECT_EQ(results.SelectedChargeSlip, grid.TextMatrix(2, 6).trimmed());
     },
     {}},
    {"the request form re-printed from a row arrowed to",
     [](GridKeys& t, const UseGrid& use) {
         frmFinal& record = t.openRecord();
         GridKeys::showTab(record.tabSSTab1, 0);
         t.onNextWindow<frmReprintLabForm>([&](frmReprintLabForm& list) {
             use(*list.mshflexLabList, *list.cmdOption[frmReprintLabForm::ReprintForm]);
             list.cmdOption[frmReprintLabForm::Exit]->click();
         });
         QTest::mouseClick(record.sendRequests->cmdNextPatient[SendRequestsArea::ReprintForm], Qt::LeftButton);
         GridKeys::settle();
         EXPECT_EQ(t.boxes().dialogs().count(QStringLiteral("frmReprintLabForm")), 1);
     },
     {Qt::Key_Down}, 2, {}, [](GridKeys& t, MSHFlexGrid&) { t.expectPrintedAsPdf(QStringLiteral("LabRequestForm_Reprint")); }},
    {"the pending request's form printed from the row arrowed to and entered",
     [](GridKeys& t, const UseGrid& use) {
         ASSERT_TRUE(t.main().cmdPending->isVisible()) << "the demo has requests pending";
         t.onNextWindow<frmPendingRequest>([&](frmPendingRequest& list) {
             EXPECT_GT(list.mshflexLsitHemodialysis->Rows(), 2);
             use(*list.mshflexLsitHemodialysis, *list.cmdPrint);
             list.cmdOption[2]->click();
         });
         QTest::mouseClick(t.main().cmdPending, Qt::LeftButton);
         GridKeys::settle();
         EXPECT_EQ(t.boxes().dialogs().count(QStringLiteral("frmPendingRequest")), 1);
     },
     {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 3, {},
     [](GridKeys& t, MSHFlexGrid&) { t.expectPrintedAsPdf(QStringLiteral("Notification")); }},
};

TEST_P(GridKeys, ARowPickedByKeysEnablesItsButtonAndOpensNothing)
{
    const KeyedGrid& c = GetParam();
    watcher = Connection::open(program->databasePath());
    bool used = false;
    c.open(*this, [&](MSHFlexGrid& grid, QPushButton& button) {
        used = true;
        EXPECT_FALSE(button.isEnabled()) << "before a row is picked";
        grid.setFocus(Qt::TabFocusReason);
        settle();
        const Trace before = trace();
        for (Qt::Key key : c.keys)
            press(grid.view(), key);
        EXPECT_EQ(grid.Row(), c.pickedRow);
        EXPECT_TRUE(button.isEnabled()) << button.text().toStdString();
        EXPECT_TRUE(trace() == before) << "the keys opened, showed, printed or wrote something: "
                                       << boxes().texts().join(u'|').toStdString() << " "
                                       << boxes().dialogs().join(u'|').toStdString() << " "
                                       << writes.join(u'|').toStdString();
        if (c.shown)
            c.shown(*this, grid);
        if (!c.pressed)
            return;
        button.setFocus(Qt::TabFocusReason);
        press(&button, Qt::Key_Space);
        c.pressed(*this, grid);
    });
    EXPECT_TRUE(used) << "the window came up";
}

// The laboratory's table asks for a graph on a click: the arrows only move through it, and Enter
// on a row asks.
TEST_F(GridKeys, ArrowsInTheLaboratoryTableAskNothingAndEnterAsksForAGraph)
{
    watcher = Connection::open(program->databasePath());
    ResultTabsArea& results = openResults(ResultTab::Laboratory);
    ASSERT_TRUE(results.cmdTabular->isEnabled()) << "the patient's results fill the table";
    results.cmdTabular->setFocus(Qt::TabFocusReason);
    press(results.cmdTabular, Qt::Key_Space);
    MSHFlexGrid& table = *results.mshflexLabTabular;
    ASSERT_TRUE(table.isVisible());
    table.setFocus(Qt::TabFocusReason);
    const int row = table.Row();
    const Trace before = trace();
    press(table.view(), Qt::Key_Down);
    EXPECT_EQ(table.Row(), row + 1);
    EXPECT_TRUE(trace() == before) << boxes().texts().join(u'|').toStdString() << " "
                                   << writes.join(u'|').toStdString();

    boxes().answer(vbNo);
    press(table.view(), Qt::Key_Return);
    EXPECT_EQ(boxes().texts(), QStringList{QStringLiteral("View Graph?")});
    EXPECT_EQ(int(main().mdiArea->subWindowList().size()), before.workspaceWindows) << "No opens no graph";
}

INSTANTIATE_TEST_SUITE_P(Program, GridKeys, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

} // namespace
