// The record by keyboard and in the workspace, in the program as it starts: a nurse without a
// mouse goes through the record's tabs with Ctrl+PageDown and Ctrl+PageUp from any box of it, or
// with the arrows on the tab bar, which shows that it has the keyboard; and a record opened from
// the list while the workspace's windows are maximised is maximised too.
#include "orders/SendRequestsArea.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/controls/SSTab.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "registration/GridClicks.h"
#include "registration/frmHemoList.h"
#include "shared/modGlobals.h"
#include "shell/mdiHemoMenu.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"
#include "treatment/TreatmentSheetArea.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kChargeHospNum = QStringLiteral("100109");
const QString kChargeIdNum = QStringLiteral("710001");
const QString kFreeLab = QStringLiteral(
    "This Patient is now entitled for Free Laboratory Examination! Do you want to avail it now?");

class RecordTabs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program = std::make_unique<RunningProgram>();
        ASSERT_TRUE(program->started()) << program->boxes().texts().join(u'|').toStdString();
        // The offscreen platform activates the announcement character as it shows; a window
        // manager leaves the main window active.
        main().activateWindow();
        settle();
        program->boxes().clear();
    }
    void TearDown() override { program.reset(); }

    static void settle() { settleEvents(6, 5); }
    mdiHemoMenu& main() { return program->window(); }
    QMdiArea* workspace() { return main().mdiArea; }
    static QMdiSubWindow* frameOf(QWidget* window) { return qobject_cast<QMdiSubWindow*>(window->parentWidget()); }

    static QWidget* focus() { return QApplication::focusWidget(); }
    static bool holds(QWidget* box) { return focus() == box || (focus() && box->isAncestorOf(focus())); }
    // A key pressed where the keyboard is.
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_NE(focus(), nullptr);
        QTest::keyClick(focus(), k, modifiers);
        settle();
    }
    // Tab, as often as it takes, to a box further on.
    static void tabTo(QWidget* box)
    {
        for (int i = 0; i < 200 && focus() && !holds(box); ++i)
            QTest::keyClick(focus(), Qt::Key_Tab);
        ASSERT_TRUE(holds(box)) << "Tab reaches " << box->objectName().toStdString();
    }

    // The list from its menu, and the registration of these numbers opened by a double-click.
    void openFromList(const QString& hospNum, const QString& idNum)
    {
        main().mnuHemoList->trigger();
        settle();
        MSHFlexGrid* grid = frmHemoList::Get().MSHFlexList;
        int row = 0;
        for (int r = 1; r < grid->Rows() && !row; ++r)
            if (grid->TextMatrix(r, 1) == hospNum && grid->TextMatrix(r, 2) == idNum)
                row = r;
        ASSERT_GT(row, 0) << hospNum.toStdString() << " is listed";
        GridClicks::click(grid, row);
        GridClicks::doubleClick(grid, row);
        settle();
    }
    frmFinal& openChargeRecord()
    {
        // The patient at work's free laboratory examination is not taken now.
        program->boxes().answer(vbNo);
        openFromList(kChargeHospNum, kChargeIdNum);
        EXPECT_EQ(program->boxes().boxes().size(), 1u) << program->boxes().texts().join(u'|').toStdString();
        program->boxes().clear();
        EXPECT_TRUE(frmFinal::Loaded());
        main().activateWindow();
        settle();
        return frmFinal::Get();
    }

    std::unique_ptr<RunningProgram> program;
};

