#include "base/Controls.h"
#include "shared/GuardedApplication.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    // The installation's access-code settings of a test run live and die with it.
    QTemporaryDir settingsDir;
    qputenv("CORVANTA_ACCESS_CODE_FILE", settingsDir.filePath(QStringLiteral("AccessCode.conf")).toUtf8());
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvanta-tests"));
    setProgramFont();
    return RUN_ALL_TESTS();
}
