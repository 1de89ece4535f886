#include "base/DbError.h"
#include "platform/components/clsSignedOn.h"
#include "platform/server/HospitalServer.h"
#include "support/MessageScript.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <thread>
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
    {"file cut short",
     [](const QString& p) {
         ourFile(p);
         plainSql(p, "PRAGMA journal_mode=DELETE;");
         QFile f(p);
         ASSERT_TRUE(f.resize(f.size() - 3 * 4096));
     },
     "is damaged", true},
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

// Our file whose damage lies in one table's rows only, past what the checks at the open read.
void damagedRows(const QString& path)
{
    ourFile(path);
    plainSql(path, "PRAGMA journal_mode=DELETE; "
                   "WITH RECURSIVE n(i) AS (VALUES (1) UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                   "INSERT INTO \"BUILD_FILE..tbCoDiet\" (DietID, Diet) SELECT 'D' || i, printf('%0200d', i) FROM n;");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'BUILD_FILE..tbCoDiet'", -1,
                                 &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    const qint64 root = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek((root - 1) * 4096);
    f.write(QByteArray(4096, '\x5a'));
}

// The open reads the header and the schema only; damage past them is refused, in the same
// sentence, by the first read that meets it, and the full check finds it.
TEST(DatabaseFile, DamageInRowsIsRefusedByTheReadThatMeetsItAndFoundByTheFullCheck)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/hospital.sqlite");
    damagedRows(path);
    HospitalServer::prepare(path);
    auto c = Connection::open(path);
    EXPECT_EQ(c->query(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbHospitalInfo")).RecordCount(), 1);
    try {
        c->OpenRecordset(QStringLiteral("SELECT Diet FROM BUILD_FILE..tbCoDiet ORDER BY Diet"));
        ADD_FAILURE() << "the damaged rows were read";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("The hospital database %1 is damaged: ").arg(path)))
            << e.Description().toStdString();
    }
    EXPECT_TRUE(HospitalServer::fullCheck(path).startsWith(QStringLiteral("The hospital database %1 is damaged: ").arg(path)));

    const QString sound = dir.path() + QStringLiteral("/sound.sqlite");
    HospitalServer::prepare(sound);
    EXPECT_EQ(HospitalServer::fullCheck(sound), QString());
}

// A file the last program left without closing it is checked whole behind the sign-on dialog; the
// damage found is told in a box while the nurse works on. A file closed cleanly is not checked.
TEST(DatabaseFile, AfterAnUncleanEndTheWholeFileIsCheckedBehindTheSignOn)
{
    QTemporaryDir dir;
    for (const bool unclean : {false, true}) {
        const QString path = dir.path() + QStringLiteral("/hospital-%1.sqlite").arg(unclean);
        damagedRows(path);
        clsSignedOn::addUser(path, {"NURSE", "E-100", "DELA CRUZ", "MARIA", "", {"9"}}, "right horse");
        if (unclean) {
            QFile log(path + QStringLiteral("-wal"));
            ASSERT_TRUE(log.open(QIODevice::WriteOnly));
            log.write(QByteArray(64, '\0'));
        }
        EXPECT_EQ(HospitalServer::leftUnclean(path), unclean);
        MessageScript boxes;
        QWidget owner;
        clsSignedOn component(path);
        component.setPasswordDeptCode("9");
        component.sethwndParentForm(&owner);
        component.ShowMain();
        EXPECT_EQ(boxes.dialogs(), QStringList{QStringLiteral("frmSignOn")});
        const QString told = QStringLiteral("The hospital database %1 is damaged: ").arg(path);
        if (unclean) {
            QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), size_t(1), 10000);
            EXPECT_TRUE(boxes.last().text.startsWith(told)) << boxes.last().text.toStdString();
        } else {
            QTest::qWait(200);
            EXPECT_TRUE(boxes.boxes().empty());
        }
        HospitalServer::stopBackgroundCheck();
    }
}

// Another connection's lock on the file (a writer's, or the last connection's closing) is waited for,
// by the check at hand and by the one behind the sign-on: a sound file is never called damaged
// because it was busy, and damage is still found once the lock is gone.
TEST(DatabaseFile, TheFullCheckWaitsForAnotherConnectionsLockAndTellsOnlyDamage)
{
    QTemporaryDir dir;
    for (const bool damaged : {false, true}) {
        const QString path = dir.path() + QStringLiteral("/hospital-%1.sqlite").arg(damaged);
        if (damaged)
            damagedRows(path);
        HospitalServer::prepare(path);
        for (const bool behind : {false, true}) {
            SCOPED_TRACE(testing::Message() << (damaged ? "damaged" : "sound") << (behind ? ", behind" : ", at hand"));
            sqlite3* holder = nullptr;
            ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &holder), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr,
                                   nullptr), SQLITE_OK);
            std::thread release([holder] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                sqlite3_close(holder);
            });
            QString told;
            if (behind) {
                QObject receiver;
                HospitalServer::checkInBackground(path, &receiver, [&told](const QString& text) { told = text; });
                if (damaged)
                    QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty(), 10000);
                else
                    QTest::qWait(1000);
                HospitalServer::stopBackgroundCheck();
            } else {
                told = HospitalServer::fullCheck(path);
            }
            release.join();
            if (damaged)
                EXPECT_TRUE(told.startsWith(QStringLiteral("The hospital database %1 is damaged: ").arg(path)))
                    << told.toStdString();
            else
                EXPECT_EQ(told, QString());
        }
    }
}

} // namespace
