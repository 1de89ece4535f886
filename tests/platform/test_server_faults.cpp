#include "base/DbError.h"
#include "platform/server/Connection.h"
#include "platform/server/ProcedureCatalog.h"
#include "support/TestDatabase.h"
#include "support/TestServer.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How the server is made to fail at one statement of a save.
enum class Fault { TriggerRollback, TriggerAbort, TriggerFail, DiskFull };

struct FaultCase
{
    const char* name;
    Fault fault;
    bool procedure;          // a stored procedure, else one Execute of several statements
    bool insideTransaction;  // the caller's own transaction is open around the call
};

std::vector<FaultCase> faultCases()
{
    const std::pair<const char*, Fault> faults[] = {{"rollback", Fault::TriggerRollback},
                                                    {"abort", Fault::TriggerAbort},
                                                    {"fail", Fault::TriggerFail},
                                                    {"disk_full", Fault::DiskFull}};
    std::vector<FaultCase> out;
    for (const auto& [name, fault] : faults)
        for (bool procedure : {true, false})
            for (bool inside : {true, false})
                out.push_back({name, fault, procedure, inside});
    return out;
}

constexpr int kStatements = 3;

const char* kFixture = R"(
CREATE TABLE HEMODIALYSIS..tbTestNotes (Note TEXT NOT NULL, Data BLOB);
)";

// The notes alone, for the tests that run on either engine.
const char* kNotesFixture = R"sql(
CREATE TABLE HEMODIALYSIS..tbTestNotes (Note TEXT NOT NULL);
)sql";

QString raiseKind(Fault fault)
{
    switch (fault) {
    case Fault::TriggerRollback: return QStringLiteral("ROLLBACK");
    case Fault::TriggerAbort: return QStringLiteral("ABORT");
    default: return QStringLiteral("FAIL");
    }
}

// Three inserts of a save; the one at `failing` (1-based) is the one the server refuses.
QString saveStatements(Fault fault, int failing)
{
    QString out;
    for (int i = 1; i <= kStatements; ++i) {
        const QString value = i != failing ? QStringLiteral("'s%1', NULL").arg(i)
                              : fault == Fault::DiskFull ? QStringLiteral("'s%1', randomblob(4000000)").arg(i)
                                                         : QStringLiteral("'fail', NULL");
        out += QStringLiteral("INSERT INTO HEMODIALYSIS..tbTestNotes (Note, Data) VALUES (%1);\n").arg(value);
    }
    return out;
}

class ServerFault : public ::testing::TestWithParam<FaultCase>
{
protected:
    void arm(Fault fault)
    {
        Connection& c = db.connection();
        c.exec(QStringLiteral("DROP TRIGGER IF EXISTS trInjected"));
        if (fault != Fault::DiskFull)
            c.exec(QStringLiteral("CREATE TRIGGER trInjected BEFORE INSERT ON HEMODIALYSIS..tbTestNotes "
                                  "WHEN NEW.Note = 'fail' BEGIN SELECT RAISE(%1, 'injected failure'); END;")
                       .arg(raiseKind(fault)));
    }
    // Room for a few small rows, none for a large one: the disk is full at that statement. The
    // limit belongs to a connection, so it is set on the caller's.
    void armCaller(Connection& caller, Fault fault)
    {
        if (fault != Fault::DiskFull)
            return;
        Recordset rs = caller.query(QStringLiteral("PRAGMA page_count"));
        caller.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(rs.Fields(0).toInt() + 40));
    }
    int notes() { return db.count(QStringLiteral("HEMODIALYSIS..tbTestNotes")); }

    // The file's alone: on a server the test skips before it needs the notes' table.
    TestDatabase db{onServer() ? QString() : QString::fromLatin1(kFixture)};
};

bool serverHoldsTransaction(Connection& c) { return sqlite3_get_autocommit(c.handle()) == 0; }

