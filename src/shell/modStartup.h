#pragma once
#include <QString>

class QWidget;

#include "shared/ProgramFolder.h"

// The per-user settings of the laboratory libraries: application "Laboratory", section "DllUpdater".
QString DllUpdaterSetting(const QString& valueName);
void setDllUpdaterSetting(const QString& valueName, const QString& value);

// Keeps the laboratory result viewer library's registered version up to date.
void Check_DllUpdate();
// True when the file's version is due against the stored one: comparing the four parts in order,
// the first stored part lower than the file's makes it due; an equal or higher one goes on to the
// next part. A missing or non-numeric part counts as 0.
bool LibraryDue(const QString& fileVersion, const QString& storedVersion);
// Registers the library when due and stores the file's version under the library's name.
void Update_Dll(const QString& fileVersion, const QString& storedVersion, const QString& libraryName);

// Unloads every loaded window but the main window, the last loaded first, ignoring every error.
void Unload_AllForms(QWidget* mainWindow);
