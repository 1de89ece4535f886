// The hospital on a PostgreSQL server beside the embedded file: which place names which engine, the
// statements as the server takes them, one table of cases that both engines must answer alike, every
// procedure on both, and what only a server can meet (a log-on without the unit's role, another
// version, a second workstation's lock, the server going away during a save).
#include "base/DateText.h"
#include "base/DbError.h"
#include "platform/components/clsSignedOn.h"
#include "platform/server/AccessCodes.h"
#include "platform/server/Dialect.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/ProcedureCatalog.h"
#include "platform/server/ServerEngine.h"
#include "support/TestDatabase.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// The macro is an unbraced `if` that ends without a semicolon, so the caller's own semicolon
// closes the streamed message. GTEST_SKIP returns from the function it stands in, so the macro
// belongs at the top of a test body, before a server database is made; inside a helper it would
// leave the helper alone and the test would go on.
#define SKIP_WITHOUT_SERVER()                                                                                   \
    if (!TestDatabase::serverAvailable())                                                                        \
    GTEST_SKIP() << "no PostgreSQL server: " << qPrintable(TestServer::run().unavailable())

// The place is judged by its text alone, with no file or server needed. A URL scheme in any case,
// or a leading word the client library knows as a keyword followed by '=', names a server;
// everything else in the table is a file.
TEST(ServerPlace, TheHospitalsPlaceNamesItsEngine)
{
    // The near misses matter as much as the hits. "ward=3/hospital.sqlite" has the shape of a
    // setting but an unknown keyword, so it stays a file, while "dbname = hemo" has blanks before
    // the '=' and is still a server. The texts are read as UTF-8 because two rows hold characters
    // outside ASCII.
    const struct { const char* place; bool server; } cases[] = {
        {"postgresql://unit@db.hospital.lan/hemo", true},
        {"postgres://db.hospital.lan:5433/hemo", true},
        {"  POSTGRESQL://db/hemo", true},
        {"host=db.hospital.lan dbname=hemo user=nurse", true},
        {"dbname = hemo", true},
        {"service=hemo", true},
        {"/home/nurse/.local/share/Corvanta/hospital.sqlite", false},
        {"hospital.sqlite", false},
        {"ward=3/hospital.sqlite", false},            // a word before '=' that the client library does not know
        {"./host=db/hospital.sqlite", false},
        {"Provider=Corvanta;Data Source=/home/nurse/hospital.sqlite", false}, // a file's connection text
        {"Host=db.hospital.lan dbname=hemo", false},   // the library's keywords are in small letters
        {"connect_timeout=10 host=db.hospital.lan", true}, // a keyword only the library itself names
        {"dbname\t=\vhemo", true},                    // blanks of any ASCII kind before the '='
        {"dbname\v= hemo", true},
        {"dbname\u00a0= hemo", false},                 // no blank outside ASCII
        {"host2=db", false},                           // a keyword is letters and '_' alone
        {"h\u00f3st=db", false},
        {"=hemo", false},
        {"", false},
    };
    // The place is streamed into the message because the rows share one expectation, and a failure
    // would otherwise not say which row it came from.
    for (const auto& c : cases)
        EXPECT_EQ(Connection::namesServer(QString::fromUtf8(c.place)), c.server) << c.place;
}

// The place goes in as a URL and comes out as keyword='value' pairs, so the checks look for each
// setting in its quoted form. The new database is expected at the very end of the text.
TEST(ServerPlace, AnotherDatabaseOfTheSameServerKeepsEverySettingButTheDatabase)
{
    const QString place = ServerEngine::withDatabase(QStringLiteral("postgresql://nurse@db.lan:5433/hemo"),
                                                     QStringLiteral("other"));
    EXPECT_TRUE(place.contains(QStringLiteral("host='db.lan'"))) << qPrintable(place);
    EXPECT_TRUE(place.contains(QStringLiteral("port='5433'"))) << qPrintable(place);
    EXPECT_TRUE(place.contains(QStringLiteral("user='nurse'"))) << qPrintable(place);
    EXPECT_TRUE(place.endsWith(QStringLiteral("dbname='other'"))) << qPrintable(place);
    // The old name must be gone from the text altogether. A second dbname added behind the first
    // would satisfy the check on the ending and still leave "hemo" here.
    EXPECT_FALSE(place.contains(QStringLiteral("hemo"))) << qPrintable(place);
}

// These are comparisons of text and need no server. What the translated statements answer is
// tested further down, by the table both engines run.
TEST(ServerDialect, StatementsBecomeTheServersWithTheirValuesBound)
{
    // Each row is compared to the letter, blanks included. Marks are numbered by first appearance,
    // and a named variable keeps its number whatever its case: in "a = @Code WHERE b = @Id AND c =
    // @code" the last is $1 again. Texts in quotes and comments pass through untouched. An ORDER
    // BY on an output alias loses its COLLATE, since PostgreSQL takes an output name there only
    // when it stands bare, while a column keeps it. A CROSS JOIN becomes a JOIN where an ON
    // follows; the name ON_x does not count as one.
    const struct { const char* program; const char* server; } cases[] = {
        {"SELECT * FROM PATIENT_DATA..tbMaster WHERE HospNum = ?",
         "SELECT * FROM patient_data.\"tbmaster\" WHERE HospNum = $1"},
        {"SELECT x FROM Station.dbo.tbNurseLogBook l", "SELECT x FROM station.\"tbnurselogbook\" l"},
        {"SELECT [Patient Name], \"HospNum\" FROM t", "SELECT \"patient name\", \"hospnum\" FROM t"},
        {"SELECT IFNULL(a, ''), ISNULL(b, 0), LEN(c) FROM t", "SELECT COALESCE(a, ''), COALESCE(b, 0), LENGTH(c) FROM t"},
        {"SELECT MAX(a), MAX(a, b), MIN(a, 0) FROM t", "SELECT MAX(a), GREATEST(a, b), LEAST(a, 0) FROM t"},
        {"SELECT GETDATE(), datetime(GETDATE(), '+1 day'), TODATETIME(?)",
         "SELECT corvanta.getdate(), corvanta.datetime(corvanta.getdate(), '+1 day'), corvanta.todatetime($1)"},
        {"UPDATE t SET a = @Code WHERE b = @Id AND c = @code", "UPDATE t SET a = $1 WHERE b = $2 AND c = $1"},
        {"SELECT 'DATABASE..x ? @y' AS t -- ? PATIENT_DATA..tbMaster", "SELECT 'DATABASE..x ? @y' AS t -- ? PATIENT_DATA..tbMaster"},
        {"WHERE a NOT GLOB '*[^0-9]*' AND b GLOB 'x*'", "WHERE a OPERATOR(corvanta.!~#) '*[^0-9]*' AND b OPERATOR(corvanta.~#) 'x*'"},
        {"ORDER BY Name COLLATE NOCASE", "ORDER BY Name COLLATE corvanta.nocase"},
        {"SELECT MAX(CAST(HospNum AS INTEGER) COLLATE BINARY) FROM t", "SELECT MAX(CAST(HospNum AS BIGINT)) FROM t"},
        {"SELECT CAST(a AS REAL), CAST(b AS INTEGER)", "SELECT CAST(a AS DOUBLE PRECISION), CAST(b AS BIGINT)"},
        {"SELECT changes() AS n", "SELECT corvanta.changes() AS n"},
        {"SELECT Station..fncAllowQtyEntry(?)", "SELECT station.\"fncallowqtyentry\"($1)"},
        {"SELECT * FROM (SELECT 1 AS x) ORDER BY x", "SELECT * FROM (SELECT 1 AS x) AS subquery1 ORDER BY x"},
        {"SELECT * FROM (SELECT (1) AS x) v JOIN (SELECT 2) ON 1", "SELECT * FROM (SELECT (1) AS x) v JOIN (SELECT 2) AS subquery1 ON 1"},
        {"FROM a CROSS JOIN b ON b.x = a.x WHERE 1", "FROM a JOIN b ON b.x = a.x WHERE 1"},
        {"FROM a CROSS JOIN (SELECT 1 ON_x) b WHERE 1", "FROM a CROSS JOIN (SELECT 1 ON_x) b WHERE 1"},
        {"FROM a m INDEXED BY ixName ON m.x = 1", "FROM a m ON m.x = 1"},
        {"WHERE n < @Name || char(1114111)", "WHERE n < $1 || CHR(1114111)"},
        {"SELECT a || b AS Name FROM t ORDER BY Name COLLATE NOCASE, a", "SELECT a || b AS Name FROM t ORDER BY Name, a"},
        {"SELECT a AS x FROM t ORDER BY b COLLATE NOCASE", "SELECT a AS x FROM t ORDER BY b COLLATE corvanta.nocase"},
        {"SELECT MAX(CAST(n AS INTEGER) COLLATE BINARY), a COLLATE BINARY FROM t",
         "SELECT MAX(CAST(n AS BIGINT)), a COLLATE \"C\" FROM t"},
        // A date made of bound values alone and compared with is made once, in a subquery.
        {"WHERE RequestDate = TODATETIME(@Day) AND Dept = @Dept", "WHERE RequestDate = (SELECT corvanta.todatetime($1)) AND Dept = $2"},
        {"WHERE d >= TODATETIME(?) AND d < datetime(TODATETIME(?), '+1 day')",
         "WHERE d >= (SELECT corvanta.todatetime($1)) AND d < (SELECT corvanta.datetime(corvanta.todatetime($2), '+1 day'))"},
        {"WHERE d BETWEEN TODATETIME( ?1 ) AND date('now', '-7 days') OR TODATETIME(?2)<>d",
         "WHERE d BETWEEN (SELECT corvanta.todatetime( $1 )) AND (SELECT corvanta.date('now', '-7 days')) OR (SELECT corvanta.todatetime($2))<>d"},
        {"WHERE TODATETIME(l.d) > ? AND MDY(d) = MDY(?) AND x = TODATETIME(CAST(? AS TEXT))",
         "WHERE corvanta.todatetime(l.d) > $1 AND corvanta.mdy(d) = (SELECT corvanta.mdy($2)) AND x = corvanta.todatetime(CAST($3 AS TEXT))"},
        {"INSERT INTO t VALUES (TODATETIME(?), (date(?)))", "INSERT INTO t VALUES (corvanta.todatetime($1), (corvanta.date($2)))"},
    };
    for (const auto& c : cases) {
        // The translator takes the statement's text without its values, so what it decides, such
        // as which dates go into a subquery, rests on the wording alone.
        const Dialect::ServerStatement s = Dialect::translateForServer(QString::fromUtf8(c.program));
        EXPECT_EQ(s.sql, QString::fromUtf8(c.server)) << c.program;
    }
    const Dialect::ServerStatement named = Dialect::translateForServer(
        QStringLiteral("SELECT ? AS PatientName FROM t WHERE a = @Code AND b = ?"));
    // The list of places tells the caller what to bind: entry 0 is the value for $1, entry 1 for
    // $2 and so on. Each plain '?' has an entry of its own, so this statement takes three values,
    // in the order the marks are written.
    EXPECT_EQ(named.places, (QStringList{QStringLiteral("?"), QStringLiteral("@Code"), QStringLiteral("?")}));
    // PostgreSQL folds an unquoted alias to small letters and would answer with "patientname". The
    // map leads from that folded name back to the spelling in the statement, so its keys must be
    // in small letters.
    EXPECT_EQ(named.spellings.value(QStringLiteral("patientname")), QStringLiteral("PatientName"));
    // A numbered mark is one place however often it is written.
    const Dialect::ServerStatement numbered =
        Dialect::translateForServer(QStringLiteral("SELECT a FROM t WHERE a = ?1 AND b = ?2 OR c = ?1"));
    EXPECT_EQ(numbered.sql, QStringLiteral("SELECT a FROM t WHERE a = $1 AND b = $2 OR c = $1"));
    // Three marks but two places: two values are bound, and the first serves both a and c.
    EXPECT_EQ(numbered.places, (QStringList{QStringLiteral("?1"), QStringLiteral("?2")}));
}

