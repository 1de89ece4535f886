// Cancelling a posted charge line and printing its slip again, from the list of the lines posted:
// the line is posted through the window first, then picked in the list.
#include "charging/ChargingFixture.h"
#include "platform/components/clsSignedOn.h"
#include "registration/GridClicks.h"

namespace {

// Runs cancels and re-prints through the real window and checks them against the database tables.
// post() types and saves a slip, then loads the list; cancelRow() double-clicks one of its rows
// with the answer to the question already queued; the tests then compare the bill, stock card,
// fund and discount rows. Amounts in those tables are in hundredths: a line of 3000 in the list is
// stored as 300000. A cancel normally keeps the posted row, marks it and adds a row with the
// amount negated.
class ChargeCancelTest : public ChargePostingTest
{
protected:
    void SetUp() override
    {
        ChargePostingTest::SetUp();
        // Gives reversals an account code of their own: HD01 is posted under 4101-DI, and its
        // reversal is expected under 4101-DI-R.
        exec(QStringLiteral("INSERT INTO STATION..tbARCodes (DeptCode, ModuleCode, EntryKind, ARCode) VALUES "
                            "('DI', 'ERM', '2', '4101-DI-R'), ('OM', 'ERM', '2', '4107-OM-R')"));
    }

    // Posts the lines (department, code, quantity) under one slip and shows them in the list.
    void post(frmCharge& w, const QList<QStringList>& lines)
    {
        // Each entry needs three strings, as they are read by index without a check. A doctor's
        // fee can't be posted this way: its unit price has to be typed after the quantity.
        for (const QStringList& l : lines) {
            line(w, l[0], l[1]);
            type(w, l[2]);
        }
        save(w);
        // Saving opens the slip in a viewer. It is closed here so that a test reading a viewer
        // later finds the slip it re-printed.
        reporttest::closeAllViewers();
        // Saving doesn't fill the list; the posted lines appear once this button is clicked.
        QTest::mouseClick(w.Command1[frmCharge::ListOfCharges], Qt::LeftButton);
        settle();
        // Tests count the message boxes from here on, so those of the posting must not be among
        // them.
        session->boxes().clear();
    }
    // Rows count from 1, below the headings. A cancelled line leaves the list and the lines under
    // it move up, so a row number holds only until the next cancel above it.
    void cancelRow(frmCharge& w, int row, int answer = vbYes)
    {
        // The answer is queued before the double-click because the question comes up while the
        // click is being handled.
        session->boxes().answer(answer);
        GridClicks::doubleClick(w.mshflexList, row);
        settle();
    }
};

TEST_F(ChargeCancelTest, AServiceLineIsReversedAndItsFundPaymentsCancelled)
{
    giveFund();
    frmCharge& w = postCharges();
    post(w, {{"DI", "HD01", "1"}, {"DI", "HD02", "2"}});
    ASSERT_EQ(column(*w.mshflexList, PostedChargeRow::ItemCode), (QStringList{"HD01", "HD02"}));
    // 3000 for HD01 and 2 x 75 for HD02 make 3150, all of it paid by the fund.
    ASSERT_EQ(rows(QStringLiteral("SELECT SUM(UtilizedFund) FROM BILLING..tbPDAFAllocation")), QStringList{"315000"});

    // No: nothing changes.
    session->boxes().answer(vbNo);
    QTest::mouseClick(w.cmdOption[1], Qt::LeftButton);
    settle();
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Are you sure you want to Cancel this Charge?"));
    // A reversal would add a row, so a count still at 2 shows that nothing was written.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillCharge")), QStringList{"2"});

    // "Cancel Charges" right after the load acts on the first line, which was paid from two allocations.
    session->boxes().answer(vbYes);
    QTest::mouseClick(w.cmdOption[1], Qt::LeftButton);
    settle();
    // One question answered No and one answered Yes: a cancel that succeeds shows no message of
    // its own.
    ASSERT_EQ(session->boxes().boxes().size(), 2u) << session->boxes().texts().join(u'|').toStdString();
    // The posted row stays, marked with who cancelled it, and the reversal joins it under the same
    // slip number. For a service the amount alone turns negative; the quantity stays 1, unlike a
    // stock line, where both are negated.
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, Quantity, Amount, RefNum, ARCode, PatientType, EntryKind, Cancelled, "
                                  "IFNULL(CancelledBy, '') FROM BILLING..tbBillCharge ORDER BY ChargeID")),
              (QStringList{"HD01|1|300000|C1Y|4101-DI|I|D|1|E-0001", "HD02|2|15000|C1Y|4101-DI|I|D|0|",
                           "HD01|1|-300000|C1Y|4101-DI-R|I|C|0|"}));
    // Each allocation gets back what it paid, and nothing of the other line.
    EXPECT_EQ(rows(QStringLiteral("SELECT AccountNum, Amount, ItemID FROM BILLING..tbPDAFPayment ORDER BY PaymentID")),
              (QStringList{"CDF-01|10000|HD01", "CDF-02|290000|HD01", "CDF-02|15000|HD02", "CDF-01|-10000|HD01",
                           "CDF-02|-290000|HD01"}));
    // CDF-02 had paid 290000 for HD01 and 15000 for HD02, so 15000 remains used once HD01 is given
    // back.
    EXPECT_EQ(rows(QStringLiteral("SELECT AccountNum, UtilizedFund FROM BILLING..tbPDAFAllocation ORDER BY SeqNum")),
              (QStringList{"CDF-01|0", "CDF-02|15000"}));
    // Neither the cancelled line nor its reversal is listed, which makes HD02 row 1 for the next
    // cancel.
    EXPECT_EQ(column(*w.mshflexList, PostedChargeRow::ItemCode), QStringList{"HD02"});

    // A line whose amount is already at 0 is refused before any question.
    exec(QStringLiteral("UPDATE BILLING..tbBillCharge SET Amount = 0 WHERE ItemID = 'HD02'"));
    session->boxes().clear();
    cancelRow(w, 1);
    // One box is the refusal alone; had the question been asked too, there would be two.
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Can't Cancel this Charges. The Total Amount is already Zero!"));
    EXPECT_EQ(session->boxes().last().title, QStringLiteral("Message"));
    // Still the two posted lines and the one reversal.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillCharge")), QStringList{"3"});
    // Still three payments and the two that gave HD01's money back.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbPDAFPayment")), QStringList{"5"});
}

