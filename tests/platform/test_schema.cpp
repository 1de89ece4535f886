/*
 * Runs the schema migrations and their generated lists, the hospital's demo data, the
 * number-issuing procedures and the access codes against real databases. Most tests build a
 * TestDatabase, bare or with the demo when its second argument is true, and then count rows or run
 * statements on it. Two tests instead call HospitalServer::prepare on a path of their own, because
 * they need a file that is already in use or that stands at an older version. The number
 * procedures are tested through one parameterised fixture, so a procedure added to its table gets
 * the whole set of tests. The sign-on check near the end is shared by the demo test and the
 * upgrade test.
 */
#include "platform/server/Connection.h"
#include "base/modEncryption.h"
#include "platform/server/AccessCodes.h"
#include "base/DbError.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/MigrationList.h"
#include "platform/server/SchemaScanner.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace {

// One row of the parameter table. The tests take the procedure's name, its output parameter and
// the form of its numbers from here, so they hold no code of their own for one procedure.
struct NumberProcedure
{
    const char* name;
    // The output parameter is kept per procedure because it does not follow from the procedure's
    // name: sp_NewHemoCashNumber answers in @HemoNum, as sp_NewHemoNum does.
    const char* output;
    const char* pattern;  // what every number it issues looks like
};

// All three forms have a fixed length of eight characters. The tests that compare issued numbers
// as text rely on that, so a procedure whose numbers vary in length could not simply be added
// here.
const NumberProcedure kNumberProcedures[] = {
    {"HEMODIALYSIS..sp_NewHemoIDNum", "@HemoIDNum", "^[0-9]{8}$"},
    {"HEMODIALYSIS..sp_NewHemoNum", "@HemoNum", "^[0-9]{8}$"},
    {"HEMODIALYSIS..sp_NewHemoCashNumber", "@HemoNum", "^C[0-9]{7}$"},
};

// GoogleTest finds this overload through the argument's namespace and prints the procedure's name
// for a parameter; without it a struct is shown as its raw bytes.
void PrintTo(const NumberProcedure& p, std::ostream* os) { *os << p.name; }

// Holds no state. Each TEST_P on it runs once per procedure and makes its own database, so the
// numbers drawn by one test do not move the counters of another.
class NumberProcedures : public ::testing::TestWithParam<NumberProcedure> {};

QString issue(Connection& c, const NumberProcedure& p)
{
    return c.RunOutputProcedure(QString::fromLatin1(p.name), QString::fromLatin1(p.output), 10);
}

} // namespace

// A database straight from the migrations must stand at the latest version. It must also hold the
// three counter rows, one for each procedure in kNumberProcedures, since a procedure whose counter
// is missing fails.
TEST(Schema, AppliesToAFreshFileAndRecordsItsVersion)
{
    TestDatabase db;
    EXPECT_EQ(HospitalServer::schemaVersion(db.path()), HospitalServer::latestSchemaVersion());
    EXPECT_GE(HospitalServer::latestSchemaVersion(), 1);
    // A fresh file without the demo holds no patients, only the counters the number procedures need.
    EXPECT_EQ(db.count(QStringLiteral("PATIENT_DATA..tbMaster")), 0);
    EXPECT_EQ(db.count(QStringLiteral("HEMODIALYSIS..tbHemoMaster")), 0);
    EXPECT_EQ(db.count(QStringLiteral("HEMODIALYSIS..tbHemoCounter")), 3);
}

