#include "base/DbError.h"
#include "platform/components/clsSignedOn.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/Connection.h"
#include "platform/server/SharedFiles.h"
#include "shell/InstanceLock.h"
#include "shell/mdiHemoMenu.h"
#include "support/MessageScript.h"
#include "support/TestPaths.h"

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

// Every file of a folder with what it holds: whatever the server makes or changes beside a file
// shows here.
std::string folderPrint(const QString& folder)
{
    std::string out;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        out += f.fileName().toStdString() + ' ' + fingerprint(f.filePath()).toHex().left(16).toStdString() + '\n';
    return out;
}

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
struct Start
{
    int exitCode = -1;   // -1: it did not end by itself
    QString said;
    QString error;       // the whole of its standard error, shown for a start that ended without saying why
    bool signOnShown() const { return exitCode == 0 && said.isEmpty(); }
};

// Who the program runs as, on a workstation signed on as a user of the database's group: its user
// (its own group the same number) and the group it is a member of besides. None: the test's own.
struct SignedOnAs
{
    uid_t user = 0;
    gid_t group = 0;
};

// `home` is the user's settings and runtime folder (a fresh one when empty). A start that has not
// ended within `seconds` is ended. `fileSizeLimit`, when given, is the largest file the program's
// process may write (its limit on a file's size, as `ulimit -f` sets it).
Start startProgram(const QString& databasePath, const QString& endAfter = QStringLiteral("frmSignOn"),
                   const QString& home = {}, int seconds = 60, rlim_t fileSizeLimit = 0, SignedOnAs as = {})
{
    QTemporaryDir fresh;
    const QString folder = home.isEmpty() ? fresh.path() : home;
    if (as.user && ::chown(QFile::encodeName(folder).constData(), as.user, as.user) != 0)
        ADD_FAILURE() << "the home folder cannot be given to user " << as.user;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANTA_DATABASE"), databasePath);
    env.insert(QStringLiteral("CORVANTA_EXIT_AFTER_PAINT"), endAfter);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    QProcess program;
    program.setProcessEnvironment(env);
    if (fileSizeLimit || as.user)
        program.setChildProcessModifier([fileSizeLimit, as] {
            if (fileSizeLimit) {
                rlimit limit{};
                getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = fileSizeLimit;
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            const gid_t groups[] = {as.group};
            if (as.user && (::setgroups(1, groups) != 0 || ::setgid(as.user) != 0 || ::setuid(as.user) != 0))
                ::_exit(126);
        });
    program.start(testPath(QStringLiteral("program")), {});
    Start start;
    if (!program.waitForFinished(seconds * 1000)) {
        program.kill();
        program.waitForFinished();
        return start;
    }
    if (program.exitStatus() == QProcess::NormalExit)
        start.exitCode = program.exitCode();
    // The box's sentence, without what Qt itself may have said on the way.
    start.error = QString::fromUtf8(program.readAllStandardError());
    for (const QString& line : start.error.split(u'\n'))
        if (line.startsWith(QStringLiteral("The hospital database")) || line == QStringLiteral("Program is already Loaded!"))
            start.said += line;
    return start;
}

void PrintTo(const Start& s, std::ostream* os)
{
    *os << "exit " << s.exitCode << ": " << s.said.toStdString();
    // A start that ended without saying why shows what it wrote.
    if (s.exitCode != 0 && s.said.isEmpty())
        *os << "\nstandard error:\n" << s.error.toStdString();
}

const QString kNursePassword = QStringLiteral("right horse");

void hospitalWithNurse(const QString& path)
{
    clsSignedOn::addUser(path, {"NURSE", "E-100", "DELA CRUZ", "MARIA", "", {"9"}}, kNursePassword);
}

// One save of a workstation: a slip of three charge lines and the slip counter, in one transaction.
void saveSlip(Connection& c, int slip)
{
    InTransaction(c, [&] {
        c.Execute(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoChargeSlip SET ChargeSlip = ChargeSlip + 1"));
        for (int line = 1; line <= 3; ++line)
            c.Execute(QStringLiteral("INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Amount, "
                                     "TransDate, RevenueID, RefNum) VALUES ('100101', '512001', ?, ?, 250000, "
                                     "'2026-12-14 09:00:00', 'DI', ?)"),
                      {QStringLiteral("HD0%1").arg(line), QStringLiteral("HEMODIALYSIS SESSION %1").arg(QString(120, u'.')),
                       QStringLiteral("C%1Y").arg(slip)});
    });
}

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

// A workstation's program killed (-9) in the middle of its saves, before any checkpoint. Returns
// how many saves it had told committed; it may have committed one more before the kill.
int killedInTheMiddleOfSaves(const QString& path, int saves)
{
    int told[2];
    if (pipe(told) != 0)
        return -1;
    const pid_t writer = fork();
    if (writer == 0) {
        close(told[0]);
        try {
            auto c = Connection::open(path);
            for (int slip = 1;; ++slip) {
                saveSlip(*c, slip);
                if (write(told[1], &slip, sizeof slip) != sizeof slip)
                    _exit(1);
            }
        } catch (...) {
        }
        _exit(1);
    }
    close(told[1]);
    int committed = 0;
    for (int slip = 0; committed < saves && read(told[0], &slip, sizeof slip) == sizeof slip;)
        committed = slip;
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    for (int slip = 0; read(told[0], &slip, sizeof slip) == sizeof slip;)
        committed = slip;
    close(told[0]);
    return committed;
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

// The mounts a test makes, in a mount namespace of its own that the programs it starts share: nothing
// outside sees them, and they are gone with it.
struct OwnMounts
{
    int outside = ::open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC);
    bool ready = outside >= 0 && ::unshare(CLONE_NEWNS) == 0
                 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    ~OwnMounts()
    {
        if (outside < 0)
            return;
        EXPECT_EQ(::setns(outside, CLONE_NEWNS), 0);
        ::close(outside);
    }
};

bool bindMount(const QString& from, const QString& to)
{
    return ::mount(QFile::encodeName(from).constData(), QFile::encodeName(to).constData(), nullptr, MS_BIND, nullptr)
           == 0;
}

// One database under two paths: a hard link in a second folder, or the file mounted by itself at a
// second path. The server would keep a log beside each, and two workstations writing through the
// two would damage it. The start and every connection refuse it through either path, saying so and
// what to do, and open nothing; with one path left it starts. Its whole folder mounted at a second
// path is one file under one name beside one log: it starts through both.
TEST(ProgramStart, ADatabaseWithTwoNamesIsRefusedThroughEitherAndLeftAsItWas)
{
    QTemporaryDir one, two;
    const QString first = one.path() + QStringLiteral("/hospital.sqlite");
    const QString second = two.path() + QStringLiteral("/hospital.sqlite");
    hospitalWithNurse(first);
    const OwnMounts mounts;
    struct Case
    {
        const char* name;
        std::function<bool()> make;     // gives the database its second path
        std::function<QString(const QString& through)> refusal;   // empty: it starts through both
        std::function<bool()> undo;     // leaves it one path
        bool mounts = true;
    };
    const auto unmount = [](const QString& point) { return ::umount2(QFile::encodeName(point).constData(), 0) == 0; };
    const Case cases[] = {
        {"a hard link in a second folder",
         [&] { return ::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()) == 0; },
         [](const QString& through) {
             return QStringLiteral("The hospital database %1 has 2 names on its disk (hard links): workstations "
                                   "writing through two names would damage it, so nothing was opened. Keep this one "
                                   "name: remove the others (find / -xdev -samefile %1 lists them) and point every "
                                   "workstation at %1.")
                 .arg(through);
         },
         [&] { return QFile::remove(second); }, false},
        {"the file mounted by itself at a second path",
         [&] { return QFile(second).open(QIODevice::WriteOnly) && bindMount(first, second); },
         [&](const QString& through) {
             return QStringLiteral("The hospital database %1 is mounted by itself at %3 (a bind mount of the file "
                                   "alone%4): workstations writing through two paths would each keep a log of their "
                                   "own beside it and damage it, so nothing was opened. The administrator must unmount "
                                   "it there (umount %3), point every workstation at %2, and mount the database's "
                                   "whole folder where a second path is needed.")
                 .arg(through, first, second,
                      through == second ? QStringLiteral("; its own path is %1").arg(first) : QString());
         },
         [&] { return unmount(second) && QFile::remove(second); }},
        {"its whole folder mounted at a second path", [&] { return bindMount(one.path(), two.path()); }, {},
         [&] { return unmount(two.path()); }},
    };
    // Mounting takes root.
    EXPECT_TRUE(mounts.ready || ::geteuid() != 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mounts && !mounts.ready)
            continue;
        ASSERT_TRUE(c.make());
        const QByteArray before = fingerprint(first);
        const std::string besideBefore = folderPrint(one.path()) + folderPrint(two.path());
        for (const QString& name : {first, second}) {
            SCOPED_TRACE(name.toStdString());
            if (!c.refusal) {
                const Start start = startProgram(name);
                EXPECT_TRUE(start.signOnShown()) << ::testing::PrintToString(start);
                continue;
            }
            const QString refusal = c.refusal(name);
            const Start start = startProgram(name);
            EXPECT_EQ(::testing::PrintToString(start), ::testing::PrintToString(Start{1, refusal}));
            try {
                Connection::open(name);
                ADD_FAILURE() << "a connection opened it";
            } catch (const DbError& e) {
                EXPECT_EQ(e.Description(), refusal);
            }
        }
        if (c.refusal) {
            EXPECT_EQ(fingerprint(first), before);
            EXPECT_EQ(folderPrint(one.path()) + folderPrint(two.path()), besideBefore) << "a file made or changed beside it";
        }
        ASSERT_TRUE(c.undo());
        EXPECT_TRUE(startProgram(first).signOnShown());
    }
}

