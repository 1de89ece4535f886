#pragma once
// A case on an X display that depends on the pace of its keys: a box takes a key typed on from the
// key before it, less than kTypingPauseMs after, for typing, and a key after a pause for the nurse's.
// Held up on a busy machine, the X server stamps a gap over the pause between two keys sent at a
// typist's pace, and the program then rightly takes the second for the nurse's: such a run was not
// typed at the case's pace, and what came of it says nothing of the program.
#include <QList>
#include <functional>

namespace KeyPace {

// How far a gap between two of the server's stamps may stray from the gap asked of it and still keep
// the pace: its clock counts whole milliseconds and it wakes a little late on an idle machine too.
inline constexpr int kSlackMs = 40;
// How often a case is run, at most, for a run at its pace.
inline constexpr int kRuns = 4;

// Keys typed in one go, `gapMs` apart (a single key has no gap to keep).
struct InOneGo
{
    qsizetype keys;
    int gapMs = 0;
};
// A case's keys in the order typed: go after go, each go after a pause.
using Pace = QList<InOneGo>;

// Whether presses the server stamped at these times came at `pace`. Only the keys stamped are judged:
// a key the case never sent is a failure of its own, not the server's.
bool kept(const QList<quint32>& presses, const Pace& pace);

// Runs `typing`, which types a case's keys through the X server at `pace` and checks what the program
// made of them, again while the server's stamps show a run off that pace, kRuns times at most. What
// failed in a run off the pace is dropped; what failed in the run at it stands. False when no run kept
// the pace.
bool runAtPace(const Pace& pace, const std::function<void()>& typing);

} // namespace KeyPace