TEST_F(ChargeCancelTest, DrugsAndSuppliesGoBackOnTheStockCard)
{
    frmCharge& w = postCharges();
    post(w, {{"OM", "10001", "2"}, {"KS", "20002", "1"}});
    ASSERT_EQ(column(*w.mshflexList, PostedChargeRow::Dept), (QStringList{"OM", "KS"}));
    // Working from the bottom up keeps the other line at row 1. It also sets the order of the
    // reversals expected below: 20002 before 10001.
    cancelRow(w, 2);
    cancelRow(w, 1);
    // The card has revenue codes of its own: an OM line is stored as PH and a KS line as CS. The
    // reversal repeats the location and negates both quantity and amount.
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, RefNum, locationID, RevenueID, Quantity, Amount, TransType, UserID "
                                  "FROM INVENTORY..tbInvStockCard ORDER BY StockCardID")),
              (QStringList{"10001|C1Y|20|PH|2|370000|PH|E-0001", "20002|C1Y|21|CS|1|45000|CS|E-0001",
                           "20002|C1Y|21|CS|-1|-45000|CS|E-0001", "10001|C1Y|20|PH|-2|-370000|PH|E-0001"}));
    // Their bill lines, which the stock card wrote, taken back with them.
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, Quantity, Amount, EntryKind, Cancelled FROM BILLING..tbBillCharge "
                                  "ORDER BY ChargeID")),
              (QStringList{"10001|2|370000|D|1", "20002|1|45000|D|1", "20002|-1|-45000|C|0", "10001|-2|-370000|C|0"}));
    // With the last line gone the list is empty again: its message shows and there is nothing left
    // to cancel.
    EXPECT_TRUE(w.txtMessage->isVisible());
    EXPECT_FALSE(w.cmdOption[1]->isEnabled());
}