// ---- One table of cases, each engine answering it -------------------------------------------------

const QString kPatients = QStringLiteral(R"sql(
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('000123', 'DELA CRUZ', 'Juan', 'Santos');
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('000124', 'abad', 'Maria', '');
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, BirthDate, Age) VALUES ('000125', 'Castro', 'Pedro', '', '1980-12-05', '40');
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Age) VALUES ('00012A', 'Bautista', 'Ana', '', '30');
INSERT INTO BILLING..tbcashassessment (RefNum, Amount) VALUES ('C9Y', 100);
INSERT INTO BILLING..tbcashassessment (RefNum, Amount) VALUES ('C1Y', 200);
INSERT INTO HEMODIALYSIS..tbHemoAssessPrint (RefNum, ItemID) VALUES ('C1Y', 'HD09');
INSERT INTO HEMODIALYSIS..tbHemoAssessPrint (RefNum, ItemID) VALUES ('C1Y', 'HD01');
)sql");

// One question put to both engines. The answer is written as one flat text, so a case can cover
// many fields and rows in a line; the comparison is made on texts, whatever type a field has.
struct Case
{
    const char* what;
    const char* statement;
    // Bound to the statement's question marks in their order; an empty list means that the
    // statement carries its values in its own text.
    QVariantList values;
    const char* rows;  // each row's fields joined by '|', the rows by ';'
};

// The expected rows follow from the four patients and the rows beside them in kPatients, so a
// change there changes answers here. The next number is 126 because '00012A' is left out by the
// digit pattern and '000125' is the highest left. The payments come back as C9Y, C1Y, the order of
// their inserts, which sorting by number would reverse. A null field reads as an empty text: nine
// fields without a date give eight bars and nothing between them.
const Case kCases[] = {
    {"money adds to the centavo", "SELECT SUM(c) AS Total FROM (SELECT CAST(10 AS INTEGER) AS c UNION ALL SELECT 20 UNION ALL SELECT ? AS c) x",
     {QVariant::fromValue(Money::fromCentavos(123456789012))}, "123456789042"},
    {"money shown in pesos", "SELECT printf('%.2f', ? / 100.0) AS Shown", {qint64(123456789)}, "1234567.89"},
    {"a number padded", "SELECT printf('%09d', ?) AS Slip", {42}, "000000042"},
    {"a date moved", "SELECT datetime('2026-12-04 09:05:07', 'start of day', '-6 days', '+10 hours')", {},
     "2026-11-28 10:00:00"},
    {"a day of a date-time", "SELECT date(?)", {QStringLiteral("2026-03-01 23:59:59")}, "2026-03-01"},
    {"a date-time and its day with nothing to move them by, in each stored form",
     "SELECT datetime('2026-12-31 23:59:59'), date('0999-01-02 00:00:00'), datetime('2026-12-04'), "
     "date('2024-02-29 08:00:00'), datetime('2026-12-04 21:05:07.250'), date(NULL)", {},
     "2026-12-31 23:59:59|0999-01-02|2026-12-04 00:00:00|2024-02-29|2026-12-04 21:05:07|"},
    {"a month-first date read", "SELECT TODATETIME(?)", {QStringLiteral("02/29/2028 09:05:07 PM")}, "2028-02-29 21:05:07"},
    {"a month-first day read, in each form",
     "SELECT TODATETIME('12/04/1980'), TODATETIME('02/29/2024'), TODATETIME('12/31/2026'), TODATETIME('1/2/2026'), "
     "TODATETIME(' 1/02/2026'), TODATETIME('01/02/2026 ')", {},
     "1980-12-04 00:00:00|2024-02-29 00:00:00|2026-12-31 00:00:00|2026-01-02 00:00:00|2026-01-02 00:00:00|2026-01-02 00:00:00"},
    {"a date shown month first", "SELECT MDYTIME('2026-12-04 00:05:07'), MDY('2026-12-04 13:00:00')", {},
     "12/04/2026 12:05:07 AM|12/04/2026"},
    {"a stored date-time read by its places, a day or an hour no calendar has read as none",
     "SELECT MDYTIME('2024-02-29 23:59:59'), MDYTIME('2026-02-29 10:00:00'), MDYTIME('2026-13-01 00:00:00'), "
     "MDYTIME('2026-12-04 24:00:00'), MDYTIME('2026-12-04 12:60:00')", {},
     "02/29/2024 11:59:59 PM||||"},
    {"the last days of the months, 29 February in a leap year alone",
     "SELECT MDYTIME('2026-04-30 12:00:00'), MDYTIME('2026-04-31 12:00:00'), MDYTIME('2026-12-31 23:59:59'), "
     "MDYTIME('2026-02-30 00:00:00'), MDYTIME('2000-02-29 00:00:00'), MDYTIME('2100-02-29 00:00:00'), "
     "MDY('2026-01-31 08:00:00'), MDY('2026-06-31 08:00:00'), MDY('2026-02-28 08:00:00')", {},
     "04/30/2026 12:00:00 PM||12/31/2026 11:59:59 PM||02/29/2000 12:00:00 AM||01/31/2026||02/28/2026"},
    {"the hours on a 12-hour clock",
     "SELECT MDYTIME('2026-12-04 00:00:00'), MDYTIME('2026-12-04 11:59:59'), MDYTIME('2026-12-04 12:00:00'), "
     "MDYTIME('2026-12-04 13:01:02'), MDYTIME('2026-12-04 23:00:00')", {},
     "12/04/2026 12:00:00 AM|12/04/2026 11:59:59 AM|12/04/2026 12:00:00 PM|12/04/2026 01:01:02 PM|12/04/2026 11:00:00 PM"},
    {"a place outside its bounds or holding more than digits is no date",
     "SELECT MDYTIME('0000-12-04 09:05:07'), MDYTIME('2026-00-04 09:05:07'), MDYTIME('2026-12-00 09:05:07'), "
     "MDYTIME('2026-12-04 09:05:60'), MDYTIME('2026-1a-04 09:05:07'), MDYTIME('2026-12-04 09:5:007'), "
     "MDY('2026-12-32 09:05:07'), MDYTIME(NULL), MDYTIME('')", {},
     "||||||||"},
    {"the stored form with milliseconds, and a day alone",
     "SELECT MDYTIME('2026-12-04 21:05:07.250'), MDY('2026-12-04'), MDYTIME('2026-12-04')", {},
     "12/04/2026 09:05:07 PM|12/04/2026|12/04/2026 12:00:00 AM"},
    {"a blank date is none", "SELECT DATESET('1900-01-01'), DATESET('2026-01-01 08:00:00'), DATESET(NULL)", {}, "0|1|0"},
    {"days between", "SELECT CAST(julianday('2026-03-01') - julianday('2026-02-27') AS INTEGER)", {}, "2"},
    {"a name found whatever its case", "SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE LastName = ?",
     {QStringLiteral("dela cruz")}, "000123"},
    {"LIKE without regard to case", "SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE LastName LIKE ? ORDER BY HospNum",
     {QStringLiteral("%A%")}, "000123;000124;000125;00012A"},
    {"names ordered without regard to case", "SELECT LastName FROM PATIENT_DATA..tbMaster ORDER BY LastName", {},
     "abad;Bautista;Castro;DELA CRUZ"},
    {"grouped without regard to case",
     "SELECT COUNT(*) FROM (SELECT LastName FROM PATIENT_DATA..tbMaster UNION SELECT 'ABAD') x", {}, "4"},
    {"only digits", "SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE HospNum NOT GLOB '*[^0-9]*' ORDER BY HospNum", {},
     "000123;000124;000125"},
    {"a pattern of letters matched with regard to case on a column that has none",
     "SELECT LastName FROM PATIENT_DATA..tbMaster WHERE LastName GLOB 'Ca*' OR LastName GLOB 'ABAD' "
     "OR LastName GLOB 'DELA [A-Z]*' ORDER BY LastName", {}, "Castro;DELA CRUZ"},
    {"a missing value in its place", "SELECT IFNULL(MiddleName, '-') || '/' || ISNULL(NULL, 'x') FROM PATIENT_DATA..tbMaster WHERE HospNum = ?",
     {QStringLiteral("000124")}, "/x"},
    {"names made of columns ordered by their alias without regard to case",
     "SELECT LastName || ', ' || FirstName AS Name FROM PATIENT_DATA..tbMaster ORDER BY Name COLLATE NOCASE", {},
     "abad, Maria;Bautista, Ana;Castro, Pedro;DELA CRUZ, Juan"},
    {"an age on a day by the calendar",
     "SELECT AGEON('2000-03-01', '2026-02-28 10:00:00', '9'), AGEON('2000-02-29', '2026-02-28', '9'), "
     "AGEON('2000-02-29', '2028-02-29', '9'), AGEON('12/31/1999', '2026-12-31', '9')", {}, "25|25|28|27"},
    {"a registered patient's age on a day",
     "SELECT AGEON(BirthDate, '2026-12-04 23:00:00', Age) FROM PATIENT_DATA..tbMaster WHERE HospNum IN ('000125', '00012A') "
     "ORDER BY HospNum", {}, "45;30"},
    {"the age stored where no birth date, or a later one, is",
     "SELECT AGEON('1900-01-01', '2026-01-01', '41'), AGEON(NULL, '2026-01-01', '42'), "
     "AGEON('2027-01-01', '2026-01-01', '43'), AGEON('', '2026-01-01', NULL) IS NULL", {}, "41|42|43|1"},
    {"an empty text where a number is read equals no number",
     "SELECT CASE WHEN ? = 0 THEN 'equal' ELSE 'none' END, CASE WHEN ? + 0 = 5 THEN 'five' ELSE 'none' END",
     {QStringLiteral(""), QStringLiteral("5")}, "none|five"},
    {"payments in the order they were taken", "SELECT RefNum FROM BILLING..tbcashassessment ORDER BY rowid", {},
     "C9Y;C1Y"},
    {"a slip's printed lines in the order they were written",
     "SELECT ItemID FROM HEMODIALYSIS..tbHemoAssessPrint ORDER BY RefNum, rowid", {}, "HD09;HD01"},
    {"the next number after the highest all-digit one, compared as numbers",
     "SELECT COALESCE(MAX(CAST(HospNum AS INTEGER) COLLATE BINARY), 100000) + 1, MIN(LastName COLLATE BINARY) "
     "FROM PATIENT_DATA..tbMaster WHERE HospNum NOT GLOB '*[^0-9]*'", {}, "126|Castro"},
    {"a value only tested for NULL", "SELECT COUNT(*) FROM PATIENT_DATA..tbMaster WHERE ? IS NULL OR HospNum = ?",
     {QStringLiteral("000125"), QStringLiteral("000125")}, "1"},
    {"a column between month-first dates bound",
     "SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE BirthDate >= TODATETIME(?) AND BirthDate < datetime(TODATETIME(?), '+1 day')",
     {QStringLiteral("12/04/1980"), QStringLiteral("12/05/1980")}, "000125"},
    {"a date no calendar has, compared where no row reaches it",
     "SELECT COUNT(*) FROM PATIENT_DATA..tbMaster WHERE HospNum = 'NONE' AND BirthDate = TODATETIME(?)",
     {QStringLiteral("31/31/2024")}, "0"},
    {"a date no calendar has, compared in a branch never taken",
     "SELECT CASE WHEN ? = '' THEN 'none' WHEN BirthDate >= TODATETIME(?) THEN 'later' ELSE 'before' END "
     "FROM PATIENT_DATA..tbMaster WHERE HospNum = '000125'",
     {QStringLiteral(""), QStringLiteral("31/31/2024")}, "none"},
};