// Runs what a sentence of the start tells the administrator to run: its commands apart by "; ", each
// `%2` in them the file or folder named.
void runTheFix(const QString& commands, const QString& file)
{
    for (const QString& command :
         QString(commands).replace(QStringLiteral("%2"), file).split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        const QStringList words = command.split(u' ');
        EXPECT_EQ(QProcess::execute(words[0], words.mid(1)), 0) << command.toStdString();
    }
}

// Workstations signed on as users of one group: a file beside the database that no member may read
// and write (left with its maker's own group by an earlier version, an outsider's, or tightened by
// hand), the database itself kept so, a folder the group may not write, a folder above it a member
// may not enter, or a user not of the group, stops the start with a sentence naming the file, its
// owner and what the administrator must change; the file is left as it is, a log with its committed
// work. A workstation naming the database through a link in another folder is told of the files
// and folder beside the file itself, where the server keeps its logs. Once the administrator did
// what the sentence says, a file is the database's owner's (or root's) and group's alone, and the
// same user starts.
TEST(ProgramStart, AFileBesideTheDatabaseNoMemberMayUseIsNamedWithItsOwnerAndTheFix)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as other users takes root";
    constexpr gid_t kGroup = 61010;
    constexpr uid_t kMaker = 61011, kNurse = 61012, kOutsider = 61013;
    ASSERT_EQ(::getpwuid(kNurse), nullptr) << "a user unknown to the system, as on a network";
    struct Case
    {
        const char* name;
        // What is changed: a file beside the database ("-wal"), the database itself (""), its folder
        // (".") or the folder above it ("..").
        const char* target;
        uid_t owner;
        gid_t group;
        mode_t mode;
        const char* said;   // %1 the database as the workstation names it, %2 the file or folder
        const char* fix;    // what the administrator runs, %2 the file or folder, commands apart by "; "
        bool member = true;   // the nurse of the database's group at the first start
        bool throughALink = false;   // the workstation names the database through a link in another folder
    };
    const char* const kLogOfItsMakersGroup =
        "The hospital database %1 cannot be opened: the file %2 beside it belongs to user 61011, group 61011 (mode "
        "0660), which user 61012 may not read and write. The administrator must make it the database's owner's and "
        "group's alone to read and write (chown root:61010 %2). It holds the database's latest work: never delete it.";
    const char* const kFolderOnlyItsOwnerMayWrite =
        "The hospital database %1 cannot be opened: user 61012 may not write in its folder %2 (owner root, group "
        "root, mode 0755), where the program keeps its log files. The administrator must give the folder the "
        "database's group and let that group write it (chgrp 61010 %2, then chmod g+rwx %2).";
    const Case cases[] = {
        {"a log left with its maker's group", "-wal", kMaker, kMaker, 0660, kLogOfItsMakersGroup,
         "chown root:61010 %2"},
        {"an outsider's log every user may read", "-wal", kOutsider, kOutsider, 0644,
         "The hospital database %1 cannot be opened: the file %2 beside it belongs to user 61013, group 61013 (mode "
         "0644), which user 61012 may not read and write. The administrator must make it the database's owner's and "
         "group's alone to read and write (chown root:61010 %2, then chmod 0660 %2). It holds the database's latest "
         "work: never delete it.",
         "chown root:61010 %2; chmod 0660 %2"},
        {"the log's index closed to the group", "-shm", kMaker, kGroup, 0600,
         "The hospital database %1 cannot be opened: the file %2 beside it belongs to user 61011, group 61010 (mode "
         "0600), which user 61012 may not read and write. The administrator must make it the database's owner's and "
         "group's alone to read and write (chown root:61010 %2, then chmod 0660 %2).",
         "chown root:61010 %2; chmod 0660 %2"},
        {"a folder only its owner may write", ".", 0, 0, 0755, kFolderOnlyItsOwnerMayWrite,
         "chgrp 61010 %2; chmod g+rwx %2"},
        {"a database its maker kept to himself", "", kMaker, kMaker, 0644,
         "The hospital database %1 cannot be opened: user 61012 may not read and write it (owner user 61011, group "
         "61011, mode 0644). The administrator must let its owner and the unit's group alone read and write it "
         "(chgrp 61010 %2, then chmod 0660 %2).",
         "chgrp 61010 %2; chmod 0660 %2"},
        {"a database of the group every user may read", "", 0, kGroup, 0644,
         "The hospital database %1 cannot be opened: user 61012 may not read and write it (owner root, group 61010, "
         "mode 0644). The administrator must let its owner and the unit's group alone read and write it (chmod 0660 "
         "%2).",
         "chmod 0660 %2"},
        {"a user not of the group", ".", 0, kGroup, 0775,
         "The hospital database %1 cannot be opened: user 61012 may not write in its folder %2 (owner root, group "
         "61010, mode 0775), where the program keeps its log files. The administrator must make user 61012 a member "
         "of group 61010.",
         "", false},
        {"a folder above the database no member may enter", "..", 0, 0, 0700,
         "The hospital database %1 cannot be opened: user 61012 may not enter the folder %2 above it (owner root, "
         "group root, mode 0700). The administrator must let user 61012 pass through it (chmod o+x %2).",
         "chmod o+x %2"},
        {"through a link, a log left with its maker's group", "-wal", kMaker, kMaker, 0660, kLogOfItsMakersGroup,
         "chown root:61010 %2", true, true},
        {"through a link, a folder only its owner may write", ".", 0, 0, 0755, kFolderOnlyItsOwnerMayWrite,
         "chgrp 61010 %2; chmod g+rwx %2", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir top, links;
        const QString above = top.path();
        const QString folder = above + QStringLiteral("/unit");
        const QString database = folder + QStringLiteral("/hospital.sqlite");
        const QString named = c.throughALink ? links.path() + QStringLiteral("/hospital.sqlite") : database;
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString& open : {above, links.path()})
            ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0755), 0);
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, kGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0775), 0);
        hospitalWithNurse(database);
        if (c.throughALink)
            ASSERT_TRUE(QFile::link(database, named));
        ASSERT_EQ(::chown(QFile::encodeName(database).constData(), 0, kGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(database).constData(), 0660), 0);
        EXPECT_GT(killedInTheMiddleOfSaves(database, 3), 0);
        const QString target = QByteArrayView(c.target) == "."    ? folder
                               : QByteArrayView(c.target) == ".." ? above
                                                                  : database + QLatin1String(c.target);
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.mode), 0);
        const QByteArray logBefore = fingerprint(database + QStringLiteral("-wal"));
        ASSERT_FALSE(logBefore.isEmpty());

        const SignedOnAs nurse{kNurse, kGroup};
        const Start refused =
            startProgram(named, QStringLiteral("frmSignOn"), {}, 60, 0, c.member ? nurse : SignedOnAs{kNurse, kNurse});
        const QString said = QString::fromLatin1(c.said).arg(named, target);
        EXPECT_EQ(::testing::PrintToString(refused), ::testing::PrintToString(Start{1, said}));
        EXPECT_EQ(fingerprint(database + QStringLiteral("-wal")), logBefore);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_EQ(std::tuple(st.st_uid, st.st_gid, st.st_mode & 07777), std::tuple(c.owner, c.group, c.mode));

        runTheFix(QString::fromLatin1(c.fix), target);
        if (S_ISREG(st.st_mode)) {
            struct stat db {};
            ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
            ASSERT_EQ(::stat(QFile::encodeName(database).constData(), &db), 0);
            EXPECT_TRUE(st.st_uid == db.st_uid || st.st_uid == 0) << "owner " << st.st_uid;
            EXPECT_EQ(std::tuple(st.st_gid, st.st_mode & 07777), std::tuple(kGroup, mode_t(0660)));
        }
        const Start fixed = startProgram(named, QStringLiteral("frmSignOn"), {}, 60, 0, nurse);
        EXPECT_TRUE(fixed.signOnShown()) << ::testing::PrintToString(fixed);
    }
}