// A quantity finer than a hundredth goes back whole: the stock card and the bill end at nothing of
// the item, and the statement of account lists the reversal in the quantity that was issued.
TEST_F(ChargeCancelTest, ADrugOrSupplyGoesBackInTheQuantityIssued)
{
    frmCharge& w = postCharges();
    // Three decimals on purpose: if 0.125 went back as 0.13, the card would end at -0.005 of the
    // item instead of nothing.
    post(w, {{"OM", "10001", "1500.555"}, {"KS", "20002", "0.125"}});
    ASSERT_EQ(column(*w.mshflexList, PostedChargeRow::Quantity), (QStringList{"1500.555", "0.125"}));
    cancelRow(w, 2);
    cancelRow(w, 1);
    // The bill must agree with the stock card row for row, so one expected text serves for both
    // tables.
    for (const char* table : {"INVENTORY..tbInvStockCard", "BILLING..tbBillCharge"})
        EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, Quantity FROM %1 ORDER BY rowid").arg(QString::fromLatin1(table)))
                      .join(u' ')
                      .toStdString(),
                  "10001|1500.555 20002|0.125 20002|-0.125 10001|-1500.555")
            << table;
}

TEST_F(ChargeCancelTest, AnOutPatientsDiscountedLineIsReversedWithItsDiscount)
{
    frmCharge& w = postCharges(QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"));
    post(w, {{"DI", "HD02", "3"}});
    cancelRow(w, 1);
    // 3 x 75 is 225, less a discount of 45, leaving 180. The reversal negates the three figures
    // and keeps the discount type, but its room is OPD/ER rather than the HEMO/OPD of the posted
    // line.
    EXPECT_EQ(rows(QStringLiteral("SELECT Amount, NetAmount, Discount, DiscountType, RoomID, PatientType, EntryKind, Cancelled "
                                  "FROM BILLING..tbBillCharge ORDER BY ChargeID")),
              (QStringList{"22500|18000|4500|SM|HEMO/OPD|O|D|1", "-22500|-18000|-4500|SM|OPD/ER|O|C|0"}));
    // The slip's discount summary gets a second row, so that its discounts add up to 0 again. The
    // entry kind is C on both rows, so the sign alone tells them apart.
    EXPECT_EQ(rows(QStringLiteral("SELECT DiscountType, EntryKind, Discount, RefNum FROM STATION..tbNurseDiscountSummary "
                                  "ORDER BY SummaryID")),
              (QStringList{"SM|C|4500|C1Y", "SM|C|-4500|C1Y"}));
}

TEST_F(ChargeCancelTest, ALineOfAnAssessedSlipIsOnlyRevoked)
{
    frmCharge& w = postCharges();
    post(w, {{"DI", "HD01", "1"}});
    // The key of the posted line is read from the grid because the assessment row inserted next
    // refers to the line by it.
    const QString key = w.mshflexList->TextMatrix(1, PostedChargeRow::LineKey);
    exec(QStringLiteral("INSERT INTO BILLING..tbcashassessment (RefNum, IDNum, Amount) VALUES ('C1Y', '512001', 300000);"
                        "INSERT INTO HEMODIALYSIS..tbHemoAssessment (LineKey, HospNum, IDNum, AssessDate, RevenueID, "
                        "ItemID, RefNum) VALUES (%1, '100101', '512001', '2026-12-14', 'DI', 'HD01', 'C1Y')")
             .arg(key));
    cancelRow(w, 1);
    // The assessment is marked R with the user's code, while the bill keeps its single row, not
    // cancelled and without a reversal.
    EXPECT_EQ(rows(QStringLiteral("SELECT Status, RevokedBy FROM HEMODIALYSIS..tbHemoAssessment")), QStringList{"R|E-0001"});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*), SUM(Cancelled) FROM BILLING..tbBillCharge")), QStringList{"1|0"});
}

