#include "base/MsgBox.h"

#include "base/FirstPaint.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QWindow>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

namespace {
constexpr int kTitleBarRoom = 160;

MessageSeam::BoxHandler& boxHandler()
{
    static MessageSeam::BoxHandler h;
    return h;
}
MessageSeam::DialogHandler& dialogHandler()
{
    static MessageSeam::DialogHandler h;
    return h;
}

// A box is as narrow as its text, and the window manager cuts a title wider than the box down to
// its first letter ("C..."): a box is wide enough for its title beside the title bar's icon and
// buttons.
void widenForTitle(QMessageBox& mb)
{
    auto* grid = qobject_cast<QGridLayout*>(mb.layout());
    if (!grid)
        return;
    QFont bold = mb.font();
    bold.setBold(true);
    const int width = QFontMetrics(bold).horizontalAdvance(mb.windowTitle()) + kTitleBarRoom;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// The X server's clock, which stamps every key it sends: read by changing a property of a window of a
// connection of our own and taking the time of the change the server reports back. None where the
// program does not run on an X display.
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

// Keys typed ahead of a box reach the program when its event loop next reads the window system,
// which may be once the box is up: each would answer it unread (Enter its default button, a letter
// the button it underlines). A box or dialog drops the keys the X server stamped before it appeared:
// before it stood drawn with the keyboard, as the program takes it in (a key of the very millisecond
// the program read that time included), a key held down since then too, and the keys typed on in
// the same go until the typing pauses. The program's own keys carry
// no stamp. The X server's clock wraps at 32 bits: times are compared by their difference.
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
                this,
                [this] {
                    m_appeared = xServerTime().value_or(0);
                    m_lastTyped = *m_appeared;
                },
                Qt::QueuedConnection);
        }
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return false;
        if (!inTheWindow(watched))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const quint32 stamp = quint32(key->timestamp());
        const bool typedBefore = stamp != 0 && (!m_appeared || qint32(stamp - *m_appeared) <= 0);
        const bool heldSince = m_held.contains(key->nativeScanCode()) && (key->isAutoRepeat() || type != QEvent::KeyPress);
        const bool stillTyping = !typedBefore && !heldSince && type != QEvent::KeyRelease && !key->isAutoRepeat()
                                 && stamp != 0 && !m_read && qint32(stamp - m_lastTyped) < kBoxReadingPauseMs;
        if (type == QEvent::KeyPress && !typedBefore && !heldSince && !stillTyping)
            m_read = true;
        if (!typedBefore && !heldSince && !stillTyping)
            return false;
        if (type == QEvent::KeyPress && !key->isAutoRepeat()) {
            m_held.insert(key->nativeScanCode());
            if (stamp != 0 && qint32(stamp - m_lastTyped) > 0)
                m_lastTyped = stamp;
        }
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
    quint32 m_lastTyped = 0;
    bool m_read = false;
    QSet<quint32> m_held;
};

// Only where the window system stamps its keys by the X server's clock.
std::unique_ptr<KeysTypedBefore> dropKeysTypedBefore(QWidget& window)
{
    return xServerTime() ? std::make_unique<KeysTypedBefore>(window) : nullptr;
}

int showRealBox(const MessageSeam::Box& box)
{
    QMessageBox mb(QApplication::activeWindow());
    mb.setObjectName(QStringLiteral("MsgBox"));
    mb.setWindowTitle(box.title);
    mb.setTextFormat(Qt::PlainText);
    mb.setText(box.text);
    switch (box.icon()) {
    case vbCritical: mb.setIcon(QMessageBox::Critical); break;
    case vbQuestion: mb.setIcon(QMessageBox::Question); break;
    case vbExclamation: mb.setIcon(QMessageBox::Warning); break;
    case vbInformation: mb.setIcon(QMessageBox::Information); break;
    default: mb.setIcon(QMessageBox::NoIcon);
    }
    struct Choice { QMessageBox::StandardButton button; int answer; };
    std::vector<Choice> choices;
    switch (box.buttons()) {
    case vbOKCancel: choices = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbAbortRetryIgnore:
        choices = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
        break;
    case vbYesNoCancel:
        choices = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbYesNo: choices = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: choices = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: choices = {{QMessageBox::Ok, vbOK}};
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice& c : choices)
        buttons |= c.button;
    mb.setStandardButtons(buttons);
    size_t defaultIndex = (box.style & vbDefaultButton3) ? 2 : (box.style & vbDefaultButton2) ? 1 : 0;
    if (defaultIndex < choices.size())
        mb.setDefaultButton(choices[defaultIndex].button);
    widenForTitle(mb);
    exitAfterBoxWhenAsked(&mb, box.text);
    const auto typedBefore = dropKeysTypedBefore(mb);
    const auto clicked = static_cast<QMessageBox::StandardButton>(mb.exec());
    for (const Choice& c : choices)
        if (c.button == clicked)
            return c.answer;
    // Closed with Escape or the close box: the cancelling answer, else the only one.
    for (const Choice& c : choices)
        if (c.answer == vbCancel || c.answer == vbNo)
            return c.answer;
    return choices.front().answer;
}
} // namespace

int MsgBox(const QString& prompt, int style, const QString& title)
{
    const MessageSeam::Box box{title, prompt, style};
    if (auto& h = boxHandler())
        return h(box);
    return showRealBox(box);
}

int ShowModal(QDialog* dialog)
{
    if (auto& h = dialogHandler())
        return h(dialog);
    const auto typedBefore = dropKeysTypedBefore(*dialog);
    return dialog->exec();
}

namespace MessageSeam {
void setBoxHandler(BoxHandler handler) { boxHandler() = std::move(handler); }
void setDialogHandler(DialogHandler handler) { dialogHandler() = std::move(handler); }
void reset()
{
    boxHandler() = nullptr;
    dialogHandler() = nullptr;
}
} // namespace MessageSeam