// Tests on this fixture run once for each engine, and each body makes its own database with
// GetParam(). What is asserted here must therefore hold on both; behaviour that belongs to a
// server alone goes into the ServerHospital tests.
class BothEngines : public ::testing::TestWithParam<TestDatabase::Engine>
{
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the body from running, so a server database is not attempted where
        // there is none. The file's half of each test still runs on such a machine.
        if (GetParam() == TestDatabase::Engine::Server && !TestDatabase::serverAvailable())
            GTEST_SKIP() << "no PostgreSQL server: " << qPrintable(TestServer::run().unavailable());
    }
};

// Reads from the record the set stands on to its end. No rows and one row with a single empty
// field both come out as an empty text, so a case that must tell the two apart has to count its
// rows instead.
QString rowsOf(Recordset rs)
{
    QStringList rows;
    for (; !rs.eof(); rs.MoveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.FieldCount(); ++i)
            fields << rs.text(i);
        rows << fields.join(u'|');
    }
    // Two rows of two fields come out as "a|b;c|d". Nothing is escaped, so a value with a bar or a
    // semicolon in it would blur the borders between fields and rows.
    return rows.join(u';');
}

TEST_P(BothEngines, AnswerTheTableOfCasesAlike)
{
    // One database serves the whole table, which works because the cases only read. A case that
    // wrote would change the answers of those after it.
    TestDatabase db(kPatients, false, GetParam());
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The error is caught inside the loop so that a refused statement is reported under its
        // own trace and the remaining cases still run.
        try {
            EXPECT_EQ(rowsOf(db.connection().OpenRecordset(QString::fromUtf8(c.statement), c.values)),
                      QString::fromUtf8(c.rows));
        } catch (const DbError& e) {
            ADD_FAILURE() << qPrintable(e.Description());
        }
    }
}

TEST_P(BothEngines, FieldsAreNamedAsTheStatementSpellsThemAndFoundWhateverTheCase)
{
    TestDatabase db(kPatients, false, GetParam());
    Recordset rs = db.connection().OpenRecordset(
        QStringLiteral("SELECT HospNum AS PatientNumber, LastName AS [Last Name], FirstName FROM PATIENT_DATA..tbMaster "
                       "WHERE HospNum = ?"),
        {QStringLiteral("000125")});
    // Three spellings are tested at once: an alias, a bracketed name with a blank in it and a
    // plain column. The server folds unquoted names, so on that engine the mixed case has to be
    // put back from the statement's text.
    EXPECT_EQ(rs.FieldNames(), (QStringList{QStringLiteral("PatientNumber"), QStringLiteral("Last Name"),
                                            QStringLiteral("FirstName")}));
    // The lookup by name goes without regard to case, unlike the list of names above, which must
    // match letter for letter.
    EXPECT_EQ(rs.text("patientnumber"), QStringLiteral("000125"));
    EXPECT_EQ(rs.text("LAST NAME"), QStringLiteral("Castro"));
}

// A statement naming what the hospital lacks is refused naming it as the statement spelt it, the way
// a sentence of the program names a table.
TEST_P(BothEngines, AMissingObjectIsNamedAsTheStatementSpeltIt)
{
    TestDatabase db(kPatients, false, GetParam());
    // The three cases differ in how the missing thing is written: a table behind its database, a
    // bare column, and a column behind an alias, where the name wanted is the column's without the
    // alias.
    const struct { const char* what; const char* statement; const char* named; } cases[] = {
        {"a table", R"sql(SELECT COUNT(*) FROM HEMODIALYSIS..tbNoSuchRequest)sql", "tbNoSuchRequest"},
        {"a column", R"sql(SELECT NoSuchColumn FROM PATIENT_DATA..tbMaster)sql", "NoSuchColumn"},
        {"a column of a named table", R"sql(SELECT m.NoSuchColumn FROM PATIENT_DATA..tbMaster m)sql", "NoSuchColumn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            db.connection().OpenRecordset(QString::fromLatin1(c.statement));
            ADD_FAILURE() << "the statement ran";
        } catch (const DbError& e) {
            // QString::contains regards case unless told otherwise, so a message naming
            // "tbnosuchrequest", as the server folds it, would not pass.
            EXPECT_TRUE(e.Description().contains(QLatin1String(c.named))) << qPrintable(e.Description());
        }
    }
}

