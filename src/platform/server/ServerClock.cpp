#include "platform/server/ServerClock.h"

namespace {
enum class Mode { System, Fixed, Offset };
Mode mode = Mode::System;
QDateTime fixedAt;
qint64 offsetMs = 0;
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
    return QDateTime::currentDateTime();
}

void ServerClock::setFixed(const QDateTime& at)
{
    mode = Mode::Fixed;
    fixedAt = at;
}

void ServerClock::setRunningFrom(const QDateTime& at)
{
    mode = Mode::Offset;
    offsetMs = QDateTime::currentDateTime().msecsTo(at);
}

bool ServerClock::pinned() { return mode != Mode::System; }

void ServerClock::reset()
{
    mode = Mode::System;
}
