// Where the keyboard is after a click on a tab, on an X display with the clicks through the X server:
// on every tab of the record, of its notes and of its results, whether the keyboard was in the
// header or in a box of the page shown before, the nurse sees where her typing goes: the keyboard is
// in a box of the page clicked that takes typing, or on the tabs, which frame the current one; and
// Tab from there goes on where she sees it. The window has seen no key that moved the keyboard, as
// for a nurse who works it with the mouse: the style's own focus frames stay hidden until one does.
#include "platform/controls/SSTab.h"
#include "record/ProgressNotesArea.h"
#include "record/frmFinal.h"
#include "results/ResultTabsArea.h"
#include "shell/mdiHemoMenu.h"
#include "support/Keyboard.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int kWindowSystemMs = 5000;

bool takesTyping(const QWidget* w)
{
    if (!w || !w->isVisible() || !w->isEnabled())
        return false;
    if (auto* box = qobject_cast<const QLineEdit*>(w))
        return !box->isReadOnly();
    if (auto* box = qobject_cast<const QPlainTextEdit*>(w))
        return !box->isReadOnly();
    if (auto* box = qobject_cast<const QTextEdit*>(w))
        return !box->isReadOnly();
    if (auto* box = qobject_cast<const QAbstractSpinBox*>(w))
        return !box->isReadOnly();
    if (auto* box = qobject_cast<const QComboBox*>(w))
        return box->isEditable();
    return false;
}

// A box of `page` the nurse may type into, which a click puts the keyboard in; none if it has none.
QWidget* typingBoxOf(QWidget* page)
{
    for (QWidget* w : page->findChildren<QWidget*>())
        if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) && takesTyping(w)
            && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) && !qobject_cast<QComboBox*>(w->parentWidget()))
            return w;
    return nullptr;
}

QString nameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("nothing");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

class TabKeyboard : public RunningProgramTest
{
protected:
    void SetUp() override
    {
        RunningProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        openPatientAtWork(*program);
        ASSERT_TRUE(frmFinal::Loaded());
        ASSERT_TRUE(QTest::qWaitFor([this] { return Keyboard::hasKeyboard(main()); }, kWindowSystemMs));
        // The nurse has moved the keyboard with no key yet: what shows it is the program's own doing.
        main().setAttribute(Qt::WA_KeyboardFocusChange, false);
    }

    // The keyboard where the nurse leaves it before she clicks a tab: in a box of the page shown, or
    // in the header when the page has none.
    void keyboardInABox(QWidget* page)
    {
        frmFinal& record = frmFinal::Get();
        QWidget* box = typingBoxOf(page);
        if (!box)
            box = record.txtStatus;
        Mouse::click(box, box->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, kWindowSystemMs))
            << "a click puts the keyboard in " << nameOf(box).toStdString();
    }

    // A click on the tab `tab` of `bar`, at `caption`; the tab shown, the keyboard where the nurse
    // sees it.
    void clickTab(QTabBar* bar, int tab, QRect caption, QWidget* page)
    {
        Mouse::click(bar, caption.center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->currentIndex() == tab; }, kWindowSystemMs)) << "the tab opens";
        settleEvents(6, 5);
        QWidget* keys = QApplication::focusWidget();
        if (keys && page->isAncestorOf(keys) && takesTyping(keys))
            return;
        ASSERT_EQ(keys, bar) << "the keyboard is on " << nameOf(keys).toStdString();
        expectFramesItsCurrentTab(bar);
    }

    // The tabs with the keyboard show it: drawn with it, their current tab differs from the same
    // tabs drawn without it, and nothing else does.
    static void expectFramesItsCurrentTab(QTabBar* bar)
    {
        const QImage with = bar->grab().toImage();
        bar->clearFocus();
        const QImage without = bar->grab().toImage();
        bar->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(with.size(), without.size());
        const int tab = bar->currentIndex();
        const QRect current = qobject_cast<MultiRowTabBar*>(bar) ? static_cast<MultiRowTabBar*>(bar)->rowTabRect(tab)
                                                                 : bar->tabRect(tab);
        const qreal ratio = with.devicePixelRatio();
        int framed = 0;
        int elsewhere = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y))
                    ++(current.contains(QPoint(int(x / ratio), int(y / ratio))) ? framed : elsewhere);
        EXPECT_GT(framed, 0) << "the tabs show that they have the keyboard";
        EXPECT_EQ(elsewhere, 0) << "drawn outside the current tab";
    }
};