// A place's kind, mode, owner, group and number of names, looked at without following a link.
std::tuple<mode_t, uid_t, gid_t, nlink_t> placeState(const QString& place)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(place).constData(), &st) != 0)
        return {};
    return {st.st_mode, st.st_uid, st.st_gid, st.st_nlink};
}

// What a member may put, while no workstation runs, where the server keeps a file beside the
// database: a link to another file, a FIFO, a folder, or a second name of another file (the nurse's
// own private notes, which the server would overwrite with its log or index at her own start). The
// start names it, what stands there and what to remove, and reads, writes and changes nothing
// through it; nor does the file layer itself when asked to write the database past the start's
// checks. Once the administrator removed it, the same user starts, her notes as they were.
TEST(ProgramStart, WhatStandsWhereAFileBesideTheDatabaseBelongsIsNamedAndLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as other users takes root";
    constexpr gid_t kGroup = 61030;
    constexpr uid_t kNurse = 61032;
    struct Case
    {
        const char* name;
        std::function<int(const char* place, const char* other)> plant;
        const char* stands;   // %3 the other file
        const char* fix;      // %2 the place
    };
    const Case cases[] = {
        {"a link to another file", [](const char* place, const char* other) { return ::symlink(other, place); },
         "a link to %3", "rm %2"},
        {"a FIFO", [](const char* place, const char*) { return ::mkfifo(place, 0660); }, "a FIFO", "rm %2"},
        {"a folder", [](const char* place, const char*) { return ::mkdir(place, 0770); }, "a folder", "rmdir %2"},
        {"a second name of another file", [](const char* place, const char* other) { return ::link(other, place); },
         "a second name of another file", "rm %2"},
    };
    const std::pair<const char*, const char*> places[] = {
        {"-wal", "the database's log"}, {"-shm", "the index of the database's log"}, {"-journal", "the database's journal"}};
    QTemporaryDir shared, home;
    const QByteArray folder = QFile::encodeName(shared.path());
    ASSERT_EQ(::chown(folder.constData(), 0, kGroup), 0);
    ASSERT_EQ(::chmod(folder.constData(), 0775), 0);
    const QString database = shared.path() + QStringLiteral("/hospital.sqlite");
    hospitalWithNurse(database);
    ASSERT_EQ(::chown(QFile::encodeName(database).constData(), 0, kGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(database).constData(), 0660), 0);
    const QString other = home.path() + QStringLiteral("/notes");
    {
        QFile notes(other);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write(QByteArray("the nurse's own notes\n").repeated(4000));
    }
    for (const QString& mine : {home.path(), other})
        ASSERT_EQ(::chown(QFile::encodeName(mine).constData(), kNurse, kNurse), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(other).constData(), 0600), 0);
    const QByteArray notesBefore = fingerprint(other);

    for (const Case& c : cases)
        for (const auto& [suffix, role] : places) {
            SCOPED_TRACE(std::string(c.name) + " at " + suffix);
            const QString place = database + QLatin1String(suffix);
            ASSERT_EQ(c.plant(QFile::encodeName(place).constData(), QFile::encodeName(other).constData()), 0);
            const auto planted = placeState(place);
            const auto notesState = placeState(other);
            const QByteArray databaseBefore = fingerprint(database);
            const QString said =
                QStringLiteral("The hospital database %1 cannot be opened: %3 stands at %2, where the program keeps %4; "
                               "nothing was read or written through it. With every workstation stopped, the "
                               "administrator must remove it (%5).%6")
                    .arg(database, place, QString::fromLatin1(c.stands).replace(QStringLiteral("%3"), other),
                         QLatin1String(role), QString::fromLatin1(c.fix).replace(QStringLiteral("%2"), place),
                         S_ISREG(std::get<0>(planted))
                             ? QStringLiteral(" Its other names keep what it holds (find / -xdev -samefile %1 lists "
                                              "them).")
                                   .arg(place)
                             : QString());
            const Start refused = startProgram(database, QStringLiteral("frmSignOn"), {}, 60, 0, {kNurse, kGroup});
            EXPECT_EQ(::testing::PrintToString(refused), ::testing::PrintToString(Start{1, said}));

            sqlite3* layer = nullptr;
            ASSERT_EQ(sqlite3_open_v2(database.toUtf8().constData(), &layer, SQLITE_OPEN_READWRITE,
                                      SharedFiles::vfsName()),
                      SQLITE_OK);
            EXPECT_NE(sqlite3_exec(layer, "PRAGMA user_version = 99", nullptr, nullptr, nullptr), SQLITE_OK)
                << "written past the start's checks";
            sqlite3_close(layer);

            EXPECT_EQ(placeState(place), planted);
            EXPECT_EQ(placeState(other), notesState);
            EXPECT_EQ(fingerprint(other), notesBefore);
            EXPECT_EQ(fingerprint(database), databaseBefore);
            runTheFix(QString::fromLatin1(c.fix), place);
            const Start fixed = startProgram(database, QStringLiteral("frmSignOn"), {}, 60, 0, {kNurse, kGroup});
            EXPECT_TRUE(fixed.signOnShown()) << ::testing::PrintToString(fixed);
            EXPECT_EQ(fingerprint(other), notesBefore);
            // Closed by the last connection, the database leaves nothing beside it for the next round.
            Connection::open(database).reset();
        }
}

} // namespace