TEST_P(BothEngines, SeveralStatementsAreAllOrNothing)
{
    TestDatabase db(kPatients, false, GetParam());
    // The first statement would succeed by itself. The second repeats the hospital number 000125
    // and is refused, and the check below for 'Maria' shows that the change made by the first went
    // back with it.
    EXPECT_THROW(db.connection().Execute(QStringLiteral(
                     "UPDATE PATIENT_DATA..tbMaster SET FirstName = 'Changed' WHERE HospNum = '000124';"
                     "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName) VALUES ('000125', 'Twice')")),
                 DbError);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT FirstName FROM PATIENT_DATA..tbMaster WHERE HospNum = '000124'")),
              QStringLiteral("Maria"));
    // A failed statement inside a transaction leaves the transaction as it was, as on the file.
    InTransaction(db.connection(), [&] {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET FirstName = 'Kept' WHERE HospNum = '000124'"));
        // EXPECT_THROW swallows the error inside the save, so InTransaction sees none and commits.
        // PostgreSQL normally refuses every further statement once one has failed in a
        // transaction, until it is rolled back or taken back to a savepoint; 'Kept' is stored only
        // if the failed insert was undone by itself.
        EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName) VALUES ('000125', 'x')")),
                     DbError);
    });
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT FirstName FROM PATIENT_DATA..tbMaster WHERE HospNum = '000124'")),
              QStringLiteral("Kept"));
    // A statement whose values' types it does not show, within a save, spoils nothing after it.
    InTransaction(db.connection(), [&] {
        // The server can tell no type for a value that is only compared with NULL and refuses such
        // a statement as written. Nothing here catches an error, so the call must succeed;
        // otherwise the save would end before the update below it.
        db.connection().OpenRecordset(QStringLiteral("SELECT 1 WHERE ? IS NULL AND ? IS NULL"), {QVariant(), QVariant()});
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET FirstName = 'After' WHERE HospNum = '000124'"));
    });
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT FirstName FROM PATIENT_DATA..tbMaster WHERE HospNum = '000124'")),
              QStringLiteral("After"));
}

TEST_P(BothEngines, AMonthFirstDayNoCalendarHasIsRefused)
{
    TestDatabase db(kPatients, false, GetParam());
    // Each day breaks one rule: 29 February in a common year, a 31st in a month of thirty days,
    // month 0, day 0, month 13 and year 0. TODATETIME refuses them with an error, whereas MDYTIME
    // in the table of cases reads an impossible stored date as none.
    for (const char* day : {"02/29/2026", "04/31/2026", "00/10/2026", "12/00/2026", "13/01/2026", "12/04/0000"}) {
        SCOPED_TRACE(day);
        // The date stands in the select list, so it has to be worked out. In the table of cases
        // the same kind of date is bound where no row or branch reaches it, and there it must not
        // be refused.
        EXPECT_THROW(db.connection().OpenRecordset(QStringLiteral(R"sql(SELECT TODATETIME(?))sql"), {QString::fromLatin1(day)}),
                     DbError);
    }
}

// A statement the connection meets for the first time inside a save, whether the database refuses it
// as written or only when it runs, leaves the save going on as before it; run again in the same
// save, with other values, it answers.
TEST_P(BothEngines, AStatementNewToTheConnectionThatFailsInASaveLeavesTheSaveGoingOn)
{
    // Each case runs one statement twice inside one save, first with one set of values and then
    // with another. In the last two, an empty text stands where a number is read: '' = 0 must be
    // false, and the same statement must then take a real 0 and find it equal.
    const struct
    {
        const char* what;
        const char* statement;
        QVariantList first;
        // Null and "" mean different things: null expects a refusal, while "" expects the
        // statement to run and give no rows, as the insert and the update do.
        const char* firstRows;  // null: refused
        QVariantList again;
        const char* againRows;
        // Only the last case gives this a value; the others leave patient 000125 at the 40 of
        // kPatients. In that last case the first run binds 41 but its test '' = 0 fails and writes
        // nothing, and the second binds 42 with 0 and writes, so 42 is left and 41 would be wrong.
        const char* ageAfter = "40";  // the age the save leaves patient 000125
    } cases[] = {
        {"refused as written", R"sql(SELECT NoSuchColumn FROM PATIENT_DATA..tbMaster WHERE HospNum = ?)sql",
         {QStringLiteral("000125")}, nullptr, {QStringLiteral("000124")}, nullptr},
        {"refused when it runs", R"sql(SELECT TODATETIME(?))sql", {QStringLiteral("31/31/2024")}, nullptr,
         {QStringLiteral("12/04/1980")}, "1980-12-04 00:00:00"},
        {"a row refused when it is written",
         R"sql(INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName) VALUES (?, 'Again'))sql",
         {QStringLiteral("000125")}, nullptr, {QStringLiteral("000201")}, ""},
        {"values whose types it does not show",
         R"sql(SELECT COUNT(*) FROM PATIENT_DATA..tbMaster WHERE ? IS NULL OR HospNum = ?)sql",
         {QStringLiteral("000125"), QStringLiteral("000125")}, "1", {QVariant(), QStringLiteral("none")}, "4"},
        {"an empty text where a number is read",
         R"sql(SELECT CASE WHEN ? = 0 THEN 'equal' ELSE 'none' END, HospNum FROM PATIENT_DATA..tbMaster WHERE HospNum = ?)sql",
         {QStringLiteral(""), QStringLiteral("000125")}, "none|000125", {0, QStringLiteral("000125")}, "equal|000125"},
        {"an empty text where a number is written",
         R"sql(UPDATE PATIENT_DATA..tbMaster SET Age = ? WHERE HospNum = ? AND ? = 0)sql",
         {QStringLiteral("41"), QStringLiteral("000125"), QStringLiteral("")}, "", {QStringLiteral("42"), QStringLiteral("000125"), 0}, "",
         "42"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new database, and with it a new connection, for each case: the statement must be one
        // the connection has not met, and the row one case adds must not be counted by another.
        TestDatabase db(kPatients, false, GetParam());
        const QString kept = QStringLiteral("kept %1").arg(++n);
        // Judges one run by its expected rows and keeps the refusal to itself. An error let out of
        // this function would make InTransaction give up the save, and the going on of the save is
        // what is being tested.
        const auto runs = [&](const QVariantList& values, const char* rows) {
            try {
                const QString got = rowsOf(db.connection().OpenRecordset(QString::fromUtf8(c.statement), values));
                EXPECT_TRUE(rows) << "it ran: " << qPrintable(got);
                // When a refusal was expected there is nothing to compare with, and the line above
                // has already reported that the statement ran.
                if (rows)
                    EXPECT_EQ(got, QString::fromUtf8(rows));
            } catch (const DbError& e) {
                EXPECT_FALSE(rows) << qPrintable(e.Description());
            }
        };
        InTransaction(db.connection(), [&] {
            // One write before the two runs and one after them. The first would be lost if a
            // failed statement took the whole transaction back, the second if it left the
            // transaction unusable.
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET FirstName = 'Before' WHERE HospNum = '000124'"));
            runs(c.first, c.firstRows);
            runs(c.again, c.againRows);
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET MiddleName = ? WHERE HospNum = '000124'"), {kept});
        });
        // Read after the commit. The text must hold both halves, for example "Before/kept 1" for
        // the first case; the number ties the second half to this case's own write.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT FirstName || '/' || MiddleName FROM PATIENT_DATA..tbMaster WHERE HospNum = '000124'")),
                  QStringLiteral("Before/") + kept);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT Age FROM PATIENT_DATA..tbMaster WHERE HospNum = '000125'")),
                  QString::fromUtf8(c.ageAfter));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, BothEngines,
                         ::testing::Values(TestDatabase::Engine::File, TestDatabase::Engine::Server),
                         [](const auto& info) {
                             // The engine's name becomes the end of each test's name, as in
                             // Engines/BothEngines.SeveralStatementsAreAllOrNothing/File, so that
                             // one engine can be chosen with a filter. Google Test allows letters,
                             // digits and underscores here, and the names must differ.
                             return info.param == TestDatabase::Engine::File ? std::string("File") : std::string("Server");
                         });

// ---- Every procedure on the server, as on the file ------------------------------------------------

struct Outcome
{
    bool ran = false;
    // Stays 0 when the call is refused, so two engines that both refuse a procedure also agree on
    // the number of rows.
    int rows = 0;
    // The refusal's text goes into the failure message and is not compared: the engines may word
    // an error differently.
    QString said;
};

// Turns a call into a result that can be compared, with a refusal as one of the possible results.
// The values must be in the order in which the procedure declares its parameters.
Outcome callOn(Connection& c, const Procedure& p, const QVariantList& values)
{
    Outcome o;
    try {
        Recordset rs = c.CallProcedure(p.name, values);
        o.ran = true;
        o.rows = rs.RecordCount();
    } catch (const DbError& e) {
        o.said = e.Description();
        // A procedure that fails partway can leave its transaction open. The same connection runs
        // the procedures that follow, and without this rollback they would start inside the failed
        // one.
        if (c.needsRollback())
            c.RollbackTrans();
    }
    return o;
}