TEST_F(TabKeyboard, AfterAClickOnATabTheNurseSeesWhereHerTypingGoes)
{
    frmFinal& record = frmFinal::Get();
    MultiRowTabBar* recordTabs = record.tabSSTab1->rowTabBar();
    for (int tab = 0; tab < record.tabSSTab1->count(); ++tab) {
        SCOPED_TRACE(record.tabSSTab1->tabText(tab).toStdString());
        keyboardInABox(record.page(record.tabSSTab1->currentIndex()));
        clickTab(recordTabs, tab, recordTabs->rowTabRect(tab), record.page(tab));
    }

    const struct {
        const char* what;
        int recordTab;
        std::function<QTabWidget*()> tabs;
    } inner[] = {
        {"the notes", 4, [&] { return static_cast<QTabWidget*>(record.progressNotes->SSNotebookNotes); }},
        {"the results", 8, [&] { return record.results->tabSSTab2; }},
    };
    for (const auto& within : inner) {
        clickTab(recordTabs, within.recordTab, recordTabs->rowTabRect(within.recordTab), record.page(within.recordTab));
        QTabWidget* tabs = within.tabs();
        ASSERT_NE(tabs, nullptr);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            SCOPED_TRACE(std::string(within.what) + ": " + tabs->tabText(tab).toStdString());
            keyboardInABox(tabs->currentWidget());
            clickTab(tabs->tabBar(), tab, tabs->tabBar()->tabRect(tab), tabs->widget(tab));
        }
    }
    EXPECT_TRUE(program->boxes().boxes().empty()) << program->boxes().texts().join(u'|').toStdString();
}

} // namespace

namespace {

// Tab from the record's tabs, once clicked, goes into the page, where the nurse sees it: on the
// notes onto their own tabs, which frame their current one; on the vital signs into the first
// control of the page, which shows that it has the keyboard.
TEST_F(TabKeyboard, TabFromAClickedTabGoesWhereTheNurseSeesIt)
{
    frmFinal& record = frmFinal::Get();
    MultiRowTabBar* recordTabs = record.tabSSTab1->rowTabBar();
    for (int tab : {4, 7}) {
        SCOPED_TRACE(record.tabSSTab1->tabText(tab).toStdString());
        clickTab(recordTabs, tab, recordTabs->rowTabRect(tab), record.page(tab));
        Keyboard::press(Qt::Key_Tab);
        settleEvents(6, 5);
        // What shows the keyboard now is the program's doing, not the key's.
        main().setAttribute(Qt::WA_KeyboardFocusChange, false);
        QWidget* keys = QApplication::focusWidget();
        ASSERT_TRUE(keys && record.page(tab)->isAncestorOf(keys)) << "the keyboard is on " << nameOf(keys).toStdString();
        if (auto* tabs = qobject_cast<QTabBar*>(keys)) {
            expectFramesItsCurrentTab(tabs);
            continue;
        }
        // Any other control: drawn with the keyboard, it differs from itself drawn without.
        const QImage with = keys->grab().toImage();
        keys->clearFocus();
        const QImage without = keys->grab().toImage();
        keys->setFocus(Qt::TabFocusReason);
        EXPECT_NE(with, without) << nameOf(keys).toStdString() << " shows no sign of having the keyboard";
    }
    EXPECT_TRUE(program->boxes().boxes().empty()) << program->boxes().texts().join(u'|').toStdString();
}

} // namespace