TEST_P(ServerFault, ASaveFailingAtAnyStatementLeavesNothingBehind)
{
    SKIP_ON_SERVER();
    const FaultCase& fc = GetParam();
    for (int failing = 1; failing <= kStatements; ++failing) {
        SCOPED_TRACE(failing);
        db.exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbTestNotes"));
        arm(fc.fault);
        auto caller = Connection::open(db.path());
        armCaller(*caller, fc.fault);
        const QString statements = saveStatements(fc.fault, failing);
        ProcedureCatalog::registerSql(QStringLiteral("HEMODIALYSIS..sp_Test_Save"),
                                      QStringLiteral("-- params: @Unused = NULL\n") + statements);

        if (fc.insideTransaction) {
            caller->BeginTrans();
            caller->Execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES ('before')"));
        }
        if (fc.procedure)
            EXPECT_THROW(caller->ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Test_Save")), DbError);
        else
            EXPECT_THROW(caller->Execute(statements), DbError);

        // Whatever the server did with the transaction, the connection says so.
        EXPECT_EQ(caller->InTransaction(), serverHoldsTransaction(*caller));
        if (fc.fault == Fault::TriggerRollback && fc.insideTransaction) {
            EXPECT_FALSE(caller->InTransaction());
            EXPECT_TRUE(caller->needsRollback());
        }
        if (fc.insideTransaction) {
            ASSERT_TRUE(caller->needsRollback());
            if (!caller->InTransaction()) {
                // The caller does not know yet: its next writes are refused, not committed alone.
                EXPECT_THROW(caller->Execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES ('after')")),
                             DbError);
                EXPECT_THROW(caller->ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Test_Save")), DbError);
                EXPECT_THROW(caller->CommitTrans(), DbError);
                EXPECT_THROW(caller->BeginTrans(), DbError);
                // Reading goes on (the poll reads while a failed save shows its box).
                EXPECT_NO_THROW(caller->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbTestNotes")));
            }
            caller->RollbackTrans();
        }
        EXPECT_FALSE(caller->needsRollback());
        EXPECT_EQ(notes(), 0) << "rows of the failed save survived";

        // After the roll-back the connection works as before.
        db.exec(QStringLiteral("DROP TRIGGER IF EXISTS trInjected"));
        caller->exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
        caller->BeginTrans();
        caller->Execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES ('later')"));
        caller->CommitTrans();
        EXPECT_EQ(notes(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, ServerFault, ::testing::ValuesIn(faultCases()), [](const auto& info) {
    const FaultCase& c = info.param;
    return std::string(c.name) + (c.procedure ? "_procedure" : "_execute")
           + (c.insideTransaction ? "_inside_transaction" : "_alone");
});

// A workstation whose process may write files only so large (its file-size limit) meets that limit
// as a full disk: the save is refused with a sentence, nothing of it stored, and the same
// connection saves whole again once there is room. The system ends a process that writes past the
// limit unless it is told otherwise, so the workstation is a process of its own, started as a fresh
// one is.
TEST(ServerFileSizeLimit, IsAFullDiskNotTheProgramsEnd)
{
    SKIP_ON_SERVER();
    TestDatabase db(QString::fromLatin1(kFixture));
    const auto save = [](Connection& c, int number) {
        InTransaction(c, [&] {
            for (int line = 1; line <= 3; ++line)
                c.Execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbTestNotes (Note, Data) VALUES (?, randomblob(40000))"),
                          {QStringLiteral("save %1").arg(number)});
        });
    };
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t workstation = fork();
    if (workstation == 0) {
        close(pipeEnds[0]);
        signal(SIGXFSZ, SIG_DFL);
        int saved = 0;
        QByteArray said;
        try {
            auto c = Connection::open(db.path());
            const qint64 largest = std::max(QFileInfo(db.path()).size(), QFileInfo(db.path() + QStringLiteral("-wal")).size());
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            const rlim_t unlimited = limit.rlim_cur;
            limit.rlim_cur = rlim_t(largest + 300 * 1024);
            setrlimit(RLIMIT_FSIZE, &limit);
            try {
                for (; saved < 100; ++saved)
                    save(*c, saved + 1);
            } catch (const DbError& e) {
                said = e.Description().toUtf8();
            }
            limit.rlim_cur = unlimited;
            setrlimit(RLIMIT_FSIZE, &limit);
            save(*c, 1000);
        } catch (const DbError& e) {
            said += "\nagain: " + e.Description().toUtf8();
        }
        if (write(pipeEnds[1], &saved, sizeof saved) != sizeof saved
            || write(pipeEnds[1], said.constData(), size_t(said.size())) != said.size())
            _exit(2);
        _exit(0);
    }
    close(pipeEnds[1]);
    int status = 0;
    waitpid(workstation, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    int saved = -1;
    QByteArray said;
    ASSERT_EQ(read(pipeEnds[0], &saved, sizeof saved), ssize_t(sizeof saved));
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    close(pipeEnds[0]);
    EXPECT_LT(saved, 100) << "the limit was never met";
    EXPECT_TRUE(said.startsWith("The disk of the hospital database is full; nothing more can be written to it."))
        << said.toStdString();
    EXPECT_FALSE(said.contains("again:")) << said.toStdString();
    EXPECT_EQ(db.count(QStringLiteral("HEMODIALYSIS..tbTestNotes")), 3 * (saved + 1));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT Note FROM HEMODIALYSIS..tbTestNotes GROUP BY Note "
                                       "HAVING COUNT(*) <> 3)")),
              QStringLiteral("0"))
        << "a save stands in part";
}

TEST(ServerExecute, SeveralStatementsOutsideATransactionAreAllOrNothing)
{
    TestDatabase db(QString::fromLatin1(kNotesFixture));
    Connection& c = db.connection();
    EXPECT_THROW(c.Execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES ('one');"
                                          "INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES (NULL)")),
                 DbError);
    EXPECT_EQ(db.count(QStringLiteral("HEMODIALYSIS..tbTestNotes")), 0);
    EXPECT_FALSE(c.InTransaction());
    c.Execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES ('one');"
                             "INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES ('two')"));
    EXPECT_EQ(db.count(QStringLiteral("HEMODIALYSIS..tbTestNotes")), 2);
}