// Compares whether each procedure runs and how many rows it gives, not what the rows hold. A
// procedure that refuses these values on both engines counts as alike.
TEST(ServerProcedures, EveryProcedureRunsOnTheServerAsOnTheFile)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase file({}, true, TestDatabase::Engine::File);
    // Both databases are made with the same arguments but for the engine, and every procedure is
    // called on both in the same order. What one call stores is there for the next on either side,
    // so the two stay comparable through the whole catalogue.
    TestDatabase server({}, true, TestDatabase::Engine::Server);
    int called = 0;
    for (const QString& name : ProcedureCatalog::names()) {
        const Procedure* p = ProcedureCatalog::find(name);
        // The procedures that hash keep the key beside the file; the server's key place is its own.
        if (!p || p->native || !p->output.isEmpty())
            continue;
        SCOPED_TRACE(qPrintable(name));
        // Each parameter given a value of its kind: a date where its name says one, else a text of
        // digits, which every other column takes.
        static const QRegularExpression dated(QStringLiteral("date|day|from$|to$"), QRegularExpression::CaseInsensitiveOption);
        // One value for each declared parameter, in order, chosen by name: @Day gets 12/04/2026,
        // @Year gets 2026 and @Rate gets 1. "date" and "day" count anywhere in a name, "from" and
        // "to" only at its end.
        QVariantList values;
        for (const QString& parameter : p->parameters)
            values << (dated.match(parameter).hasMatch() ? QStringLiteral("12/04/2026")
                       : parameter.compare(QStringLiteral("@Year"), Qt::CaseInsensitive) == 0 ? QStringLiteral("2026")
                                                                                             : QStringLiteral("1"));
        const Outcome onFile = callOn(file.connection(), *p, values);
        const Outcome onServer = callOn(server.connection(), *p, values);
        // When one engine runs the procedure and the other refuses it, the refusing side's text is
        // the one filled in, which tells the reader where to look.
        EXPECT_EQ(onServer.ran, onFile.ran) << "file: " << qPrintable(onFile.said) << " server: " << qPrintable(onServer.said);
        EXPECT_EQ(onServer.rows, onFile.rows);
        ++called;
    }
    // Guards the loop itself. Were the catalogue empty, or the conditions above to leave out
    // nearly everything, there would be no difference to find and the test would pass without
    // having compared much.
    EXPECT_GT(called, 100);
}

// ---- What only a server meets ---------------------------------------------------------------------

TEST(ServerHospital, AWorkstationAtAnotherVersionIsRefusedNamingTheCommand)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase db({}, false, TestDatabase::Engine::Server);
    // The newly made hospital must be accepted first, so that the refusals below can be put down
    // to the version and to nothing else.
    EXPECT_NO_THROW(HospitalServer::prepare(db.path()));
    const int latest = HospitalServer::latestServerSchemaVersion();
    // The file and the server number their versions alike. A migration added for one without a
    // step for the other makes the two latest numbers differ here.
    EXPECT_EQ(latest, HospitalServer::latestSchemaVersion()) << "each migration of the file has its server step";
    // The hospital's own row is the owner's to change, as the administrator's command does.
    auto owner = Connection::open(db.pathAs(Logon::Owner));
    // One step to either side of the version this program knows. Each pass sets the version
    // outright, so the second does not depend on what the first left.
    for (const int version : {latest - 1, latest + 1}) {
        // The raw calls take PostgreSQL's own text with $1 for a value, and here they reach the
        // schema corvanta by its own name instead of by the program's Database..table form.
        owner->server()->scalarRaw(QStringLiteral("UPDATE corvanta.hospital SET schema_version = $1"), {version});
        try {
            HospitalServer::prepare(db.path());
            ADD_FAILURE() << "a hospital at version " << version << " was taken";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.Description().contains(QStringLiteral("corvanta-server"))) << qPrintable(e.Description());
            // The message must say which side is behind: latest - 1 has to be called older and
            // latest + 1 newer, since the remedy differs.
            EXPECT_TRUE(e.Description().contains(version < latest ? QStringLiteral("older") : QStringLiteral("newer")))
                << qPrintable(e.Description());
        }
    }
}

// A database whose hospital is gone, its row or its table, is one that holds none, and the start says
// so rather than what the server said of the missing table.
TEST(ServerHospital, ADatabaseWithoutItsHospitalIsRefusedNamingTheCommandThatMakesOne)
{
    SKIP_WITHOUT_SERVER();
    // An empty table and a missing one fail in different ways on the server, no row against an
    // error, and both must lead to the same sentence. Each pass makes its own database because the
    // removal spoils it for good.
    for (const char* removal : {R"sql(DELETE FROM corvanta.hospital)sql", R"sql(DROP TABLE corvanta.hospital)sql"}) {
        SCOPED_TRACE(removal);
        TestDatabase db({}, false, TestDatabase::Engine::Server);
        // The owner's connection is held only by the pointer this statement returns, and the drop
        // or delete is done before the start below looks for the hospital.
        Connection::open(db.pathAs(Logon::Owner))->server()->execRaw(QString::fromLatin1(removal));
        try {
            HospitalServer::prepare(db.path());
            ADD_FAILURE() << "a database without its hospital was taken";
        } catch (const DbError& e) {
            // The sentence begins with a blank because the words before it in the message are left
            // open here; only the part that names the lack and the command is fixed.
            EXPECT_TRUE(e.Description().contains(QStringLiteral(" holds no hospital: the administrator makes one there "
                                                                 "with corvanta-server create.")))
                << qPrintable(e.Description());
        }
    }
}

// A hospital made before a step of the program's functions, as the step's own tests cannot make one:
// the function that step brought is taken away and its version set back to the baseline's.
TEST(ServerHospital, AnUpgradeBringsAnOlderHospitalTheFunctionsOfTheStepsAfterIt)
{
    SKIP_WITHOUT_SERVER();
    // The version the upgrade starts from in this test. The function dropped below is one that a
    // later step creates, so this number must stay below that step's.
    constexpr int kBaselineVersion = 40;
    TestDatabase db({}, false, TestDatabase::Engine::Server);
    auto owner = Connection::open(db.pathAs(Logon::Owner));
    owner->server()->scalarRaw(QStringLiteral(R"sql(UPDATE corvanta.hospital SET schema_version = $1)sql"),
                               {kBaselineVersion});
    owner->server()->execRaw(QStringLiteral(R"sql(DROP FUNCTION corvanta.plain_when(text))sql"));
    const int latest = HospitalServer::latestServerSchemaVersion();
    // The result is the number of steps taken, one for each version: a hospital at 40 with a
    // latest of 43 would give 3. It runs under the owner's log-on, which may change the schema.
    EXPECT_EQ(HospitalServer::upgradeOnServer(db.pathAs(Logon::Owner), {}), latest - kBaselineVersion);
    EXPECT_NO_THROW(HospitalServer::prepare(db.path()));
    // Uses the functions as a workstation would after the upgrade. 13:05:07 reads as 01:05:07 PM,
    // and a birth date of 2000-12-04 gives 26 on the birthday in 2026, not the stored 9 bound
    // beside it.
    EXPECT_EQ(rowsOf(db.connection().OpenRecordset(QStringLiteral(R"sql(
SELECT MDYTIME('2026-12-04 13:05:07'), MDY('2026-12-31 00:00:00'), AGEON('2000-12-04', '2026-12-04 08:00:00', '9'))sql"))),
              QStringLiteral("12/04/2026 01:05:07 PM|12/31/2026|26"));
}

// A statement the server runs in parallel workers reads a date written month first (the long way,
// which traps an error) in the statement's own process.
TEST(ServerHospital, ADateReadTheLongWayInAStatementRunInParallelIsRead)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase db(kPatients, false, TestDatabase::Engine::Server);
    // Gives all four patients a birth date that is not in the stored form and has no seconds. The
    // quick reading by places does not fit it, so the functions have to take the longer way; the
    // answer shows the seconds filled in as 00.
    db.connection().Execute(QStringLiteral(R"sql(UPDATE PATIENT_DATA..tbMaster SET BirthDate = '12/05/1980 08:00 PM')sql"));
    // The setting that forces a parallel plan changed its name with PostgreSQL 16, so the name is
    // picked from the server's version. The last argument, false, makes it hold for the session;
    // with true it would end with this statement's transaction and not reach the query below.
    db.connection().server()->execRaw(QStringLiteral(R"sql(
SELECT set_config(CASE WHEN current_setting('server_version_num')::int >= 160000 THEN 'debug_parallel_query'
                       ELSE 'force_parallel_mode' END, 'on', false))sql"));
    EXPECT_EQ(rowsOf(db.connection().OpenRecordset(QStringLiteral(R"sql(
SELECT MDYTIME(BirthDate), MDY(BirthDate) FROM PATIENT_DATA..tbMaster WHERE HospNum = ?)sql"),
                                                   {QStringLiteral("000125")})),
              QStringLiteral("12/05/1980 08:00:00 PM|12/05/1980"));
}

TEST(ServerHospital, ALogOnWithoutTheUnitsRoleIsRefusedAtTheStart)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase db({}, false, TestDatabase::Engine::Server);
    // A unit of this test's own, so that granting it to the run's outsider lets no other test in.
    auto adminConnection = Connection::open(db.pathAs(Logon::Admin));
    // A reference into the connection, good for as long as adminConnection lives, which is to the
    // end of the test.
    ServerEngine& admin = *adminConnection->server();
    const QString stranger = TestServer::run().roleName(Logon::Outsider);
    // Roles belong to the whole server and not to one database, so a fixed name could collide with
    // another run. The run's prefix and the process number keep them apart.
    const QString unit = QStringLiteral("%1unit_%2").arg(TestServer::run().runPrefix()).arg(QCoreApplication::applicationPid());
    const QString database = admin.scalarRaw(QStringLiteral("SELECT current_database()"));
    // The drop first clears away a role of the same name that an interrupted run may have left, as
    // process numbers come round again.
    admin.execRaw(QStringLiteral("DROP ROLE IF EXISTS %1; CREATE ROLE %1 NOLOGIN").arg(unit));
    // The server lets the log-on reach the database; the hospital alone is to refuse it.
    admin.execRaw(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(database, stranger));
    // The hospital's row says which role lets a log-on in. Pointing it at the new role, which has
    // no members yet, is what shuts the outsider out.
    admin.scalarRaw(QStringLiteral("UPDATE corvanta.hospital SET unit_role = $1"), {unit});
    const QString asStranger = db.pathAs(Logon::Outsider);
    try {
        HospitalServer::prepare(asStranger);
        ADD_FAILURE() << "a log-on without the unit's role was let in";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.Description().contains(stranger)) << qPrintable(e.Description());
        EXPECT_TRUE(e.Description().contains(QStringLiteral("grants it the unit's role"))) << qPrintable(e.Description());
        // The message has to be enough for an administrator to act on: who was refused, which role
        // is lacking and that granting it is the remedy.
        EXPECT_TRUE(e.Description().contains(unit)) << qPrintable(e.Description());
    }
    // Granted the role, the same log-on starts.
    admin.execRaw(QStringLiteral("GRANT %1 TO %2").arg(unit, stranger));
    EXPECT_NO_THROW(HospitalServer::prepare(asStranger));
    // The outsider's role is shared by the run and outlives this database, so both grants are
    // taken back before the unit is dropped. The checks above use EXPECT and not ASSERT, so a
    // failed one still reaches this clean-up.
    admin.execRaw(QStringLiteral("REVOKE %1 FROM %2").arg(unit, stranger));
    admin.execRaw(QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM %2").arg(database, stranger));
    admin.execRaw(QStringLiteral("DROP ROLE %1").arg(unit));
}

TEST(ServerHospital, WritersRunOneAtATimeAndAWriterBehindAnotherIsToldTheHospitalIsBusy)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase db(kPatients, false, TestDatabase::Engine::Server);
    auto first = Connection::open(db.path());
    auto second = Connection::open(db.path());
    // Keeps the test short: the second connection gives up its wait for the writer's turn after
    // this time instead of the usual one.
    second->setCommandTimeout(1);
    first->BeginTrans();
    first->Execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET FirstName = 'First' WHERE HospNum = '000124'"));
    try {
        // The refusal must come when the save begins and not at its first write, so that a user is
        // told before any of the work is done.
        second->BeginTrans();
        ADD_FAILURE() << "a second writer began while the first wrote";
        // Reached only if the begin succeeded. It closes that transaction so the checks below do
        // not run inside it.
        second->RollbackTrans();
    } catch (const DbError& e) {
        EXPECT_EQ(e.Description(), Connection::busyText());
    }
    // A reader is not held up.
    EXPECT_EQ(second->OpenRecordset(QStringLiteral("SELECT FirstName FROM PATIENT_DATA..tbMaster WHERE HospNum = '000124'"))
                  .text(0),
              QStringLiteral("Maria"));
    // Up to here the first writer's change was its own: the reader above still got 'Maria'. The
    // commit ends the first writer's turn, and the same connection that was refused can now save.
    first->CommitTrans();
    EXPECT_NO_THROW(InTransaction(*second, [&] {
        second->Execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET FirstName = 'Second' WHERE HospNum = '000124'"));
    }));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT FirstName FROM PATIENT_DATA..tbMaster WHERE HospNum = '000124'")),
              QStringLiteral("Second"));
}

