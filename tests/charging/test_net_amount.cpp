// The net amount of a line no discount reaches: its whole amount, in the file and in the list of the
// lines posted, for every way a line reaches the bill, so a sum of net amounts is what is owed.
#include "charging/ChargingFixture.h"
#include "orders/SendFixture.h"
#include "platform/server/Connection.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/MigrationList.h"
#include "registration/GridClicks.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class NetAmountTest : public ChargePostingTest
{
protected:
    void SetUp() override
    {
        ChargePostingTest::SetUp();
        exec(QStringLiteral("INSERT INTO STATION..tbARCodes (DeptCode, ModuleCode, EntryKind, ARCode) VALUES "
                            "('DI', 'ERM', '2', '4101-DI-R')"));
    }
    // Amount, net amount and discount of each line of the bill, by item and kind, oldest first.
    QStringList billFigures()
    {
        return rows(QStringLiteral("SELECT ItemID, EntryKind, Amount, NetAmount, Discount FROM BILLING..tbBillCharge "
                                   "ORDER BY ChargeID"));
    }
    QString owed(const QString& expression)
    {
        return rows(QStringLiteral("SELECT SUM(%1) FROM BILLING..tbBillCharge").arg(expression)).value(0);
    }
};

// A CBC and a chest x-ray sent from the orders and charged by their departments, a service and a
// doctor's fee posted in Post Charges: none has a discount, the in-patient's and the out-patient's.
TEST_F(NetAmountTest, AnUndiscountedLineIsOwedWholeInTheFileAndInTheList)
{
    HospitalInfo.IsLBDirectCharging = true;
    HospitalInfo.IsXRDirectCharging = true;
    sendtest::send({{"LB", "CBC", "C", "N", 35000, 1}, {"XR", "CHPA", "C", "N", 45000, 1}});

    frmCharge& w = postCharges();
    line(w, QStringLiteral("DI"), QStringLiteral("HD01"));
    type(w, QStringLiteral("1"));
    line(w, QStringLiteral("MD"), QStringLiteral("D07"));
    type(w, QStringLiteral("1"));
    type(w, QStringLiteral("500"));
    save(w);
    reporttest::closeAllViewers();
    ASSERT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();

    EXPECT_EQ(billFigures(), (QStringList{"CBC|D|35000|35000|0", "CHPA|D|45000|45000|0", "HD01|D|300000|300000|0",
                                          "D07|D|50000|50000|0"}));
    QTest::mouseClick(w.Command1[frmCharge::ListOfCharges], Qt::LeftButton);
    settle();
    const MSHFlexGrid& list = *w.mshflexList;
    EXPECT_EQ(column(list, PostedChargeRow::ItemCode), (QStringList{"CBC", "CHPA", "HD01", "D07"}));
    EXPECT_EQ(column(list, PostedChargeRow::NetAmount), (QStringList{"350", "450", "3000", "500"}));
    EXPECT_EQ(column(list, PostedChargeRow::NetAmount), column(list, PostedChargeRow::Amount));
    EXPECT_EQ(column(list, PostedChargeRow::Discount), (QStringList{"0", "0", "0", "0"}));

    // The service cancelled: its reversal takes its net amount back whole, and what the lines net
    // is what they owe, 350 + 450 + 500.
    session->boxes().clear();
    session->boxes().answer(vbYes);
    GridClicks::doubleClick(w.mshflexList, 3);
    settle();
    EXPECT_EQ(billFigures().value(4), QStringLiteral("HD01|C|-300000|-300000|0"));
    EXPECT_EQ(owed(QStringLiteral("NetAmount")), QStringLiteral("130000"));
    EXPECT_EQ(owed(QStringLiteral("Amount - Discount")), QStringLiteral("130000"));
    EXPECT_EQ(column(*w.mshflexList, PostedChargeRow::NetAmount), (QStringList{"350", "450", "500"}));
}

TEST_F(NetAmountTest, AnOutPatientsFeeTheDiscountDoesNotReachIsOwedWholeBesideADiscountedService)
{
    frmCharge& w = postCharges(QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"));
    line(w, QStringLiteral("DI"), QStringLiteral("HD02"));
    type(w, QStringLiteral("1"));
    line(w, QStringLiteral("MD"), QStringLiteral("D07"));
    type(w, QStringLiteral("1"));
    type(w, QStringLiteral("500"));
    save(w);
    reporttest::closeAllViewers();
    EXPECT_EQ(billFigures(), (QStringList{"HD02|D|7500|6000|1500", "D07|D|50000|50000|0"}));
    QTest::mouseClick(w.Command1[frmCharge::ListOfCharges], Qt::LeftButton);
    settle();
    EXPECT_EQ(column(*w.mshflexList, PostedChargeRow::NetAmount), (QStringList{"60", "500"}));
    EXPECT_EQ(owed(QStringLiteral("NetAmount")), owed(QStringLiteral("Amount - Discount")));
}

// A file of the program before: lines of the stations and of the sends were stored with no net
// amount. The start mends those and only those.
TEST(NetAmountMend, LinesStoredWithoutANetAmountOrADiscountAreOwedWhole)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/older.sqlite");
    {
        QFile(path).open(QIODevice::WriteOnly);
        auto c = Connection::open(path);
        for (const MigrationList::Migration& m : MigrationList::migrations()) {
            if (m.version >= 40)
                break;
            QFile f(QString::fromLatin1(m.resource));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << m.resource;
            HospitalServer::runScript(
                *c, QString::fromUtf8(f.readAll()) + QStringLiteral("\nPRAGMA user_version = %1;").arg(m.version));
        }
        c->exec(QStringLiteral(R"(
INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Amount, NetAmount, Discount, DiscountType, TransDate, RevenueID, EntryKind) VALUES
    ('100101', '512001', 'posted',              300000,       0,      0, '',   '2026-12-10 09:00:00', 'DI', 'D'),
    ('100101', '512001', 'its reversal',       -300000,       0,      0, '',   '2026-12-10 10:00:00', 'DI', 'C'),
    ('100201', '710001', 'discounted',           7500,    6000,   1500, 'SM', '2026-12-10 09:00:00', 'DI', 'D'),
    ('100201', '710001', 'given away whole',     7500,       0,   7500, 'SM', '2026-12-10 09:00:00', 'DI', 'D'),
    ('100201', '710001', 'discounted reversal', -7500,   -6000,  -1500, 'SM', '2026-12-10 10:00:00', 'DI', 'C'),
    ('100201', '710001', 'fee with its net',    50000,   50000,      0, 'SM', '2026-12-10 09:00:00', 'MD', 'D'),
    ('100101', '512001', 'nothing charged',         0,       0,      0, '',   '2026-12-10 09:00:00', 'DI', 'D');)"));
    }
    HospitalServer::prepare(path, false);
    auto c = Connection::open(path);
    QStringList stored;
    for (Recordset rs = c->query(QStringLiteral("SELECT ItemID, NetAmount FROM BILLING..tbBillCharge ORDER BY ChargeID"));
         !rs.eof(); rs.MoveNext())
        stored << rs.text(0) + u'|' + rs.text(1);
    EXPECT_EQ(stored, (QStringList{"posted|300000", "its reversal|-300000", "discounted|6000", "given away whole|0",
                                   "discounted reversal|-6000", "fee with its net|50000", "nothing charged|0"}));
    Recordset differing =
        c->query(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillCharge WHERE NetAmount <> Amount - Discount"));
    EXPECT_EQ(differing.text(0), QStringLiteral("0"));
}

} // namespace
