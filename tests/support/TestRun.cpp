#include "support/TestRun.h"

#include "base/Controls.h"
#include "shared/GuardedApplication.h"
#include "support/TestServer.h"
#include "support/XScreen.h"

#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

int runTests(int argc, char** argv, TestScreen screen)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<XScreen> display;
    // Listing the tests needs no display.
    if (screen == TestScreen::XDisplay && GTEST_FLAG_GET(list_tests)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (screen == TestScreen::XDisplay) {
        display = std::make_unique<XScreen>();
        if (!display->failure().isEmpty()) {
            std::fprintf(stderr, "No X display for the tests: %s\n", qPrintable(display->failure()));
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The installation's access-code settings of a test run live and die with it.
    QTemporaryDir settingsDir;
    qputenv("CORVANTA_ACCESS_CODE_FILE", settingsDir.filePath(QStringLiteral("AccessCode.conf")).toUtf8());
    // No test prints on the machine's own printers, whatever it has: the print system is looked for
    // where none runs, but by a test that starts one of its own (PrintServer).
    qputenv("CUPS_SERVER", settingsDir.filePath(QStringLiteral("no-print-system.sock")).toUtf8());
    int result = 0;
    {
        GuardedApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Corvanta-tests"));
        setProgramFont();
        // On a server the installation's settings are the run's, as a unit's workstations share
        // the administrator's: the demo hospital, made once a run by one process, is read by all.
        if (onServer() && !TestServer::run().folder().isEmpty())
            qputenv("CORVANTA_ACCESS_CODE_FILE",
                    (TestServer::run().folder() + QStringLiteral("/AccessCode.conf")).toUtf8());
        result = RUN_ALL_TESTS();
    }
    return result;
}
