// Keys the nurse types while Post Charges loads, in the program as it starts: they wait for the
// window and go, in order, into its entry box, wherever the keyboard was while the window loaded.
#include "charging/ChargeEntry.h"
#include "charging/frmCharge.h"
#include "orders/SendRequestsArea.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/ServerTrace.h"
#include "record/frmFinal.h"
#include "registration/GridClicks.h"
#include "registration/frmHemoList.h"
#include "shell/mdiHemoMenu.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class KeysWhileLoading : public ::testing::Test
{
protected:
    void SetUp() override { program = std::make_unique<RunningProgram>(); }
    void TearDown() override
    {
        ServerTrace::clearHook();
        program.reset();
    }
    static void settle() { settleEvents(6, 5); }
    mdiHemoMenu& main() { return program->window(); }

    // The demo's out-patient without a fund, his record on the tab of Post Charges.
    void openRecord()
    {
        main().mnuHemoList->trigger();
        settle();
        frmHemoList& list = frmHemoList::Get();
        int row = 0;
        for (int r = 1; r < list.MSHFlexList->Rows() && !row; ++r)
            if (list.MSHFlexList->TextMatrix(r, 1) == QLatin1String("100109") &&
                list.MSHFlexList->TextMatrix(r, 2) == QLatin1String("710001"))
                row = r;
        ASSERT_GT(row, 0);
        GridClicks::click(list.MSHFlexList, row);
        GridClicks::doubleClick(list.MSHFlexList, row);
        settle();
        ASSERT_TRUE(frmFinal::Loaded());
        frmFinal::Get().tabSSTab1->setCurrentIndex(0);
        settle();
    }

    // Keys as the keyboard gives them: queued for the main window, each going to whatever control
    // has the keyboard when the queue reaches it. "\n" is Enter.
    void queueKeys(const QString& script)
    {
        QWindow* window = main().windowHandle();
        for (QChar c : script) {
            const bool enter = c == u'\n';
            const int key = enter ? Qt::Key_Return : c.toUpper().unicode();
            const QString text = enter ? QStringLiteral("\r") : QString(c);
            QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
            QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
        }
    }

    std::unique_ptr<RunningProgram> program;
};

TEST_F(KeysWhileLoading, KeysTypedAsPostChargesOpensLandInOrderInItsFirstCell)
{
    ASSERT_TRUE(program->started());
    const QString typed = QStringLiteral("XR\nX002\n");
    // When the keys reach the program: queued before the click is handled, or handed out while
    // the window loads (its department legend read), when the button clicked still had the keyboard.
    for (bool duringLoad : {false, true}) {
        SCOPED_TRACE(duringLoad ? "handed out during the load" : "queued before the click");
        openRecord();
        program->boxes().clear();
        QPushButton* post = frmFinal::Get().sendRequests->cmdNextPatient[SendRequestsArea::PostCharges];
        if (duringLoad) {
            ServerTrace::setHook([this, typed, done = false](const TraceEntry& e) mutable {
                if (done || e.kind != TraceEntry::Kind::Procedure || !e.text.contains(QLatin1String("sp_Hemo_ChargingCodes")))
                    return;
                done = true;
                queueKeys(typed);
                QCoreApplication::processEvents();
            });
        } else {
            queueKeys(typed);
        }
        QTest::mouseClick(post, Qt::LeftButton);
        settle();
        ServerTrace::clearHook();
        ASSERT_TRUE(frmCharge::Loaded());
        frmCharge& w = frmCharge::Get();
        EXPECT_EQ(program->boxes().texts(), QStringList());
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, ChargeCol::Dept), QStringLiteral("XR"));
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, ChargeCol::Code), QStringLiteral("X002"));
        EXPECT_FALSE(w.mshflexEntry->TextMatrix(1, ChargeCol::Description).isEmpty());
        EXPECT_EQ(w.mshflexEntry->Col(), ChargeCol::Quantity);
        EXPECT_EQ(QApplication::focusWidget(), w.txtEntry);
        frmCharge::Unload();
        frmFinal::Unload();
        settle();
    }
}

} // namespace
