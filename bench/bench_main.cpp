#include "BenchServer.h"

#include "base/Controls.h"
#include "shared/GuardedApplication.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// The benchmarks drive real widgets, so a QApplication lives for the whole run; offscreen unless
// the caller chose a platform.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A demo hospital made here enciphers its access codes with this run's own settings.
    QTemporaryDir settingsDir;
    qputenv("CORVANTA_ACCESS_CODE_FILE", settingsDir.filePath(QStringLiteral("AccessCode.conf")).toUtf8());
    GuardedApplication app(argc, argv);
    if (benchOnServer())
        putHarnessOnBenchServer();
    setProgramFont();
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
