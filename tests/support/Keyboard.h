#pragma once
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWindow>
#include <Qt>
#include <functional>

class QDialog;
class QWidget;

// The nurse's keys, as the screen the tests run on gives them: offscreen, straight to the window with
// the keyboard; on an X display, through the X server to the window its window manager made active,
// read by the program only when its event loop runs.
namespace Keyboard {

bool throughXServer();

// Whether the nurse's keys go to this window now: the program's active window, and on an X display
// the window the X server sends the keys to, which the program learns of only after the fact: a
// window it already takes for active may not have the keyboard yet, and a key typed then goes
// wherever the keyboard still is.
bool hasKeyboard(const QWidget& window);

// Counts the keys the program has had from the window system while it lives, each once: by its
// release, or by its press alone where that closed the window it went to, as Enter closes a form:
// the release then never reaches the program (it goes to a window that is no more, or to wherever
// the keyboard went meanwhile). Shift, Control, Alt and Meta are not counted.
class KeysHandled : public QObject
{
public:
    KeysHandled();
    ~KeysHandled() override;
    int count() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_released = 0;
    // The keys pressed and not yet released, by the window each went to.
    QHash<quint32, QPointer<QWindow>> m_pressedAt;
};

// Typed ahead: the keys wait in the window system until the program's event loop reads them, each then
// going to whatever has the keyboard at that moment. "\n" is Enter.
void typeAhead(const QString& text);

// Typed where the keyboard is, each key handled by the program before this returns.
void type(const QString& text);

// One key pressed and released, and handled by the program before this returns.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// A modal window the program brings up, where the nurse works it: on an X display shown modal in an
// event loop of its own until it closes, `act` done at it once the window manager has given it the
// keyboard (a window still up after `act` is closed with the result it holds); offscreen shown and
// made active at once, `act` done at it. The result it closed with.
int atModalWindow(QDialog& window, const std::function<void()>& act);

} // namespace Keyboard

// The nurse's mouse: offscreen a click straight to the widget; on an X display a click through the X
// server at the widget's place on the screen, which the window manager and whatever stands there see
// first.
namespace Mouse {

// A left click at `at` in `widget`, handled by the program before this returns.
void click(QWidget* widget, QPoint at);
// The left button pressed at `at` in `widget` and held while the hand moves to `to`, a point of the
// screen (on an X display the pointer stops at the screen's edge), released there; handled by the
// program before this returns.
void drag(QWidget* widget, QPoint at, QPoint to);

} // namespace Mouse