// The open requires of a file the tables the migrations make; it reads them from the migrations'
// text, which must name exactly the tables that running them makes.
TEST(Schema, TheTablesTheOpenRequiresAreThoseTheMigrationsMake)
{
    // The test reads sqlite_master, SQLite's own catalogue, which a PostgreSQL server does not
    // have.
    SKIP_ON_SERVER();
    TestDatabase db;
    // An underscore in LIKE matches any character, so it is escaped to stand for itself. The
    // pattern then leaves out SQLite's internal tables, such as sqlite_sequence, and would keep a
    // table named sqliteX.
    Recordset rs = db.query(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
    QStringList made;
    for (; !rs.eof(); rs.MoveNext())
        made << rs.text(0);
    // SQLite orders these names by byte value, with capitals before small letters, while the
    // required names are compared in an order that ignores case. By bytes BILLING..tbHemo would
    // come before BILLING..tbcash; ignoring case it comes after.
    made.sort(Qt::CaseInsensitive);
    EXPECT_EQ(HospitalServer::requiredTableNames(), made);
}

// The build writes the migrations' list and the tables they make into the program, so that a start
// reads no migration's text: both are what the migrations compiled in say.
TEST(Schema, TheListTheBuildWroteIsTheMigrationsCompiledInAndTheTablesTheirTextMakes)
{
    QStringList resources;
    QDirIterator it(QStringLiteral(":/server/schema"), QDir::Files);
    while (it.hasNext())
        resources << it.next();
    // QDirIterator promises no order. The file names start with a zero-padded number, so sorting
    // them as text gives the order of the versions, and 0010 comes after 0009.
    resources.sort();
    QStringList listed;
    QStringList texts;
    for (const MigrationList::Migration& m : MigrationList::migrations()) {
        const QString resource = QString::fromUtf8(m.resource);
        listed << resource;
        // The list says the same thing three ways, and they must agree: a resource ending in
        // 0003_x.sql needs the name 0003_x and the version 3. toInt reads base ten, so the leading
        // zeros do no harm.
        EXPECT_EQ(QFileInfo(resource).completeBaseName(), QString::fromUtf8(m.name));
        EXPECT_EQ(QString::fromUtf8(m.name).section(u'_', 0, 0).toInt(), m.version);
        QFile text(resource);
        ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << m.resource;
        texts << QString::fromUtf8(text.readAll());
    }
    EXPECT_EQ(listed, resources) << "in the order they run";
    // The texts were gathered in the list's order, which matters to the scanner: a later migration
    // may drop or rename a table that an earlier one made.
    EXPECT_EQ(HospitalServer::requiredTableNames(), SchemaScanner::tablesMadeBy(texts));
    EXPECT_EQ(HospitalServer::latestSchemaVersion(), MigrationList::migrations().back().version);
}

// The same for the server: its baseline's version as the baseline's text names it, and every step
// compiled in after it, in the order they run, ending at the version a workstation expects.
TEST(Schema, TheServersListTheBuildWroteIsItsBaselinesVersionAndTheStepsCompiledInAfterIt)
{
    QFile baseline(QStringLiteral(":/server/postgres/baseline.sql"));
    ASSERT_TRUE(baseline.open(QIODevice::ReadOnly));
    // Stays at -1 when the baseline has no version line, so that the comparison below fails
    // instead of passing on a default of 0.
    int named = -1;
    for (const QString& line : QString::fromUtf8(baseline.readAll()).split(u'\n'))
        if (line.startsWith(QLatin1String("-- version: "))) {
            // The prefix is 12 characters long, so "-- version: 7" leaves "7". The first such line
            // decides, and the rest of the baseline is not searched.
            named = line.mid(12).trimmed().toInt();
            break;
        }
    EXPECT_EQ(MigrationList::serverBaselineVersion(), named);

    QStringList resources;
    QDirIterator it(QStringLiteral(":/server/postgres"), QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        bool number = false;
        // For baseline.sql the part before the first underscore is the whole file name, which is
        // no number, so the flag stays false and the file is passed over. A step numbered at or
        // below the baseline's version is left out too, so a list that still named one would fail
        // the comparison.
        const int version = QFileInfo(path).fileName().section(u'_', 0, 0).toInt(&number);
        if (number && version > named)
            resources << path;
    }
    resources.sort();
    QStringList listed;
    for (const MigrationList::ServerStep& step : MigrationList::serverSteps()) {
        listed << QString::fromUtf8(step.resource);
        EXPECT_EQ(QFileInfo(listed.back()).fileName().section(u'_', 0, 0).toInt(), step.version);
    }
    EXPECT_EQ(listed, resources) << "in the order they run";
    // Stops the test here when there are no steps: two empty lists would have compared equal, and
    // back() on an empty list is undefined.
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(HospitalServer::latestServerSchemaVersion(), MigrationList::serverSteps().back().version);
}

// A case for the scanner. Each string in migrations is the full text of one migration, in running
// order, and may hold several statements; tables is what must be left after the last of them.
struct ScannedMigrations
{
    const char* what;
    QStringList migrations;
    // Expected in an order that ignores case, not in the order of creation: the first case makes
    // t.u first, yet lists PATIENT_DATA..tbMaster, t.u, X..tbY.
    QStringList tables;
};

void PrintTo(const ScannedMigrations& c, std::ostream* os) { *os << c.what; }

// What the scanner takes for a table the migrations leave behind, statement by statement.
TEST(Schema, TheScannerFollowsTheTablesStatementsMakeDropAndRename)
{
    // The last case follows the usual way to rebuild a table in SQLite: t is made, t_new is made
    // and filled, t is dropped and t_new takes its name, which leaves t alone. A scanner that
    // ignored the drop or the rename would report t_new or lose t.
    const ScannedMigrations cases[] = {
        {"plain, quoted and bracketed names",
         {R"(CREATE TABLE t.u (x); CREATE TABLE "PATIENT_DATA..tbMaster" (x); CREATE TABLE [X..tbY] (x))"},
         {"PATIENT_DATA..tbMaster", "t.u", "X..tbY"}},
        {"if not exists", {"create table if not exists t (x)"}, {"t"}},
        {"a temporary table is not the file's", {"CREATE TEMP TABLE w (x); CREATE TABLE t (x)"}, {"t"}},
        {"words in comments and literals",
         {"-- CREATE TABLE c (x)\nINSERT INTO t VALUES ('it''s; CREATE TABLE d (x)'); CREATE TABLE t (x)"},
         {"t"}},
        {"dropped by a later migration, without regard to case",
         {"CREATE TABLE Tb (x); CREATE TABLE u (x)", "DROP TABLE IF EXISTS TB"},
         {"u"}},
        {"renamed", {"CREATE TABLE old (x)", "ALTER TABLE old RENAME TO new"}, {"new"}},
        {"a column added leaves the table", {"CREATE TABLE t (x)", "ALTER TABLE t ADD COLUMN y"}, {"t"}},
        {"a table made again under its own name",
         {"CREATE TABLE t (x)",
          "CREATE TABLE t_new (x, y); INSERT INTO t_new SELECT x, 0 FROM t; DROP TABLE t; ALTER TABLE t_new RENAME TO t"},
         {"t"}},
    };
    for (const ScannedMigrations& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SchemaScanner::tablesMadeBy(c.migrations), c.tables);
    }
}

