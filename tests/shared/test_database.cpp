#include "platform/server/ProcedureCatalog.h"
#include "platform/server/ServerClock.h"
#include "platform/server/ServerTrace.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "support/ProgramSession.h"

#include <gtest/gtest.h>

namespace {

// NOT NULL on Note is what the failure tests lean on: inserting a NULL note is their way of making
// a statement fail. Amount may be NULL, which the result set test needs.
const char* kNotesTable = R"(
CREATE TABLE HEMODIALYSIS..tbTestNotes (Note TEXT NOT NULL, Amount INTEGER);
)";

struct ValueCase
{
    const char* name;
    QString value;
};

TEST(CallLayer, ValuesReachTheDatabaseUnchanged)
{
    ProgramSession program(kNotesTable);
    const std::vector<ValueCase> cases = {
        {"apostrophe", QStringLiteral("O'Brien's dialyzer")},
        {"sql comment and quote", QStringLiteral("x'; DROP TABLE x; --")},
        {"percent and underscore", QStringLiteral("100% _done_")},
        {"non-ascii", QStringLiteral("Peñafrancia – ñ ü 日本")},
        {"very long", QString(5000, u'Z') + QStringLiteral("'end")},
        {"empty text is not null", QString()},
    };
    for (const auto& c : cases) {
        // The last case holds a null QString. It is swapped for a non-null one before binding,
        // because Note is NOT NULL and the case is about empty text being kept apart from NULL.
        const QString value = c.value.isNull() ? QStringLiteral("") : c.value;
        Db().Execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES (?)"), {value});
        // The value is bound again in the WHERE clause, so a row comes back only if the stored and
        // the searched text agree. Rows of earlier cases stay in the table, but the values all
        // differ.
        Recordset rs = Db().OpenRecordset(
            QStringLiteral("SELECT Note FROM HEMODIALYSIS..tbTestNotes WHERE Note = ?"), {value});
        ASSERT_FALSE(rs.eof()) << c.name;
        EXPECT_EQ(rs.text("Note"), value) << c.name;
        EXPECT_FALSE(rs.isNull("Note")) << c.name;
    }
    // LIKE with a bound pattern: the value's % and _ are the caller's to mean.
    Recordset like = Db().OpenRecordset(
        QStringLiteral("SELECT COUNT(*) AS n FROM HEMODIALYSIS..tbTestNotes WHERE Note LIKE ?"),
        {QStringLiteral("O'Brien%")});
    // Of the six notes inserted above, only "O'Brien's dialyzer" starts with O'Brien, so the count
    // is 1.
    EXPECT_EQ(like.Fields("n").toInt(), 1);
}

TEST(CallLayer, ResultSetWalksBothWaysAndReadsByNameAndPosition)
{
    ProgramSession program(QString::fromUtf8(kNotesTable) + R"(
        INSERT INTO HEMODIALYSIS..tbTestNotes VALUES ('a', 1), ('b', NULL), ('c', 3);)");
    Recordset rs = Db().OpenRecordset(QStringLiteral("SELECT Note, Amount FROM hemodialysis..TBTESTNOTES ORDER BY Note"));
    ASSERT_EQ(rs.RecordCount(), 3);
    QStringList seen;
    // Reads column 0 by a differently cased name and column 1 by position. A NULL Amount adds no
    // text, so the second row yields "b" rather than "b0".
    for (; !rs.eof(); rs.MoveNext())
        seen << rs.text("note") + rs.text(1);
    EXPECT_EQ(seen, QStringList({"a1", "b", "c3"}));
    // The loop left the cursor past the last row, and one step back must land on 'c', not on 'b'.
    rs.MovePrevious();
    EXPECT_EQ(rs.text(0), "c");
    // First row plus one step is 'b', the row whose Amount is NULL.
    rs.MoveFirst();
    rs.MoveNext();
    EXPECT_TRUE(rs.isNull("Amount"));
    EXPECT_THROW(rs.Fields("NoSuchField"), DbError);
    rs.MoveLast();
    rs.MoveNext();
    EXPECT_TRUE(rs.eof());

    // Names match without regard to case, also beyond ASCII and whichever way the name is spelled.
    Recordset named = Db().OpenRecordset(QStringLiteral("SELECT 7 AS \"Año\", 8 AS anio"));
    EXPECT_EQ(named.text("AÑO"), "7");
    EXPECT_EQ(named.text(QStringLiteral("año")), "7");
    // "ANIO" must find anio (8) and not "Año" (7): ignoring case does not mean ignoring the tilde.
    EXPECT_EQ(named.text(QLatin1StringView("ANIO")), "8");
    // Note is a real column of rs, but rs still stands at eof from the MoveNext above, so there is
    // no current row to read.
    EXPECT_THROW(rs.Fields("Note"), DbError);
}

