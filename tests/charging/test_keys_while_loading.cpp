// Keys the nurse types while Post Charges loads, in the program as it starts: they wait for the
// window and go, in order, into its entry box, wherever the keyboard was while the window loaded.
// A window that never gets ready for them (a box of its own over it, a load that fails, the window
// closed) drops them: they answer no box and press no button. Run offscreen and on an X display,
// where the keys come through the X server and reach the program only when its event loop reads them.
#include "base/DbError.h"
#include "base/MsgBox.h"
#include "charging/ChargeEntry.h"
#include "charging/frmCharge.h"
#include "orders/SendRequestsArea.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/ServerTrace.h"
#include "record/frmFinal.h"
#include "registration/GridClicks.h"
#include "registration/frmHemoList.h"
#include "shell/mdiHemoMenu.h"
#include "support/Keyboard.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr const char* kChargingCodes = "sp_Hemo_ChargingCodes";
const QString kNoFundLeft = QStringLiteral("Cannot post charges, CDF Balance is 0.00 or Cost Center is not applicable for "
                                           "the Fund.Contact Credit and Collection for Information");

class KeysWhileLoading : public ::testing::Test
{
protected:
    void SetUp() override { program = std::make_unique<RunningProgram>(); }
    void TearDown() override
    {
        ServerTrace::clearHook();
        program.reset();
        s_shown = nullptr;
    }
    static void settle() { settleEvents(6, 5); }
    mdiHemoMenu& main() { return program->window(); }

    // The record of a patient of the demo hospital, on the tab of Post Charges.
    void openRecord(const QString& hospNum = QStringLiteral("100109"), const QString& idNum = QStringLiteral("710001"))
    {
        main().mnuHemoList->trigger();
        settle();
        frmHemoList& list = frmHemoList::Get();
        int row = 0;
        for (int r = 1; r < list.MSHFlexList->Rows() && !row; ++r)
            if (list.MSHFlexList->TextMatrix(r, 1) == hospNum && list.MSHFlexList->TextMatrix(r, 2) == idNum)
                row = r;
        ASSERT_GT(row, 0);
        GridClicks::click(list.MSHFlexList, row);
        GridClicks::doubleClick(list.MSHFlexList, row);
        settle();
        ASSERT_TRUE(frmFinal::Loaded());
        frmFinal::Get().tabSSTab1->setCurrentIndex(0);
        settle();
    }

    QPushButton* postChargesButton() { return frmFinal::Get().sendRequests->cmdNextPatient[SendRequestsArea::PostCharges]; }

    // Keys as the keyboard gives them, each going to whatever control has the keyboard when the
    // program reads it. "\n" is Enter.
    static void queueKeys(const QString& script) { Keyboard::typeAhead(script); }

    // The keys typed while the window loads (its department legend read), when the button clicked
    // still has the keyboard, and read by the program there, every one of them, or left for it to
    // read once the load is over; then `afterwards` (a failure thrown, a close asked). Every read of
    // the legend is counted: one for each time Post Charges runs.
    enum class Read { DuringTheLoad, AfterIt };
    void typeDuringLoad(const QString& script, std::function<void()> afterwards = {}, Read read = Read::DuringTheLoad)
    {
        legendReads = 0;
        ServerTrace::setHook([this, script, afterwards, read](const TraceEntry& e) {
            if (e.kind != TraceEntry::Kind::Procedure || !e.text.contains(QLatin1String(kChargingCodes)))
                return;
            if (++legendReads > 1)
                return;
            KeysRead keys;
            queueKeys(script);
            if (read == Read::DuringTheLoad)
                EXPECT_TRUE(QTest::qWaitFor([&] { return keys.count >= script.size(); }, 5000))
                    << "the keys typed never reached the program during the load";
            if (afterwards)
                afterwards();
        });
    }