TEST(ServerExecute, AStatementThatEndsTheTransactionIsReported)
{
    TestDatabase db(QString::fromLatin1(kNotesFixture));
    Connection& c = db.connection();
    c.BeginTrans();
    c.Execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES ('one')"));
    try {
        c.Execute(QStringLiteral("ROLLBACK"));
        ADD_FAILURE() << "the end of the transaction went untold";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Description(), "The server ended the transaction; nothing of it was saved.");
    }
    EXPECT_FALSE(c.InTransaction());
    EXPECT_THROW(c.Execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES ('two')")), DbError);
    c.RollbackTrans();
    EXPECT_EQ(db.count(QStringLiteral("HEMODIALYSIS..tbTestNotes")), 0);
}

TEST(ServerBusy, AWriterBehindAnotherWorkstationGivesUpWithASentence)
{
    TestDatabase db(QString::fromLatin1(kNotesFixture));
    auto first = Connection::open(db.path());
    auto second = Connection::open(db.path());
    EXPECT_EQ(second->CommandTimeout(), 30);
    first->BeginTrans();
    first->Execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES ('held')"));
    second->setCommandTimeout(1);
    for (auto attempt : {0, 1}) {
        try {
            if (attempt == 0)
                second->BeginTrans();
            else
                second->Execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES ('waits')"));
            ADD_FAILURE() << "the second writer was not held back";
        } catch (const DbError& e) {
            EXPECT_EQ(e.Description(), "The database is busy with another workstation; try again.");
        }
    }
    EXPECT_FALSE(second->needsRollback());
    first->CommitTrans();
    second->BeginTrans();
    second->Execute(QStringLiteral("INSERT INTO HEMODIALYSIS..tbTestNotes (Note) VALUES ('now')"));
    second->CommitTrans();
    EXPECT_EQ(db.count(QStringLiteral("HEMODIALYSIS..tbTestNotes")), 2);
}

TEST(ServerSearch, ASearchTextBeyondThePatternLimitIsRefusedWithASentence)
{
    TestDatabase db;
    // A search within the limit is answered however often its statement runs (a server plans a
    // statement anew for its first runs only).
    for (int run = 0; run < 10; ++run)
        EXPECT_EQ(db.connection().OpenRecordset(QStringLiteral(R"sql(SELECT CASE WHEN 'DELA CRUZ' LIKE ? THEN 1 ELSE 0 END)sql"),
                                                {QStringLiteral("dela%")})
                      .text(0),
                  QStringLiteral("1"))
            << run;
    try {
        db.connection().OpenRecordset(QStringLiteral("SELECT 'DELA CRUZ' LIKE ?"), {QString(60000, u'A') + u'%'});
        ADD_FAILURE() << "the search ran";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Description(),
                  "The search text is longer than any name or number can be; shorten it and try again.");
    }
}

} // namespace