TEST(CallLayer, FailingStatementInsideTransactionLeavesNothingAfterRollback)
{
    ProgramSession program(kNotesTable);
    Connection& c = Db();
    c.BeginTrans();
    c.Execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES (?)"), {QStringLiteral("first")});
    // The failed insert only throws. The transaction is still ended explicitly by RollbackTrans,
    // which must also take back the 'first' row that had succeeded.
    EXPECT_THROW(c.Execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES (NULL)")), DbError);
    c.RollbackTrans();
    EXPECT_EQ(program.db().count("HEMODIALYSIS..tbTestNotes"), 0);
    EXPECT_FALSE(c.InTransaction());
}

TEST(CallLayer, NestedBeginIsRefusedAndTheOpenTransactionGoesOn)
{
    ProgramSession program(kNotesTable);
    Connection& c = Db();
    c.BeginTrans();
    c.Execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES ('kept')"));
    // The refused second BeginTrans must neither commit nor roll back the first one; the row
    // 'kept' is still pending and becomes permanent with the single CommitTrans. A further commit
    // has no transaction to end and throws.
    EXPECT_THROW(c.BeginTrans(), DbError);
    EXPECT_TRUE(c.InTransaction());
    c.CommitTrans();
    EXPECT_EQ(program.db().count("HEMODIALYSIS..tbTestNotes"), 1);
    EXPECT_THROW(c.CommitTrans(), DbError);
}

TEST(CallLayer, InTransactionHelperRollsBackWhenTheBodyThrows)
{
    ProgramSession program(kNotesTable);
    // The first insert succeeds and the second names a table that does not exist. The helper must
    // roll back and still let the DbError through to the caller, so the count is 0 and no
    // transaction stays open.
    EXPECT_THROW(InTransaction([] {
                     Db().Execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES ('x')"));
                     Db().Execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbNoSuchTable VALUES (1)"));
                 }),
                 DbError);
    EXPECT_EQ(program.db().count("HEMODIALYSIS..tbTestNotes"), 0);
    EXPECT_FALSE(Db().InTransaction());
}

TEST(CallLayer, ProceduresTakeOrderedValuesAndRunAllOrNothing)
{
    ProgramSession program(kNotesTable);
    // The "-- params:" line fixes the order in which the caller's values are bound to names. The
    // two inserts use them, and the closing SELECT supplies the returned Recordset.
    ProcedureCatalog::registerSql(QStringLiteral("HEMODIALYSIS..sp_Test_AddTwice"), QStringLiteral(R"(
-- params: @Note, @Amount
INSERT INTO HEMODIALYSIS..tbTestNotes (Note, Amount) VALUES (@Note, @Amount);
INSERT INTO HEMODIALYSIS..tbTestNotes (Note, Amount) VALUES (@Note || '-2', @Amount * 2);
SELECT Note, Amount FROM HEMODIALYSIS..tbTestNotes ORDER BY Amount;
)"));
    // The first insert works and the second breaks NOT NULL, so a leftover @Note row would show
    // that the procedure was only half undone.
    ProcedureCatalog::registerSql(QStringLiteral("HEMODIALYSIS..sp_Test_HalfFails"), QStringLiteral(R"(
-- params: @Note
INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES (@Note);
INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES (NULL);
)"));
    std::vector<TraceEntry> trace;
    // The hook writes into the local trace vector by reference. It is cleared before the first
    // ASSERT, which could leave the test early and destroy the vector while the hook still pointed
    // at it.
    ServerTrace::setHook([&](const TraceEntry& e) { trace.push_back(e); });
    // Registered as "HEMODIALYSIS..", called as "Hemodialysis.dbo.": both spellings must find the
    // same procedure.
    Recordset rs = Db().CallProcedure(QStringLiteral("Hemodialysis.dbo.sp_Test_AddTwice"),
                                      {QStringLiteral("it's"), 21});
    ServerTrace::clearHook();
    // Ordered by Amount, the rows are 21 and then 21 * 2 = 42, the latter with '-2' added to its
    // note.
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.text("Note"), "it's");
    rs.MoveNext();
    EXPECT_EQ(rs.text("Note"), "it's-2");
    EXPECT_EQ(rs.Fields("Amount").toInt(), 42);
    // One entry for the whole call: the three statements inside the procedure are not reported
    // separately.
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].kind, TraceEntry::Kind::Procedure);
    EXPECT_EQ(trace[0].values, QVariantList({QStringLiteral("it's"), 21}));

    EXPECT_THROW(Db().ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Test_HalfFails"), {QStringLiteral("lost")}),
                 DbError);
    EXPECT_EQ(program.db().count("HEMODIALYSIS..tbTestNotes", "Note = 'lost'"), 0);

    // Inside an open transaction a failing procedure undoes only itself.
    Db().BeginTrans();
    Db().Execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES ('before')"));
    EXPECT_THROW(Db().ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Test_HalfFails"), {QStringLiteral("lost")}),
                 DbError);
    // The commit must still succeed after the procedure failed, keeping 'before' while the
    // procedure's own 'lost' row is gone.
    Db().CommitTrans();
    EXPECT_EQ(program.db().count("HEMODIALYSIS..tbTestNotes", "Note = 'before'"), 1);
    EXPECT_EQ(program.db().count("HEMODIALYSIS..tbTestNotes", "Note = 'lost'"), 0);

    EXPECT_THROW(Db().CallProcedure(QStringLiteral("HEMODIALYSIS..sp_Test_AddTwice"), {QStringLiteral("one")}), DbError);
    EXPECT_THROW(Db().CallProcedure(QStringLiteral("HEMODIALYSIS..sp_NoSuchProcedure")), DbError);
}

