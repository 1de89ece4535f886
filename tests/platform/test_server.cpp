#include "base/DateText.h"
#include "base/DbError.h"
#include "platform/ProgramStart.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/ProcedureCatalog.h"
#include "platform/server/ServerClock.h"
#include "platform/server/ServerFunctions.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

#include <QDir>
#include <QPoint>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(HospitalServer, TheEnvironmentNamesAnotherDatabaseFile)
{
    qputenv("CORVANTA_DATABASE", "/tmp/elsewhere/hospital-test.sqlite");
    EXPECT_EQ(HospitalServer::databasePath(), "/tmp/elsewhere/hospital-test.sqlite");
    qunsetenv("CORVANTA_DATABASE");
    EXPECT_TRUE(HospitalServer::databasePath().endsWith("/hospital.sqlite"));
}

TEST(HospitalServer, AFreshFileGetsEveryMigrationAndTheDemoOnlyOnce)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/h.sqlite";
    HospitalServer::prepare(path, true);
    EXPECT_EQ(HospitalServer::schemaVersion(path), HospitalServer::latestSchemaVersion());
    auto c = Connection::open(path);
    const int users = c->query("SELECT COUNT(*) FROM Password..tbPasswordUser").Fields(0).toInt();
    ASSERT_GT(users, 0);
    c->exec("UPDATE PATIENT_DATA..tbHospitalInfo SET company = 'Changed by the user'");
    c.reset();
    HospitalServer::prepare(path, true);
    c = Connection::open(path);
    EXPECT_EQ(c->query("SELECT COUNT(*) FROM Password..tbPasswordUser").Fields(0).toInt(), users);
    EXPECT_EQ(c->query("SELECT company FROM PATIENT_DATA..tbHospitalInfo").text(0), "Changed by the user");
}