// The single row is found only if case is ignored twice: in the table's name, written
// patient_data..TBMASTER, and in the stored value, where Dela Cruz must equal DELA CRUZ.
TEST(Schema, TextComparesWithoutRegardToCase)
{
    TestDatabase db(QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('100001', 'Dela Cruz', 'Juan');"));
    EXPECT_EQ(db.count(QStringLiteral("patient_data..TBMASTER"), QStringLiteral("LastName = ?"),
                       {QStringLiteral("DELA CRUZ")}),
              1);
}

TEST(Schema, PrepareLeavesADatabaseThatHoldsDataAlone)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/hospital.sqlite");
    // The path does not exist yet, so this first call makes the database with its schema and
    // without the demo.
    HospitalServer::prepare(path, false);
    {
        // The inner block ends this connection's use before prepare runs on the same path again,
        // as if the program had been closed and started anew.
        auto c = Connection::open(path);
        c->exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName) VALUES ('100001', 'SANTOS')"));
        // Moves the counter away from its starting value, so that a second prepare that reset it
        // would show in the next number drawn.
        c->exec(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoCounter SET LastValue = 41 WHERE CounterName = 'HemoNum'"));
    }
    // Asking for the demo now must not pour it into a database that is already in use.
    HospitalServer::prepare(path, true);
    auto c = Connection::open(path);
    // One row that is still SANTOS shows two things at once: the demo's patients were not added,
    // and the row already there was not replaced.
    Recordset rs = c->query(QStringLiteral("SELECT COUNT(*), MAX(LastName) FROM PATIENT_DATA..tbMaster"));
    EXPECT_EQ(rs.text(0), QStringLiteral("1"));
    EXPECT_EQ(rs.text(1), QStringLiteral("SANTOS"));
    // The counter was left at 41, so the next number is 42, padded with zeros to eight digits.
    EXPECT_EQ(c->RunOutputProcedure(QStringLiteral("HEMODIALYSIS..sp_NewHemoNum"), QStringLiteral("@HemoNum")),
              QStringLiteral("00000042"));
}

// One kind of row the demo must hold. The table text is passed to count as the source of the rows,
// so it may be a single table, a join with aliases or a subquery in brackets, and where may use
// those aliases.
struct DemoKind
{
    const char* name;
    const char* table;
    const char* where;
};