TEST(CallLayer, OutputProcedureReturnsItsValueAndChecksTheParameter)
{
    ProgramSession program(R"(CREATE TABLE HEMODIALYSIS..tbTestCounter (n INTEGER); INSERT INTO HEMODIALYSIS..tbTestCounter VALUES (41);)");
    // The "-- output:" line names the parameter whose value the SELECT delivers. The counter
    // starts at 41, is raised to 42 first and is then printed with five digits as T00042; the next
    // call gives T00043.
    ProcedureCatalog::registerSql(QStringLiteral("HEMODIALYSIS..sp_Test_Next"), QStringLiteral(R"(
-- output: @TestNum
UPDATE HEMODIALYSIS..tbTestCounter SET n = n + 1;
SELECT printf('T%05d', n) FROM HEMODIALYSIS..tbTestCounter;
)"));
    EXPECT_EQ(Db().RunOutputProcedure(QStringLiteral("HEMODIALYSIS..sp_Test_Next"), QStringLiteral("@TestNum")), "T00042");
    EXPECT_EQ(Db().RunOutputProcedure(QStringLiteral("HEMODIALYSIS..sp_Test_Next"), QStringLiteral("@TestNum")), "T00043");
    // The name asked for must be the declared one; @Other is refused even though the procedure
    // exists.
    EXPECT_THROW(Db().RunOutputProcedure(QStringLiteral("HEMODIALYSIS..sp_Test_Next"), QStringLiteral("@Other")), DbError);
    EXPECT_THROW(Db().RunOutputProcedure(QStringLiteral("HEMODIALYSIS..sp_Test_Next"), QStringLiteral("@TestNum"), 3), DbError);
}

TEST(ServerDate, IsTheServerClockInTheMonthFirstForm)
{
    ProgramSession program;
    // A day and month that are both below 13 show which comes first: 3 February is 02/03. The hour
    // 17 turns into 05 PM, and below, five past midnight turns into 12:05 AM.
    ServerClock::setFixed(QDateTime(QDate(2026, 2, 3), QTime(17, 0, 1)));
    Get_ServerDate();
    EXPECT_EQ(Session.ServerDate, "02/03/2026 05:00:01 PM");
    ServerClock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(0, 5, 0)));
    Get_ServerDate();
    EXPECT_EQ(Session.ServerDate, "12/14/2026 12:05:00 AM");
    ServerClock::reset();
}

