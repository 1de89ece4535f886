#pragma once
// Where the nurse's keys go while a box or a modal window comes up. On an X display a key waits in
// the program's connection until the event loop reads it, stamped with the X server's clock, and
// goes to the window the window manager had made active when it was typed: keys typed as a window
// comes up may reach the program after it stands, or be sent to the window under it.
#include <QtGlobal>
#include <memory>
#include <optional>

class QCoreApplication;
class QDialog;
class QObject;
class QWidget;

// Keys closer together than this are typed in one go, at a typist's pace (a key every 200 ms or
// faster); a key after a longer pause is one the nurse pressed on purpose.
inline constexpr int kTypingPauseMs = 300;

namespace ModalKeys {

// Follows every key the window system hands the program, before it is delivered: the time of the
// last key pressed, and a key typed at a window a modal window blocks given to the modal window when
// that one takes typing (see giveTypingTo). The application object installs it once.
void watchTyping(QCoreApplication& app);

// A box or a window of buttons that asks a question: while the returned guard lives, no key typed
// before it stood answers it, nor a key of typing that began before it and runs on without a pause.
// Null where keys carry no X server time.
std::unique_ptr<QObject> keepTypedAheadFrom(QWidget& box);

// A modal window that takes typing (a search box, a user name): while the returned guard lives,
// every key typed at the program lands in it, in the order typed, also those typed before the window
// manager gave it the keyboard, which the window system sent to the window under it.
std::unique_ptr<QObject> giveTypingTo(QDialog& window);

// The X server's time now, by which it stamps the keys it sends; none where the program does not run
// on an X display. A key stamped before it was typed before now, however late it reaches the program.
std::optional<quint32> xServerTime();

// Drops every key the X server stamped before now that the program has yet to read, however late the
// window system hands it over: keys typed for something that is gone would reach whatever has the
// keyboard then. Ends at the first key typed after now. Nothing where keys carry no X server time.
void dropKeysTypedUntilNow();

// Whether a window holds a box that takes typing.
bool takesTyping(const QWidget& window);

} // namespace ModalKeys
