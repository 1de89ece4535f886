#pragma once
#include <QDateTime>

// The hospital server's clock. The program never reads the workstation's clock for anything the
// server would stamp; tests pin this clock to show a case ("a request sent at 17:00:01").
class ServerClock
{
public:
    static QDateTime now();
    // Pins the clock to one instant until reset().
    static void setFixed(const QDateTime& at);
    // Runs the clock from `at` onwards, as a real clock that was set to that time.
    static void setRunningFrom(const QDateTime& at);
    // The hospital server's time, as just read from it: a workstation on a server keeps the server's
    // clock from then on, whatever its own says. A clock a test has pinned stays pinned.
    static void follow(const QDateTime& serverNow);
    static void reset();
    // True while a test has pinned or moved the clock: a server's own clock is told the same.
    static bool pinned();
};