TEST_F(ChargeCancelTest, RePrintChoosesTheSlipAndKeepsTheList)
{
    frmCharge& w = postCharges(QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"));
    post(w, {{"DI", "HD02", "3"}, {"OM", "10001", "1"}});
    // The drug's row is picked, yet the whole slip must be printed, the service included.
    w.mshflexList->setRow(2);
    QTest::mouseClick(w.cmdOption[0], Qt::LeftButton);
    settle();
    const QString slip = viewerText(QStringLiteral("RE-Print ChargeSlip"));
    EXPECT_TRUE(slip.contains(QStringLiteral("Charge Slip #: C1Y"))) << slip.toStdString();
    // The total covers both lines: 45 on the service and 390 on the drug.
    EXPECT_TRUE(slip.contains(QStringLiteral("Discount: Senior Citizen   Total Discount: 435.00"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("EPREX 4000 IU/0.4 ML PFS")));
    // The print rows hold the drug but not the service, as they do after a Save.
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, RefNum FROM HEMODIALYSIS..tbHemoChargePrint")), QStringList{"10001|C1Y"});
    // Re-printing must not move the selection, or a cancel right after it would act on another
    // line.
    EXPECT_EQ(w.mshflexList->Row(), 2);
    EXPECT_TRUE(w.cmdOption[1]->isEnabled());
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();

    // A fund company on the admission: the fund slip, with its own prefix.
    reporttest::closeAllViewers();
    exec(QStringLiteral("INSERT INTO BILLING..tbParsCompany (IDNum, AccountNum) VALUES ('710001', 'CDF-01')"));
    QTest::mouseClick(w.cmdOption[0], Qt::LeftButton);
    settle();
    const QString fund = viewerText(QStringLiteral("Print ChargeSlip"));
    // The re-print has a blank before the colon; the fund slip printed by a Save has none.
    EXPECT_TRUE(fund.contains(QStringLiteral("HEMO CC NO. : C1Y"))) << fund.toStdString();
    EXPECT_TRUE(fund.contains(QStringLiteral("DIALYZER REUSE")));
}

// Two workstations signed on as one user print fund slips at the same moment: each slip shows its
// own lines, whatever slip the other prepares between this one's preparation and its print.
TEST_F(ChargeCancelTest, AFundSlipPrintsItsOwnLinesWhileTheSameUserPreparesAnotherElsewhere)
{
    frmCharge& w = postCharges(QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"));
    post(w, {{"DI", "HD02", "3"}});
    post(w, {{"OM", "10001", "1"}});
    ASSERT_EQ(column(*w.mshflexList, PostedChargeRow::SlipNum), (QStringList{"C1Y", "C2Y"}));
    exec(QStringLiteral("INSERT INTO BILLING..tbParsCompany (IDNum, AccountNum) VALUES ('710001', 'CDF-01')"));
    auto other = Connection::open(session->db().secondWorkstationPath());
    // Lets the other workstation step in once. It is set before the other's call, so a matching
    // statement traced during that call can't start it again.
    bool interleaved = false;
    ServerTrace::setHook([&](const TraceEntry& e) {
        if (!interleaved && e.kind == TraceEntry::Kind::Statement && e.text.contains(QLatin1String("REPORTS..tbChargeSlip"))) {
            interleaved = true;
            // Same user, other slip: print lines told apart by the user alone would now be those
            // of C2Y.
            other->ExecuteProcedure(QStringLiteral("RADIOLOGY..spRadio_GenerateChargeSlip"),
                                    {QStringLiteral("C2Y"), SignedOn->EmployeeCode()});
        }
    });
    w.mshflexList->setRow(1);
    QTest::mouseClick(w.cmdOption[0], Qt::LeftButton);
    settle();
    // The hook refers to locals of this test, so it must be gone before they are.
    ServerTrace::clearHook();
    // Without this the test would also pass if the other workstation had never stepped in.
    ASSERT_TRUE(interleaved);
    const QString fund = viewerText(QStringLiteral("Print ChargeSlip"));
    EXPECT_TRUE(fund.contains(QStringLiteral("HEMO CC NO. : C1Y"))) << fund.toStdString();
    EXPECT_TRUE(fund.contains(QStringLiteral("DIALYZER REUSE"))) << fund.toStdString();
    // EPREX is the drug of slip C2Y.
    EXPECT_FALSE(fund.contains(QStringLiteral("EPREX"))) << fund.toStdString();
}

TEST(DiscountTypeCode, NamesOnlyTheSixCodesAsWritten)
{
    EXPECT_EQ(DiscountTypeName(QStringLiteral("GE")), QStringLiteral("Gov`t Employees Discount"));
    EXPECT_EQ(DiscountTypeName(QStringLiteral("KD")), QStringLiteral("Halvern Employees Dependent Discount"));
    // Lower case, a trailing blank, no code and an unknown one all give an empty name: the code is
    // neither trimmed nor changed in case before it is looked up.
    for (const char* other : {"sm", "SM ", "", "XX"})
        EXPECT_EQ(DiscountTypeName(QString::fromLatin1(other)), QString()) << other;
}

// A failure at any call of a cancel leaves the line, its stock card, its fund payments and the list
// as they were; the next cancel goes through once.
TEST_F(ChargeCancelTest, ACancelFailingAtAnyCallLeavesTheLineAsItWas)
{
    giveFund();
    frmCharge& w = postCharges();
    post(w, {{"DI", "HD01", "1"}, {"OM", "10001", "2"}});
    ASSERT_EQ(column(*w.mshflexList, PostedChargeRow::ItemCode), (QStringList{"HD01", "10001"}));
    // The drug first, then the service, so that both the stock card path and the fund path are
    // broken at every call. Starting at row 2 leaves HD01 at row 1.
    for (int row : {2, 1}) {
        SCOPED_TRACE(row);
        const std::string before = moneyState();
        const std::string list = gridText(*w.mshflexList);
        // This trial cancel counts the calls and must leave nothing behind: the loop compares with
        // the state taken before it and cancels the same row again.
        const int calls = callsOfUndone([&] { cancelRow(w, row); });
        // Guards against a loop that runs too few times, or never, and so proves nothing.
        ASSERT_GT(calls, 4);
        for (int at = 1; at <= calls; ++at) {
            SCOPED_TRACE(at);
            session->boxes().clear();
            // Calls count from 1; 0 switches the failure off again.
            failAt = at;
            cancelRow(w, row);
            failAt = 0;
            // The question, then the message about the failure.
            ASSERT_EQ(session->boxes().boxes().size(), 2u) << session->boxes().texts().join(u'|').toStdString();
            EXPECT_EQ(session->boxes().last().text,
                      QStringLiteral("injected failure\nNothing was cancelled: the line stays as it was."));
            EXPECT_EQ(moneyState(), before);
            EXPECT_EQ(gridText(*w.mshflexList), list);
        }
        session->boxes().clear();
        cancelRow(w, row);
        // The question alone: the cancel went through, and the failed tries before it left nothing
        // in its way.
        EXPECT_EQ(session->boxes().boxes().size(), 1u) << session->boxes().texts().join(u'|').toStdString();
        EXPECT_NE(moneyState(), before);
    }
    // Both reversed once, each fund payment given back once, the drug's reversal marked "D".
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, Amount, EntryKind FROM BILLING..tbBillCharge ORDER BY ChargeID")),
              (QStringList{"HD01|300000|D", "10001|370000|D", "10001|-370000|C", "HD01|-300000|C"}));
    // The two tables mark rows differently: on the stock card the posted row has no entry kind and
    // the reversal has D, while on the bill D is the posted line and C the reversal.
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, Quantity, Amount, IFNULL(EntryKind, '') FROM INVENTORY..tbInvStockCard "
                                  "ORDER BY StockCardID")),
              (QStringList{"10001|2|370000|", "10001|-2|-370000|D"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT SUM(Amount) FROM BILLING..tbPDAFPayment")), QStringList{"0"});
    EXPECT_EQ(rows(QStringLiteral("SELECT SUM(UtilizedFund) FROM BILLING..tbPDAFAllocation")), QStringList{"0"});
    EXPECT_TRUE(w.txtMessage->isVisible());
}

} // namespace
