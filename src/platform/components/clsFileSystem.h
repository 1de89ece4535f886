#pragma once
#include <QString>

// File facts the start-up's library check needs. A library's version is its "version resource":
// a small text file beside it named as the library with ".version" added ("LabInquiry.dll.version"),
// whose first line holds four dot-separated numbers ("2.0.1.0"). A library without one has no
// version and gives an empty text, as a file without a version resource does.
class clsFileSystem
{
public:
    bool FileExists(const QString& path) const;
    QString GetFileVersion(const QString& path) const;
};
