#include "support/Keyboard.h"

#include "support/XScreen.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

constexpr int kKeyArrivesMs = 5000;

// Counts the keys the window system hands the program's windows, each once, by its release.
class KeysArrived : public QObject
{
public:
    KeysArrived() { qApp->installEventFilter(this); }
    ~KeysArrived() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease && event->spontaneous() && watched->isWindowType()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta)
                ++count;
        }
        return false;
    }
};

// Counts the clicks the window system hands the program's windows, by their release.
class ClicksArrived : public QObject
{
public:
    ClicksArrived() { qApp->installEventFilter(this); }
    ~ClicksArrived() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && event->spontaneous() && watched->isWindowType())
            ++count;
        return false;
    }
};

QWindow* windowWithKeyboard()
{
    if (QWindow* w = QGuiApplication::focusWindow())
        return w;
    QWidget* active = QApplication::activeWindow();
    return active ? active->windowHandle() : nullptr;
}

} // namespace

namespace Keyboard {

bool throughXServer() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

void typeAhead(const QString& text)
{
    if (throughXServer()) {
        XKeys::type(text);
        return;
    }
    QWindow* window = windowWithKeyboard();
    ASSERT_NE(window, nullptr) << "no window has the keyboard";
    for (QChar c : text) {
        const bool enter = c == u'\n';
        const int key = enter ? Qt::Key_Return : c == u' ' ? Qt::Key_Space : c.toUpper().unicode();
        const QString typed = enter ? QStringLiteral("\r") : QString(c);
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, typed));
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, typed));
    }
}

void type(const QString& text)
{
    if (!throughXServer()) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(target, nullptr) << "no window has the keyboard";
        QTest::keyClicks(target, text);
        return;
    }
    KeysArrived arrived;
    XKeys::type(text);
    EXPECT_TRUE(QTest::qWaitFor([&] { return arrived.count >= text.size(); }, kKeyArrivesMs))
        << "the keys never all reached the program: no window of it has the X keyboard";
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!throughXServer()) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(target, nullptr) << "no window has the keyboard";
        QTest::keyClick(target, key, modifiers);
        return;
    }
    KeysArrived arrived;
    XKeys::press(key, modifiers);
    EXPECT_TRUE(QTest::qWaitFor([&] { return arrived.count > 0; }, kKeyArrivesMs))
        << "the key never reached the program: no window of it has the X keyboard";
}

int atModalWindow(QDialog& window, const std::function<void()>& act)
{
    if (!throughXServer()) {
        window.show();
        QApplication::setActiveWindow(&window);
        act();
        return window.result();
    }
    bool acted = false;
    QTimer nurse;
    const QDeadlineTimer deadline(kKeyArrivesMs);
    QObject::connect(&nurse, &QTimer::timeout, [&] {
        QWidget* focus = QApplication::focusWidget();
        const bool hasKeyboard = window.isActiveWindow() && focus && window.isAncestorOf(focus);
        if (!hasKeyboard && !deadline.hasExpired())
            return;
        nurse.stop();
        if (hasKeyboard) {
            acted = true;
            act();
        }
        if (window.isVisible())
            window.done(window.result());
    });
    nurse.start(20);
    const int result = window.exec();
    EXPECT_TRUE(acted) << "the window " << window.objectName().toStdString() << " never had the keyboard";
    return result;
}

} // namespace Keyboard

namespace Mouse {

void click(QWidget* widget, QPoint at)
{
    if (!Keyboard::throughXServer()) {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
        return;
    }
    ClicksArrived arrived;
    XMouse::click(widget->mapToGlobal(at));
    EXPECT_TRUE(QTest::qWaitFor([&] { return arrived.count > 0; }, kKeyArrivesMs))
        << "the click never reached the program: no window of it stands there";
}

} // namespace Mouse
