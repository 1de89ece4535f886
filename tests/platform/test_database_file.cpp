#include "base/DbError.h"
#include "platform/ProgramStart.h"
#include "platform/components/clsSignedOn.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/Connection.h"
#include "platform/server/SharedFiles.h"
#include "shell/InstanceLock.h"
#include "shell/mdiHemoMenu.h"
#include "support/MessageScript.h"
#include "support/ProgramSession.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"
#include "support/TestServer.h"

#include <QCryptographicHash>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <thread>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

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
    // As the program leaves its files: the connection it goes on with reads the schema first, and
    // what it cannot read is told as the look at any other file tells it.
    {"damaged pages of a file as the program leaves it", [](const QString& p) { ourFile(p); damage(p); },
     "is damaged or is no database", true},
    {"file cut short",
     [](const QString& p) {
         ourFile(p);
         plainSql(p, "PRAGMA journal_mode=DELETE;");
         QFile f(p);
         ASSERT_TRUE(f.resize(f.size() - 3 * 4096));
     },
     "is damaged: the file is shorter than its header says", true},
    {"a table of the schema missing",
     [](const QString& p) { ourFile(p); plainSql(p, "DROP TABLE \"HEMODIALYSIS..tbHemoMaster\";"); },
     "lacks tables the program needs: HEMODIALYSIS..tbHemoMaster", false},
    {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, "is a folder, not a file", true},
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class DatabaseFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(DatabaseFile, IsRefusedAtOpenWithItsPath)
{
    SKIP_ON_SERVER();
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

// A case's name as a test's name.
template <typename Info>
std::string caseName(const Info& info)
{
    std::string n = info.param.name;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Files, DatabaseFile, ::testing::ValuesIn(kFileCases),
                         caseName<::testing::TestParamInfo<FileCase>>);

// Leaves at `path` what another program leaves when it ends in the middle of its work on a file in
// write-ahead-log mode: the file, its log and the log's index, none of it written into the file yet.
void leftByACrash(const QString& path, const char* sql)
{
    QTemporaryDir elsewhere;
    const QString running = elsewhere.path() + QStringLiteral("/other.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(running.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    for (const char* part : {"", "-wal", "-shm"})
        EXPECT_TRUE(QFile::copy(running + QLatin1String(part), path + QLatin1String(part))) << part;
    sqlite3_close(db);
}

struct ForeignCase
{
    const char* name;
    std::function<void(const QString& path)> make;
};

const ForeignCase kForeignCases[] = {
    {"unmarked with a table",
     [](const QString& p) { plainSql(p, "CREATE TABLE notes (a TEXT); INSERT INTO notes VALUES ('mine');"); }},
    {"marked with a table",
     [](const QString& p) { plainSql(p, "PRAGMA application_id = 1234; CREATE TABLE notes (a TEXT);"); }},
    {"marked without tables", [](const QString& p) { plainSql(p, "PRAGMA application_id = 1234;"); }},
    {"marked with a version and no tables",
     [](const QString& p) { plainSql(p, "PRAGMA application_id = 1234; PRAGMA user_version = 3;"); }},
    {"a version and nothing else", [](const QString& p) { plainSql(p, "PRAGMA user_version = 3;"); }},
    {"marked in write-ahead-log mode",
     [](const QString& p) {
         plainSql(p, "PRAGMA journal_mode=WAL; PRAGMA application_id = 1234; CREATE TABLE notes (a TEXT);");
     }},
    {"unmarked in write-ahead-log mode",
     [](const QString& p) { plainSql(p, "PRAGMA journal_mode=WAL; CREATE TABLE notes (a TEXT);"); }},
    // The file alone holds no mark and no table yet: both stand in the log beside it.
    {"marked, its log and index beside it",
     [](const QString& p) {
         leftByACrash(p, "PRAGMA journal_mode=WAL; PRAGMA application_id = 1234; CREATE TABLE notes (a TEXT);");
     }},
    {"marked without tables, its log and index beside it",
     [](const QString& p) { leftByACrash(p, "PRAGMA journal_mode=WAL; PRAGMA application_id = 1234;"); }},
    {"unmarked, its log and index beside it",
     [](const QString& p) { leftByACrash(p, "PRAGMA journal_mode=WAL; CREATE TABLE notes (a TEXT);"); }},
};

void PrintTo(const ForeignCase& c, std::ostream* os) { *os << c.name; }

class ForeignFile : public ::testing::TestWithParam<ForeignCase> {};

// Another program's file, whether it holds tables yet or not, is refused before the server opens
// it, and left as it was with the files beside it: nothing made, nothing changed.
TEST_P(ForeignFile, IsRefusedAndLeftAsItWasWithTheFilesBesideIt)
{
    SKIP_ON_SERVER();
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/hospital.sqlite");
    GetParam().make(path);
    ASSERT_GT(QFileInfo(path).size(), 0);
    const std::string before = folderPrint(dir.path());
    try {
        HospitalServer::prepare(path);
        ADD_FAILURE() << "the file was taken";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Description().toStdString(),
                  QStringLiteral("The file %1 is not a hospital database of this program; it was left untouched.")
                      .arg(path)
                      .toStdString());
    }
    EXPECT_EQ(folderPrint(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Files, ForeignFile, ::testing::ValuesIn(kForeignCases),
                         caseName<::testing::TestParamInfo<ForeignCase>>);

// A file with no bytes, or with no mark, no table and no version, is new: it becomes a hospital.
TEST(DatabaseFile, ANewFileBecomesAHospital)
{
    QTemporaryDir dir;
    const std::pair<const char*, const char*> kinds[] = {{"no bytes", nullptr},
                                                         {"a header alone", "PRAGMA journal_mode=WAL;"}};
    for (const auto& [name, sql] : kinds) {
        SCOPED_TRACE(name);
        const QString path = dir.path() + QStringLiteral("/%1.sqlite").arg(QString::fromLatin1(name));
        QFile(path).open(QIODevice::WriteOnly);
        if (sql)
            plainSql(path, sql);
        EXPECT_EQ(QFileInfo(path).size() > 0, sql != nullptr);
        EXPECT_NO_THROW(HospitalServer::prepare(path));
        auto c = Connection::open(path);
        EXPECT_EQ(c->query(QStringLiteral("PRAGMA application_id")).Fields(0).toInt(), HospitalServer::kApplicationId);
        EXPECT_EQ(c->query(QStringLiteral("PRAGMA user_version")).Fields(0).toInt(), HospitalServer::latestSchemaVersion());
    }
}

TEST(DatabaseFile, AReadOnlyFileOrFolderIsReportedAsSuch)
{
    SKIP_ON_SERVER();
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
    SKIP_ON_SERVER();
    QTemporaryDir dir;
    // A name the server would take for more than a file's name, were it not written out whole.
    const QString path = dir.path() + QStringLiteral("/hospital #1?a=%20.sqlite");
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
    SKIP_ON_SERVER();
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

// What the program did when started as the nurse starts it, up to its sign-on dialog on the screen:
// it ended right after painting the dialog (exit code 0), or after painting a box that came first,
// whose text it wrote (the start-up's own ending, CORVANTA_EXIT_AFTER_PAINT).
// Whether some of the file's pages stand only in its write-ahead log, as the server counts them:
// the fault the start's check once took for a file cut short.
bool pagesOnlyInLog(const QString& path)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &stmt, nullptr);
    sqlite3_step(stmt);
    const qint64 pages = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return pages * 4096 > QFileInfo(path).size();
}

// A second workstation that saved 100 slips (300 lines) and works on: its connection stays open,
// the pages it added still in the log.
std::shared_ptr<void> anotherWorkstationAtWork(const QString& path)
{
    std::shared_ptr<Connection> other = Connection::open(path);
    for (int slip = 1; slip <= 100; ++slip)
        saveSlip(*other, slip);
    EXPECT_TRUE(pagesOnlyInLog(path));
    return other;
}

// What a crash of a workstation leaves while another works on the file: the file and its log as
// they stand (the log's index is left behind).
void crashBesideAnotherWorkstation(const QString& path)
{
    const QString running = path + QStringLiteral(".running");
    hospitalWithNurse(running);
    const std::shared_ptr<void> other = anotherWorkstationAtWork(running);
    for (const char* part : {"", "-wal"}) {
        QFile::remove(path + QLatin1String(part));
        ASSERT_TRUE(QFile::copy(running + QLatin1String(part), path + QLatin1String(part)));
    }
}

// A checkpoint cut off by a crash right after it wrote the file's first page: the header then
// counts pages the file does not reach yet, which the log still holds.
void checkpointCutOffAfterHeader(const QString& path)
{
    QFile log(path + QStringLiteral("-wal"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray header = log.read(32);
    const qint64 pageSize = qFromBigEndian<quint32>(header.constData() + 8);
    QByteArray firstPage;
    for (qint64 at = 32;; at += 24 + pageSize) {
        log.seek(at);
        const QByteArray frame = log.read(24 + pageSize);
        if (frame.size() < 24 + pageSize || frame.mid(8, 8) != header.mid(16, 8))
            break;
        if (qFromBigEndian<quint32>(frame.constData()) == 1)
            firstPage = frame.mid(24);
    }
    ASSERT_FALSE(firstPage.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write(firstPage);
    ASSERT_LT(file.size(), qint64(qFromBigEndian<quint32>(firstPage.constData() + 28)) * pageSize);
}

// The program's start refuses a file cut short, and only that, by what the file itself says: pages
// still in the log (a second workstation at work, a crash of one) are no damage.
struct StartCase
{
    const char* name;
    // Leaves the hospital's file at path; what it returns stays alive while the program starts.
    std::function<std::shared_ptr<void>(const QString& path)> make;
    bool signsOn;
};

const StartCase kStartCases[] = {
    {"beside another workstation that grew the file", anotherWorkstationAtWork, true},
    {"after a checkpoint cut off by a crash",
     [](const QString& path) -> std::shared_ptr<void> {
         crashBesideAnotherWorkstation(path);
         checkpointCutOffAfterHeader(path);
         return {};
     },
     true},
    {"a file cut short",
     [](const QString& path) -> std::shared_ptr<void> {
         QFile f(path);
         EXPECT_TRUE(f.resize(f.size() - 3 * 4096));
         return {};
     },
     false},
    // A check that walked every page up to the count the header claims held this start for half a
    // minute.
    {"a header counting far more pages than it has, beside a crash's log",
     [](const QString& path) -> std::shared_ptr<void> {
         EXPECT_GE(killedInTheMiddleOfSaves(path, 20), 20);
         QFile f(path);
         EXPECT_TRUE(f.open(QIODevice::ReadWrite));
         f.seek(28);
         f.write(QByteArray(4, '\xff'));
         return {};
     },
     true},
    {"a file cut short whose log lacks the pages",
     [](const QString& path) -> std::shared_ptr<void> {
         crashBesideAnotherWorkstation(path);
         checkpointCutOffAfterHeader(path);
         QFile::remove(path + QStringLiteral("-wal"));
         return {};
     },
     false},
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class ProgramStart : public ::testing::TestWithParam<StartCase> {};

// The pages the file's own header counts, or 0 when it does not vouch for them.
qint64 headerPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = f.read(100);
    return header.mid(24, 4) == header.mid(92, 4) ? qFromBigEndian<quint32>(header.constData() + 28) : 0;
}

// Each start here takes about a second; one held for many times that by what a header claims fails.
TEST_P(ProgramStart, SignsOnUnlessTheFileIsCutShort)
{
    SKIP_ON_SERVER();
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/hospital.sqlite");
    hospitalWithNurse(path);
    ASSERT_GT(headerPages(path), 0) << "the header of a file closed cleanly vouches for its page count";
    const std::shared_ptr<void> atWork = GetParam().make(path);
    const Start start = startProgram(path, QStringLiteral("frmSignOn"), {}, 15);
    if (GetParam().signsOn) {
        EXPECT_TRUE(start.signOnShown()) << ::testing::PrintToString(start);
    } else {
        EXPECT_EQ(start.exitCode, 1);
        EXPECT_EQ(start.said.toStdString(),
                  HospitalServer::damagedText(
                      path, QStringLiteral("the file is shorter than its header says (%1 pages of 4096 bytes)")
                                .arg(headerPages(path)))
                      .toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ProgramStart, ::testing::ValuesIn(kStartCases),
                         caseName<::testing::TestParamInfo<StartCase>>);

// The server's client library brings a dozen libraries of its own (TLS, Kerberos, the directory's),
// which a start on the file has no use for: only a start on a server loads it, and signs on as well.
// The system's loader names every library it loads (LD_DEBUG), so a start on a server that names it
// shows that the file's start would have named it too.
TEST(ProgramStart, OnlyAStartOnAServerLoadsTheServersClientLibrary)
{
    TestDatabase db;
    ProgramSession::addUser(db, "NURSE", "right horse", {"9"}, "E-100");
    qputenv("LD_DEBUG", "files");
    const Start start = startProgram(db.path());
    qunsetenv("LD_DEBUG");
    EXPECT_TRUE(start.exitCode == 0 && start.said.isEmpty()) << ::testing::PrintToString(start).substr(0, 2000);
    EXPECT_EQ(start.error.contains(QStringLiteral("file=libpq.so")), db.onServer())
        << (db.onServer() ? "a start on a server did not load the client library"
                          : "a start on the file loaded the server's client library");
}

// A workstation's program killed in the middle of its saves: the next start signs on, and so does
// the one after it; every save committed before the kill is there whole, nothing of the one it cut.
TEST(ProgramStart, AfterAProgramKilledInTheMiddleOfItsSavesEverythingCommittedIsThere)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/hospital.sqlite");
    hospitalWithNurse(path);
    const int committed = killedInTheMiddleOfSaves(path, 100);
    ASSERT_GE(committed, 100);
    ASSERT_TRUE(HospitalServer::leftUnclean(path));
    ASSERT_TRUE(pagesOnlyInLog(path));
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        const Start started = startProgram(path);
        EXPECT_TRUE(started.signOnShown()) << ::testing::PrintToString(started);
    }
    clsSignedOn nurse(path);
    nurse.setPasswordDeptCode(QStringLiteral("9"));
    ASSERT_EQ(nurse.signOn(QStringLiteral("NURSE"), kNursePassword), QString());
    Recordset rs = nurse.SQLConnection().query(QStringLiteral(
        "SELECT COUNT(*), COUNT(DISTINCT RefNum), (SELECT ChargeSlip FROM HEMODIALYSIS..tbHemoChargeSlip), "
        "(SELECT COUNT(*) FROM (SELECT RefNum FROM BILLING..tbBillCharge GROUP BY RefNum HAVING COUNT(*) <> 3)) "
        "FROM BILLING..tbBillCharge"));
    const int slips = rs.Fields(1).toInt();
    EXPECT_TRUE(slips == committed || slips == committed + 1) << slips << " slips, " << committed << " told";
    EXPECT_EQ(rs.Fields(0).toInt(), 3 * slips);
    EXPECT_EQ(rs.Fields(2).toInt(), slips + 1);
    EXPECT_EQ(rs.Fields(3).toInt(), 0) << "a slip stands half saved";
}

// The mark of a running copy keeps a second program out whether the first marks itself as this
// version does or as an older one did (a QLockFile on the same file); a copy that ended without its
// shutdown, its file left behind, keeps nobody out.
TEST(ProgramStart, OneCopyAtATimeWhoeverMarkedItAndNoneKeptOutByOneThatEnded)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/hospital.sqlite");
    hospitalWithNurse(path);
    QTemporaryDir home;
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    const QString mark =
        mdiHemoMenu::instanceLockPath(QStringLiteral("Corvanta-") + qEnvironmentVariable("USER", QStringLiteral("user")));
    qputenv("XDG_RUNTIME_DIR", runtimeBefore);
    const Start refused{1, QStringLiteral("Program is already Loaded!")};
    {
        InstanceLock running(mark);
        ASSERT_TRUE(running.tryLock());
        const Start second = startProgram(path, QStringLiteral("frmSignOn"), home.path());
        EXPECT_EQ(::testing::PrintToString(second), ::testing::PrintToString(refused));
    }
    {
        QLockFile olderVersion(mark);
        ASSERT_TRUE(olderVersion.tryLock(0));
        const Start second = startProgram(path, QStringLiteral("frmSignOn"), home.path());
        EXPECT_EQ(::testing::PrintToString(second), ::testing::PrintToString(refused));
    }
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const Start start = startProgram(path, QStringLiteral("frmSignOn"), home.path());
        EXPECT_TRUE(start.signOnShown()) << ::testing::PrintToString(start);
        EXPECT_TRUE(QFile::exists(mark)) << "the copy ended without its shutdown";
    }
    // The file the ended copies left is taken as it stands.
    InstanceLock after(mark);
    EXPECT_TRUE(after.tryLock());
}

// After a crash of the program the whole file is checked behind the sign-on dialog; the damage
// found is told in a box while the nurse works on.
TEST(ProgramStart, AfterACrashTheWholeFileIsCheckedBehindTheSignOn)
{
    SKIP_ON_SERVER();
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/hospital.sqlite");
    damagedRows(path);
    hospitalWithNurse(path);
    ASSERT_GE(killedInTheMiddleOfSaves(path, 20), 20);
    const Start start = startProgram(path, QStringLiteral("MsgBox"));
    EXPECT_EQ(start.exitCode, 0);
    EXPECT_TRUE(start.said.startsWith(QStringLiteral("The hospital database %1 is damaged: ").arg(path)))
        << start.said.toStdString();
}

// A workstation whose process may write only files smaller than the index the file's log needs
// beside it meets a full disk at the start: the program says so, naming the file, and leaves the
// file as it was; once the limit is lifted it starts as before.
TEST(ProgramStart, AFileSizeLimitBelowWhatTheOpenNeedsIsAFullDiskNamedAtTheStart)
{
    SKIP_ON_SERVER();
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/hospital.sqlite");
    hospitalWithNurse(path);
    const QByteArray before = fingerprint(path);
    const Start limited = startProgram(path, QStringLiteral("frmSignOn"), {}, 60, 16 * 1024);
    EXPECT_EQ(limited.exitCode, 1);
    EXPECT_EQ(limited.said.toStdString(),
              QStringLiteral("The hospital database %1 cannot be opened: its disk is full; nothing more can be "
                             "written to it.")
                  .arg(path)
                  .toStdString());
    EXPECT_EQ(fingerprint(path), before);
    EXPECT_TRUE(startProgram(path).signOnShown());
}

// Every table's name and row count, one line each, in name order.
std::string rowCounts(const QString& path)
{
    auto c = Connection::open(path);
    QStringList tables;
    for (Recordset rs = c->query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
         !rs.eof(); rs.MoveNext())
        tables << rs.text(0);
    QStringList counts;
    for (const QString& table : tables)
        counts << table + u' '
                      + c->query(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).Fields(0).toString();
    return counts.join(u'\n').toStdString();
}

// The first start of `./run.sh` meets a full disk while it makes the demo hospital: the file stays
// new, so the next start makes the whole demo hospital, every table as full as one made at once.
TEST(ProgramStart, ADemoHospitalCutShortByAFullDiskIsMadeWholeAtTheNextStart)
{
    SKIP_ON_SERVER();
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/demo-hospital.sqlite");
    const QString whole = dir.path() + QStringLiteral("/whole.sqlite");
    HospitalServer::prepare(whole, true);
    qputenv("CORVANTA_DEMO", "1");
    const Start limited = startProgram(path, QStringLiteral("frmSignOn"), {}, 60, 512 * 1024);
    const Start again = startProgram(path);
    qunsetenv("CORVANTA_DEMO");
    EXPECT_EQ(limited.exitCode, 1) << "the demo hospital was made within the limit";
    EXPECT_TRUE(again.signOnShown()) << ::testing::PrintToString(again);
    EXPECT_EQ(rowCounts(path), rowCounts(whole));
}

// Two workstations started at the same moment on a file that does not exist yet: one makes the
// demo hospital while the other waits for it, and both sign on to the one whole hospital.
TEST(ProgramStart, TwoWorkstationsStartingAtOnceOnANewFileBothSignOnToOneWholeHospital)
{
    QTemporaryDir dir;
    const QString whole = dir.path() + QStringLiteral("/whole.sqlite");
    HospitalServer::prepare(whole, true);
    qputenv("CORVANTA_DEMO", "1");
    for (int round = 1; round <= 3; ++round) {
        const QString path = dir.path() + QStringLiteral("/hospital-%1.sqlite").arg(round);
        Start first;
        Start second;
        std::thread other([&] { second = startProgram(path); });
        first = startProgram(path);
        other.join();
        EXPECT_TRUE(first.signOnShown()) << "round " << round << ": " << ::testing::PrintToString(first);
        EXPECT_TRUE(second.signOnShown()) << "round " << round << ": " << ::testing::PrintToString(second);
        EXPECT_EQ(rowCounts(path), rowCounts(whole)) << "round " << round;
    }
    qunsetenv("CORVANTA_DEMO");
}

// A log another workstation's program still works with was not left behind: that program folds it
// into the file when it closes, and the file is not checked whole at every start beside it. Once
// that program is gone without closing the file, the log is left.
TEST(DatabaseFile, ALogAnotherProgramStillWorksWithIsLeftOnlyOnceThatProgramIsGone)
{
    SKIP_ON_SERVER();
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/hospital.sqlite");
    hospitalWithNurse(path);
    int saved[2];
    ASSERT_EQ(pipe(saved), 0);
    const pid_t other = fork();
    if (other == 0) {
        close(saved[0]);
        try {
            auto c = Connection::open(path);
            saveSlip(*c, 1);
            const char done = 1;
            if (write(saved[1], &done, 1) == 1)
                pause();
        } catch (...) {
        }
        _exit(1);
    }
    close(saved[1]);
    char done = 0;
    ASSERT_EQ(read(saved[0], &done, 1), 1);
    close(saved[0]);
    EXPECT_FALSE(HospitalServer::leftUnclean(path)) << "another program at work on the file";
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
    EXPECT_TRUE(HospitalServer::leftUnclean(path)) << "its program gone without closing it";
}

// A file the last program closed is not checked whole at the start.
TEST(DatabaseFile, AFileClosedCleanlyIsNotCheckedBehindTheSignOn)
{
    SKIP_ON_SERVER();
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/hospital.sqlite");
    damagedRows(path);
    hospitalWithNurse(path);
    ASSERT_FALSE(HospitalServer::leftUnclean(path));
    MessageScript boxes;
    QWidget owner;
    clsSignedOn component(path);
    component.setPasswordDeptCode("9");
    component.sethwndParentForm(&owner);
    component.ShowMain();
    EXPECT_EQ(boxes.dialogs(), QStringList{QStringLiteral("frmSignOn")});
    QTest::qWait(200);
    EXPECT_TRUE(boxes.boxes().empty());
    HospitalServer::stopBackgroundCheck();
}

// Another connection's lock on the file (a writer's, or the last connection's closing) is waited for,
// by the check at hand and by the one behind the sign-on: a sound file is never called damaged
// because it was busy, and damage is still found once the lock is gone.
TEST(DatabaseFile, TheFullCheckWaitsForAnotherConnectionsLockAndTellsOnlyDamage)
{
    SKIP_ON_SERVER();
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