TEST(ServerHospital, AServerGoneDuringASaveIsNamedAndNothingIsHalfWritten)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase db(kPatients, false, TestDatabase::Engine::Server);
    auto workstation = Connection::open(db.path());
    // The number of the server process behind this one connection. Ending that process cuts off
    // the workstation and leaves db's own connection open to do the ending and to look at the
    // result.
    const QString pid = workstation->server()->scalarRaw(QStringLiteral("SELECT pg_backend_pid()"));
    try {
        InTransaction(*workstation, [&] {
            workstation->Execute(
                QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName) VALUES ('000200', 'HALF')"));
            // Sent from the other connection while the save has an insert that is not committed.
            // The workstation's connection learns of the loss at its next statement, not here.
            db.connection().server()->scalarRaw(QStringLiteral("SELECT pg_terminate_backend($1)"), {pid});
            workstation->Execute(
                QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET FirstName = 'x' WHERE HospNum = '000200'"));
        });
        ADD_FAILURE() << "the save went on without its server";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.Description().contains(QStringLiteral("was lost"))) << qPrintable(e.Description());
        // A unit may have more than one server in its settings, so the message must say which one
        // was lost, besides saying that it was.
        EXPECT_TRUE(e.Description().contains(workstation->server()->serverName())) << qPrintable(e.Description());
    }
    // Counted over the connection that stayed open. The server drops the open transaction of an
    // ended process, and the program must not have sent the insert again by itself.
    EXPECT_EQ(db.count(QStringLiteral("PATIENT_DATA..tbMaster"), QStringLiteral("HospNum = '000200'")), 0);
}

// The same, the statement after the server went one the connection has run before.
TEST(ServerHospital, AServerGoneBeforeAStatementRunBeforeIsNamedAndNothingIsHalfWritten)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase db(kPatients, false, TestDatabase::Engine::Server);
    auto workstation = Connection::open(db.path());
    const QString pid = workstation->server()->scalarRaw(QStringLiteral("SELECT pg_backend_pid()"));
    const QString update = QStringLiteral(R"sql(UPDATE PATIENT_DATA..tbMaster SET FirstName = ? WHERE HospNum = ?)sql");
    // Run once before the save, and committed, so that the connection already knows the statement
    // when the server goes. 'Once' also marks the patient whose value must come through unchanged.
    workstation->Execute(update, {QStringLiteral("Once"), QStringLiteral("000124")});
    try {
        InTransaction(*workstation, [&] {
            workstation->Execute(update, {QStringLiteral("Half"), QStringLiteral("000125")});
            db.connection().server()->scalarRaw(QStringLiteral("SELECT pg_terminate_backend($1)"), {pid});
            // The loss must end the save. Were the connection opened anew in silence and this
            // statement run on it, patient 000124 would be stored as 'Half' while the change to
            // 000125 was lost, which is the half-written state the counts below rule out.
            workstation->Execute(update, {QStringLiteral("Half"), QStringLiteral("000124")});
        });
        ADD_FAILURE() << "the save went on without its server";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.Description().contains(QStringLiteral("was lost"))) << qPrintable(e.Description());
    }
    EXPECT_EQ(db.count(QStringLiteral("PATIENT_DATA..tbMaster"), QStringLiteral("FirstName = 'Half'")), 0);
    EXPECT_EQ(db.count(QStringLiteral("PATIENT_DATA..tbMaster"), QStringLiteral("FirstName = 'Once'")), 1);
}

// A statement that runs past the command's time is stopped and told so; the connection goes on.
TEST(ServerHospital, AStatementPastItsTimeIsStoppedAndTheConnectionGoesOn)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase db(kPatients, false, TestDatabase::Engine::Server);
    auto workstation = Connection::open(db.path());
    workstation->setCommandTimeout(1);
    // pg_sleep is worked out again for each row, so a bound 1 takes about a second for each of the
    // four patients, past the time allowed, while a bound 0 returns at once. The same text can
    // therefore be made slow or quick by its value alone.
    const QString slow = QStringLiteral(R"sql(SELECT COUNT(*) FROM PATIENT_DATA..tbMaster WHERE pg_sleep(?) IS NULL)sql");
    for (const bool known : {false, true}) {
        SCOPED_TRACE(known ? "a statement run before" : "a statement new to the connection");
        // The second pass first lets the statement finish with a sleep of 0, so that the time
        // limit is tested on a statement already run on this connection as well as on a new one.
        if (known)
            workstation->OpenRecordset(slow, {0});
        try {
            workstation->OpenRecordset(slow, {1});
            ADD_FAILURE() << "the statement ran past its time";
        } catch (const DbError& e) {
            EXPECT_EQ(e.Description(), QStringLiteral("Query timeout expired"));
        }
        // The same connection must answer directly afterwards: stopping a statement is not to cost
        // the workstation its connection.
        EXPECT_EQ(workstation->OpenRecordset(QStringLiteral(R"sql(SELECT COUNT(*) FROM PATIENT_DATA..tbMaster)sql")).text(0),
                  QStringLiteral("4"));
    }
}