TEST_F(RecordTabs, CtrlPageDownAndUpGoThroughTheTabsFromAnyBoxOfTheRecord)
{
    frmFinal& record = openChargeRecord();
    ASSERT_EQ(record.tabSSTab1->currentIndex(), 5);
    // The keyboard in a box of the treatment sheet.
    tabTo(record.treatmentSheet->txtTreatment[13]);

    const struct {
        const char* what;
        Qt::Key key;
        int disabledTab;     // -1: every tab enabled
        int tab;
        RecordArea* loads;   // the area whose load the step runs, if any
        QWidget* from = nullptr;  // the box the keyboard is put in first; none: where the last step left it
    } steps[] = {
        {"from the treatment sheet to the medications, which load", Qt::Key_PageDown, -1, 6, record.medications},
        {"to the vital signs, which load", Qt::Key_PageDown, -1, 7, record.vitalSigns},
        {"to the results", Qt::Key_PageDown, -1, 8, nullptr},
        {"from the result tabs' own box, round past the last tab to the first", Qt::Key_PageDown, -1, 0, nullptr},
        {"past a disabled tab to the profile", Qt::Key_PageDown, 1, 2, nullptr},
        {"back past the disabled tab", Qt::Key_PageUp, 1, 0, nullptr},
        {"round past the first tab to the last", Qt::Key_PageUp, -1, 8, nullptr},
        {"back to the vital signs", Qt::Key_PageUp, -1, 7, record.vitalSigns},
        {"from the header's box above the tabs, into the results' page", Qt::Key_PageDown, -1, 8, nullptr,
         record.txtPatient},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        for (int tab = 0; tab < record.tabSSTab1->count(); ++tab)
            record.tabSSTab1->setTabEnabled(tab, tab != step.disabledTab);
        if (step.from)
            tabTo(step.from);
        ASSERT_TRUE(holds(&record)) << "the keyboard is in the record";
        std::unique_ptr<QSignalSpy> loaded;
        if (step.loads)
            loaded = std::make_unique<QSignalSpy>(step.loads, &RecordArea::loaded);
        QTabWidget* resultTabs = record.tabSSTab1->currentIndex() == 8 ? record.results->tabSSTab2 : nullptr;
        const int resultTab = resultTabs ? resultTabs->currentIndex() : -1;
        key(step.key, Qt::ControlModifier);
        EXPECT_EQ(record.tabSSTab1->currentIndex(), step.tab);
        if (resultTabs)
            EXPECT_EQ(resultTabs->currentIndex(), resultTab) << "the result tabs stay where they were";
        if (loaded)
            EXPECT_EQ(loaded->count(), 1) << "the tab's area loaded";
        EXPECT_TRUE(holds(record.page(step.tab))) << "the keyboard went with the tab into its page";
        EXPECT_TRUE(program->boxes().boxes().empty()) << program->boxes().texts().join(u'|').toStdString();
    }
}

TEST_F(RecordTabs, ADateRefusedKeepsTheTab)
{
    frmFinal& record = openChargeRecord();
    // Edit opens the treatment sheet's boxes; a date typed wrong into the Hct date.
    tabTo(record.treatmentSheet->cmdAssess[0]);
    key(Qt::Key_Space);
    DatePicker* hctDate = record.treatmentSheet->dtpBath[0];
    tabTo(hctDate);
    QTest::keyClicks(focus(), QStringLiteral("02/30/2026"));
    key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(program->boxes().boxes().size(), 1u) << "the date is refused";
    EXPECT_EQ(record.tabSSTab1->currentIndex(), 5);
    EXPECT_TRUE(holds(hctDate));
    program->boxes().clear();
}

TEST_F(RecordTabs, TheTabBarTakesTheArrowsAndShowsThatItHasTheKeyboard)
{
    frmFinal& record = openChargeRecord();
    auto* bar = qobject_cast<MultiRowTabBar*>(record.tabSSTab1->tabBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->currentIndex(), 5);
    tabTo(bar);
    const QImage withKeyboard = bar->grab().toImage();
    key(Qt::Key_Tab);
    ASSERT_FALSE(holds(bar));
    ASSERT_EQ(bar->currentIndex(), 5);
    const QImage without = bar->grab().toImage();
    ASSERT_EQ(withKeyboard.size(), without.size());

    // The current tab, first of the second row, is framed inside its edges: every other tab is
    // drawn as without the keyboard, and the caption's letters stand as dark as they did.
    const qreal ratio = withKeyboard.devicePixelRatio();
    const QRect tab = bar->rowTabRect(5);
    const QRect caption = bar->fontMetrics().boundingRect(bar->rowTabTextRect(5), Qt::AlignCenter | Qt::TextShowMnemonic,
                                                          bar->tabText(5));
    int framed = 0;
    int letters = 0;
    for (int y = 0; y < withKeyboard.height(); ++y)
        for (int x = 0; x < withKeyboard.width(); ++x) {
            const QPoint at(int(x / ratio), int(y / ratio));
            const int ink = qGray(without.pixel(x, y));
            if (caption.contains(at) && ink < 96) {
                ++letters;
                EXPECT_LT(qGray(withKeyboard.pixel(x, y)), 96) << "a letter faded at " << at.x() << "," << at.y();
            }
            if (withKeyboard.pixel(x, y) == without.pixel(x, y))
                continue;
            ++framed;
            EXPECT_TRUE(tab.contains(at)) << "drawn outside the current tab at " << at.x() << "," << at.y();
        }
    EXPECT_GT(letters, 0) << "the caption is drawn";
    EXPECT_GT(framed, 0) << "the tab with the keyboard is drawn as such";

    // Back on the bar, the arrows move between the tabs, as far as the last.
    key(Qt::Key_Backtab);
    ASSERT_TRUE(holds(bar));
    QSignalSpy notesLoaded(record.progressNotes, &RecordArea::loaded);
    key(Qt::Key_Left);
    EXPECT_EQ(record.tabSSTab1->currentIndex(), 4);
    EXPECT_EQ(notesLoaded.count(), 1);
    for (int tab : {5, 6, 7, 8, 8}) {
        key(Qt::Key_Right);
        EXPECT_EQ(record.tabSSTab1->currentIndex(), tab);
        EXPECT_TRUE(holds(bar));
    }
    EXPECT_TRUE(program->boxes().boxes().empty()) << program->boxes().texts().join(u'|').toStdString();
}

