// The windows that open at a size of their own over the maximised record, in the program as it
// starts, on the two screens the unit's workstations have: each opens whole within the workspace
// and in front, the record stays maximised behind it, the main window's title names the window in
// front when that one is maximised, and Escape and Ctrl+F4 close the windows that show something.
// Run offscreen and on an X display, the keys typed through the X server.
#include "base/MsgBox.h"
#include "charging/frmCashAssessment.h"
#include "charging/frmCharge.h"
#include "charging/frmInquireCharges.h"
#include "orders/SendRequestsArea.h"
#include "platform/components/frmStatementOfAccount.h"
#include "platform/controls/MSHFlexGrid.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "reports/frmReport.h"
#include "reports/frmReportViewer.h"
#include "shared/modGlobals.h"
#include "shell/mdiHemoMenu.h"
#include "support/Keyboard.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString kRecordTitle = QStringLiteral("Corvanta - [Clinical Procedures]");

class WindowsOverRecord : public ::testing::TestWithParam<QSize>
{
protected:
    void SetUp() override
    {
        program = std::make_unique<RunningProgram>();
        ASSERT_TRUE(program->started()) << program->boxes().texts().join(u'|').toStdString();
        // The main window maximised on the workstation's screen.
        EXPECT_TRUE(program->showOnScreen(GetParam())) << "the main window stays inactive";
        settle();
        program->boxes().clear();
    }
    void TearDown() override { program.reset(); }

    static void settle() { settleEvents(6, 5); }
    mdiHemoMenu& main() { return program->window(); }
    QMdiArea* workspace() { return main().mdiArea; }
    static QMdiSubWindow* frameOf(QWidget* window) { return qobject_cast<QMdiSubWindow*>(window->parentWidget()); }

    // The window in front, every window of the workspace whole within it, the record behind still
    // maximised, and the title of the main window.
    void expectPlaces(QWidget* front, const QString& title, const char* step)
    {
        SCOPED_TRACE(step);
        QMdiSubWindow* active = workspace()->activeSubWindow();
        EXPECT_EQ(active ? active->widget() : nullptr, front)
            << "in front: " << (active ? active->widget()->objectName().toStdString() : std::string("nothing"));
        const QRect room = workspace()->viewport()->rect();
        for (QMdiSubWindow* frame : workspace()->subWindowList()) {
            const std::string name = frame->widget()->objectName().toStdString();
            EXPECT_FALSE(frame->isMinimized()) << name;
            EXPECT_TRUE(room.contains(frame->geometry()))
                << name << " at " << frame->x() << "," << frame->y() << " " << frame->width() << "x" << frame->height()
                << " in a workspace of " << room.width() << "x" << room.height();
        }
        ASSERT_TRUE(frmFinal::Loaded());
        EXPECT_TRUE(frameOf(&frmFinal::Get())->isMaximized()) << "the record stays maximised";
        EXPECT_EQ(main().windowTitle().toStdString(), title.toStdString());
        EXPECT_TRUE(program->boxes().boxes().empty()) << program->boxes().texts().join(u'|').toStdString();
        program->boxes().clear();
    }
    // A key pressed where the keyboard is.
    static void press(QKeySequence key)
    {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        Keyboard::press(Qt::Key(key[0].key()), key[0].keyboardModifiers());
        settle();
    }
    void openFromList(const QString& hospNum, const QString& idNum)
    {
        // The patient at work's free laboratory examination is not taken now.
        program->boxes().answer(vbNo);
        openFromHemoList(*program, hospNum, idNum);
        program->boxes().clear();
    }
    // The census, in a viewer of its own.
    frmReportViewer* viewCensus()
    {
        program->boxes().onDialog([](QDialog* dialog) {
            if (auto* dates = qobject_cast<frmReport*>(dialog))
                dates->cmdOption[0]->click();
            return dialog->result();
        });
        main().findChild<QAction*>(QStringLiteral("mnuCensus"))->trigger();
        settle();
        program->boxes().clear();
        QMdiSubWindow* active = workspace()->activeSubWindow();
        return active ? qobject_cast<frmReportViewer*>(active->widget()) : nullptr;
    }

    std::unique_ptr<RunningProgram> program;
};

