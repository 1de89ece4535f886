#include "base/DbError.h"
#include "platform/server/HospitalServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

QByteArray fingerprint(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Runs statements on the file through a plain handle, as another program would write it.
void plainSql(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Overwrites whole pages past the first, as a failing disk would.
void damage(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    for (qint64 at = 4096; at < size; at += 4096 * 2) {
        f.seek(at);
        f.write(QByteArray(4096, '\x5a'));
    }
}

struct FileCase
{
    const char* name;
    std::function<void(const QString& path)> make;  // leaves the file at path
    const char* words;                                 // in the refusal, beside the file's path
    bool untouched;                                    // the file must be left exactly as it was
};

void ourFile(const QString& path) { HospitalServer::prepare(path); }

const FileCase kFileCases[] = {
    {"file of another program",
     [](const QString& p) { plainSql(p, "CREATE TABLE notes (a TEXT); INSERT INTO notes VALUES ('mine');"); },
     "is not a hospital database of this program", true},
    {"file of another program that marks itself",
     [](const QString& p) { plainSql(p, "PRAGMA application_id = 1234; CREATE TABLE notes (a TEXT);"); },
     "is not a hospital database of this program", true},
    {"file written by a newer version",
     [](const QString& p) {
         ourFile(p);
         plainSql(p, QStringLiteral("PRAGMA user_version = %1;").arg(HospitalServer::latestSchemaVersion() + 1)
                         .toUtf8().constData());
     },
     "was written by a newer version of the program", true},
    {"not a database at all",
     [](const QString& p) {
         QFile f(p);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         f.write(QByteArray(8192, 'x'));
     },
     "is damaged or is no database", true},
    {"damaged pages", [](const QString& p) { ourFile(p); plainSql(p, "PRAGMA journal_mode=DELETE;"); damage(p); },
     "damaged", true},
    {"a table of the schema missing",
     [](const QString& p) { ourFile(p); plainSql(p, "DROP TABLE \"HEMODIALYSIS..tbHemoMaster\";"); },
     "lacks tables the program needs: HEMODIALYSIS..tbHemoMaster", false},
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class DatabaseFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(DatabaseFile, IsRefusedAtOpenWithItsPath)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/hospital.sqlite");
    GetParam().make(path);
    const QByteArray before = fingerprint(path);
    try {
        HospitalServer::prepare(path);
        ADD_FAILURE() << "the file was accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.Description().contains(path)) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains(QString::fromLatin1(GetParam().words))) << e.Description().toStdString();
    }
    if (GetParam().untouched)
        EXPECT_EQ(fingerprint(path), before);
}

INSTANTIATE_TEST_SUITE_P(Files, DatabaseFile, ::testing::ValuesIn(kFileCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
});

TEST(DatabaseFile, AReadOnlyFileOrFolderIsReportedAsSuch)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/hospital.sqlite");
    HospitalServer::prepare(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    try {
        HospitalServer::prepare(path);
        ADD_FAILURE() << "a read-only file was accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Description(),
                  QStringLiteral("The hospital database %1 is read-only; the program needs to write to it.").arg(path));
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    const QString folder = dir.path() + QStringLiteral("/locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
    const QString inFolder = folder + QStringLiteral("/hospital.sqlite");
    try {
        HospitalServer::prepare(inFolder);
        ADD_FAILURE() << "a read-only folder was accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.Description().contains(QStringLiteral("The folder of the hospital database %1 is read-only").arg(inFolder)))
            << e.Description().toStdString();
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

int pragma(const QString& path, const char* name)
{
    auto c = Connection::open(path);
    return c->query(QStringLiteral("PRAGMA %1").arg(QString::fromLatin1(name))).Fields(0).toInt();
}

TEST(DatabaseFile, OurFilesCarryTheMarkAndAnUnmarkedOneOfOursReceivesIt)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/hospital.sqlite");
    HospitalServer::prepare(path);
    EXPECT_EQ(pragma(path, "application_id"), HospitalServer::kApplicationId);

    // A file this program made before it marked its files.
    plainSql(path, "PRAGMA application_id = 0;");
    HospitalServer::prepare(path);
    EXPECT_EQ(pragma(path, "application_id"), HospitalServer::kApplicationId);
}

int users(const QString& path)
{
    auto c = Connection::open(path);
    return c->query(QStringLiteral("SELECT COUNT(*) FROM Password..tbPasswordUser")).Fields(0).toInt();
}

TEST(DatabaseFile, OnlyTheDemoDatabaseReceivesTheDemoUsersEachWithASaltOfItsOwn)
{
    QTemporaryDir dir;
    const QString real = dir.path() + QStringLiteral("/hospital.sqlite");
    HospitalServer::prepare(real);
    EXPECT_EQ(users(real), 0);

    qputenv("CORVANTA_DEMO", "1");
    EXPECT_TRUE(HospitalServer::demoRequested());
    qunsetenv("CORVANTA_DEMO");
    EXPECT_FALSE(HospitalServer::demoRequested());

    const QString demo = dir.path() + QStringLiteral("/demo.sqlite");
    HospitalServer::prepare(demo, true);
    auto c = Connection::open(demo);
    Recordset rs = c->query(QStringLiteral(
        "SELECT COUNT(*), COUNT(DISTINCT substr(PasswordHash, 1, instr(substr(PasswordHash, 32), '$') + 31)) "
        "FROM Password..tbPasswordUser"));
    EXPECT_GT(rs.Fields(0).toInt(), 1);
    EXPECT_EQ(rs.Fields(1).toInt(), rs.Fields(0).toInt()) << "two demo users share a salt";
}

} // namespace
