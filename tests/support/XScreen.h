#pragma once
#include <QList>
#include <QPoint>
#include <QString>
#include <Qt>

#include <sys/types.h>

// A virtual X display with a window manager of the test process's own: Xvfb on the first free
// display, openbox with a home folder of its own, DISPLAY pointing at them. The keyboard and the
// activation of windows are global to a display, so test processes run side by side each start one.
// Made before the application object and ended after it: the display outlives the program's
// connection.
class XScreen
{
public:
    XScreen();
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    // Empty when the display and its window manager stand; else why not.
    QString failure() const { return m_failure; }

private:
    bool startServer();
    bool startWindowManager();

    QString m_home;
    pid_t m_server = 0;
    pid_t m_windowManager = 0;
    QString m_failure;
};

// Keys as a keyboard gives them, through the X server (its test extension) to the window it gives
// the keyboard: each reaches the program only when its event loop reads the connection. Returns once
// the server has taken them all.
namespace XKeys {

// Plain characters ("\n" is Enter) typed one after the other.
void type(const QString& text);
// Plain characters ("\n" Enter, "\x1b" Escape) typed at the nurse's pace, timed by the X server
// itself: the first `firstAfterMs` from now, each next `gapMs` after the one before. Returns at once;
// the keys come meanwhile, whatever the program is doing, stamped with the server's times.
void typeAtPace(const QString& text, int firstAfterMs, int gapMs);
// One key with its modifiers held.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The window the X server sends the keys to now (its input focus), by its id; none, or the pointer's,
// as the server names those.
quintptr focusWindow();

// The keys the X server takes from the tests' keyboard while it lives, each press by the time the
// server stamped on it, which the program reads on the key: held up on a busy machine, the server
// stamps a gap where the keys were sent at a typist's pace. Shift, Control and Alt are left out: they
// come with the key they modify.
class Stamps
{
public:
    Stamps();
    ~Stamps();
    Stamps(const Stamps&) = delete;
    Stamps& operator=(const Stamps&) = delete;

    // The times of the presses taken since it was made, once `count` have been taken or after `waitMs`.
    QList<quint32> presses(qsizetype count, int waitMs);

private:
    void read();

    // A connection of its own, listening on the root window for every key the server takes.
    struct _XDisplay* m_display = nullptr;
    int m_xinput = 0;
    QList<quint32> m_presses;
};

} // namespace XKeys

// The mouse as a hand moves it, through the X server to the window under it.
namespace XMouse {

// A click of the left button at a point of the screen. Returns once the server has taken it.
void click(QPoint global);
// The left button pressed at `from` and held while the hand moves to `to` (a point of the screen, or
// past its edge, where the pointer stops), released there. Returns once the server has taken it all.
void drag(QPoint from, QPoint to);

} // namespace XMouse
