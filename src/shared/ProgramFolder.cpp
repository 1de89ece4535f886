/*
 * Keeps two process-wide paths in function-local statics, which are built at first use.
 */
#include "shared/ProgramFolder.h"

#include <QCoreApplication>

namespace {
QString& folderOverride()
{
    static QString folder;
    return folder;
}
QString& helpFile()
{
    static QString path;
    return path;
}
} // namespace

QString ProgramFolder()
{
    // Setting an empty folder undoes an earlier override.
    return folderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : folderOverride();
}

void setProgramFolder(const QString& folder) { folderOverride() = folder; }

QString AppHelpFile() { return helpFile(); }
void setAppHelpFile(const QString& path) { helpFile() = path; }
