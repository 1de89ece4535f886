#pragma once
#include <QString>

// The program's folder: where the report files, the help file and the character file lie, and
// beside which the laboratory library's folder sits. The executable's own folder unless set.
QString ProgramFolder();
void setProgramFolder(const QString& folder);

// The application help file, set by the start-up.
QString AppHelpFile();
void setAppHelpFile(const QString& path);
