// The process's memory through a nurse's day, measured in one process of its own: the driver
// corvanta_memory_day starts as the program starts, signs on through the dialog against a hash with
// the program's own settings (the Argon2id work area included), and does a day's work on a copy of
// the large hospital. Its figures are the kernel's, in MB of 10^6 bytes: the peak resident size
// (VmHWM) and the resident size once the day's windows are closed and the program has rested a
// moment (VmRSS). Both count the libraries' pages the process has touched (Qt's code is most of
// them), as the system counts the program's size. The display is the run's own (offscreen, or a
// virtual X display with its window manager), as the start-up's.
#include "SyntheticCopy.h"
#include "platform/components/clsSignedOn.h"
#include "platform/server/Connection.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <string>

namespace {

// kB as /proc gives them, in MB of 10^6 bytes.
double megabytes(long long kb) { return double(kb) * 1024.0 / 1e6; }

void BM_MemoryThroughADay(benchmark::State& state)
{
    const QString password = QStringLiteral("bench-password");
    const QString hash = clsSignedOn::hashPassword(password);
    std::map<std::string, long long> figures;
    for (auto _ : state) {
        state.PauseTiming();
        // The day writes (a reading, a slip): every run has a fresh copy.
        QTemporaryDir dir;
        const QString copy = syntheticCopyWithUser(dir, hash);
        if (copy.isEmpty()) {
            state.SkipWithError("could not copy the synthetic hospital");
            break;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVANTA_DATABASE"), copy);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        QProcess day;
        day.setProcessEnvironment(env);
        day.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        state.ResumeTiming();
        day.start(QCoreApplication::applicationDirPath() + QStringLiteral("/corvanta_memory_day"),
                  {QStringLiteral("BENCHNURSE"), password});
        if (!day.waitForFinished(300000) || day.exitStatus() != QProcess::NormalExit || day.exitCode() != 0) {
            day.kill();
            day.waitForFinished();
            state.SkipWithError("the day's work was not done (the driver says why)");
            break;
        }
        state.PauseTiming();
        // The day's writes are in the copy: the reading and the slip's three lines.
        auto c = Connection::open(copy);
        const bool read = c->query(QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoVitalSigns "
                                                  "WHERE Remarks = 'STABLE'")).text(0).toInt() == 1;
        const bool posted = c->query(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillCharge "
                                                    "WHERE ItemID GLOB 'DAY[0-9]'")).text(0).toInt() == 3;
        c.reset();
        if (!read || !posted) {
            state.SkipWithError("the day's reading or slip is not in the database");
            break;
        }
        for (const QByteArray& line : day.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 2)
                figures[parts[0].toStdString()] = parts[1].toLongLong();
        }
        state.ResumeTiming();
    }
    if (!figures.count("peak") || !figures.count("steady")) {
        if (!state.error_occurred())
            state.SkipWithError("the driver gave no figures");
        return;
    }
    state.counters["peak_MB"] = megabytes(figures["peak"]);
    state.counters["steady_MB"] = megabytes(figures["steady"]);
    // The peak's two parts: the sign-on's (the password check's work area) and the day's work's.
    state.counters["signon_peak_MB"] = megabytes(figures["signon_peak"]);
    state.counters["work_peak_MB"] = megabytes(figures["work_peak"]);
}
BENCHMARK(BM_MemoryThroughADay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
