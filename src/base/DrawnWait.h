#pragma once
#include <QString>
#include <memory>

// A wait of the program's on something beside it (the print system, the hospital's server, another
// workstation's save), drawn as the nurse expects of it: the windows go on being drawn and their
// timers run, the pointer shows a wait and, after a moment, a note says what the program waits for.
// What she clicks or types meanwhile waits until the wait is over and is then taken, in order. The
// note takes no keyboard: the box she was typing in keeps it.
//
// Without a window system (the administrator's commands) the same wait is made without drawing.
class DrawnWait
{
public:
    // `name` is the note's object name, by which a test finds it.
    explicit DrawnWait(const QString& note, const QString& name = QStringLiteral("dlgWaiting"));
    ~DrawnWait();
    DrawnWait(const DrawnWait&) = delete;
    DrawnWait& operator=(const DrawnWait&) = delete;

    // Waits until `descriptor` has something to read (or room to write, `forWriting`), wake() is
    // called, or `ms` have passed. True unless the time ran out. A descriptor of -1 waits on the
    // time and wake() alone.
    bool wait(int descriptor, int ms, bool forWriting = false);
    // Ends the wait going on, or the next one, at once; any thread may call it.
    void wake();
    // What the note says from now on.
    void setNote(const QString& note);

    // True while a drawn wait runs the window system's events: what a timer does then must not
    // start another conversation on the connection that waits.
    static bool running();

private:
    struct Parts;
    std::unique_ptr<Parts> m;
};
