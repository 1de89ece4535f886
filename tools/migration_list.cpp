// Writes the source behind platform/server/MigrationList.h from the migration files:
//   migration_list OUTPUT RESOURCE_FOLDER MIGRATION.sql... --server SERVER_FOLDER BASELINE.sql STEP.sql...
// RESOURCE_FOLDER is where the program keeps the migrations' text (":/server/schema"), SERVER_FOLDER
// the server's baseline and steps (":/server/postgres"); the baseline names its version in a line
// "-- version: N".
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
    // Walks the UTF-8 bytes, so é becomes \303\251. The escape is padded to three octal digits
    // because C++ reads at most three: a digit that follows in the text then stays a character of
    // its own.
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and
        // give a wrong octal number.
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
    // Not negative once byVersion has let the file through.
    int version;
    QString path;
};

// NNNN_name.sql's NNNN, or -1 for a file not named so.
int versionOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // A name with no underscore (-1) or one at its very start (0) has no number before it; ok then
    // stays false and the result is -1.
    const qsizetype cut = name.indexOf(u'_');
    bool ok = false;
    // Read as decimal, so 0012_visits.sql gives 12.
    const int version = cut > 0 ? name.left(cut).toInt(&ok) : -1;
    return ok && name.endsWith(QLatin1String(".sql")) ? version : -1;
}

// Files in numeric order of version, whatever order the command line had: 9 comes before 10 even
// without leading zeros. A path versionOf turns down is left out without a message.
std::vector<File> byVersion(const QStringList& paths)
{
    std::vector<File> files;
    for (const QString& path : paths)
        if (const int version = versionOf(path); version >= 0)
            files.push_back({version, path});
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.version < b.version; });
    return files;
}

// The version a baseline names in its line "-- version: N", or -1.
int baselineVersionOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray mark = "-- version: ";
    while (!file.atEnd()) {
        // Trimming takes off the line ending, which would otherwise stay on the line, and lets the
        // mark be indented.
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith(mark)) {
            bool ok = false;
            // The first marked line decides: if its number can't be read, the answer is -1 and
            // later lines are not tried.
            const int version = line.mid(mark.size()).toInt(&ok);
            return ok ? version : -1;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList migrationPaths, serverPaths;
    bool server = false;
    // The first two arguments are the output and the resource folder; paths start at the third.
    for (int i = 3; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--server") && !server)
            server = true;
        else
            (server ? serverPaths : migrationPaths) << arg;
    }
    // The server part needs at least its folder and baseline; steps may be absent. This check
    // comes before argv[1], argv[2] and the two takeFirst calls, which rely on it.
    if (argc < 3 || serverPaths.size() < 2) {
        std::fprintf(stderr, "usage: migration_list OUTPUT RESOURCE_FOLDER MIGRATION.sql... "
                             "--server SERVER_FOLDER BASELINE.sql STEP.sql...\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const std::vector<File> files = byVersion(migrationPaths);
    // Taken in command-line order, which leaves only the steps in serverPaths.
    const QString serverFolder = serverPaths.takeFirst();
    const QString baseline = serverPaths.takeFirst();
    const int baselineVersion = baselineVersionOf(baseline);
    if (baselineVersion < 0) {
        std::fprintf(stderr, "migration_list: %s names no \"-- version: N\"\n", qPrintable(baseline));
        return 1;
    }

    // The whole source is built in memory first, so an input that can't be read leaves the old
    // output untouched.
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
        // For example {12, ":/server/schema/0012_visits.sql", "0012_visits"}. The version is
        // written from the int, since leading zeros would make it an octal literal.
        source += "    {" + QByteArray::number(f.version) + ", " + literal(folder + u'/' + info.fileName()) + ", "
                  + literal(info.completeBaseName()) + "},\n";
    }
    source += "};\n\nconstexpr const char* kRequiredTables[] = {\n";
    for (const QString& table : SchemaScanner::tablesMadeBy(texts))
        source += "    " + literal(table) + ",\n";
    // A step the baseline already holds is not run again.
    QByteArray steps;
    // With a baseline at 12, step 12 is left out and step 13 is written.
    for (const File& f : byVersion(serverPaths))
        if (f.version > baselineVersion)
            steps += "    {" + QByteArray::number(f.version) + ", "
                     + literal(serverFolder + u'/' + QFileInfo(f.path).fileName()) + "},\n";
    // C++ has no empty arrays, so without steps kServerSteps is not written and serverSteps()
    // returns an empty span. The closing brace here ends kRequiredTables; the next one ends
    // whichever array came last.
    if (!steps.isEmpty())
        source += "};\n\nconstexpr ServerStep kServerSteps[] = {\n" + steps;
    source += "};\n\n} // namespace\n\n"
              "std::span<const Migration> migrations() { return kMigrations; }\n\n"
              "std::span<const char* const> requiredTables() { return kRequiredTables; }\n\n"
              "int serverBaselineVersion() { return " + QByteArray::number(baselineVersion) + "; }\n\n"
              "std::span<const ServerStep> serverSteps() { return "
              + (steps.isEmpty() ? QByteArray("{}") : QByteArray("kServerSteps")) + "; }\n\n"
              "} // namespace MigrationList\n";

    // An unchanged output is not rewritten, so its modification time stays and a build that goes
    // by it need not recompile what includes it.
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