TEST_P(WindowsOverRecord, OpenWholeAndLeaveTheRecordMaximised)
{
    openFromList(QStringLiteral("100109"), QStringLiteral("710001"));
    ASSERT_TRUE(frmFinal::Loaded());
    frmFinal& record = frmFinal::Get();
    expectPlaces(&record, kRecordTitle, "the record opened");

    // The statement of account, from F11: at its own size over the record; Escape closes it.
    press(Qt::Key_F11);
    auto* statement = workspace()->findChild<frmStatementOfAccount*>();
    ASSERT_NE(statement, nullptr);
    expectPlaces(statement, QStringLiteral("Corvanta"), "the statement of account");
    press(Qt::Key_Escape);
    EXPECT_EQ(workspace()->findChild<frmStatementOfAccount*>(), nullptr) << "Escape closed the statement";
    expectPlaces(&record, kRecordTitle, "the statement closed");

    // Post Charges fills the workspace over the record; its Exit brings the record back.
    QTest::mouseClick(record.sendRequests->cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
    settle();
    ASSERT_TRUE(frmCharge::Loaded());
    expectPlaces(&frmCharge::Get(), QStringLiteral("Corvanta - [%1]").arg(frmCharge::Get().windowTitle()), "Post Charges");
    QTest::mouseClick(frmCharge::Get().Command1[frmCharge::Exit], Qt::LeftButton);
    settle();
    expectPlaces(&record, kRecordTitle, "Post Charges exited");

    // The inquiry of charges, at its place; a viewer opened over it and closed leaves it as it was.
    main().mnuPast->trigger();
    settle();
    frmInquireCharges& inquiry = frmInquireCharges::Get();
    expectPlaces(&inquiry, QStringLiteral("Corvanta"), "the inquiry of charges");
    const QRect inquiryPlace = frameOf(&inquiry)->geometry();
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_F4)}) {
        SCOPED_TRACE(key.toString().toStdString());
        frmReportViewer* viewer = viewCensus();
        ASSERT_NE(viewer, nullptr);
        expectPlaces(viewer, QStringLiteral("Corvanta - [%1]").arg(viewer->windowTitle()), "a viewer over the inquiry");
        press(key);
        EXPECT_EQ(workspace()->findChild<frmReportViewer*>(), nullptr) << "the key closed the viewer";
        expectPlaces(&inquiry, QStringLiteral("Corvanta"), "the viewer closed");
        EXPECT_FALSE(frameOf(&inquiry)->isMaximized());
        EXPECT_EQ(frameOf(&inquiry)->geometry(), inquiryPlace);
    }

    // Today's cash patient, from the maximised list while the record and the inquiry are open: his
    // record is maximised as the list is, and his cash assessment stands over it at its own size,
    // still whole.
    openFromList(QStringLiteral("C0000004"), QStringLiteral("00000006B"));
    ASSERT_TRUE(frmCashFinal::Loaded());
    frmCashFinal& cash = frmCashFinal::Get();
    expectPlaces(&cash, QStringLiteral("Corvanta - [%1]").arg(cash.windowTitle()), "the cash record");
    EXPECT_TRUE(frameOf(&cash)->isMaximized());
    cash.tabSSTab1->setCurrentIndex(0);
    QTest::mouseClick(cash.sendRequests->cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
    settle();
    ASSERT_TRUE(frmCashAssessment::Loaded());
    expectPlaces(&frmCashAssessment::Get(), QStringLiteral("Corvanta"), "the cash assessment");
}

// SANTOS, ROGELIO's fund is spent: Post Charges says so in a box as it opens. While the box is up
// the window already stands where it opens, maximised in its frame over the record, in front, the
// main window's title naming it; answered, it stands there still.
TEST_P(WindowsOverRecord, PostChargesStandsInItsPlaceWhileItsFundsBoxIsUp)
{
    openFromList(QStringLiteral("100101"), QStringLiteral("512001"));
    ASSERT_TRUE(frmFinal::Loaded());
    frmFinal& record = frmFinal::Get();
    record.tabSSTab1->setCurrentIndex(0);
    settle();
    struct Place
    {
        bool shown = false;
        bool framed = false;
        bool maximised = false;
        bool inFront = false;
        QRect frame;
        QRect window;
        QString title;
    };
    auto placeNow = [this] {
        Place p;
        if (!frmCharge::Loaded())
            return p;
        frmCharge& charge = frmCharge::Get();
        QMdiSubWindow* frame = frameOf(&charge);
        p.shown = charge.isVisible() && !charge.visibleRegion().isEmpty();
        p.framed = frame && frame->isVisible() && frame->widget() == &charge;
        p.maximised = frame && frame->isMaximized();
        p.inFront = frame && workspace()->activeSubWindow() == frame;
        p.frame = frame ? frame->geometry() : QRect();
        p.window = charge.geometry();
        p.title = main().windowTitle();
        return p;
    };
    // The box shown as the program shows it, modal in its own event loop; looked at a moment after
    // it stood, then answered.
    QStringList boxes;
    Place whileUp;
    MessageSeam::setBoxHandler([&](const MessageSeam::Box& box) {
        boxes << box.text;
        QTimer nurse;
        nurse.setSingleShot(true);
        QObject::connect(&nurse, &QTimer::timeout, [&] {
            whileUp = placeNow();
            if (auto* up = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                if (QAbstractButton* ok = up->defaultButton() ? up->defaultButton() : up->buttons().value(0))
                    ok->click();
        });
        nurse.start(300);
        const MessageSeam::BoxHandler self = [](const MessageSeam::Box&) { return int(vbOK); };
        MessageSeam::setBoxHandler({});
        const int answer = MsgBox(box.text, box.style, box.title);
        MessageSeam::setBoxHandler(self);
        return answer;
    });
    QTest::mouseClick(record.sendRequests->cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
    settle();
    ASSERT_EQ(boxes, QStringList{QStringLiteral("Cannot post charges, CDF Balance is 0.00 or Cost Center is not applicable "
                                                "for the Fund.Contact Credit and Collection for Information")});
    const Place placed = placeNow();
    ASSERT_TRUE(placed.shown && placed.framed && placed.maximised && placed.inFront);
    EXPECT_TRUE(whileUp.shown) << "Post Charges shows while its box is up";
    EXPECT_TRUE(whileUp.framed) << "in its frame";
    EXPECT_TRUE(whileUp.maximised) << "maximised over the record";
    EXPECT_TRUE(whileUp.inFront) << "in front";
    auto text = [](const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString(); };
    EXPECT_EQ(text(whileUp.frame), text(placed.frame)) << "the frame where it opens";
    EXPECT_EQ(text(whileUp.window), text(placed.window)) << "the window where it stands in its frame";
    EXPECT_EQ(whileUp.title.toStdString(), placed.title.toStdString());
    EXPECT_EQ(placed.title, QStringLiteral("Corvanta - [%1]").arg(frmCharge::Get().windowTitle()));
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowsOverRecord, ::testing::Values(QSize(1366, 768), QSize(1600, 1000)),
                         [](const auto& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace
