// Writes the source behind platform/server/MigrationList.h from the migration files:
//   migration_list OUTPUT RESOURCE_FOLDER MIGRATION.sql...
// RESOURCE_FOLDER is where the program keeps the migrations' text (":/server/schema").
#include "platform/server/SchemaScanner.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A C++ string literal of `text`: the bytes of its UTF-8, anything but plain printable ASCII escaped.
QByteArray literal(const QString& text)
{
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            out += '\\' + QByteArray(1, c);
        else if (byte < 0x20 || byte >= 0x7f)
            out += QByteArray("\\") + QByteArray::number(byte, 8).rightJustified(3, '0');
        else
            out += c;
    }
    return out + '"';
}

struct File
{
    int version;
    QString path;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: migration_list OUTPUT RESOURCE_FOLDER MIGRATION.sql...\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    std::vector<File> files;
    for (int i = 3; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        bool ok = false;
        const int version = QFileInfo(path).fileName().section(u'_', 0, 0).toInt(&ok);
        if (ok)
            files.push_back({version, path});
    }
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.version < b.version; });

    QByteArray source = "// Written by the build from the migration files (tools/migration_list.cpp); never edited by hand.\n"
                        "#include \"platform/server/MigrationList.h\"\n\n"
                        "namespace MigrationList {\nnamespace {\n\nconstexpr Migration kMigrations[] = {\n";
    QStringList texts;
    for (const File& f : files) {
        QFile file(f.path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "migration_list: cannot read %s\n", qPrintable(f.path));
            return 1;
        }
        texts << QString::fromUtf8(file.readAll());
        const QFileInfo info(f.path);
        source += "    {" + QByteArray::number(f.version) + ", " + literal(folder + u'/' + info.fileName()) + ", "
                  + literal(info.completeBaseName()) + "},\n";
    }
    source += "};\n\nconstexpr const char* kRequiredTables[] = {\n";
    for (const QString& table : SchemaScanner::tablesMadeBy(texts))
        source += "    " + literal(table) + ",\n";
    source += "};\n\n} // namespace\n\n"
              "std::span<const Migration> migrations() { return kMigrations; }\n\n"
              "std::span<const char* const> requiredTables() { return kRequiredTables; }\n\n"
              "} // namespace MigrationList\n";

    QFile existing(output);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == source)
        return 0;
    existing.close();
    QFile out(output);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(source) != source.size()) {
        std::fprintf(stderr, "migration_list: cannot write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
