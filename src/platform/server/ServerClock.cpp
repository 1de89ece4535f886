/*
 * Gives the time by one of three modes held in shared state: a fixed instant, or the workstation's
 * clock shifted by a test's offset or the server's.
 */
#include "platform/server/ServerClock.h"

namespace {
enum class Mode { System, Fixed, Offset };
Mode mode = Mode::System;
QDateTime fixedAt;
qint64 offsetMs = 0;
qint64 serverOffsetMs = 0;  // how far the server's clock stands from this workstation's
}

QDateTime ServerClock::now()
{
    switch (mode) {
    case Mode::Fixed:
        return fixedAt;
    case Mode::Offset:
        return QDateTime::currentDateTime().addMSecs(offsetMs);
    case Mode::System:
        break;
    }
    return QDateTime::currentDateTime().addMSecs(serverOffsetMs);
}

void ServerClock::follow(const QDateTime& serverNow)
{
    if (mode == Mode::System && serverNow.isValid())
        serverOffsetMs = QDateTime::currentDateTime().msecsTo(serverNow);
}

void ServerClock::setFixed(const QDateTime& at)
{
    mode = Mode::Fixed;
    fixedAt = at;
}

void ServerClock::setRunningFrom(const QDateTime& at)
{
    mode = Mode::Offset;
    // Called at 09:00 with 17:00 of the same day, this is +8 hours in milliseconds.
    offsetMs = QDateTime::currentDateTime().msecsTo(at);
}

bool ServerClock::pinned() { return mode != Mode::System; }

void ServerClock::reset()
{
    mode = Mode::System;
    // The server's offset goes too, so now() gives the workstation's time until the next follow().
    serverOffsetMs = 0;
}