    // Counts the keys the program reads, each once, by its release reaching a window.
    struct KeysRead : QObject
    {
        KeysRead() { qApp->installEventFilter(this); }
        ~KeysRead() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::KeyRelease && watched->isWindowType()) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt)
                    ++count;
            }
            return false;
        }
        int count = 0;
    };

    // The program's boxes shown as the program shows them, modal, with their own event loop, and
    // answered by the nurse only once she has read them, after any hold of keys has run out. (The
    // script answers a box at once, before a held key could ever reach it.)
    struct Shown
    {
        QString text;
        bool answeredByNurse = false;
    };
    static constexpr int kReadingMs = 5500;
    void showRealBoxes()
    {
        s_shown = &shown;
        MessageSeam::setBoxHandler(&KeysWhileLoading::realBox);
    }
    static int realBox(const MessageSeam::Box& box)
    {
        std::vector<Shown>* shownBoxes = s_shown;
        const size_t index = shownBoxes->size();
        shownBoxes->push_back({box.text, false});
        QTimer nurse;
        nurse.setSingleShot(true);
        QObject::connect(&nurse, &QTimer::timeout, [shownBoxes, index, text = box.text] {
            auto* up = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!up || up->text() != text)
                return;
            (*shownBoxes)[index].answeredByNurse = true;
            if (QAbstractButton* answer = up->defaultButton() ? up->defaultButton() : up->buttons().value(0))
                answer->click();
        });
        nurse.start(kReadingMs);
        MessageSeam::setBoxHandler({});
        const int answer = MsgBox(box.text, box.style, box.title);
        MessageSeam::setBoxHandler(&KeysWhileLoading::realBox);
        return answer;
    }
    QStringList shownTexts() const
    {
        QStringList out;
        for (const Shown& s : shown)
            out << s.text;
        return out;
    }

    // What the record window's boxes hold: a key that landed in one of them shows there.
    static QStringList recordTexts()
    {
        QStringList out;
        for (const QLineEdit* box : frmFinal::Get().findChildren<QLineEdit*>())
            out << box->objectName() + QLatin1Char('=') + box->text();
        return out;
    }

    // Until the hold of keys has long run out: what it would still give away shows by then.
    static void waitPastTheHold() { QTest::qWait(5600); settle(); }

    std::unique_ptr<RunningProgram> program;
    int legendReads = 0;
    std::vector<Shown> shown;
    static inline std::vector<Shown>* s_shown = nullptr;
};

// The keys reach the window ready for them, in order, in its entry box.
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
        if (duringLoad)
            typeDuringLoad(typed);
        else
            queueKeys(typed);
        QTest::mouseClick(postChargesButton(), Qt::LeftButton);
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

// A sponsored patient whose fund is spent: the load's own box stays up, past any hold of keys,
// until the nurse answers it. The Enter and Space typed ahead answer nothing and go nowhere.
TEST_F(KeysWhileLoading, TheLoadsOwnBoxWaitsForTheNurseAndTheKeysTypedAheadAreDropped)
{
    ASSERT_TRUE(program->started());
    const QString typed = QStringLiteral("XR\n \n");
    for (bool duringLoad : {false, true}) {
        SCOPED_TRACE(duringLoad ? "handed out during the load" : "queued before the click");
        openRecord(QStringLiteral("100101"), QStringLiteral("512001"));
        const QStringList record = recordTexts();
        shown.clear();
        showRealBoxes();
        if (duringLoad)
            typeDuringLoad(typed);
        else
            queueKeys(typed);
        QTest::mouseClick(postChargesButton(), Qt::LeftButton);
        settle();
        ServerTrace::clearHook();
        ASSERT_EQ(shownTexts(), QStringList{kNoFundLeft});
        EXPECT_TRUE(shown.front().answeredByNurse) << "the box was answered before the nurse read it";
        ASSERT_TRUE(frmCharge::Loaded());
        frmCharge& w = frmCharge::Get();
        EXPECT_FALSE(w.txtEntry->isEnabled());
        EXPECT_EQ(w.txtEntry->text(), QString());
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, ChargeCol::Dept), QString());
        EXPECT_EQ(recordTexts(), record);
        EXPECT_EQ(program->boxes().texts(), QStringList());
        frmCharge::Unload();
        frmFinal::Unload();
        settle();
    }
}

