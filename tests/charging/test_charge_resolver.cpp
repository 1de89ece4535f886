// The money of a charge line as the resolver works it out while the nurse types: every figure of a
// line follows its own department, item, quantity and price, whenever and in whatever order they
// are given.
#include "charging/ChargingFixture.h"

namespace {

using ChargeResolverTest = ChargePostingTest;

// The hidden figures of a row: unit net, unit discount, net total, discount total.
QStringList figures(const frmCharge& w, int row)
{
    QStringList out;
    for (int col = ChargeCol::UnitNet; col <= ChargeCol::DiscountTotal; ++col)
        out << w.mshflexEntry->TextMatrix(row, col);
    return out;
}

} // namespace

// A drug line is complete once its item is found: saved at once or after its quantity, it carries
// its discount totals, and the stock card takes the net amount of a discounted out-patient.
TEST_F(ChargeResolverTest, AStockLineCarriesItsDiscountWhetherOrNotItsQuantityWasConfirmed)
{
    const struct
    {
        const char* name;
        QString hospNum, idNum, type;
        bool confirmQuantity;
        QStringList figures;
        QString stockCard;   // quantity, amount
    } cases[] = {
        {"discounted, saved after the item", "100201", "710001", "O", false, {"1560", "390", "1560", "390"}, "1|156000"},
        {"discounted, quantity confirmed", "100201", "710001", "O", true, {"1560", "390", "1560", "390"}, "1|156000"},
        {"no discount, saved after the item", "100101", "512001", "I", false, {"0", "0", "0", "0"}, "1|185000"},
        {"no discount, quantity confirmed", "100101", "512001", "I", true, {"0", "0", "0", "0"}, "1|185000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockCard"));
        frmCharge& w = postCharges(c.hospNum, c.idNum, c.type);
        line(w, QStringLiteral("OM"), QStringLiteral("10001"));
        if (c.confirmQuantity)
            type(w, QStringLiteral("1"));
        EXPECT_EQ(figures(w, 1), c.figures);
        save(w);
        EXPECT_EQ(rows(QStringLiteral("SELECT Quantity, Amount FROM INVENTORY..tbInvStockCard")), QStringList{c.stockCard});
        reporttest::closeAllViewers();
        frmCharge::Unload();
        frmFinal::Unload();
        settle();
    }
}

// A completed line given another department or item is priced again from scratch, and is not
// complete (so not posted) until its figures are whole again.
TEST_F(ChargeResolverTest, ALineEditedAfterCompletionIsPricedAgain)
{
    frmCharge& w = postCharges(QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"));
    line(w, QStringLiteral("OM"), QStringLiteral("10001"));
    type(w, QStringLiteral("2"));
    ASSERT_EQ(w.mshflexEntry->TextMatrix(1, ChargeCol::Amount), QStringLiteral("3900"));
    // Back on the drug line, another department: the drug, its location and its money go.
    QTest::keyClick(w.txtEntry, Qt::Key_Up);
    settle();
    ASSERT_EQ(cursor(w), std::make_pair(1, 1));
    type(w, QStringLiteral("DI"));
    EXPECT_EQ(cells(w, 1), (QStringList{"DI", "", "", "1", "", "", "", "", "", "", "", ""}));
    EXPECT_FALSE(w.entry().grid().CompleteRow(1));
    // A service there waits for its quantity, then has every figure of its own.
    type(w, QStringLiteral("HD01"));
    EXPECT_EQ(w.mshflexEntry->TextMatrix(1, ChargeCol::Amount), QString());
    EXPECT_FALSE(w.entry().grid().CompleteRow(1));
    type(w, QStringLiteral("2"));
    EXPECT_EQ(cells(w, 1), (QStringList{"DI", "HD01", "HEMODIALYSIS SESSION", "2", "2500", "5000", "", "4101-DI", "2000",
                                        "500", "4000", "1000"}));
    // The same line given another service: the old amount does not stay with it.
    QTest::keyClick(w.txtEntry, Qt::Key_Up);
    QTest::keyClick(w.txtEntry, Qt::Key_End);
    settle();
    ASSERT_EQ(cursor(w), std::make_pair(1, 2));
    type(w, QStringLiteral("HD02"));
    EXPECT_EQ(cells(w, 1).mid(4), (QStringList{"75", "", "", "4101-DI", "60", "15", "", ""}));
    EXPECT_FALSE(w.entry().grid().CompleteRow(1));
    type(w, QStringLiteral("2"));
    EXPECT_EQ(cells(w, 1).mid(4), (QStringList{"75", "150", "", "4101-DI", "60", "15", "120", "30"}));

    // A doctor's fee typed again sets every figure again.
    line(w, QStringLiteral("MD"), QStringLiteral("D07"));
    type(w, QStringLiteral("2"));
    type(w, QStringLiteral("500"));
    EXPECT_EQ(w.mshflexEntry->TextMatrix(2, ChargeCol::Amount), QStringLiteral("1000"));

    // The discount does not reach a doctor's fee: the patient's net amount is the whole fee.
    save(w);
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, Quantity, Amount, NetAmount, Discount FROM BILLING..tbBillCharge "
                                  "ORDER BY ChargeID")),
              (QStringList{"HD02|2|15000|12000|3000", "D07|2|100000|100000|0"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard")), QStringList{"0"});
}

// Each line is discounted with its own department, not with the one last accepted on another row.
TEST_F(ChargeResolverTest, EachLineIsDiscountedWithItsOwnDepartment)
{
    frmCharge& w = postCharges(QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"));
    type(w, QStringLiteral("DI"));
    type(w, QStringLiteral("HD02"));
    type(w, QStringLiteral("1"));
    // A drug department accepted on the next row, then the service line's item given again.
    type(w, QStringLiteral("OM"));
    QTest::keyClick(w.txtEntry, Qt::Key_Up);
    settle();
    ASSERT_EQ(cursor(w), std::make_pair(1, 2));
    type(w, QStringLiteral("HD01"));
    type(w, QStringLiteral("1"));
    EXPECT_EQ(figures(w, 1), (QStringList{"2000", "500", "2000", "500"}));
    // And the drug row, resolved after the service, is discounted as a drug.
    QTest::keyClick(w.txtEntry, Qt::Key_Down);
    QTest::keyClick(w.txtEntry, Qt::Key_End);
    settle();
    ASSERT_EQ(cursor(w), std::make_pair(2, 2));
    type(w, QStringLiteral("10001"));
    EXPECT_EQ(figures(w, 2), (QStringList{"1560", "390", "1560", "390"}));
}
