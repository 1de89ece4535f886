// Where the keyboard and the laboratory viewer go, in the program as it starts with the demo's
// RAMOS, FELIPE open on his laboratory results: the viewer closed gives the keyboard back to the
// button that opened it, and a press of that button again brings the viewer left behind the record
// to the front. Run offscreen and on an X display, where a window manager decides which window is
// active and the keys come through the X server.
#include "platform/components/frmLabResultViewer.h"
#include "record/frmFinal.h"
#include "registration/GridClicks.h"
#include "results/ResultTabsArea.h"
#include "shared/modGlobals.h"
#include "shell/mdiHemoMenu.h"
#include "support/Keyboard.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kWindowSystemMs = 5000;

QWidget* focus() { return QApplication::focusWidget(); }

std::string focusName()
{
    QWidget* f = focus();
    return f ? (f->objectName().isEmpty() ? f->metaObject()->className() : f->objectName().toStdString())
             : std::string("nothing");
}

std::vector<frmLabResultViewer*> viewers()
{
    std::vector<frmLabResultViewer*> out;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* v = qobject_cast<frmLabResultViewer*>(w); v && v->isVisible())
            out.push_back(v);
    return out;
}

// Until the program is idle again: the main window active with nothing modal over it, its queued
// work done.
void settle()
{
    (void)QTest::qWaitFor(
        [] { return QApplication::activeModalWidget() == nullptr && Keyboard::hasKeyboard(mdiHemoMenu::Get()); },
        kWindowSystemMs);
    settleEvents(6, 5);
}

class LaboratoryViewerKeyboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program = std::make_unique<RunningProgram>();
        ASSERT_TRUE(program->started()) << program->boxes().texts().join(u'|').toStdString();
        ASSERT_TRUE(program->showOnScreen()) << "the main window stays inactive";
        program->boxes().answer(vbNo);
        openFromHemoList(*program, QStringLiteral("100109"));
        program->boxes().clear();
        ASSERT_TRUE(frmFinal::Loaded());
        ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(record().parentWidget())->isMaximized());
        record().tabSSTab1->setCurrentIndex(8);
        settle();
        results().tabSSTab2->setCurrentIndex(ResultTab::Laboratory);
        settle();
        ASSERT_FALSE(results().mshflexLab->isEmptyGrid());
        GridClicks::click(results().mshflexLab, 1);
        settle();
    }
    void TearDown() override
    {
        for (frmLabResultViewer* v : viewers())
            v->close();
        program.reset();
    }

    frmFinal& record() { return frmFinal::Get(); }
    ResultTabsArea& results() { return *record().results; }
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_NE(focus(), nullptr);
        Keyboard::press(k, modifiers);
        settle();
    }
    // The keyboard walked by Tab onto a control.
    static void tabTo(QWidget* control)
    {
        for (int i = 0; i < 300 && focus() != control; ++i)
            Keyboard::press(Qt::Key_Tab);
        settle();
        ASSERT_EQ(focus(), control) << "Tab never reached " << control->objectName().toStdString();
    }

    std::unique_ptr<RunningProgram> program;
};

