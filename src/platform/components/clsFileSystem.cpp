#include "platform/components/clsFileSystem.h"

#include <QFile>
#include <QFileInfo>

bool clsFileSystem::FileExists(const QString& path) const
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

QString clsFileSystem::GetFileVersion(const QString& path) const
{
    if (!FileExists(path))
        return {};
    QFile resource(path + QStringLiteral(".version"));
    if (!resource.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // A version resource is a few bytes; anything longer is not one.
    return QString::fromUtf8(resource.readLine(64)).trimmed();
}
