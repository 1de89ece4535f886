#pragma once
#include <QProcess>
#include <QString>

// A process of the tests' own whose clock stands `seconds` from the machine's (negative: behind),
// as a workstation whose clock is wrong: libfaketime, loaded into the process, moves the time of
// day it reads, not the intervals it measures. Set before the process starts; false where
// libfaketime is not installed (setup.sh installs it).
bool setClockOff(QProcess& process, qint64 seconds);

// Where libfaketime is ("" where it is not installed).
QString fakeClockLibrary();
