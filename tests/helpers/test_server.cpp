// The test run's PostgreSQL server, begun before the first test that needs it and ended after the
// last (the CTest fixture of the tests that run on a server). A run begun here is watched for as
// long as the process that started this one (ctest) lives: a run cut short leaves no server. Both
// may come more than once in one run (ctest --repeat repeats a fixture with each test): a run the
// same ctest began goes on, and a run ended is not ended again.
//
//   corvanta_test_server start RUNFILE
//   corvanta_test_server stop RUNFILE
#include "support/TestServer.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3 || (arguments[1] != QLatin1String("start") && arguments[1] != QLatin1String("stop"))) {
        std::fprintf(stderr, "usage: corvanta_test_server start|stop RUNFILE\n");
        return 2;
    }
    const QString runFile = arguments[2];
    if (arguments[1] == QLatin1String("stop")) {
        const QString failure = TestServer::endRun(runFile);
        if (!failure.isEmpty())
            std::fprintf(stderr, "The test run's server was not ended: %s\n", qPrintable(failure));
        return failure.isEmpty() ? 0 : 1;
    }
    if (TestServer::runGoesOn(runFile, qint64(::getppid())))
        return 0;
    std::unique_ptr<TestServer> server = TestServer::begin(qint64(::getppid()));
    if (!server->unavailable().isEmpty()) {
        std::fprintf(stderr, "No server for the test run: %s\n", qPrintable(server->unavailable()));
        return 1;
    }
    if (!server->writeRunFile(runFile)) {
        std::fprintf(stderr, "The test run's server could not be written in %s\n", qPrintable(runFile));
        return 1;
    }
    server->handOver();
    std::printf("The test run's server: %s\n",
                qPrintable(server->connectionText(server->maintenanceDatabase(), Logon::Admin)));
    return 0;
}
