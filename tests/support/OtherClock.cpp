/*
 * Runs a process under a shifted time of day by preloading libfaketime through its environment.
 * The offset travels in environment variables, which are read at process start, so the setting has
 * no effect on a process already running.
 */
#include "support/OtherClock.h"

#include <QDir>
#include <QFile>

QString fakeClockLibrary()
{
    // Debian keeps it under the architecture's library folder.
    for (const QString& folder : QDir(QStringLiteral("/usr/lib")).entryList({QStringLiteral("*-linux-gnu*")}, QDir::Dirs)) {
        const QString library = QStringLiteral("/usr/lib/%1/faketime/libfaketime.so.1").arg(folder);
        if (QFile::exists(library))
            return library;
    }
    return {};
}

bool setClockOff(QProcess& process, qint64 seconds)
{
    const QString library = fakeClockLibrary();
    if (library.isEmpty())
        return false;
    // An untouched QProcess reports an empty environment; starting from the system's keeps PATH
    // and the rest, which a set of only these variables would drop.
    QProcessEnvironment environment =
        process.processEnvironment().isEmpty() ? QProcessEnvironment::systemEnvironment() : process.processEnvironment();
    const QString preloaded = environment.value(QStringLiteral("LD_PRELOAD"));
    environment.insert(QStringLiteral("LD_PRELOAD"), preloaded.isEmpty() ? library : library + QLatin1Char(':') + preloaded);
    // The sign makes the value an offset: -90 gives "-90", 90 gives "+90", and 0 gives "+0".
    environment.insert(QStringLiteral("FAKETIME"), (seconds < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
                                                       QString::number(qAbs(seconds)));
    // The timers of the process keep the machine's pace: only the time of day is off.
    environment.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    return true;
}