TEST(ServerHospital, EveryStampIsTheServersClockNotTheWorkstations)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase db(kPatients, false, TestDatabase::Engine::Server);
    // The server's day is fourteen hours ahead of every workstation's, whatever the zone they keep.
    const QString database = db.connection().server()->scalarRaw(QStringLiteral("SELECT current_database()"));
    // A setting made with ALTER DATABASE reaches sessions that begin after it. The workstation is
    // therefore opened below this statement; a connection already open would keep its old zone.
    Connection::open(db.pathAs(Logon::Owner))
        ->server()
        ->execRaw(QStringLiteral("ALTER DATABASE %1 SET TimeZone = 'Etc/GMT-14'").arg(database));
    auto workstation = Connection::open(db.path());
    workstation->Execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET DateCreated = GETDATE() WHERE HospNum = ?"),
                         {QStringLiteral("000123")});
    const QDateTime stamped = DateText::parse(
        db.scalar(QStringLiteral("SELECT DateCreated FROM PATIENT_DATA..tbMaster WHERE HospNum = '000123'")));
    // The zone's sign is turned round by convention: Etc/GMT-14 lies fourteen hours ahead of UTC.
    // The server's wall clock is thus UTC plus 50,400 seconds.
    const QDateTime serverNow = QDateTime::currentDateTimeUtc().addSecs(14 * 3600);
    // The stamp is stored without a zone. Its date and time are labelled UTC here and compared
    // with UTC moved by the same fourteen hours, so the workstation's own zone plays no part in
    // the difference; a minute is left for the run itself.
    EXPECT_LT(std::abs(QDateTime(stamped.date(), stamped.time(), QTimeZone::utc()).secsTo(serverNow)), 60)
        << qPrintable(stamped.toString(Qt::ISODate));
    EXPECT_LT(std::abs(workstation->statementTime().secsTo(stamped)), 60);
    EXPECT_GT(std::abs(QDateTime::currentDateTime().secsTo(stamped)), 3600);
}

// A large table is read by the server's parallel workers, and the month-first date a window binds
// is read there too: in a block that traps a date no calendar has, which a parallel reading may not
// enter. The plan a large table gets is asked of the few rows here.
TEST(ServerHospital, AMonthFirstDateIsReadInAStatementTheServerRunsInParallel)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase db(kPatients, false, TestDatabase::Engine::Server);
    auto workstation = Connection::open(db.path());
    // 160000 stands for version 16, where the setting was renamed; setting the old name on a newer
    // server, or the new one on an older, would be an error.
    const bool renamed = workstation->server()->scalarRaw(QStringLiteral("SHOW server_version_num")).toInt() >= 160000;
    // With the costs of parallel work and the smallest table size set to 0, the planner has no
    // reason to avoid workers even for four rows. The settings belong to this session, so the
    // query must run on the same connection.
    workstation->server()->execRaw(QStringLiteral(R"sql(
        SET %1 = on; SET parallel_setup_cost = 0; SET parallel_tuple_cost = 0; SET min_parallel_table_scan_size = 0)sql")
                                       .arg(renamed ? QStringLiteral("debug_parallel_query") : QStringLiteral("force_parallel_mode")));
    try {
        // The bound date reads as 2028-02-29 21:05:07, later than 2000, so all four patients
        // count. PostgreSQL does not let a parallel worker open the subtransaction that trapping
        // an error needs, so an unsuitable plan would show as an error and not as a wrong number.
        EXPECT_EQ(rowsOf(workstation->OpenRecordset(QStringLiteral(R"sql(
            SELECT COUNT(*) FROM PATIENT_DATA..tbMaster WHERE TODATETIME(?) > '2000-01-01')sql"),
                                                    {QStringLiteral("02/29/2028 09:05:07 PM")})),
                  QStringLiteral("4"));
    } catch (const DbError& e) {
        ADD_FAILURE() << qPrintable(e.Description());
    }
}

// The server's plan of a statement of the program, as the server translates it, run with `value` for
// each of its values; `options` are EXPLAIN's.
QString planOf(ServerEngine& server, const char* statement, const QString& value, const QString& options)
{
    // The statement goes through the program's own translator, so the plan is that of the text a
    // workstation sends, with the subquery put round a bound date.
    const Dialect::ServerStatement translated = Dialect::translateForServer(QString::fromUtf8(statement));
    server.execRaw(QStringLiteral("PREPARE probe AS ") + translated.sql);
    QStringList values;
    for (qsizetype i = 0; i < translated.places.size(); ++i)
        values << value;
    // The value is written into the text as it stands, so callers give it as an SQL literal with
    // its quotes. A statement of two places gets ('12/04/2026','12/04/2026'), one of none gets no
    // brackets, because EXECUTE takes no empty list. Callers ask for FORMAT JSON since that plan
    // comes as one value; the plain form comes as a row for each line, of which a single value
    // would be the first.
    const QString plan = server.scalarRaw(QStringLiteral("EXPLAIN (%1) EXECUTE probe%2")
                                              .arg(options, values.isEmpty() ? QString() : u'(' + values.join(u',') + u')'));
    // A prepared name lasts for the whole session. Without this the next call on the same
    // connection would be refused because "probe" exists already.
    server.execRaw(QStringLiteral("DEALLOCATE probe"));
    return plan;
}

// A day or a moment the program binds and compares an indexed column with is found through the
// column's index: the log book's lines of one send, a list's registrations between two days.
TEST(ServerHospital, AColumnComparedWithADateBoundIsFoundThroughItsIndex)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase db({}, false, TestDatabase::Engine::Server);
    auto workstation = Connection::open(db.path());
    ServerEngine& server = *workstation->server();
    // The tables hold too few rows for an index to pay, and the planner would read them through.
    // This makes such a reading look very dear without forbidding it, so an index is used where
    // the comparison can use one.
    server.execRaw(QStringLiteral("SET enable_seqscan = off"));
    const struct { const char* statement; const char* index; } cases[] = {
        {R"sql(SELECT LogBookID FROM STATION..tbNurseLogBook WHERE RequestDate = TODATETIME(?) AND RevenueID = 'LB')sql",
         "ixnurselogbookrequestdate"},
        {R"sql(SELECT HemoNum FROM HEMODIALYSIS..tbHemoMaster
               WHERE AdmDate >= TODATETIME(?) AND AdmDate < datetime(TODATETIME(?), '+1 day'))sql",
         "ixhemomasteradmdate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        const QString plan = planOf(server, c.statement, QStringLiteral("'12/04/2026'"), QStringLiteral("FORMAT JSON"));
        // The index's name alone is not enough: an index can also be read from end to end and the
        // rows sifted afterwards. "Index Cond" shows that the comparison itself leads the search.
        // The names are in small letters because the server folds them.
        EXPECT_TRUE(plan.contains(QLatin1String("\"Index Name\": \"") + QLatin1String(c.index)) && plan.contains(QLatin1String("Index Cond")))
            << qPrintable(plan);
    }
}

// A search of the emergency room by name reads the names its index finds and each one's visits
// through the visits' index, as the file does. The server, counting an index's page read out of order
// at four times the next one, would hash every emergency visit of the hospital by its number
// instead, a comparison without regard to case each (22 ms against 3 at 100,000 patients).
TEST(ServerHospital, TheEmergencyRoomsNameSearchReadsEachNamesVisitsThroughTheirIndex)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase db({}, false, TestDatabase::Engine::Server);
    // 20,000 patients with a visit to the emergency room each, 100 to a last name: a search for
    // "NAME17" finds 1,100 of them (NAME17, NAME170 to NAME179), the share the large hospital's
    // common starts find.
    auto owner = Connection::open(db.pathAs(Logon::Owner));
    // Patient i gets last name i % 200, so NAME17 belongs to 17, 217, 417 and so on, 100 in all,
    // and each patient has one visit under the same padded number. ANALYZE at the end gives the
    // planner true counts; without them its choice between a hash and the index would rest on
    // guesses.
    owner->server()->execRaw(QStringLiteral(R"sql(
        INSERT INTO patient_data."tbmaster" (HospNum, LastName, FirstName)
        SELECT lpad(i::text, 7, '0'), 'NAME' || (i % 200), 'FIRST' || i FROM generate_series(1, 20000) i;
        INSERT INTO patient_data."tboutpatient" (IDNum, HospNum, AdmDate, ERNum)
        SELECT 'E' || i, lpad(i::text, 7, '0'), '2026-01-01 08:00:00', 'ER' || i FROM generate_series(1, 20000) i;
        ANALYZE)sql"));
    auto workstation = Connection::open(db.path());
    ServerEngine& server = *workstation->server();
    const Procedure* search = ProcedureCatalog::find(QStringLiteral("HEMODIALYSIS..sp_Get_HemoPatient"));
    // PREPARE takes a single statement, so the procedure must consist of exactly one. ASSERT stops
    // the test before first() is called on an empty list or a null pointer is followed.
    ASSERT_TRUE(search && search->sourceStatements.size() == 1);
    const Dialect::ServerStatement translated = Dialect::translateForServer(search->sourceStatements.first());
    // The keys are in small letters because each place is lowered before it is looked up; the
    // spelling in the procedure's text does not matter. The values carry their quotes, as they are
    // written into the statement.
    const QHash<QString, QString> values{{QStringLiteral("@kind"), QStringLiteral("'E'")},
                                         {QStringLiteral("@lastname"), QStringLiteral("'NAME17'")}};
    QStringList bound;
    // Follows the order of the translated marks, so that the list fits $1, $2 and onwards. A
    // parameter without a value here is bound as an empty text.
    for (const QString& place : translated.places)
        bound << values.value(place.toLower(), QStringLiteral("''"));
    server.execRaw(QStringLiteral("PREPARE probe AS ") + translated.sql);
    // ANALYZE runs the search for real and reports the rows each step gave, which the check on 500
    // below needs; a plain EXPLAIN would show only estimates.
    const QString plan = server.scalarRaw(QStringLiteral("EXPLAIN (ANALYZE, COSTS OFF, FORMAT JSON) EXECUTE probe(%1)").arg(bound.join(u',')));
    EXPECT_TRUE(plan.contains(QLatin1String("\"Actual Rows\": 500"))) << qPrintable(plan);
    EXPECT_TRUE(plan.contains(QLatin1String("Nested Loop"))) << qPrintable(plan);
    // The inner side of the loop looks up the visits by the patient's number, once for each name
    // found. Together with the absence of the word Hash anywhere in the plan, this rules out
    // reading all the visits to build a table of them.
    EXPECT_TRUE(plan.contains(QLatin1String("\"Index Cond\": \"(hospnum = e.hospnum)\""))) << qPrintable(plan);
    EXPECT_FALSE(plan.contains(QLatin1String("Hash"))) << qPrintable(plan);
}