TEST(HospitalServer, ConnectionsUseWalForeignKeysAndTheServerClock)
{
    SKIP_ON_SERVER();
    TestDatabase db;
    EXPECT_EQ(db.scalar("PRAGMA journal_mode").toLower(), "wal");
    EXPECT_EQ(db.scalar("PRAGMA foreign_keys"), "1");
    // A list's pages at a hospital's size fit the cache: 8 MB (in kB, as the library counts them).
    EXPECT_EQ(db.scalar("PRAGMA cache_size"), "-8192");
    ServerClock::setFixed(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
    EXPECT_EQ(db.scalar("SELECT GETDATE()"), "2024-02-29 23:59:59");
    EXPECT_EQ(db.scalar("SELECT MDYTIME(TODATETIME('02/29/2024 11:59:59 PM'))"), "02/29/2024 11:59:59 PM");
    ServerClock::reset();
    EXPECT_THROW(db.scalar("SELECT TODATETIME('31/31/2024')"), DbError);
}

// Every row and trigger of one statement sees one time, however long the statement runs; the next
// statement reads the clock again.
TEST(HospitalServer, TheServerClockIsReadOnceForEachStatement)
{
    SKIP_ON_SERVER();
    ServerFunctions::add(QStringLiteral("TESTCLOCKSTEP"), 1, [](Connection&, const QVariantList& a) {
        ServerClock::setFixed(ServerClock::now().addSecs(1));
        return a[0];
    });
    TestDatabase db;
    ServerClock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    Recordset rs = db.query("WITH n(i) AS (VALUES (1), (2), (3)) SELECT TESTCLOCKSTEP(i), GETDATE() FROM n");
    QStringList seen;
    for (; !rs.eof(); rs.MoveNext())
        seen << rs.text(1);
    EXPECT_EQ(seen, QStringList(3, QStringLiteral("2026-12-14 09:00:01")));
    EXPECT_EQ(db.scalar("SELECT GETDATE()"), "2026-12-14 09:00:03");
    ServerClock::reset();
}

// A statement may compute a function of constants once only where its value is its arguments'
// alone: a salted hash and the clock are computed for every row as they always were.
// The hash serves the file's own schema steps; a hospital on a server is made at its version, with
// no code to hash.
TEST(HospitalServer, OnlyAFunctionOfItsArgumentsAloneIsComputedOnceForAStatement)
{
    TestDatabase db;
    ServerClock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    Recordset rs = db.query(QString::fromLatin1(db.onServer() ? R"sql(
WITH n(i) AS (VALUES (1), (2))
SELECT NULL, MDY('2026-12-14 09:00:00'), TODATETIME('12/14/2026'), DATESET('2026-12-14') FROM n)sql"
                                                              : R"sql(
WITH n(i) AS (VALUES (1), (2))
SELECT ACCESSCODEHASH('SAME CODE'), MDY('2026-12-14 09:00:00'), TODATETIME('12/14/2026'), DATESET('2026-12-14')
FROM n)sql"));
    ServerClock::reset();
    ASSERT_EQ(rs.RecordCount(), 2);
    const QString firstHash = rs.text(0);
    EXPECT_EQ(QStringList({rs.text(1), rs.text(2), rs.text(3)}),
              QStringList({"12/14/2026", "2026-12-14 00:00:00", "1"}));
    rs.MoveNext();
    if (!db.onServer())
        EXPECT_NE(rs.text(0), firstHash) << "each row's code gets a salt of its own";
    EXPECT_EQ(QStringList({rs.text(1), rs.text(2), rs.text(3)}),
              QStringList({"12/14/2026", "2026-12-14 00:00:00", "1"}));
}

// A patient's age on a day, as statements read it: whole years by the calendar from the birth
// date stored (with or without a time, the day compared with or without one); where no birth date
// is stored, the server's blank date stands, it cannot be read, or it lies after the day, the age
// stored beside it.
TEST(HospitalServer, TheAgeOnADayIsTakenFromTheBirthDateElseTheStoredAge)
{
    TestDatabase db;
    // A null pointer is a null value.
    auto value = [](const char* text) { return text ? QVariant(QString::fromLatin1(text)) : QVariant(); };
    const struct
    {
        const char* what;
        const char* born;
        const char* day;
        const char* stored;
        const char* age;
    } cases[] = {
        {"the day before the birthday", "1960-01-01", "2026-12-31", "66", "66"},
        {"on the birthday, registered a year younger", "1960-01-01", "2027-01-01 10:00:00", "66", "67"},
        {"a birth date stored with its time", "1980-07-09 00:00:00", "2026-07-09 08:00:00", "44", "46"},
        {"29 February, on 28 February of a common year", "1960-02-29", "2027-02-28", "", "66"},
        {"29 February, on 1 March of a common year", "1960-02-29", "2027-03-01", "", "67"},
        {"born that day", "2026-12-14", "2026-12-14 23:59:59", "", "0"},
        {"on the birthday by the clock's reading, milliseconds and all", "1960-01-01", "2027-01-01 00:00:00.250", "66",
         "67"},
        {"the clock's last moment before the birthday", "1960-01-01", "2026-12-31 23:59:59.999", "", "66"},
        {"a clock's reading of a day no calendar has", "1960-01-01", "2027-02-29 10:00:00.100", "58", "58"},
        {"no birth date", nullptr, "2027-01-01", "58", "58"},
        {"the server's blank date", "1900-01-01", "2027-01-01", "58", "58"},
        {"a birth date that is no date", "not a date", "2027-01-01", "58", "58"},
        {"a birth date after the day", "2027-01-02", "2027-01-01", "3", "3"},
        {"neither a birth date nor an age", nullptr, "2027-01-01", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recordset rs = db.query(QStringLiteral("SELECT AGEON(?, ?, ?) AS Age"), {value(c.born), value(c.day), value(c.stored)});
        EXPECT_EQ(rs.isNull(QStringLiteral("Age")), c.age == nullptr);
        EXPECT_EQ(rs.text(QStringLiteral("Age")), value(c.age).toString());
    }
}

// The server's month-first forms of every kind of value a column holds, the storage forms read
// straight from the row and the others the general way, are the texts DateText writes.
TEST(HospitalServer, MonthFirstFormsOfEveryKindOfValue)
{
    TestDatabase db;
    const char* values[] = {"2026-12-14 09:05:07", "2026-12-14 00:00:00", "2026-12-14 12:30:00",
                            "2026-12-14 23:59:59.500", "2024-02-29", "12/14/2026 03:30:00 PM",
                            "2026-02-30 10:00:00", "2026-12-14 24:00:00", "2026-12-14 23:59:60",
                            "12/14/2026 24:00:00", "not a date", ""};
    for (const char* value : values) {
        QDate day;
        QTime time;
        const bool isDate = DateText::parseParts(QString::fromLatin1(value), day, time);
        Recordset rs = db.query("SELECT MDYTIME(?) AS Stamp, MDY(?) AS Day, MDYTIME(NULL) AS Absent",
                                {QString::fromLatin1(value), QString::fromLatin1(value)});
        EXPECT_EQ(rs.isNull("Stamp"), !isDate) << value;
        EXPECT_EQ(rs.text(0), isDate ? DateText::serverDateText(day, time) : QString()) << value;
        EXPECT_EQ(rs.text(1), isDate ? DateText::shortDate(day) : QString()) << value;
        EXPECT_TRUE(rs.isNull("Absent"));
    }
    EXPECT_EQ(db.scalar("SELECT MDYTIME('2026-01-05 00:07:03')"), "01/05/2026 12:07:03 AM");
    EXPECT_EQ(db.scalar("SELECT MDYTIME('2026-01-05 12:00:00')"), "01/05/2026 12:00:00 PM");
}

TEST(HospitalServer, AConnectionTextOpensTheSameFileWithoutASecret)
{
    TestDatabase db;
    const QString text = db.connection().ConnectionString();
    EXPECT_FALSE(text.contains("Password", Qt::CaseInsensitive));
    auto other = Connection::openConnectionString(text);
    EXPECT_EQ(other->DataSource(), db.path());
    EXPECT_THROW(Connection::openConnectionString("Provider=x"), DbError);
}

// The components open their connections from the text whatever the database's folder is called:
// a ';' that ends a value, quotes that begin one, an '=', blanks at either end of a name.
TEST(HospitalServer, AConnectionTextCarriesAPathWhateverItsFoldersAreCalled)
{
    for (const char* name : {"Ward 3; Data Source=/elsewhere", "\"Ward\" 'A'", " Ward ", "'Ward'; x"}) {
        SCOPED_TRACE(name);
        QTemporaryDir top;
        const QString folder = top.path() + u'/' + QString::fromUtf8(name);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/hospital.sqlite");
        hospitalWithNurse(path);
        const auto first = Connection::open(path);
        const auto other = Connection::openConnectionString(first->ConnectionString());
        EXPECT_EQ(other->DataSource(), path);
        EXPECT_EQ(other->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoChargeSlip")).Fields(0).toInt(),
                  first->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoChargeSlip")).Fields(0).toInt());
    }
}

// A procedure stays prepared on the connection between its calls: each call binds its own values,
// a procedure registered again under the name runs its new text, and a statement cache emptied by
// many other statements prepares it again.
TEST(HospitalServer, AProcedureKeptPreparedRunsItsLatestTextWithEachCallsValues)
{
    TestDatabase db;
    Connection& c = db.connection();
    const QString name = QStringLiteral("INVENTORY..test_KeptRate");
    auto call = [&](int rate) { return c.CallProcedure(name, {rate}).text(0); };
    ProcedureCatalog::registerSql(name, QStringLiteral("-- params: @Rate\nSELECT @Rate * 2;"));
    EXPECT_EQ(call(5), "10");
    EXPECT_EQ(call(7), "14");
    ProcedureCatalog::registerSql(name, QStringLiteral("-- params: @Rate\nSELECT @Rate * 3;"));
    EXPECT_EQ(call(5), "15");
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(c.query(QStringLiteral("SELECT ? + %1").arg(i), {1}).text(0), QString::number(i + 1));
    EXPECT_EQ(call(7), "21");

    // A name the procedure does not declare is refused at every call, the kept statement too.
    const QString undeclared = QStringLiteral("INVENTORY..test_Undeclared");
    ProcedureCatalog::registerSql(undeclared, QStringLiteral("-- params: @Rate\nSELECT @Other;"));
    for (int i = 0; i < 2; ++i) {
        try {
            c.CallProcedure(undeclared, {1});
            ADD_FAILURE() << "an undeclared variable was bound";
        } catch (const DbError& e) {
            EXPECT_EQ(e.Description(), "Must declare the scalar variable \"@Other\".");
        }
    }
}

// The procedures compiled in are read at their first call. A procedure found stays where it was
// found while the others are read in after it (a connection keeps the pointer between calls); one
// registered before its first call takes the place of the text compiled in; one with the server's own
// text beside it carries that text for the server.
TEST(HospitalServer, ACompiledInProcedureIsReadAtItsFirstCallAndStaysWhereItWasFound)
{
    const QStringList names = ProcedureCatalog::names();
    ASSERT_GT(names.size(), 100);
    const QString replaced = names.at(1);
    ProcedureCatalog::registerSql(replaced, QStringLiteral("-- params: @Rate\nSELECT @Rate * 42;"));

    const Procedure* first = ProcedureCatalog::find(names.front());
    ASSERT_NE(first, nullptr);
    const Procedure kept = *first;
    for (const QString& name : names)
        ASSERT_NE(ProcedureCatalog::find(name), nullptr) << qPrintable(name);
    EXPECT_EQ(ProcedureCatalog::find(names.front().toLower()), first);
    EXPECT_EQ(first->name, kept.name);
    EXPECT_EQ(first->parameters, kept.parameters);
    EXPECT_EQ(first->statements, kept.statements);
    EXPECT_FALSE(first->statements.isEmpty());
    EXPECT_EQ(ProcedureCatalog::names(), names) << "each once, read or not";

    const Procedure* registered = ProcedureCatalog::find(replaced);
    ASSERT_NE(registered, nullptr);
    ASSERT_EQ(registered->statements.size(), 1);
    EXPECT_TRUE(registered->statements.front().contains(QLatin1String("42")));

    const Procedure* list = ProcedureCatalog::find(QStringLiteral("HEMODIALYSIS..sp_List_HemoPatient"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->sourceStatements.join(u' ').contains(QLatin1String("LATERAL"), Qt::CaseInsensitive));
    EXPECT_EQ(ProcedureCatalog::find(QStringLiteral("HEMODIALYSIS..sp_NoSuchProcedure")), nullptr);
}

// Amounts travel as integer centavos both ways: stored in the amount column as a number, read back
// by the field's name to the same Money.
TEST(HospitalServer, MoneyIsBoundAsCentavosAndReadBackThroughAProcedure)
{
    TestDatabase db;
    ProcedureCatalog::registerSql(QStringLiteral("INVENTORY..test_SavePackageRate"), QStringLiteral(R"sql(
-- params: @PackageID, @Rate
INSERT INTO INVENTORY..tbInvPackage (packageid, RateA) VALUES (@PackageID, @Rate);
SELECT RateA, CAST(RateA AS TEXT) AS Kind FROM INVENTORY..tbInvPackage WHERE packageid = @PackageID;
)sql"));
    const struct { const char* package; qint64 centavos; } cases[] = {
        {"PK1", 150050}, {"PK2", 0}, {"PK3", -1250}, {"PK4", 1}, {"PK5", 9'000'000'000'000'000},
    };
    for (const auto& c : cases) {
        const Money rate = Money::fromCentavos(c.centavos);
        Recordset rs = db.connection().CallProcedure(QStringLiteral("INVENTORY..test_SavePackageRate"),
                                                     {QString::fromLatin1(c.package), QVariant::fromValue(rate)});
        ASSERT_FALSE(rs.eof()) << c.package;
        // As a whole number, never as a fraction ("150050.0").
        EXPECT_EQ(rs.text("Kind"), QString::number(c.centavos)) << c.package;
        EXPECT_EQ(rs.money("RateA"), rate) << c.package;
        EXPECT_EQ(db.scalar("SELECT RateA FROM INVENTORY..tbInvPackage WHERE packageid = ?", {QString::fromLatin1(c.package)}),
                  QString::number(c.centavos));
    }

    // A value the server cannot take is refused before anything is stored.
    try {
        db.connection().CallProcedure(QStringLiteral("INVENTORY..test_SavePackageRate"), {QStringLiteral("PK9"), QPoint(1, 2)});
        ADD_FAILURE() << "a point was bound";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Description(), "Value 2 is of a type the server cannot take (QPoint).");
    }
    EXPECT_EQ(db.count(QStringLiteral("INVENTORY..tbInvPackage"), QStringLiteral("packageid = 'PK9'")), 0);

    // A field that holds no amount is never read as one.
    Recordset rs = db.query("SELECT NULL AS Missing, 'twelve' AS Words, '1,500.50' AS PesoText, 2.5 AS Fraction");
    EXPECT_THROW(rs.money("Missing"), DbError);
    EXPECT_THROW(rs.money("Words"), DbError);
    EXPECT_THROW(rs.money("Fraction"), DbError);
    EXPECT_EQ(rs.money("PesoText"), Money::fromCentavos(150050));
}

} // namespace