// Every kind of patient the windows treat differently has rows in the demo.
const DemoKind kDemoKinds[] = {
    {"charge in-patient confined and registered", "HEMODIALYSIS..tbHemoMaster h JOIN PATIENT_DATA..tbPatient p ON p.IDNum = h.IDNum",
     "h.OPDStatus = 'H' AND h.PatientType = 'I' AND p.DcrDate IS NULL"},
    {"charge out-patient registered on today's visit",
     "HEMODIALYSIS..tbHemoMaster h JOIN PATIENT_DATA..tbOutpatient o ON o.IDNum = h.IDNum",
     "h.OPDStatus = 'H' AND h.PatientType = 'O' AND date(o.AdmDate) = date(GETDATE())"},
    {"cash patient with a unit-issued admission number",
     "HEMODIALYSIS..tbHemoMaster h JOIN HEMODIALYSIS..tbHemoCashPatient c ON c.HospNum = h.HospNum",
     "h.OPDStatus = 'C' AND h.IDNum LIKE '%B'"},
    {"revoked registration", "HEMODIALYSIS..tbHemoMaster", "OPDStatus = 'R'"},
    {"pending request from a ward", "HEMODIALYSIS..tbHemoRequest", "Processed = 0 AND Revoked = 0"},
    {"pending request of a cash patient", "HEMODIALYSIS..tbHemoRequest", "Processed = 0 AND Revoked = 0 AND AccountKind = 'Cash'"},
    {"laboratory exam always urgent", "BUILD_FILE..tbcoLabExam", "stat = 'Y'"},
    {"treatment sheet of a past session", "HEMODIALYSIS..tbHemoTreatment t JOIN HEMODIALYSIS..tbHemoMaster h ON h.HemoNum = t.HemoNum",
     "h.AdmDate < date(GETDATE())"},
    {"exam request still pending", "STATION..tbNurseLogBook", "Status = 'P' AND RequestingDept = 'DI'"},
    {"charge line posted by the unit", "BILLING..tbBillCharge", "RequestingDept = 'DI' AND EntryKind = 'D'"},
    {"cash assessment waiting for the cashier", "HEMODIALYSIS..tbHemoAssessment a",
     "a.Status = 'A' AND NOT EXISTS (SELECT 1 FROM BILLING..tbcashassessment c WHERE c.RefNum = a.RefNum)"},
    {"laboratory result", "LABORATORY..tbLabResult", "Result IS NOT NULL"},
    {"room of each class", "(SELECT DISTINCT RoomClassID FROM BUILD_FILE..tbCoRoom)", "RoomClassID IN ('A','B','C','D','E')"},
};

// The demo may hold any number of rows of a kind, as long as there is one. The kind's name is
// printed on failure, since the condition alone says little about what is lacking.
TEST(Demo, HoldsEveryKindOfPatient)
{
    TestDatabase db(QString(), true);
    for (const DemoKind& k : kDemoKinds)
        EXPECT_GT(db.count(QString::fromLatin1(k.table), QString::fromLatin1(k.where)), 0) << k.name;
    // The matching row in kDemoKinds is satisfied by a room of a single class; this count asks for
    // exactly five different classes.
    EXPECT_EQ(db.count(QStringLiteral("(SELECT DISTINCT RoomClassID FROM BUILD_FILE..tbCoRoom)")), 5);
}

// Each check counts the rows that have no counterpart in the tables they refer to and expects
// none. Both HospNum and IDNum are compared where the other table has them, so an admission number
// that belongs to a different patient counts as an error.
TEST(Demo, AdmissionNumbersAgreeAcrossTables)
{
    TestDatabase db(QString(), true);
    // Every registration belongs to a known patient and to an admission, a visit or a unit number.
    EXPECT_EQ(db.count(QStringLiteral("HEMODIALYSIS..tbHemoMaster h"),
                       QStringLiteral("NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbMaster m WHERE m.HospNum = h.HospNum)"
                                      " AND NOT EXISTS (SELECT 1 FROM HEMODIALYSIS..tbHemoCashPatient c WHERE c.HospNum = h.HospNum)")),
              0);
    // Numbers ending in B are let through because the unit issues them itself, so they match no
    // admission or visit of the hospital.
    EXPECT_EQ(db.count(QStringLiteral("HEMODIALYSIS..tbHemoMaster h"),
                       QStringLiteral("NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient p WHERE p.IDNum = h.IDNum AND p.HospNum = h.HospNum)"
                                      " AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutpatient o WHERE o.IDNum = h.IDNum AND o.HospNum = h.HospNum)"
                                      " AND h.IDNum NOT LIKE '%B'")),
              0);
    // Unlike registrations, requests get no exception for unit numbers: even a cash patient's
    // request must name an existing admission or visit.
    EXPECT_EQ(db.count(QStringLiteral("HEMODIALYSIS..tbHemoRequest r"),
                       QStringLiteral("NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient p WHERE p.IDNum = r.IDNum AND p.HospNum = r.HospNum)"
                                      " AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutpatient o WHERE o.IDNum = r.IDNum AND o.HospNum = r.HospNum)")),
              0);
    EXPECT_EQ(db.count(QStringLiteral("PATIENT_DATA..tbPatient p"),
                       QStringLiteral("NOT EXISTS (SELECT 1 FROM BUILD_FILE..tbCoRoom r WHERE r.RoomID = p.RoomID)")),
              0);
    // The unit's activity refers to registrations and admissions that exist.
    EXPECT_EQ(db.count(QStringLiteral("HEMODIALYSIS..tbHemoTreatment t"),
                       QStringLiteral("NOT EXISTS (SELECT 1 FROM HEMODIALYSIS..tbHemoMaster h WHERE h.HemoNum = t.HemoNum AND h.IDNum = t.IDNum)")),
              0);
    EXPECT_EQ(db.count(QStringLiteral("BILLING..tbBillCharge c"),
                       QStringLiteral("NOT EXISTS (SELECT 1 FROM HEMODIALYSIS..tbHemoMaster h WHERE h.HospNum = c.HospNum AND h.IDNum = c.IDNum)")),
              0);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseLogBook l"),
                       QStringLiteral("NOT EXISTS (SELECT 1 FROM HEMODIALYSIS..tbHemoMaster h WHERE h.HospNum = l.HospNum AND h.IDNum = l.IDNum)")),
              0);
}