TEST_F(LaboratoryViewerKeyboard, ClosedViewerGivesTheKeyboardBackToItsButton)
{
    enum class Press { Enter, Space, Mouse };
    // Closed by the close box while another window of the program had the keyboard, which then
    // gives it back to the main window.
    enum class Close { Escape, CtrlF4, CloseBox, CloseBoxWhileAway };
    // Per charge slip, then per exam (which prints at once and says where the print went), each
    // pressed and closed every way the nurse may.
    const struct
    {
        const char* name;
        int button;
        Press press;
        Close close;
    } cases[] = {
        {"slip, Enter, Escape", 1, Press::Enter, Close::Escape},
        {"slip, Space, Ctrl+F4", 1, Press::Space, Close::CtrlF4},
        {"slip, mouse, close box", 1, Press::Mouse, Close::CloseBox},
        {"exam, Enter, Escape", 0, Press::Enter, Close::Escape},
        {"exam, Space, Ctrl+F4", 0, Press::Space, Close::CtrlF4},
        {"exam, mouse, close box", 0, Press::Mouse, Close::CloseBox},
        {"slip, Enter, close box while away", 1, Press::Enter, Close::CloseBoxWhileAway},
        {"exam, mouse, close box while away", 0, Press::Mouse, Close::CloseBoxWhileAway},
    };
    // The box that says where a print went is read and answered as the nurse does.
    program->boxes().answerShownBoxesWithEnter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPushButton* opener = results().cmdLabView[size_t(c.button)];
        if (c.press == Press::Mouse) {
            // From the header's Patient Name box, where the keyboard may have been left.
            record().txtPatient->setFocus(Qt::MouseFocusReason);
            QTest::mouseClick(opener, Qt::LeftButton);
            settle();
        } else {
            tabTo(opener);
            key(c.press == Press::Enter ? Qt::Key_Return : Qt::Key_Space);
        }
        ASSERT_EQ(viewers().size(), 1u) << program->boxes().texts().join(u'|').toStdString();
        program->boxes().clear();
        switch (c.close) {
        case Close::Escape: key(Qt::Key_Escape); break;
        case Close::CtrlF4: key(Qt::Key_F4, Qt::ControlModifier); break;
        case Close::CloseBox: viewers().front()->parentWidget()->close(); break;
        case Close::CloseBoxWhileAway: {
            QWidget away;
            away.setWindowTitle(QStringLiteral("Elsewhere"));
            away.resize(300, 200);
            away.show();
            away.activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return Keyboard::hasKeyboard(away); }, kWindowSystemMs));
            viewers().front()->parentWidget()->close();
            settleEvents(6, 5);
            away.close();
            program->window().activateWindow();
            break;
        }
        }
        settle();
        EXPECT_TRUE(viewers().empty());
        (void)QTest::qWaitFor([&] { return focus() == opener; }, kWindowSystemMs);
        settle();
        EXPECT_EQ(focus(), opener) << "the keyboard is on " << focusName();
    }
}

// The viewer went behind the maximised record when the nurse clicked the record: a press of the
// button that opened it again brings it to the front, active, and opens no second one.
TEST_F(LaboratoryViewerKeyboard, APressOfItsButtonAgainBringsTheViewerLeftBehindTheRecordToTheFront)
{
    QMdiArea& workspace = *program->window().mdiArea;
    for (int button : {1, 0}) {
        SCOPED_TRACE(button == 1 ? "per charge slip" : "per exam");
        QPushButton* opener = results().cmdLabView[size_t(button)];
        program->boxes().answer(vbOK);
        QTest::mouseClick(opener, Qt::LeftButton);
        settle();
        ASSERT_EQ(viewers().size(), 1u) << program->boxes().texts().join(u'|').toStdString();
        QMdiSubWindow* frame = qobject_cast<QMdiSubWindow*>(viewers().front()->parentWidget());
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(workspace.activeSubWindow(), frame);
        QTest::mouseClick(record().txtPatient, Qt::LeftButton);
        settle();
        ASSERT_EQ(workspace.activeSubWindow(), record().parentWidget()) << "the click left the viewer in front";

        program->boxes().answer(vbOK);
        QTest::mouseClick(opener, Qt::LeftButton);
        settle();
        ASSERT_EQ(viewers().size(), 1u) << "a second viewer opened";
        EXPECT_EQ(viewers().front()->parentWidget(), frame);
        EXPECT_EQ(workspace.activeSubWindow(), frame) << "the viewer stays behind the record";
        EXPECT_TRUE(frame->isAncestorOf(focus())) << "the keyboard is on " << focusName();
        frame->close();
        settle();
    }
}

} // namespace