// A list whose day the server cannot weigh while it plans looks dear to it, and a statement it
// thinks dear it would compile to machine code before every run: 114 ms of the day's list's 144.
// A date a statement reads for each row is read in place, its shape matched by the server's own LIKE
// (the program's LIKE without regard to case, a function put in place as well, would be planned
// again for every date the statement reads); an age on a day is a call of its own, planned once for
// the connection, not spelt out in every statement that reads one.
TEST(ServerHospital, TheDateFunctionsCostTheServersPlannerLittle)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase db({}, false, TestDatabase::Engine::Server);
    auto workstation = Connection::open(db.path());
    ServerEngine& server = *workstation->server();
    // Each case names a text the plan must hold and one it must not. The first two want the date's
    // shape test spelt out in the plan with ~~, the server's LIKE, and not ~~*, which is its
    // ILIKE. The third wants the opposite: a call of ageon left standing and no date pattern,
    // which would show that the function had been spelt out.
    const struct
    {
        const char* statement;
        const char* shown;
        const char* notShown;
    } cases[] = {
        {R"sql(SELECT MDYTIME(AdmDate), MDY(AdmDate) FROM HEMODIALYSIS..tbHemoMaster)sql",
         "OPERATOR(pg_catalog.~~) '____-__-__ __:__:__'", "~~*"},
        {R"sql(SELECT HemoNum FROM HEMODIALYSIS..tbHemoMaster WHERE date(AdmDate) = ?)sql",
         "OPERATOR(pg_catalog.~~) '____-__-__ __:__:__'", "~~*"},
        {R"sql(SELECT AGEON(BirthDate, GETDATE(), Age) FROM PATIENT_DATA..tbMaster WHERE HospNum = ?)sql", "ageon(",
         "____-__-__"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        // VERBOSE is needed because it prints the expressions of the select list; without it the
        // functions in the first and third statements, which filter nothing, would not show in the
        // plan at all.
        const QString plan =
            planOf(server, c.statement, QStringLiteral("'2026-12-04'"), QStringLiteral("VERBOSE, COSTS OFF, FORMAT JSON"));
        EXPECT_TRUE(plan.contains(QLatin1String(c.shown))) << qPrintable(plan);
        EXPECT_FALSE(plan.contains(QLatin1String(c.notShown))) << qPrintable(plan);
    }
}

TEST(ServerHospital, AWorkstationsStatementsRunWithoutBeingCompiledFirst)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase db(kPatients, false, TestDatabase::Engine::Server);
    // Three series of 1,000 multiply to 1,000,000,000 rows, far dearer than the cost at which
    // PostgreSQL by default compiles a statement. EXPLAIN without ANALYZE only plans it, so the
    // test takes no time.
    const QString plan = Connection::open(db.path())->server()->scalarRaw(QStringLiteral(R"sql(
        EXPLAIN (FORMAT JSON) SELECT count(*) FROM generate_series(1, 1000) a, generate_series(1, 1000) b,
                                                   generate_series(1, 1000) c)sql"));
    // The check after this one looks for something absent, which an empty or failed answer would
    // satisfy too. This makes sure there is a plan to look at.
    ASSERT_TRUE(plan.contains(QLatin1String("\"Plan\""))) << qPrintable(plan);
    EXPECT_FALSE(plan.contains(QLatin1String("\"JIT\""))) << qPrintable(plan);
}

TEST(ServerHospital, TheAccessCodeKeyOfAServerHospitalIsTheWorkstationUsersOwnFile)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase db({}, false, TestDatabase::Engine::Server);
    QTemporaryDir home;
    const QString keyFile = home.path() + QStringLiteral("/AccessCode.conf");
    // Points the program at a file in the temporary folder before the key is first asked for, so
    // the test does not touch the file of the user who runs it.
    qputenv("CORVANTA_ACCESS_CODE_FILE", keyFile.toUtf8());
    // There is no key file yet, and the first request makes one, which the next line checks. Later
    // connections are measured against this key.
    const CipherKey made = AccessCodes::installationCipher(db.connection());
    ASSERT_TRUE(QFileInfo::exists(keyFile));
    // Masks out the owner's own rights and asks that nothing is left: neither the group nor others
    // may read or write the file.
    EXPECT_EQ(QFileInfo(keyFile).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFileDevice::Permissions());
    // Another workstation with the installation's file copied to it reads the same values.
    auto workstation = Connection::open(db.path());
    EXPECT_TRUE(AccessCodes::installationCipher(*workstation) == made);
    // One without it is told what to copy, and where.
    qputenv("CORVANTA_ACCESS_CODE_FILE", (home.path() + QStringLiteral("/elsewhere.conf")).toUtf8());
    auto third = Connection::open(db.path());
    try {
        // The file is missing here just as it was at the first request, yet now a refusal is
        // wanted. The hospital already has its key, and a fresh one made here would not match what
        // the other workstations read and write.
        AccessCodes::installationCipher(*third);
        ADD_FAILURE() << "a workstation without the key file checked access codes";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.Description().contains(QStringLiteral("Copy the installation's file"))) << qPrintable(e.Description());
        EXPECT_TRUE(e.Description().contains(third->server()->serverName())) << qPrintable(e.Description());
    }
    // The environment belongs to the whole process, so the setting is taken out again for the
    // tests that run after this one.
    qunsetenv("CORVANTA_ACCESS_CODE_FILE");
}

TEST(ServerHospital, AUserAddedOnTheServerSignsOnThere)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase db({}, false, TestDatabase::Engine::Server);
    clsSignedOn::NewUser user;
    user.userId = QStringLiteral("NURSE2");
    user.employeeCode = QStringLiteral("E-2");
    user.lastName = QStringLiteral("Santos");
    // The same department is given twice on purpose: adding the user must cope with the repeat
    // instead of failing on it.
    user.departments = {QStringLiteral("9"), QStringLiteral("9")};
    clsSignedOn::addUser(db.path(), user, QStringLiteral("a long pass"));
    // A second user of the same id is refused with an error, and the sign-on below shows that the
    // refused attempt did not disturb the first.
    EXPECT_THROW(clsSignedOn::addUser(db.path(), user, QStringLiteral("a long pass")), DbError);
    clsSignedOn component(db.path());
    component.setPasswordDeptCode(QStringLiteral("9"));
    // signOn answers with the reason for a refusal, and an empty text means the user is signed on.
    // The id is given in small letters although it was added in capitals, so with the right
    // password the next line passes only if case does not count.
    EXPECT_FALSE(component.signOn(QStringLiteral("nurse2"), QStringLiteral("wrong pass")).isEmpty());
    EXPECT_EQ(component.signOn(QStringLiteral("nurse2"), QStringLiteral("a long pass")), QString());
    EXPECT_EQ(component.ServerName(), component.SQLConnection().server()->serverName());
}

TEST(ServerHospital, TheConnectionTextOtherComponentsOpenCarriesNoPassword)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase db({}, false, TestDatabase::Engine::Server);
    // The log-on's own password, written in the text as a workstation's setting might.
    const QString secret = TestServer::run().password(Logon::Workstation);
    // An empty text is contained in every text, so with no password the check below would fail for
    // a reason that has nothing to do with the connection text.
    ASSERT_FALSE(secret.isEmpty());
    // The path of a server database is a line of keyword=value settings, so one more setting can
    // simply be added behind a blank.
    auto c = Connection::open(db.path() + QStringLiteral(" password=") + secret);
    EXPECT_FALSE(c->ConnectionString().contains(secret)) << qPrintable(c->ConnectionString());
    // Leaving the password out must not make the text useless: another component has to be able to
    // open the same hospital from it. The count of 0 is that of a hospital made without patients.
    auto again = Connection::openConnectionString(c->ConnectionString());
    EXPECT_EQ(again->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster")).text(0), QStringLiteral("0"));
}

// Needs no PostgreSQL server and so does not skip without one.
TEST(ServerHospital, AServerThatCannotBeReachedIsNamed)
{
    try {
        // A host that begins with a slash is, to the client library, the folder of a local socket.
        // This one does not exist, so the attempt fails without any network, and the connect
        // timeout bounds the wait in any case.
        Connection::open(QStringLiteral("host=/nonexistent/corvanta port=5999 dbname=hemo connect_timeout=2"));
        ADD_FAILURE() << "no server answered, yet a connection opened";
    } catch (const DbError& e) {
        // The message puts together the database, the host and the port from the settings, so a
        // mistyped place can be recognised. Only its beginning is compared, because what follows
        // may depend on the system.
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("The hospital server hemo on /nonexistent/corvanta:5999 cannot be reached")))
            << qPrintable(e.Description());
    }
}

} // namespace
