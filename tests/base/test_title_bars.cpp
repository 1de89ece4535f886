// A dialog's title bar carries the boxes its window gives, whatever window manager draws it: a
// close box alone, or no box at all with the caption drawn by the program over the window, the
// window's controls below it where they were drawn, shown or hidden as they were and in the Tab
// order they had. (The display lane asks the window manager itself: tests/xscreen.)
#include "base/Forms.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr Qt::WindowFlags kOtherBoxes = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                        | Qt::WindowContextHelpButtonHint | Qt::WindowShadeButtonHint;

// A small window drawn as the program draws one: controls by position, a Tab order of its own.
struct DrawnWindow
{
    DrawnWindow()
    {
        window.setWindowTitle(QStringLiteral("Pharmacy Request Entry"));
        window.setFixedSize(400, 200);
        first = new QLineEdit(&window);
        first->setGeometry(10, 10, 150, 24);
        second = new QLineEdit(&window);
        second->setGeometry(200, 10, 150, 24);
        hidden = new QLabel(QStringLiteral("hidden"), &window);
        hidden->setGeometry(10, 60, 100, 20);
        hidden->hide();
        save = new QPushButton(QStringLiteral("&Save"), &window);
        save->setGeometry(300, 160, 90, 30);
        // Not the order they were made in.
        QWidget::setTabOrder(second, first);
        QWidget::setTabOrder(first, save);
    }
    // The controls Tab reaches, in order, from the first of them.
    QList<QWidget*> tabOrder() const
    {
        QList<QWidget*> order{second};
        for (QWidget* w = second->nextInFocusChain(); w != second && order.size() < 10; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                order << w;
        return order;
    }
    QDialog window;
    QLineEdit* first;
    QLineEdit* second;
    QLabel* hidden;
    QPushButton* save;
};

TEST(TitleBar, AWindowWithACloseBoxAsksTheWindowManagerForItAlone)
{
    for (Qt::WindowType type : {Qt::Dialog, Qt::Tool}) {
        SCOPED_TRACE(type == Qt::Tool ? "a tool window" : "a dialog");
        DrawnWindow drawn;
        Forms::setTitleBar(&drawn.window, {.closeBox = true, .toolWindow = type == Qt::Tool});
        const Qt::WindowFlags flags = drawn.window.windowFlags();
        EXPECT_EQ(drawn.window.windowType(), type);
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << "only the boxes asked for";
        EXPECT_FALSE(flags & kOtherBoxes);
        EXPECT_FALSE(flags & Qt::FramelessWindowHint);
        EXPECT_EQ(Forms::captionBar(&drawn.window), nullptr);
        EXPECT_EQ(drawn.window.size(), QSize(400, 200));
        EXPECT_EQ(drawn.first->parentWidget(), &drawn.window);
    }
}

TEST(TitleBar, AWindowWithoutAControlBoxHasItsCaptionDrawnOverItsControls)
{
    DrawnWindow drawn;
    const QList<QWidget*> order = drawn.tabOrder();
    Forms::setTitleBar(&drawn.window, {.closeBox = false});
    QDialog& window = drawn.window;

    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint) << "the window manager draws no bar and no box";
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | kOtherBoxes));
    QWidget* bar = Forms::captionBar(&window);
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->height(), 10);
    EXPECT_EQ(bar->width(), 400);

    // The controls stand below the bar as drawn, in a part of the window of the drawn size, and the
    // window has room for the bar, its border and that part, at one size.
    QWidget* client = drawn.first->parentWidget();
    ASSERT_NE(client, &window);
    EXPECT_EQ(client->size(), QSize(400, 200));
    EXPECT_GE(client->y(), bar->geometry().bottom() + 1);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_TRUE(window.rect().contains(client->geometry()));
    const struct {
        QWidget* control;
        QRect drawnAt;
        bool shown;
    } controls[] = {{drawn.first, {10, 10, 150, 24}, true},
                    {drawn.second, {200, 10, 150, 24}, true},
                    {drawn.hidden, {10, 60, 100, 20}, false},
                    {drawn.save, {300, 160, 90, 30}, true}};
    window.show();
    for (const auto& c : controls) {
        SCOPED_TRACE(c.control->metaObject()->className());
        EXPECT_EQ(c.control->parentWidget(), client);
        EXPECT_EQ(c.control->geometry(), c.drawnAt);
        EXPECT_EQ(c.control->isVisible(), c.shown);
    }
    EXPECT_EQ(drawn.tabOrder(), order);

    // The bar shows the caption: another caption, another bar.
    const QImage withCaption = bar->grab().toImage();
    window.setWindowTitle(QStringLiteral(" "));
    EXPECT_NE(bar->grab().toImage(), withCaption);
}

// A window without any caption bar: neither the window manager's nor one of the program's, its
// controls where they were drawn, at the size it was drawn.
TEST(TitleBar, AWindowWithoutACaptionBarHasNone)
{
    DrawnWindow drawn;
    const QList<QWidget*> order = drawn.tabOrder();
    Forms::setTitleBar(&drawn.window, {.closeBox = false, .captionBar = false});
    const Qt::WindowFlags flags = drawn.window.windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | kOtherBoxes));
    EXPECT_EQ(Forms::captionBar(&drawn.window), nullptr);
    EXPECT_EQ(drawn.window.size(), QSize(400, 200));
    EXPECT_EQ(drawn.window.minimumSize(), drawn.window.maximumSize());
    EXPECT_EQ(drawn.first->parentWidget(), &drawn.window);
    EXPECT_EQ(drawn.first->geometry(), QRect(10, 10, 150, 24));
    EXPECT_EQ(drawn.tabOrder(), order);
}

// A bar of the program's own moves the window only where the window may be moved.
TEST(TitleBar, TheProgramsBarMovesOnlyAMovableWindow)
{
    for (bool movable : {false, true}) {
        SCOPED_TRACE(movable ? "movable" : "not movable");
        DrawnWindow drawn;
        Forms::setTitleBar(&drawn.window, {.closeBox = false, .movable = movable});
        drawn.window.move(100, 100);
        drawn.window.show();
        QWidget* bar = Forms::captionBar(&drawn.window);
        ASSERT_NE(bar, nullptr);
        const QPoint from = drawn.window.pos();
        const QPoint grip = bar->rect().center();
        QTest::mousePress(bar, Qt::LeftButton, {}, grip);
        QTest::mouseMove(bar, grip + QPoint(40, 30));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(40, 30));
        EXPECT_EQ(drawn.window.pos(), movable ? from + QPoint(40, 30) : from);
    }
}

} // namespace
