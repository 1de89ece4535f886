#include "base/ModalKeys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <optional>
#include <vector>

// Every key the window system hands the program passes the one handler of its events before it is
// delivered: also a key for a window a modal window blocks, which is dropped there without an event
// of its own. Only that handler sees such a key at all.
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <xcb/xcb.h>

namespace ModalKeys {
namespace {

using SystemEvent = QWindowSystemInterfacePrivate::WindowSystemEvent;
using SystemKey = QWindowSystemInterfacePrivate::KeyEvent;

// The X server's clock wraps at 32 bits: two of its times are compared by their difference.
qint32 msBetween(quint32 earlier, quint32 later) { return qint32(later - earlier); }

// The keys pressed, as the window system hands them over, and the modal windows that take typing,
// innermost last.
class TypingWatcher : public QWindowSystemEventHandler
{
public:
    static TypingWatcher& instance()
    {
        static TypingWatcher watcher;
        return watcher;
    }

    void install()
    {
        if (m_installed)
            return;
        m_installed = true;
        m_stamped = QGuiApplication::platformName() == QLatin1String("xcb");
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this);
    }

    // The time of the press before the one being delivered now: while a key is delivered, the key
    // typed before it, wherever that went.
    std::optional<quint32> pressBefore() const { return m_pressBefore; }

    void addTypingWindow(QDialog* window) { m_typingWindows.push_back(window); }
    void removeTypingWindow(QDialog* window)
    {
        std::erase_if(m_typingWindows, [window](const QPointer<QDialog>& w) { return !w || w == window; });
    }

    bool sendEvent(SystemEvent* event) override
    {
        if (event->type == QWindowSystemInterfacePrivate::Key) {
            auto* key = static_cast<SystemKey*>(event);
            giveToTypingWindow(*key);
            // Noted before it is delivered: a box that this key raises sees the keys after it
            // (its event loop runs inside this key's delivery) typed on from it.
            if (m_stamped && key->keyType == QEvent::KeyPress && !key->repeat && key->timestamp != 0) {
                m_pressBefore = m_lastPress;
                m_lastPress = quint32(key->timestamp);
            }
        }
        return QWindowSystemEventHandler::sendEvent(event);
    }

private:
    // A key typed at a window that a modal window taking typing blocks belongs to that window: the
    // window manager had not yet given it the keyboard, or the nurse clicked the window under it.
    void giveToTypingWindow(SystemKey& key)
    {
        if (m_typingWindows.empty() || !key.window)
            return;
        QDialog* typing = m_typingWindows.back();
        QWindow* target = typing ? typing->windowHandle() : nullptr;
        if (!target || key.window == target || QGuiApplication::modalWindow() != target)
            return;
        if (key.keyType == QEvent::KeyRelease) {
            // Only the release of a key whose press went there: the one that opened the window
            // lets go of a key the window never had.
            if (m_givenKeys.remove(key.nativeScanCode))
                key.window = target;
            return;
        }
        if (!QGuiApplicationPrivate::instance()->isWindowBlocked(key.window))
            return;
        if (!typing->focusWidget())
            keyboardToFirstBox(*typing);
        m_givenKeys.insert(key.nativeScanCode);
        key.window = target;
    }

    // The control that will have the keyboard once the window is active, given it now, so that a
    // key before then reaches it and not the window.
    static void keyboardToFirstBox(QDialog& window)
    {
        for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain()) {
            if (window.isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
                w->isVisibleTo(&window)) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }

    bool m_installed = false;
    bool m_stamped = false;
    std::optional<quint32> m_pressBefore;
    std::optional<quint32> m_lastPress;
    std::vector<QPointer<QDialog>> m_typingWindows;
    QSet<quint32> m_givenKeys;
};

// Keys typed ahead of a box reach the program when its event loop next reads the window system,
// which may be once the box is up: each would answer it unread (Enter its default button, a letter
// the button it underlines). A box drops the keys the X server stamped before it appeared: before it
// stood drawn with the keyboard, as the program takes it in (a key of the very millisecond the
// program read that time included), a key held down since then too, and the keys typed on from
// those without a pause, however they began. The first key after a pause answers it, at once. The
// program's own keys carry no stamp.
class KeysTypedBefore : public QObject
{
public:
    explicit KeysTypedBefore(QWidget& window) : m_window(window) { qApp->installEventFilter(this); }
    ~KeysTypedBefore() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == &m_window && type == QEvent::WindowActivate && !m_appearing) {
            // Its clock read once the activation has been taken in: a key the server stamped
            // before then was typed before the nurse could see the box with the keyboard.
            m_appearing = true;
            QMetaObject::invokeMethod(
                this, [this] { m_appeared = xServerTime().value_or(0); }, Qt::QueuedConnection);
        }
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return false;
        if (!inTheWindow(watched))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const quint32 stamp = quint32(key->timestamp());
        const bool typedBefore = stamp != 0 && (!m_appeared || msBetween(*m_appeared, stamp) <= 0);
        const bool heldSince = m_held.contains(key->nativeScanCode()) && (key->isAutoRepeat() || type != QEvent::KeyPress);
        const std::optional<quint32> before = TypingWatcher::instance().pressBefore();
        const bool typedOn = !typedBefore && !heldSince && type != QEvent::KeyRelease && !key->isAutoRepeat() &&
                             stamp != 0 && !m_read && before && msBetween(*before, stamp) < kTypingPauseMs;
        if (type == QEvent::KeyPress && !typedBefore && !heldSince && !typedOn)
            m_read = true;
        if (!typedBefore && !heldSince && !typedOn)
            return false;
        if (type == QEvent::KeyPress && !key->isAutoRepeat())
            m_held.insert(key->nativeScanCode());
        else if (type == QEvent::KeyRelease && !key->isAutoRepeat() && watched == m_window.windowHandle())
            m_held.remove(key->nativeScanCode());
        // Taken as the window's own key, so that no shortcut acts on it; the key itself then goes.
        event->accept();
        return true;
    }