// SANTOS, ROGELIO's fund is spent. With the keyboard on Post Charges the nurse types Enter, a
// department, Enter, an item and Enter in one go: Enter opens the window, whose box about the fund
// then stands. The keys typed before it stood answer nothing, however late they reach the program;
// the box waits for the nurse, and the window stays, its entry empty.
TEST_F(KeysWhileLoading, KeysTypedInOneGoFromPostChargesLeaveTheFundsBoxToTheNurse)
{
    ASSERT_TRUE(program->started());
    openRecord(QStringLiteral("100101"), QStringLiteral("512001"));
    const QStringList record = recordTexts();
    showRealBoxes();
    QPushButton* button = postChargesButton();
    main().activateWindow();
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Keyboard::hasKeyboard(main()) && QApplication::focusWidget() == button; }, 5000))
        << "the keyboard is not on Post Charges";
    queueKeys(QStringLiteral("\nLB\nL011\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty() && QApplication::activeModalWidget() == nullptr; }, kReadingMs + 5000));
    settle();
    EXPECT_EQ(shownTexts(), QStringList{kNoFundLeft});
    EXPECT_TRUE(shown.front().answeredByNurse) << "the box was answered before the nurse read it";
    ASSERT_TRUE(frmCharge::Loaded()) << "Post Charges was closed";
    frmCharge& w = frmCharge::Get();
    EXPECT_TRUE(w.isVisible()) << "Post Charges was closed";
    EXPECT_EQ(w.txtEntry->text(), QString());
    EXPECT_EQ(w.mshflexEntry->TextMatrix(1, ChargeCol::Dept), QString());
    EXPECT_EQ(recordTexts(), record);
    EXPECT_EQ(program->boxes().texts(), QStringList());
}

// The load fails (the department legend cannot be read): its box waits for the nurse, and the keys
// typed meanwhile never press Post Charges again or land anywhere.
TEST_F(KeysWhileLoading, AFailedLoadPressesNothingAgainWithTheKeysTypedAhead)
{
    ASSERT_TRUE(program->started());
    openRecord();
    const QStringList record = recordTexts();
    showRealBoxes();
    typeDuringLoad(QStringLiteral("XR\n \n"), [] { throw DbError(QStringLiteral("the legend is away")); });
    QTest::mouseClick(postChargesButton(), Qt::LeftButton);
    settle();
    ServerTrace::clearHook();
    EXPECT_EQ(legendReads, 1) << "Post Charges ran again";
    ASSERT_EQ(shown.size(), 1u) << shownTexts().join(u'|').toStdString();
    EXPECT_TRUE(shown.front().text.contains(QStringLiteral("the legend is away")));
    EXPECT_TRUE(shown.front().answeredByNurse) << "the box was answered before the nurse read it";
    EXPECT_EQ(recordTexts(), record);
    if (frmCharge::Loaded()) {
        EXPECT_FALSE(frmCharge::Get().isVisible());
        EXPECT_EQ(frmCharge::Get().txtEntry->text(), QString());
    }
}

// The window closed before it was ready for the keys typed while it loaded: they are dropped,
// whether the program read them while the window loaded or only once it had closed (on an X
// display, where a key waits in the program's connection until its event loop reads it): none
// reaches a button of the window gone, nor the record's button that opened it.
TEST_F(KeysWhileLoading, KeysForAWindowClosedWhileItLoadsAreDropped)
{
    ASSERT_TRUE(program->started());
    for (const Read read : {Read::DuringTheLoad, Read::AfterIt}) {
        if (read == Read::AfterIt && !Keyboard::throughXServer())
            continue;
        SCOPED_TRACE(read == Read::DuringTheLoad ? "read while it loaded" : "read once it had closed");
        openRecord();
        const QStringList record = recordTexts();
        program->boxes().clear();
        typeDuringLoad(QStringLiteral("XR\n \n"), [] { QTimer::singleShot(0, [] { frmCharge::Unload(); }); }, read);
        QTest::mouseClick(postChargesButton(), Qt::LeftButton);
        // The close is taken in before any key the program has yet to read.
        EXPECT_TRUE(QTest::qWaitFor(
            [] {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                return !frmCharge::Loaded();
            },
            5000));
        settle();
        waitPastTheHold();
        ServerTrace::clearHook();
        EXPECT_FALSE(frmCharge::Loaded());
        EXPECT_EQ(legendReads, 1) << "Post Charges ran again";
        EXPECT_EQ(program->boxes().texts(), QStringList());
        EXPECT_EQ(recordTexts(), record);
        frmFinal::Unload();
        settle();
    }
}

} // namespace