// CLERK can sign on but has no row for department 9, which the access code test below relies on to
// see the user refused.
TEST(Demo, SignOnUsersAndTheirDepartments)
{
    TestDatabase db(QString(), true);
    EXPECT_EQ(db.count(QStringLiteral("Password..tbPasswordUserDept"), QStringLiteral("UserID = 'NURSE' AND DeptCode = '9'")), 1);
    EXPECT_EQ(db.count(QStringLiteral("Password..tbPasswordUserDept"), QStringLiteral("UserID = 'CLERK' AND DeptCode = '9'")), 0);
    // The dollar signs are plain characters in LIKE and only the last sign is a wildcard, so this
    // asks for a stored hash that begins with the Argon2id marker.
    EXPECT_EQ(db.count(QStringLiteral("Password..tbPasswordUser"), QStringLiteral("UserID = 'clerk' AND PasswordHash LIKE '$argon2id$%'")), 1);
}

// The demo brings rows that already carry numbers, so its counters must stand past them. It has a
// registration 00000004B, for example; a counter still at 0 would reach 4 again and issue that
// number twice.
TEST(Demo, NumbersIssuedAfterTheDemoAreNewOnes)
{
    TestDatabase db(QString(), true);
    Connection& c = db.connection();
    const QString hemoNum = c.RunOutputProcedure(QStringLiteral("HEMODIALYSIS..sp_NewHemoNum"), QStringLiteral("@HemoNum"));
    // The procedure gives the eight digits alone. The B is added here because the stored IDNum has
    // it, and without it the lookup below would find nothing whatever was issued.
    const QString idNum = c.RunOutputProcedure(QStringLiteral("HEMODIALYSIS..sp_NewHemoIDNum"), QStringLiteral("@HemoIDNum")) + u'B';
    const QString hospNum = c.RunOutputProcedure(QStringLiteral("HEMODIALYSIS..sp_NewHemoCashNumber"), QStringLiteral("@HemoNum"));
    EXPECT_EQ(db.count(QStringLiteral("HEMODIALYSIS..tbHemoMaster"), QStringLiteral("HemoNum = ?"), {hemoNum}), 0);
    EXPECT_EQ(db.count(QStringLiteral("HEMODIALYSIS..tbHemoMaster"), QStringLiteral("IDNum = ?"), {idNum}), 0);
    EXPECT_EQ(db.count(QStringLiteral("HEMODIALYSIS..tbHemoCashPatient"), QStringLiteral("HospNum = ?"), {hospNum}), 0);
}

// A statement as the windows run it, with the values for its question marks in order and the
// number of rows it must give on the demo.
struct NamedStatement
{
    const char* name;
    const char* sql;
    QVariantList values;
    // Zero is a real expectation: the discharged patient, today's revoked visit and the user
    // without charge slips must be found by nobody, while the statement itself still has to run.
    int rows;  // rows the demo gives
};

