#include "platform/server/Connection.h"
#include "platform/server/DbError.h"
#include "platform/server/HospitalServer.h"
#include "support/TestDatabase.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace {

struct NumberProcedure
{
    const char* name;
    const char* output;
    const char* pattern;  // what every number it issues looks like
};

const NumberProcedure kNumberProcedures[] = {
    {"HEMODIALYSIS..sp_NewHemoIDNum", "@HemoIDNum", "^[0-9]{8}$"},
    {"HEMODIALYSIS..sp_NewHemoNum", "@HemoNum", "^[0-9]{8}$"},
    {"HEMODIALYSIS..sp_NewHemoCashNumber", "@HemoNum", "^C[0-9]{7}$"},
};

class NumberProcedures : public ::testing::TestWithParam<NumberProcedure> {};

QString issue(Connection& c, const NumberProcedure& p)
{
    return c.RunOutputProcedure(QString::fromLatin1(p.name), QString::fromLatin1(p.output), 10);
}

} // namespace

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
    HospitalServer::prepare(path, false);
    {
        auto c = Connection::open(path);
        c->exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName) VALUES ('100001', 'SANTOS')"));
        c->exec(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoCounter SET LastValue = 41 WHERE CounterName = 'HemoNum'"));
    }
    // Asking for the demo now must not pour it into a database that is already in use.
    HospitalServer::prepare(path, true);
    auto c = Connection::open(path);
    Recordset rs = c->query(QStringLiteral("SELECT COUNT(*), MAX(LastName) FROM PATIENT_DATA..tbMaster"));
    EXPECT_EQ(rs.text(0), QStringLiteral("1"));
    EXPECT_EQ(rs.text(1), QStringLiteral("SANTOS"));
    EXPECT_EQ(c->RunOutputProcedure(QStringLiteral("HEMODIALYSIS..sp_NewHemoNum"), QStringLiteral("@HemoNum")),
              QStringLiteral("00000042"));
}

TEST_P(NumberProcedures, IssueDistinctIncreasingNumbersOfTheirForm)
{
    TestDatabase db;
    const QRegularExpression form(QString::fromLatin1(GetParam().pattern));
    QString previous;
    for (int i = 0; i < 25; ++i) {
        const QString n = issue(db.connection(), GetParam());
        EXPECT_TRUE(form.match(n).hasMatch()) << n.toStdString();
        EXPECT_GT(n, previous);
        previous = n;
    }
}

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
    a.join();
    b.join();
    ASSERT_EQ(failure[0], "");
    ASSERT_EQ(failure[1], "");
    QSet<QString> all;
    for (const QStringList& list : numbers)
        for (const QString& n : list)
            all.insert(n);
    EXPECT_EQ(all.size(), 2 * kEach);
}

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

INSTANTIATE_TEST_SUITE_P(Hemodialysis, NumberProcedures, ::testing::ValuesIn(kNumberProcedures),
                         [](const auto& info) {
                             return std::string(info.param.name).substr(std::string("HEMODIALYSIS..sp_").size());
                         });
