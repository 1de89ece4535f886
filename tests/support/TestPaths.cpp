/*
 * Reads one key from the ini file's paths group; the application object must exist first.
 */
#include "support/TestPaths.h"

#include <QCoreApplication>
#include <QSettings>

QString testPath(const QString& key)
{
    QSettings paths(QCoreApplication::applicationDirPath() + QStringLiteral("/test-paths.ini"), QSettings::IniFormat);
    return paths.value(QStringLiteral("paths/") + key).toString();
}