// Statements the windows run on tables directly, with the table and column names they use; on the
// demo each gives the rows that show its case.
const NamedStatement kNamedStatements[] = {
    {"hospital settings", "Select * from PATIENT_DATA..tbHospitalInfo WHERE company <> '' AND Address1 <> ''"
     " AND Bygeneric = 0 AND MTSServerName = 'LOCALHOST' AND PhoneNum <> '' AND IsLBDirectCharging + IsXRDirectCharging"
     " + IsUSDirectCharging + IsCTDirectCharging + IsHSDirectCharging BETWEEN 1 AND 4", {}, 1},
    {"stat rule of an exam always urgent", "select stat from BUILD_FILE..tbcoLabExam where LabexamID = ?", {"L012"}, 1},
    {"package rate of class E left empty", "select RateE from INVENTORY..tbInvPackage where packageid = ? AND RateE IS NULL", {"PK03"}, 1},
    {"other information of an admission",
     "select transplantID, dialysisID, Description from PATIENT_DATA..tbPatient2 p LEFT JOIN BUILD_FILE..tbExecPackageCode e"
     " ON p.PackageId = e.PackageID where idnum = ?", {"512007"}, 1},
    {"account of the latest registration",
     "select h.AccountNum, h.HospNum, c.Company from HEMODIALYSIS..tbHemoMaster h LEFT JOIN BUILD_FILE..tbCoCompany c"
     " ON c.AccountNum = h.AccountNum where h.HospNum = ? and h.IDNum = ? order by h.AdmDate desc", {"100104", "512004"}, 1},
    {"open confinement", "select IDNum from PATIENT_DATA..tbPatient where HospNum = ? and DcrDate IS NULL", {"100101"}, 1},
    {"discharged patient has no open confinement", "select IDNum from PATIENT_DATA..tbPatient where HospNum = ? and DcrDate IS NULL",
     {"100123"}, 0},
    {"today's out-patient visit",
     "select idnum from PATIENT_DATA..tbOutpatient where HospNum = ? and admdate between date(GETDATE()) and"
     " date(GETDATE()) || ' 23:59:59' and dcrdate IS NULL and OPDStatus NOT IN ('R', 'H')", {"100112"}, 1},
    {"revoked visit of today does not count",
     "select idnum from PATIENT_DATA..tbOutpatient where HospNum = ? and admdate between date(GETDATE()) and"
     " date(GETDATE()) || ' 23:59:59' and dcrdate IS NULL and OPDStatus NOT IN ('R', 'H')", {"100115"}, 0},
    {"emergency-room visit", "select idnum from PATIENT_DATA..tbOutpatient where HospNum = ? and ernum <> ''", {"100116"}, 1},
    {"class of a registration", "select Classification from HEMODIALYSIS..tbHemoMaster where IDNum = ? and HospNum = ?",
     {"00000004B", "C0000002"}, 1},
    {"class of an admission", "select PatientClass from PATIENT_DATA..tbPatient2 where idnum = ?", {"512004"}, 1},
    {"discharge order already sent", "select * from STATION..tbNurseDischargeNotice where IDnum = ?", {"512008"}, 1},
    {"current diet", "select Diet, p.DietID from PATIENT_DATA..tbpatient2 p LEFT OUTER JOIN BUILD_FILE..tbCoDiet d"
     " ON p.DietID = d.DietID where Idnum = ?", {"512001"}, 1},
    {"dialyzers", "Select DialyzerID AS Code,Description from HEMODIALYSIS..tbHemoDialyzer Order by Description", {}, 5},
    {"the unit's nurses", "Select EmployeeID AS Code, ifnull(Lastname,'') || ' ,' || ifnull(Firstname,'') AS Name"
     " from Password..tbPasswordMain Where OriginalDepartment = '16' Order by Name", {}, 5},
    {"companies of the laboratory", "select accountnum AS Account, company AS Company from BUILD_FILE..tbCoCompany"
     " where labactive = 1 order by company", {}, 4},
    {"location of a stock department", "select locationid AS LocationID from BUILD_FILE..tbCoRevenueCode where revenueid = ?", {"KS"}, 1},
    {"slip already paid at the cashier", "select * from BILLING..tbcashassessment where RefNum = ?", {"C2001Y"}, 1},
    {"next charge slip", "select ChargeSlip from HEMODIALYSIS..tbHemoChargeSlip", {}, 1},
    {"heart-station form", "select FormType, TreadmillType from CARDIO..tbHrtLogBook where RequestNum = ?", {"000000005"}, 1},
    {"stat lines of a user", "select count(*) AS Exams from STATION..tbNurse_StatRequest where UserID = ?", {"16001"}, 1},
    {"stock card of a discounted line", "select Discount from INVENTORY..tbInvStockCard where ItemID = ? and IDNum = ?"
     " and RefNum = ? and PackageID IS NULL and locationID = ?", {"M0003", "512001", "C1001Y", "20"}, 1},
    {"charge slips of a user", "select * from REPORTS..tbChargeSlip where UserID = ?", {"16001"}, 0},
};