TEST_F(RecordTabs, ARecordOpensMaximisedWhenTheWindowInFrontIs)
{
    // The charge record fills the workspace; the list, from its menu, comes forward maximised.
    frmFinal& charge = openChargeRecord();
    ASSERT_TRUE(frameOf(&charge)->isMaximized());

    const struct {
        const char* what;
        const char* hospNum;
        const char* idNum;
        bool freeLab;   // offered a free laboratory examination
        bool listMaximised;
    } openings[] = {
        {"a cash patient over the maximised list", "C0000004", "00000006B", true, true},
        {"another cash patient: the record opens again for him, as it stood", "C0000001", "00000003B", false, true},
        {"a cash patient over the list the nurse restored", "C0000004", "00000006B", true, false},
    };
    for (const auto& opening : openings) {
        SCOPED_TRACE(opening.what);
        if (!opening.listMaximised) {
            program->boxes().answer(vbYes);
            frmCashFinal::Get().sendRequests->cmdExit->click();
            settle();
            ASSERT_FALSE(frmCashFinal::Loaded());
            EXPECT_EQ(program->boxes().texts(), QStringList{QStringLiteral("Do you want to Exit?")});
            program->boxes().clear();
            main().mnuHemoList->trigger();
            settle();
            frameOf(&frmHemoList::Get())->showNormal();
            settle();
        }
        // A free laboratory examination offered is not taken now.
        if (opening.freeLab)
            program->boxes().answer(vbNo);
        openFromList(QString::fromLatin1(opening.hospNum), QString::fromLatin1(opening.idNum));
        // A record open for another patient starts over for this one once the list is done.
        const QString hospNum = QString::fromLatin1(opening.hospNum);
        QTest::qWaitFor([&] { return frmCashFinal::Loaded() && frmCashFinal::Get().patient().HospNum == hospNum; }, 3000);
        settle();
        EXPECT_EQ(program->boxes().texts(), opening.freeLab ? QStringList{kFreeLab} : QStringList{});
        program->boxes().clear();
        ASSERT_TRUE(frmCashFinal::Loaded());
        frmCashFinal& cash = frmCashFinal::Get();
        EXPECT_EQ(cash.txtPno->text(), QString::fromLatin1(opening.hospNum));
        QMdiSubWindow* active = workspace()->activeSubWindow();
        EXPECT_EQ(active ? active->widget() : nullptr, &cash) << "the cash record is in front";
        EXPECT_EQ(frameOf(&cash)->isMaximized(), opening.listMaximised);
        EXPECT_EQ(main().windowTitle(), opening.listMaximised ? QStringLiteral("Corvanta - [%1]").arg(cash.windowTitle())
                                                              : QStringLiteral("Corvanta"));
        EXPECT_TRUE(frameOf(&charge)->isMaximized()) << "the charge record stays maximised";
    }
}

} // namespace
