/*
 * Gives the tests one keyboard and one mouse over two kinds of screen. Without an X server the
 * events go straight to the program's widgets or are posted to its window. With one they are sent
 * to the server and come back through the program's event loop, so sending returns before the
 * program has seen anything. The calls that promise a handled key or click therefore put an event
 * filter on the application, send, and run the event loop until the filter has counted enough or
 * kKeyArrivesMs is over, which fails the test. All of it needs a QApplication.
 */
#include "support/Keyboard.h"

#include "support/XScreen.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

constexpr int kKeyArrivesMs = 5000;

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
        // Qt hands a click to the QWindow first and then to the widget under it; counting at the
        // window alone takes it once, and spontaneous leaves out events the program sends itself.
        if (event->type() == QEvent::MouseButtonRelease && event->spontaneous() && watched->isWindowType())
            ++count;
        return false;
    }
};

QWindow* windowWithKeyboard()
{
    if (QWindow* w = QGuiApplication::focusWindow())
        return w;
    // Where Qt names no focus window the active widget's window stands in; null when there is
    // none, or when it has no native window yet.
    QWidget* active = QApplication::activeWindow();
    return active ? active->windowHandle() : nullptr;
}

} // namespace

namespace Keyboard {

bool throughXServer() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

bool hasKeyboard(const QWidget& window)
{
    const QWidget* top = window.window();
    // internalWinId gives the id without creating a native window, so asking changes nothing about
    // the window.
    return top->isActiveWindow() && (!throughXServer() || XKeys::focusWindow() == top->internalWinId());
}

KeysHandled::KeysHandled() { qApp->installEventFilter(this); }
KeysHandled::~KeysHandled() { qApp->removeEventFilter(this); }

int KeysHandled::count() const
{
    // For "a" and an Enter that closes the form, the release of "a" gives 1 and the Enter, still
    // in m_pressedAt with its window hidden or destroyed, makes 2. A key pressed in a window still
    // up waits for its release.
    int handled = m_released;
    for (const QPointer<QWindow>& window : m_pressedAt)
        if (!window || !window->isVisible())
            ++handled;
    return handled;
}

// Returns false throughout: it watches the keys and holds none of them back.
bool KeysHandled::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const int code = key->key();
    // Not by autorepeat: the same key typed twice in one millisecond of the server's clock is taken
    // for one held down, and both are counted.
    if (key->nativeScanCode() == 0 || code == Qt::Key_Shift || code == Qt::Key_Control || code == Qt::Key_Alt ||
        code == Qt::Key_Meta)
        return false;
    if (type == QEvent::KeyRelease) {
        if (event->spontaneous() && watched->isWindowType()) {
            // Taken out before it is counted, so a key whose window closed but whose release still
            // arrives is not counted twice.
            m_pressedAt.remove(key->nativeScanCode());
            ++m_released;
        }
    } else if (type == QEvent::KeyPress) {
        if (event->spontaneous() && watched->isWindowType())
            m_pressedAt.insert(key->nativeScanCode(), static_cast<QWindow*>(watched));
    } else if (auto* control = qobject_cast<QWidget*>(watched); control && control->window()->windowHandle()) {
        // A press a shortcut takes reaches no window: only its override, at the control with the keyboard.
        m_pressedAt.insert(key->nativeScanCode(), control->window()->windowHandle());
    }
    return false;
}

void typeAhead(const QString& text)
{
    if (throughXServer()) {
        XKeys::type(text);
        return;
    }
    // The window is settled here, once for the whole text; the posted events belong to Qt's queue,
    // which deletes them after delivery.
    QWindow* window = windowWithKeyboard();
    ASSERT_NE(window, nullptr) << "no window has the keyboard";
    for (QChar c : text) {
        const bool enter = c == u'\n';
        // Qt's codes for letters are those of the capitals: "a" is sent as Qt::Key_A with the text
        // "a".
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
    KeysHandled handled;
    XKeys::type(text);
    // One key for each character: "Ab" waits for 2, as the Shift is left out of the count.
    EXPECT_TRUE(QTest::qWaitFor([&] { return handled.count() >= text.size(); }, kKeyArrivesMs))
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
    KeysHandled handled;
    XKeys::press(key, modifiers);
    EXPECT_TRUE(QTest::qWaitFor([&] { return handled.count() > 0; }, kKeyArrivesMs))
        << "the key never reached the program: no window of it has the X keyboard";
}

int atModalWindow(QDialog& window, const std::function<void()>& act)
{
    if (!throughXServer()) {
        // show() does not block, so act runs right here, and the result is the one the window
        // holds afterwards, closed or not.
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
        // Having the keyboard is not enough: until a control inside the window has the focus, a
        // key would have no box to go to.
        const bool keyboardThere = hasKeyboard(window) && focus && window.isAncestorOf(focus);
        // Past the deadline the window is closed without act, so that exec returns and the test
        // fails below instead of hanging.
        if (!keyboardThere && !deadline.hasExpired())
            return;
        // Stopped before act: act may run the event loop itself, as press does, and another tick
        // would start it a second time.
        nurse.stop();
        if (keyboardThere) {
            acted = true;
            act();
        }
        if (window.isVisible())
            window.done(window.result());
    });
    // Started before exec, which blocks here; the ticks come from the window's own event loop.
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

void drag(QWidget* widget, QPoint at, QPoint to)
{
    if (!Keyboard::throughXServer()) {
        // Kept as a point of the screen, since the widget may move as soon as it is dragged.
        const QPoint from = widget->mapToGlobal(at);
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
        constexpr int kSteps = 20;
        for (int step = 1; step <= kSteps; ++step) {
            // The widget moves under the hand: each step is where the hand is now, seen from it.
            QMouseEvent move(QEvent::MouseMove, widget->mapFromGlobal(from + (to - from) * step / kSteps),
                             from + (to - from) * step / kSteps, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            // Sent and handled at once, so the next step's mapFromGlobal sees the widget where
            // this one left it. From x 100 to x 200, step 5 is at 125 and step 20 exactly at the
            // end.
            QApplication::sendEvent(widget, &move);
        }
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, widget->mapFromGlobal(to));
        return;
    }
    // Counts the release, which comes last, so the wait covers the whole drag.
    ClicksArrived arrived;
    XMouse::drag(widget->mapToGlobal(at), to);
    EXPECT_TRUE(QTest::qWaitFor([&] { return arrived.count > 0; }, kKeyArrivesMs))
        << "the drag never reached the program: no window of it stands there";
}

} // namespace Mouse
