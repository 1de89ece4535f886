#include "shell/modStartup.h"

#include "platform/components/clsFileSystem.h"
#include "base/Forms.h"
#include "shared/ProgramFolder.h"
#include "shared/modGlobals.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <memory>

namespace {
const QString kDllUpdaterGroup = QStringLiteral("DllUpdater");

// The leading number of a version part, as the server's Val() reads it: "12b" is 12, "x" is 0.
long long partValue(const QStringList& parts, int index)
{
    if (index >= parts.size())
        return 0;
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d{1,18})"));
    const auto m = leading.match(parts[index]);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}
} // namespace

QString DllUpdaterSetting(const QString& valueName)
{
    QSettings settings(QStringLiteral("Laboratory"), QStringLiteral("Laboratory"));
    settings.beginGroup(kDllUpdaterGroup);
    return settings.value(valueName).toString();
}

void setDllUpdaterSetting(const QString& valueName, const QString& value)
{
    QSettings settings(QStringLiteral("Laboratory"), QStringLiteral("Laboratory"));
    settings.beginGroup(kDllUpdaterGroup);
    // Written only when it changes: every start notes the same version, and writing the settings
    // file again (with its lock and its syncs to the disk) would only slow the start.
    if (settings.value(valueName).toString() != value)
        settings.setValue(valueName, value);
}

void Check_DllUpdate()
{
    if (DllUpdaterSetting(QStringLiteral("ResultKeyIn.DLL")).isEmpty()) {
        setDllUpdaterSetting(QStringLiteral("LabInquiry.DLL"), QStringLiteral("1.0.0.0"));
        return;
    }
    const QString path =
        QDir::cleanPath(ProgramFolder() + QStringLiteral("/../Laboratory Dll for Nurse/LabInquiry.dll"));
    std::unique_ptr<clsFileSystem> own;
    clsFileSystem* fs = FileSystem;
    if (!fs) {
        own = std::make_unique<clsFileSystem>();
        fs = own.get();
    }
    if (!fs->FileExists(path))
        return;
    Update_Dll(fs->GetFileVersion(path), DllUpdaterSetting(QStringLiteral("LabInquiry.DLL")),
               QStringLiteral("LabInquiry.DLL"));
}

bool LibraryDue(const QString& fileVersion, const QString& storedVersion)
{
    const QStringList file = fileVersion.split(u'.');
    const QStringList stored = storedVersion.split(u'.');
    for (int i = 0; i < 4; ++i)
        if (partValue(stored, i) < partValue(file, i))
            return true;
    return false;
}

void Update_Dll(const QString& fileVersion, const QString& storedVersion, const QString& libraryName)
{
    if (!LibraryDue(fileVersion, storedVersion))
        return;
    // A library on this platform needs no registration, and starting a registration tool from a
    // folder beside the program is not something to do unchecked: the new version is only noted.
    setDllUpdaterSetting(libraryName, fileVersion);
}

void Unload_AllForms(QWidget* mainWindow)
{
    const QList<QWidget*> windows = Forms::loaded();
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        if (windows[i] == mainWindow)
            continue;
        try {
            Forms::unload(windows[i]);
        } catch (...) {
        }
    }
}