TEST(HospitalInfo, NoRowKeepsEveryValue)
{
    ProgramSession program;
    // Empties the table so that the lookup finds no row, whatever the session put there.
    program.db().exec("DELETE FROM PATIENT_DATA..tbHospitalInfo");
    HospitalInfo.HospitalName = "kept";
    HospitalInfo.IsLBDirectCharging = true;
    Get_HospitalInfo();
    EXPECT_EQ(HospitalInfo.HospitalName, "kept");
    EXPECT_TRUE(HospitalInfo.IsLBDirectCharging);
}

TEST(HospitalInfo, FirstRowFillsTheSettings)
{
    ProgramSession program;
    program.db().exec("DELETE FROM PATIENT_DATA..tbHospitalInfo");
    // The flag value 2 is expected to read as true, just like 1, and only the zeros as false. The
    // doubled quote in the SQL is one apostrophe in the stored name.
    program.db().exec(R"(INSERT INTO PATIENT_DATA..tbHospitalInfo (company, Address1, Bygeneric, MTSServerName,
        PhoneNum, IsLBDirectCharging, IsXRDirectCharging, IsUSDirectCharging, IsCTDirectCharging, IsHSDirectCharging)
        VALUES ('St. Anne''s Hospital', 'Naga City', 1, 'APPSRV', '(054) 111', 1, 0, 2, 0, 1))");
    Get_HospitalInfo();
    EXPECT_EQ(HospitalInfo.HospitalName, "St. Anne's Hospital");
    EXPECT_EQ(HospitalInfo.HospitalAddress, "Naga City");
    EXPECT_TRUE(HospitalInfo.ByGeneric);
    EXPECT_EQ(HospitalInfo.MTSServerName, "APPSRV");
    EXPECT_EQ(HospitalInfo.HospitalPhone, "(054) 111");
    EXPECT_TRUE(HospitalInfo.IsLBDirectCharging);
    EXPECT_FALSE(HospitalInfo.IsXRDirectCharging);
    EXPECT_TRUE(HospitalInfo.IsUSDirectCharging);
    EXPECT_FALSE(HospitalInfo.IsCTDirectCharging);
    EXPECT_TRUE(HospitalInfo.IsHSDirectCharging);
    EXPECT_TRUE(HospitalInfo.HospitalAddress2.isEmpty());
}

TEST(HospitalInfo, NullColumnIsAFailure)
{
    ProgramSession program;
    program.db().exec("DELETE FROM PATIENT_DATA..tbHospitalInfo");
    // PhoneNum is the one NULL among the columns given, so it is what must raise the DbError.
    program.db().exec(R"(INSERT INTO PATIENT_DATA..tbHospitalInfo (company, Address1, Bygeneric, MTSServerName,
        PhoneNum, IsLBDirectCharging, IsXRDirectCharging, IsUSDirectCharging, IsCTDirectCharging, IsHSDirectCharging)
        VALUES ('H', 'A', 0, 'S', NULL, 0, 0, 0, 0, 0))");
    EXPECT_THROW(Get_HospitalInfo(), DbError);
}

TEST(MessageSeam, RecordsTheExactBoxAndGivesTheScriptedAnswer)
{
    // One answer is scripted for two boxes. The first box takes vbNo; the second finds none left
    // and returns vbOK. The boxes are recorded in call order, with the combined style value split
    // again into buttons and icon, and AppTitle filled in where no title was passed.
    MessageScript script;
    script.answer(vbNo);
    EXPECT_EQ(MsgBox("Do you want to Exit?", vbYesNo + vbQuestion, "Message"), vbNo);
    EXPECT_EQ(MsgBox("Saved."), vbOK);
    ASSERT_EQ(script.boxes().size(), 2u);
    EXPECT_EQ(script.boxes()[0].title, "Message");
    EXPECT_EQ(script.boxes()[0].buttons(), vbYesNo);
    EXPECT_EQ(script.boxes()[0].icon(), vbQuestion);
    EXPECT_EQ(script.boxes()[1].title, AppTitle);
}

} // namespace