private:
    bool inTheWindow(QObject* watched) const
    {
        if (watched->isWindowType())
            return watched == m_window.windowHandle();
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget && widget->window() == &m_window;
    }

    QWidget& m_window;
    bool m_appearing = false;
    std::optional<quint32> m_appeared;
    bool m_read = false;
    QSet<quint32> m_held;
};

// Lives until the first key typed after its time, or until keys typed before then have long been read.
class LateKeysDropped : public QObject
{
public:
    explicit LateKeysDropped(quint32 until) : QObject(qApp), m_until(until)
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(kLateKeysMs, this, [this] { deleteLater(); });
    }
    ~LateKeysDropped() override
    {
        // Gone with the application itself too, after it has stopped being the instance.
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return false;
        const quint32 stamp = quint32(static_cast<QKeyEvent*>(event)->timestamp());
        if (stamp == 0 || m_done)
            return false;
        if (msBetween(m_until, stamp) > 0) {
            m_done = true;
            deleteLater();
            return false;
        }
        event->accept();
        return true;
    }

private:
    // How late the window system may hand over a key typed before the time.
    static constexpr int kLateKeysMs = 2000;
    quint32 m_until;
    bool m_done = false;
};

class TypingWindow : public QObject
{
public:
    explicit TypingWindow(QDialog& window) : m_window(&window) { TypingWatcher::instance().addTypingWindow(&window); }
    ~TypingWindow() override { TypingWatcher::instance().removeTypingWindow(m_window); }

private:
    QPointer<QDialog> m_window;
};

} // namespace

// Read by changing a property of a window of a connection of our own and taking the time of the
// change the server reports back.
std::optional<quint32> xServerTime()
{
    struct Clock
    {
        xcb_connection_t* connection = nullptr;
        xcb_window_t window = 0;
    };
    static const Clock clock = [] {
        Clock c;
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return c;
        int screenNumber = 0;
        xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return c;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
            xcb_screen_next(&screens);
        c.connection = connection;
        c.window = xcb_generate_id(connection);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, 0, c.window, screens.data->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        return c;
    }();
    if (!clock.connection)
        return std::nullopt;
    xcb_change_property(clock.connection, XCB_PROP_MODE_APPEND, clock.window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(clock.connection);
    while (xcb_generic_event_t* event = xcb_wait_for_event(clock.connection)) {
        const bool changed = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        const quint32 time = changed ? reinterpret_cast<xcb_property_notify_event_t*>(event)->time : 0;
        free(event);
        if (changed)
            return time;
    }
    return std::nullopt;
}

void watchTyping(QCoreApplication& app)
{
    // The handler is the application's own: installed once its window system stands.
    if (qobject_cast<QGuiApplication*>(&app))
        TypingWatcher::instance().install();
}

std::unique_ptr<QObject> keepTypedAheadFrom(QWidget& box)
{
    return xServerTime() ? std::make_unique<KeysTypedBefore>(box) : nullptr;
}

void dropKeysTypedUntilNow()
{
    if (const std::optional<quint32> now = xServerTime())
        new LateKeysDropped(*now);
}

std::unique_ptr<QObject> giveTypingTo(QDialog& window) { return std::make_unique<TypingWindow>(window); }

bool takesTyping(const QWidget& window)
{
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isEnabled() || !w->isVisibleTo(&window) || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (const auto* line = qobject_cast<const QLineEdit*>(w); line && !line->isReadOnly())
            return true;
        if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w); plain && !plain->isReadOnly())
            return true;
        if (const auto* rich = qobject_cast<const QTextEdit*>(w); rich && !rich->isReadOnly())
            return true;
        if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w); spin && !spin->isReadOnly())
            return true;
        if (const auto* combo = qobject_cast<const QComboBox*>(w); combo && combo->isEditable())
            return true;
    }
    return false;
}

} // namespace ModalKeys