TEST(Demo, NamedStatementsFindTheirTablesAndColumns)
{
    TestDatabase db(QString(), true);
    for (const NamedStatement& s : kNamedStatements) {
        // The catch is inside the loop, so a statement that names a lacking table or column is
        // reported by its name and the ones after it are still tried.
        try {
            Recordset rs = db.query(QString::fromLatin1(s.sql), s.values);
            EXPECT_EQ(rs.RecordCount(), s.rows) << s.name;
        } catch (const DbError& e) {
            ADD_FAILURE() << s.name << ": " << e.Description().toStdString();
        }
    }
}

TEST_P(NumberProcedures, IssueDistinctIncreasingNumbersOfTheirForm)
{
    TestDatabase db;
    const QRegularExpression form(QString::fromLatin1(GetParam().pattern));
    QString previous;
    for (int i = 0; i < 25; ++i) {
        const QString n = issue(db.connection(), GetParam());
        EXPECT_TRUE(form.match(n).hasMatch()) << n.toStdString();
        // The numbers are compared as text, which agrees with their numeric order because their
        // length is fixed: 00000009 comes before 00000010. The empty string that previous starts
        // with is less than any number, so the first round passes.
        EXPECT_GT(n, previous);
        previous = n;
    }
}

// The two connections take turns, and each number must exceed the one just issued to the other. A
// connection that kept a counter value or a reserved range for itself would fail on the second or
// third call.
TEST_P(NumberProcedures, TwoConnectionsOnOneFileNeverShareANumber)
{
    TestDatabase db;
    auto first = Connection::open(db.path());
    auto second = Connection::open(db.path());
    QStringList issued;
    for (int i = 0; i < 20; ++i) {
        issued << issue(*first, GetParam());
        issued << issue(*second, GetParam());
    }
    for (int i = 1; i < issued.size(); ++i)
        EXPECT_GT(issued[i], issued[i - 1]) << "call " << i;
}

TEST_P(NumberProcedures, TwoThreadsNeverShareANumber)
{
    TestDatabase db;
    constexpr int kEach = 200;
    QStringList numbers[2];
    std::string failure[2];
    // Each thread opens its own connection and writes to its own slot of the two arrays, so no
    // lock is needed. An exception that left a thread's function would end the whole process, so a
    // DbError is kept as text for the main thread to report.
    auto draw = [&](int t) {
        try {
            auto c = Connection::open(db.path());
            for (int i = 0; i < kEach; ++i)
                numbers[t] << issue(*c, GetParam());
        } catch (const DbError& e) {
            failure[t] = e.Description().toStdString();
        }
    };
    std::thread a(draw, 0), b(draw, 1);
    // Both threads must have ended before their lists and failure texts are read.
    a.join();
    b.join();
    // Checked before the numbers, since a thread stopped by an error leaves a short list, and the
    // count below would then look like a duplicate.
    ASSERT_EQ(failure[0], "");
    ASSERT_EQ(failure[1], "");
    QSet<QString> all;
    for (const QStringList& list : numbers)
        for (const QString& n : list)
            all.insert(n);
    // The set keeps a repeated number once, so 2 times 200 draws give 400 entries only when all of
    // them differ.
    EXPECT_EQ(all.size(), 2 * kEach);
}

// The counter must move inside the caller's transaction. If it were advanced separately, the
// rollback would leave it one further and the second draw would differ from the first.
TEST_P(NumberProcedures, ANumberDrawnInARolledBackTransactionIsVoidAndIssuedAgain)
{
    TestDatabase db;
    Connection& c = db.connection();
    c.BeginTrans();
    const QString drawn = issue(c, GetParam());
    c.RollbackTrans();
    // The save that drew it failed; its numbers are void, and the counter did not move.
    EXPECT_EQ(issue(c, GetParam()), drawn);
}

TEST_P(NumberProcedures, AMissingCounterIsAnErrorNotAnEmptyNumber)
{
    TestDatabase db;
    db.exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemoCounter"));
    EXPECT_THROW(issue(db.connection(), GetParam()), DbError);
    // The failed call must leave nothing on the connection for the caller to roll back.
    EXPECT_FALSE(db.connection().needsRollback());
}

INSTANTIATE_TEST_SUITE_P(Hemodialysis, NumberProcedures, ::testing::ValuesIn(kNumberProcedures),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a test's
                             // name, so the prefix with its two dots is cut off:
                             // HEMODIALYSIS..sp_NewHemoNum becomes NewHemoNum.
                             return std::string(info.param.name).substr(std::string("HEMODIALYSIS..sp_").size());
                         });

namespace {

// Tells whether the sign-on procedure takes this user and code. The code is enciphered with the
// installation's values first, because the procedure expects it in that form, and a refusal shows
// as a result without rows, not as an error.
bool accepted(Connection& c, const QString& user, const QString& code)
{
    const QString enciphered = Crypt_Text(QStringLiteral("E"), AccessCodes::installationCipher(c), code);
    return !c.CallProcedure(QStringLiteral("CLINICAL_AREA..spCheckRozuzOvivUserAccess"), {user, enciphered}).eof();
}

} // namespace

TEST(Demo, AccessCodesAreEnciphedWithTheInstallationsKeyAndKeptOnlyAsHashes)
{
    TestDatabase db(QString(), true);
    struct Case { const char* user; const char* code; bool accepted; };
    // JOCAMPO is also tried with 2468, the code that works for NURSE, so a check that accepted any
    // known code for any user would fail.
    const Case cases[] = {
        {"JOCAMPO", "1357", true}, {"NURSE", "2468", true}, {"JOCAMPO", "2468", false},
        {"CLERK", "1111", false},      // no access to the unit
        {"AGONZALES", "9753", false},  // no longer active
    };
    for (const Case& c : cases)
        EXPECT_EQ(accepted(db.connection(), QString::fromLatin1(c.user), QString::fromLatin1(c.code)), c.accepted) << c.user;
    Recordset stored = db.query(QStringLiteral("SELECT AccessCodeHash FROM CLINICAL_AREA..tbUserAccessCode WHERE UserID = 'JOCAMPO'"));
    EXPECT_TRUE(stored.text(0).startsWith(QStringLiteral("$argon2id$"))) << stored.text(0).toStdString();
}

// Builds a database at version 5 by hand, with a code stored in the old enciphered column, and
// lets prepare bring it up to date. The code must still work afterwards although its column is
// gone.
TEST(Schema, ReversibleAccessCodesOfAnOlderDatabaseBecomeHashes)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/older.sqlite");
    // The installation's values, kept beside the database.
    const CipherKey cipher{QStringLiteral("QWERTYUIOPASD"), 0x5A};
    // Must be in place before prepare runs, because the stored code was enciphered with these
    // values and can be turned into a hash only after it is deciphered with them.
    ASSERT_TRUE(writeCipherFile(databaseCipherPath(path), cipher));
    {
        // Makes an empty file, which SQLite takes as a database without tables. The temporary
        // QFile closes it at the end of the statement, before the connection opens it.
        QFile(path).open(QIODevice::WriteOnly);
        auto c = Connection::open(path);
        for (int version = 1; version <= 5; ++version) {
            // The version is padded to four digits, so 3 looks for 0003_*.sql.
            QDirIterator it(QStringLiteral(":/server/schema"), {QStringLiteral("%1_*.sql").arg(version, 4, 10, QChar(u'0'))});
            ASSERT_TRUE(it.hasNext()) << version;
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // The version is recorded along with each script, which leaves user_version at 5 after
            // the loop.
            HospitalServer::runScript(*c, QString::fromUtf8(f.readAll()) + QStringLiteral("\nPRAGMA user_version = %1;").arg(version));
        }
        c->exec(QStringLiteral("INSERT INTO Password..tbPasswordUser (UserID, EmployeeCode, LastName, PasswordHash) "
                               "VALUES ('JOCAMPO', '16002', 'OCAMPO', 'x')"));
        // Without the row for department 9 the user would be refused whatever the code, as CLERK
        // is in the demo.
        c->exec(QStringLiteral("INSERT INTO Password..tbPasswordUserDept (UserID, DeptCode) VALUES ('JOCAMPO', '9')"));
        c->exec(QStringLiteral("INSERT INTO CLINICAL_AREA..tbUserAccessCode (UserID, AccessCode) VALUES ('JOCAMPO', ?)"),
                {Crypt_Text(QStringLiteral("E"), cipher, QStringLiteral("1357"))});
    }
    HospitalServer::prepare(path, false);
    auto c = Connection::open(path);
    Recordset columns = c->query(QStringLiteral("SELECT group_concat(name) FROM pragma_table_info('CLINICAL_AREA..tbUserAccessCode')"));
    // The exact list shows that the hash column has replaced AccessCode, so the reversible form is
    // not kept beside it.
    EXPECT_EQ(columns.text(0), QStringLiteral("UserID,AccessCodeHash"));
    EXPECT_TRUE(accepted(*c, QStringLiteral("JOCAMPO"), QStringLiteral("1357")));
    // A code that differs in its last digit is refused, so the acceptance above comes from the
    // code and not merely from the user's name.
    EXPECT_FALSE(accepted(*c, QStringLiteral("JOCAMPO"), QStringLiteral("1358")));
}
