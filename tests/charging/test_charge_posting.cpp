// Charge posting as the nurse makes it: "Post Charges" on the charge patient's record, lines typed
// into the entry grid with the keyboard, the list of the lines already posted.
#include "charging/ChargingFixture.h"
#include "registration/GridClicks.h"

#include <regex>

namespace {

TEST_F(ChargePostingTest, OpensForTheRecordsPatientWithLegendAndAnEmptyList)
{
    frmCharge& w = postCharges();
    const frmFinal& record = frmFinal::Get();
    EXPECT_EQ(w.windowTitle(),
              QStringLiteral("POST CHARGES ENTRY") + QString(30, u' ') + QStringLiteral("Patient Name : ") + record.txtPatient->text());
    EXPECT_FALSE(record.txtPatient->text().isEmpty());
    EXPECT_EQ(w.PatientHospNum(), QStringLiteral("100101"));
    EXPECT_EQ(w.PatientIDNum(), QStringLiteral("512001"));
    EXPECT_EQ(w.PatientName(), record.txtPatient->text());
    EXPECT_EQ(w.lblDeptCode->text(), QStringLiteral("DI"));
    QStringList legend;
    for (QLabel* l : w.lblDepartment)
        legend << l->text();
    EXPECT_EQ(legend, (QStringList{"DI - HEMODIALYSIS", "MD - PROFESSIONAL FEE", "OM - MEDICINES", "KS - SUPPLIES", "", "",
                                   "", "", ""}));
    // One numbered row, the box over its department cell with its prompt.
    EXPECT_EQ(w.mshflexEntry->Rows(), 2);
    EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 0), QStringLiteral(" 1"));
    EXPECT_EQ(cursor(w), std::make_pair(1, 1));
    EXPECT_TRUE(w.txtEntry->isVisible());
    EXPECT_EQ(w.lblMessage->text(), QStringLiteral("Type the Charging Code..(See Department Codes for the list)"));
    // It opens for typing: the keys go into the box.
    EXPECT_EQ(QApplication::focusWidget(), w.txtEntry);
    // Nothing posted yet.
    EXPECT_TRUE(w.txtMessage->isVisible());
    EXPECT_EQ(w.txtMessage->text(), QStringLiteral("No Charges Entered........"));
    EXPECT_FALSE(w.mshflexList->isEnabled());
    EXPECT_FALSE(w.cmdOption[0]->isEnabled());
    EXPECT_FALSE(w.cmdOption[1]->isEnabled());
    // No fund company: no "CDF" button.
    EXPECT_FALSE(w.cmdCDF->isVisible());
    EXPECT_FALSE(w.tmrCDF->isActive());
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();
}

TEST_F(ChargePostingTest, GatesOfTheRecordKeepTheWindowClosed)
{
    exec(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IDnum) VALUES ('512001')"));
    SendRequestsArea& area = open();
    QTest::mouseClick(area.cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
    settle();
    EXPECT_FALSE(frmCharge::Loaded());
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_TRUE(session->boxes().last().text.startsWith(QStringLiteral("A discharge order has already been sent")));

    // A discharge the header does not show refuses without a word.
    exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice;"
                        "UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-13 09:00:00' WHERE IDNum = '512001'"));
    frmFinal::Get().txtDateDischarged->clear();
    session->boxes().clear();
    QTest::mouseClick(area.cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
    settle();
    EXPECT_FALSE(frmCharge::Loaded());
    EXPECT_TRUE(session->boxes().boxes().empty());
}

// A billing or discharge date of 1 January 1900 is the other systems' "no date": posting opens.
TEST_F(ChargePostingTest, TheServersBlankDateKeepsTheAccountOpen)
{
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '1900-01-01 00:00:00',"
                        " DcrDate = '1900-01-01 00:00:00' WHERE IDNum = '512001'"));
    postCharges();
    EXPECT_TRUE(frmCharge::Loaded());
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(" | ").toStdString();
}

TEST_F(ChargePostingTest, AStockLineIsPricedAtOnceAndItsQuantitySetsTheAmount)
{
    frmCharge& w = postCharges();
    type(w, QStringLiteral("om"));   // typed lower case, arrives as capitals
    EXPECT_EQ(w.mshflexEntry->TextMatrix(1, ChargeCol::Dept), QStringLiteral("OM"));
    EXPECT_EQ(w.mshflexEntry->TextMatrix(1, ChargeCol::Quantity), QStringLiteral("1"));
    EXPECT_EQ(cursor(w), std::make_pair(1, 2));
    type(w, QStringLiteral("10001"));
    EXPECT_EQ(cells(w, 1), (QStringList{"OM", "10001", "EPREX 4000 IU/0.4 ML PFS", "1", "1850", "1850", "20", "4107-OM",
                                        "0", "0", "0", "0"}));
    // Complete after the item: the next row is there, the cursor on the quantity.
    EXPECT_EQ(w.mshflexEntry->Rows(), 3);
    EXPECT_EQ(w.mshflexEntry->TextMatrix(2, 0), QStringLiteral(" 2"));
    EXPECT_EQ(cursor(w), std::make_pair(1, 4));
    w.txtEntry->selectAll();
    QTest::keyClick(w.txtEntry, Qt::Key_Backspace);
    QTest::keyClicks(w.txtEntry, QStringLiteral("2a ,"));   // only the digit passes
    EXPECT_EQ(w.txtEntry->text(), QStringLiteral("2"));
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
    settle();
    EXPECT_EQ(w.mshflexEntry->TextMatrix(1, ChargeCol::Amount), QStringLiteral("3700"));
    EXPECT_EQ(w.mshflexEntry->TextMatrix(1, ChargeCol::NetTotal), QStringLiteral("0"));
    EXPECT_EQ(cursor(w), std::make_pair(2, 1));
    EXPECT_EQ(w.mshflexEntry->Rows(), 3);

    // Letters open the location's list; the one item they match is taken.
    line(w, QStringLiteral("KS"), QStringLiteral("BLOOD"));
    EXPECT_EQ(cells(w, 2).mid(0, 7), (QStringList{"KS", "20002", "BLOODLINE SET (ADULT)", "1", "450", "450", "21"}));
    type(w, QStringLiteral("1"));
    // A package takes its rate for the patient's room class; the same drug twice is refused.
    CurrentPatient.CurrentRoomClass = QStringLiteral("C");
    line(w, QStringLiteral("OM"), QStringLiteral("1200P"));
    EXPECT_EQ(w.mshflexEntry->TextMatrix(3, ChargeCol::UnitPrice), QStringLiteral(" 1200"));
    EXPECT_EQ(w.mshflexEntry->TextMatrix(3, ChargeCol::Amount), QStringLiteral("1200"));
    type(w, QStringLiteral("1"));
    line(w, QStringLiteral("OM"), QStringLiteral("10001"));
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Can't charge the same Medicine/Supply !"));
    EXPECT_EQ(w.mshflexEntry->TextMatrix(4, ChargeCol::Code), QString());
    EXPECT_EQ(cursor(w), std::make_pair(4, 2));
}

TEST_F(ChargePostingTest, AnOutPatientsDiscountRidesOnEachLine)
{
    frmCharge& w = postCharges(QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"));
    EXPECT_EQ(PatientDiscount.PatientDiscountName, QStringLiteral("SENIOR CITIZEN"));
    EXPECT_EQ(PatientDiscount.PatientDiscountType, QStringLiteral("SM"));
    EXPECT_EQ(PatientDiscount.PatientMSSClass, QStringLiteral("C2"));
    EXPECT_EQ(frmFinal::Get().txtRoom->text(), QStringLiteral("HEMO/OPD"));
    line(w, QStringLiteral("DI"), QStringLiteral("HD02"));
    // A service waits for its quantity: rate A for the out-patients' room, no amount yet.
    EXPECT_EQ(cells(w, 1), (QStringList{"DI", "HD02", "DIALYZER REUSE", "1", "75", "", "", "4101-DI", "60", "15", "", ""}));
    EXPECT_EQ(cursor(w), std::make_pair(1, 4));
    type(w, QStringLiteral("3"));
    EXPECT_EQ(cells(w, 1).mid(5), (QStringList{"225", "", "4101-DI", "60", "15", "180", "45"}));
    // A drug at the out-patient price, with its figures per unit too.
    line(w, QStringLiteral("OM"), QStringLiteral("10001"));
    EXPECT_EQ(cells(w, 2).mid(4), (QStringList{"1950", "1950", "20", "4107-OM", "1560", "390", "1560", "390"}));
}

TEST_F(ChargePostingTest, ADoctorsFeeIsTypedAsItsUnitPrice)
{
    frmCharge& w = postCharges();
    line(w, QStringLiteral("MD"), QStringLiteral("D07"));
    EXPECT_EQ(cells(w, 1).mid(0, 5), (QStringList{"MD", "D07", "REYES ,ANA", "1", "0"}));
    type(w, QStringLiteral("1"));
    EXPECT_EQ(w.mshflexEntry->TextMatrix(1, ChargeCol::Amount), QStringLiteral("0"));
    EXPECT_EQ(cursor(w), std::make_pair(1, 5));   // the fee opens after a doctor
    EXPECT_EQ(w.mshflexEntry->Rows(), 3);
    type(w, QStringLiteral("0"));
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Unit Price should be greater than Zero!"));
    type(w, QStringLiteral("1500.50"));
    EXPECT_EQ(w.mshflexEntry->TextMatrix(1, ChargeCol::Amount), QStringLiteral("1500.5"));
    EXPECT_EQ(cursor(w), std::make_pair(2, 1));
    // The unit price stays open on every row until another department is accepted.
    line(w, QStringLiteral("DI"), QStringLiteral("HD02"));
    type(w, QStringLiteral("1"));
    EXPECT_EQ(cursor(w), std::make_pair(3, 1));
}

// The message line says what to type in the cell that has the keyboard, and says nothing where
// the cell has no prompt of its own: a doctor's fee typed line by line, then clicks on the cells
// the box skips.
TEST_F(ChargePostingTest, TheMessageFollowsTheCellThatHasTheKeyboard)
{
    const QString dept = QStringLiteral("Type the Charging Code..(See Department Codes for the list)");
    const QString item =
        QStringLiteral("Type the Service Code or First letters of Service Name then Press the <Enter> Key");
    const QString quantity = QStringLiteral("Type how many quantity to charge...");
    const QString amount = QStringLiteral("Type the total amount to charge.....");
    frmCharge& w = postCharges();
    struct Step
    {
        const char* what;
        std::function<void()> act;
        std::pair<int, int> at;
        QString message;
    };
    auto typed = [&](const char* text) { return [&w, this, text] { type(w, QString::fromLatin1(text)); }; };
    auto key = [&](Qt::Key k) {
        return [&w, k] {
            QTest::keyClick(w.txtEntry, k);
            settleEvents();
        };
    };
    auto clicked = [&](int row, int col) {
        return [&w, row, col] {
            QTest::mouseClick(w.mshflexEntry->view()->viewport(), Qt::LeftButton, {},
                              GridClicks::centre(w.mshflexEntry, row, col));
            settleEvents();
        };
    };
    const Step steps[] = {
        {"opened", [] {}, {1, 1}, dept},
        {"a department", typed("MD"), {1, 2}, item},
        {"a doctor", typed("D07"), {1, 4}, quantity},
        {"the quantity", typed("1"), {1, 5}, QString()},
        {"Home back to the quantity", key(Qt::Key_Home), {1, 4}, quantity},
        {"End to the fee again", key(Qt::Key_End), {1, 5}, QString()},
        {"the fee", typed("1500"), {2, 1}, dept},
        {"a click on the fee's amount", clicked(1, ChargeCol::Amount), {1, ChargeCol::Amount}, amount},
        {"a click on the doctor's name", clicked(1, ChargeCol::Description), {1, ChargeCol::Description}, QString()},
        {"a click on the quantity", clicked(1, ChargeCol::Quantity), {1, ChargeCol::Quantity}, quantity},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(cursor(w), step.at);
        EXPECT_EQ(w.lblMessage->text().toStdString(), step.message.toStdString());
    }
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();
}

// The fee's cell shows the price the amount is made of: a price finer than a centavo is refused,
// the line left as it was; one of whole centavos stays as typed.
TEST_F(ChargePostingTest, AFeeFinerThanACentavoIsRefused)
{
    frmCharge& w = postCharges();
    line(w, QStringLiteral("MD"), QStringLiteral("D07"));
    type(w, QStringLiteral("2"));
    ASSERT_EQ(cursor(w), std::make_pair(1, 5));
    for (const char* finer : {"12.345", "12.3401", "0.001"}) {
        SCOPED_TRACE(finer);
        session->boxes().clear();
        type(w, QString::fromLatin1(finer));
        EXPECT_EQ(session->boxes().texts(), QStringList{"Unit Price can have at most two decimals (centavos)!"});
        EXPECT_EQ(cells(w, 1).mid(3, 3), (QStringList{"2", "0", "0"}));
        EXPECT_EQ(cursor(w), std::make_pair(1, 5));
    }
    type(w, QStringLiteral("12.340"));
    EXPECT_EQ(cells(w, 1).mid(3, 3), (QStringList{"2", "12.340", "24.68"}));
    EXPECT_EQ(cursor(w), std::make_pair(2, 1));
}

TEST_F(ChargePostingTest, RefusedEntriesKeepTheCursor)
{
    frmCharge& w = postCharges();
    struct Case
    {
        QString dept, code, quantity, message;
        std::pair<int, int> at;
    };
    const Case cases[] = {
        {"ZZ", {}, {}, "Department Code Not Exist!!!", {1, 1}},
        {"KS", "99999", {}, "Code Not Exists!", {1, 2}},
        {"DI", "HD02", "0", "Quantity should be greater than Zero!", {1, 4}},
        // A room class without a rate leaves no price to charge.
        {"DI", "HD09", "1", "This item has no Unit Price for the patient! It can't be charged.", {1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        type(w, c.dept);
        if (!c.code.isEmpty())
            type(w, c.code);
        if (!c.quantity.isEmpty())
            type(w, c.quantity);
        ASSERT_FALSE(session->boxes().boxes().empty());
        EXPECT_EQ(session->boxes().last().text, c.message);
        EXPECT_EQ(cursor(w), c.at);
        QTest::keyClick(w.txtEntry, Qt::Key_F3);
        settle();
        session->boxes().clear();
    }
    // An item on a row without a department is dropped and the cursor moves on.
    w.mshflexEntry->setCol(2);
    settle();
    type(w, QStringLiteral("HD01"));
    EXPECT_EQ(w.mshflexEntry->TextMatrix(1, ChargeCol::Code), QString());
    EXPECT_TRUE(session->boxes().boxes().empty());
}

TEST_F(ChargePostingTest, DeletingLinesKeepsOrRewritesTheirNumbers)
{
    frmCharge& w = postCharges();
    line(w, QStringLiteral("OM"), QStringLiteral("10001"));
    type(w, QStringLiteral("1"));
    line(w, QStringLiteral("KS"), QStringLiteral("20002"));
    type(w, QStringLiteral("1"));
    ASSERT_EQ(w.mshflexEntry->Rows(), 4);
    // F3 on row 2 of three: the others keep 1 and 3, and the next row added is 3 again.
    w.mshflexEntry->setRow(2);
    QTest::keyClick(w.txtEntry, Qt::Key_F3);
    settle();
    EXPECT_EQ(column(*w.mshflexEntry, 0), (QStringList{"1", "3"}));
    EXPECT_EQ(cursor(w).first, 2);
    line(w, QStringLiteral("KS"), QStringLiteral("20002"));
    EXPECT_EQ(w.mshflexEntry->TextMatrix(3, 0), QStringLiteral(" 3"));
    // Delete answered No removes nothing but numbers the rows again, without blanks.
    session->boxes().answer(vbNo);
    QTest::mouseClick(w.Command1[frmCharge::Delete], Qt::LeftButton);
    settle();
    EXPECT_EQ(w.mshflexEntry->Rows(), 4);
    EXPECT_EQ(w.mshflexEntry->TextMatrix(3, 0), QStringLiteral("3"));
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Are you sure to delete the request?"));
    // Ignore leaves one empty row keeping its number.
    QTest::mouseClick(w.Command1[frmCharge::Ignore], Qt::LeftButton);
    settle();
    EXPECT_EQ(w.mshflexEntry->Rows(), 2);
    EXPECT_EQ(cells(w, 1).join(QString()), QString());
    EXPECT_EQ(cursor(w), std::make_pair(1, 1));
    session->boxes().clear();
    QTest::mouseClick(w.Command1[frmCharge::Delete], Qt::LeftButton);
    settle();
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Row cannot be deleted because there are no entries yet."));
}

TEST_F(ChargePostingTest, TheListShowsTheLinesPostedForTheAdmission)
{
    exec(QStringLiteral(R"(
INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, TransDate, RevenueID, EntryKind,
                                   RequestingDept, RefNum, EmployeeCode, Cancelled) VALUES
    ('100101', '512001', 'HD01', 'HEMODIALYSIS SESSION', 1, 300000, '2026-12-10 09:00:00', 'DI', 'D', 'DI', 'C41Y', 'E-0001', 0),
    ('100101', '512001', 'HD02', 'DIALYZER REUSE', 1, 7500, '2026-12-10 09:00:00', 'DI', 'D', 'DI', 'C41Y', 'E-0001', 1),
    ('100101', '512001', 'L001', 'CREATININE', 1, 15000, '2026-12-10 09:00:00', 'LB', 'D', 'LB', '000000007', 'E-0001', 0),
    ('100101', '599999', 'HD01', 'HEMODIALYSIS SESSION', 1, 300000, '2026-12-10 09:00:00', 'DI', 'D', 'DI', 'C40Y', 'E-0001', 0);
INSERT INTO INVENTORY..tbInvStockCard (ItemID, IDNum, HospNum, RefNum, locationID, RevenueID, Quantity, Amount, TransDate, UserID)
VALUES ('10001', '512001', '100101', 'C42Y', '20', 'PH', 2, 370000, '2026-12-11 10:00:00', 'E-0001');)"));
    frmCharge& w = postCharges();
    const MSHFlexGrid& list = *w.mshflexList;
    ASSERT_EQ(list.Rows(), 3);
    EXPECT_EQ(column(list, PostedChargeRow::Dept), (QStringList{"DI", "OM"}));
    EXPECT_EQ(column(list, PostedChargeRow::SlipNum), (QStringList{"C41Y", "C42Y"}));
    EXPECT_EQ(column(list, PostedChargeRow::Amount), (QStringList{"3000", "3700"}));
    EXPECT_EQ(column(list, PostedChargeRow::Location), (QStringList{"", "20"}));
    EXPECT_EQ(list.TextMatrix(2, PostedChargeRow::Description), QStringLiteral("EPREX 4000 IU/0.4 ML PFS"));
    EXPECT_GE(list.Cols(), 16);
    EXPECT_FALSE(w.txtMessage->isVisible());
    EXPECT_TRUE(list.isEnabled());
    EXPECT_EQ(list.Row(), 1);
    EXPECT_TRUE(w.cmdOption[0]->isEnabled());
    EXPECT_TRUE(w.cmdOption[1]->isEnabled());
    std::vector<int> widths;
    for (int c = 0; c < 8; ++c)
        widths.push_back(list.ColWidth(c));
    EXPECT_EQ(widths, (std::vector<int>{1, 781, 901, 5858, 585, 1622, 1722, 2000}));
}

TEST_F(ChargePostingTest, SavePostsEveryCompleteLineUnderOneSlipAndPrintsIt)
{
    exec(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoChargeSlip SET ChargeSlip = 57;"
                        "INSERT INTO HEMODIALYSIS..tbHemoChargePrint (ItemID, Description, RefNum) VALUES ('OLD', 'ANOTHER SLIP', 'C12Y')"));
    frmCharge& w = postCharges();
    line(w, QStringLiteral("DI"), QStringLiteral("HD01"));
    type(w, QStringLiteral("1"));
    line(w, QStringLiteral("OM"), QStringLiteral("10001"));
    type(w, QStringLiteral("2"));
    line(w, QStringLiteral("KS"), QStringLiteral("20002"));
    type(w, QStringLiteral("1"));
    line(w, QStringLiteral("MD"), QStringLiteral("D07"));
    type(w, QStringLiteral("1"));
    type(w, QStringLiteral("500"));
    ASSERT_EQ(w.mshflexEntry->Rows(), 6);
    session->boxes().clear();
    save(w);
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(counter(), QStringLiteral("58"));
    // Services and fees are charging rows, drugs and supplies stock-card movements, which bill
    // themselves: every line on the patient's bill once, in grid order.
    EXPECT_EQ(rows(QStringLiteral("SELECT HospNum, IDNum, RevenueID, ItemID, Description, Quantity, Amount, RefNum, ARCode, "
                                  "PatientType, RoomID, RequestingDept, EntryKind, ChargeKind, EmployeeCode "
                                  "FROM BILLING..tbBillCharge ORDER BY ChargeID")),
              (QStringList{"100101|512001|DI|HD01|HEMODIALYSIS SESSION|1|300000|C57Y|4101-DI|I|PW-201|DI|D|X|E-0001",
                           "100101|512001|OM|10001|EPREX 4000 IU/0.4 ML PFS|2|370000|C57Y|4107-OM|I|PW-201|DI|D|X|E-0001",
                           "100101|512001|KS|20002|BLOODLINE SET (ADULT)|1|45000|C57Y|4108-KS|I|PW-201|DI|D|X|E-0001",
                           "100101|512001|MD|D07|REYES ,ANA|1|50000|C57Y||I|PW-201|DI|D|X|E-0001"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, IDNum, RefNum, locationID, RevenueID, Quantity, Amount, TransType, UserID "
                                  "FROM INVENTORY..tbInvStockCard ORDER BY StockCardID")),
              (QStringList{"10001|512001|C57Y|20|PH|2|370000|PH|E-0001", "20002|512001|C57Y|21|CS|1|45000|CS|E-0001"}));
    // The print rows go under the slip; another slip's rows stay as they were.
    EXPECT_EQ(rows(QStringLiteral(
                  R"sql(SELECT ItemID, Amount, Quantity, RevenueID, Description, RefNum FROM HEMODIALYSIS..tbHemoChargePrint
ORDER BY rowid)sql")),
              (QStringList{"OLD||||ANOTHER SLIP|C12Y", "10001|370000|2|OM|EPREX 4000 IU/0.4 ML PFS|C57Y",
                           "20002|45000|1|KS|BLOODLINE SET (ADULT)|C57Y"}));
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM STATION..tbNurseDiscountSummary")).isEmpty());
    // A fresh grid for the next slip, and the slip in its viewer.
    EXPECT_EQ(w.mshflexEntry->Rows(), 2);
    EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 0), QStringLiteral(" 1"));
    EXPECT_TRUE(w.Command1[frmCharge::Save]->isEnabled());
    EXPECT_FALSE(Charging.ChargeSlipTaken);
    const QString slip = slipText();
    EXPECT_TRUE(slip.contains(QStringLiteral("Charge Slip #: C57Y"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("EPREX 4000 IU/0.4 ML PFS")));
    EXPECT_TRUE(slip.contains(QStringLiteral("REYES ,ANA")));
    EXPECT_TRUE(slip.contains(QStringLiteral("Discount:    Total Discount: 0.00")));
    // The list shows them once asked, as they were posted, and the next Save takes the next number.
    QTest::mouseClick(w.Command1[frmCharge::ListOfCharges], Qt::LeftButton);
    settle();
    EXPECT_EQ(column(*w.mshflexList, PostedChargeRow::ItemCode), (QStringList{"HD01", "10001", "20002", "D07"}));
    reporttest::closeAllViewers();
    line(w, QStringLiteral("DI"), QStringLiteral("HD02"));
    type(w, QStringLiteral("1"));
    save(w);
    EXPECT_EQ(counter(), QStringLiteral("59"));
    EXPECT_TRUE(slipText().contains(QStringLiteral("Charge Slip #: C58Y")));
}

TEST_F(ChargePostingTest, SaveRefusesABlankGridAndABlankLocationBeforePosting)
{
    frmCharge& w = postCharges();
    type(w, QStringLiteral("DI"));   // one row, not complete: still a blank charge
    save(w);
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Can't Save a Blank Charge!! Enter a Charge first....."));
    EXPECT_EQ(counter(), QStringLiteral("1"));
    EXPECT_TRUE(w.Command1[frmCharge::Save]->isEnabled());

    type(w, QStringLiteral("HD01"));
    type(w, QStringLiteral("1"));
    line(w, QStringLiteral("OM"), QStringLiteral("10001"));
    type(w, QStringLiteral("1"));
    line(w, QStringLiteral("DI"), QStringLiteral("HD02"));
    type(w, QStringLiteral("1"));
    w.mshflexEntry->setTextMatrix(2, ChargeCol::Location, QString());
    save(w);
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Can't Save a Blank LocationID!! Please Check your Entry....."));
    // Refused before anything is posted: no line, no number taken, the grid as it was, Save usable.
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM BILLING..tbBillCharge")).isEmpty());
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM INVENTORY..tbInvStockCard")).isEmpty());
    EXPECT_EQ(counter(), QStringLiteral("1"));
    EXPECT_EQ(w.mshflexEntry->Rows(), 5);
    EXPECT_TRUE(w.Command1[frmCharge::Save]->isEnabled());
    EXPECT_TRUE(reporttest::viewers().isEmpty());
    // The location mended, the whole slip goes at once.
    w.mshflexEntry->setTextMatrix(2, ChargeCol::Location, QStringLiteral("20"));
    save(w);
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, RefNum FROM BILLING..tbBillCharge ORDER BY ChargeID")),
              (QStringList{"HD01|C1Y", "10001|C1Y", "HD02|C1Y"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, RefNum FROM INVENTORY..tbInvStockCard")), QStringList{"10001|C1Y"});
}

TEST_F(ChargePostingTest, AnOutPatientsDiscountIsPostedAndSummedOnTheSlip)
{
    frmCharge& w = postCharges(QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"));
    line(w, QStringLiteral("DI"), QStringLiteral("HD02"));
    type(w, QStringLiteral("3"));
    line(w, QStringLiteral("OM"), QStringLiteral("10001"));
    type(w, QStringLiteral("1"));
    save(w);
    // The drug goes to the stock card at its net amount, and the card bills it at its full amount,
    // less the discount, as the service is billed.
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, Amount FROM INVENTORY..tbInvStockCard")), QStringList{"10001|156000"});
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, Amount, NetAmount, Discount, DiscountType, PatientType, RoomID "
                                  "FROM BILLING..tbBillCharge ORDER BY ChargeID")),
              (QStringList{"HD02|22500|18000|4500|SM|O|HEMO/OPD", "10001|195000|156000|39000||O|HEMO/OPD"}));
    // Only the service's discount is summed for the slip's summary; the slip shows both.
    EXPECT_EQ(rows(QStringLiteral("SELECT HospNum, IDNum, DiscountType, DeptCode, EntryKind, Discount, RefNum, EmployeeCode "
                                  "FROM STATION..tbNurseDiscountSummary")),
              QStringList{"100201|710001|SM|DI|C|4500|C1Y|E-0001"});
    // Every line at its full amount, discount and net amount; the totals are theirs.
    const QString slip = slipText();
    EXPECT_TRUE(slip.contains(QStringLiteral("Discount: SENIOR CITIZEN   Total Discount: 435.00"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("1,950.00\n390.00\n1,560.00"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("Grand Total\n2,175.00\n435.00\n1,740.00"))) << slip.toStdString();
}

TEST_F(ChargePostingTest, LinesKeepTheirPatientWhenTheRecordMovesToAnother)
{
    frmCharge& w = postCharges();
    line(w, QStringLiteral("DI"), QStringLiteral("HD01"));
    type(w, QStringLiteral("1"));
    // The record shows another patient now (a patient list opened the next one in it).
    frmFinal& record = frmFinal::Get();
    record.txtPno->setText(QStringLiteral("100201"));
    record.txtId->setText(QStringLiteral("710001"));
    record.txtRoom->setText(QStringLiteral("HEMO/OPD"));
    save(w);
    // Not the other patient's room: the room the record showed when the window was opened.
    EXPECT_EQ(rows(QStringLiteral("SELECT HospNum, IDNum, ItemID, IFNULL(RoomID, '') FROM BILLING..tbBillCharge")),
              QStringList{"100101|512001|HD01|PW-201"});
    EXPECT_FALSE(slipText().contains(QStringLiteral("HEMO/OPD")));
}

// Lines typed after a patient list moved the program to another patient are priced and discounted
// for the patient the window was opened for: that patient's room class, type and discount.
TEST_F(ChargePostingTest, LinesTypedAfterAnotherPatientIsPickedArePricedForTheOpenedPatient)
{
    const struct
    {
        const char* name;
        QString hospNum, idNum, type;         // the patient the window is opened for
        QString otherHospNum, otherIdNum, otherType, otherRoomClass;
        PatientDiscountState otherDiscount;
        QStringList service, drug, package;   // unit price, unit net, unit discount
    } cases[] = {
        {"an in-patient's window, a discounted out-patient picked", "100101", "512001", "I", "100201", "710001", "O", "A",
         {QStringLiteral("SENIOR CITIZEN"), QStringLiteral("SM"), QStringLiteral("C2")},
         {"3000", "0", "0"}, {"1850", "0", "0"}, {" 1200", "0", "0"}},
        {"a discounted out-patient's window, an in-patient picked", "100201", "710001", "O", "100101", "512001", "I", "C",
         {}, {"2500", "2000", "500"}, {"1950", "1560", "390"}, {" 900", "0", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmCharge& w = postCharges(c.hospNum, c.idNum, c.type);
        // The record left, then a click in a patient list: the program's current patient moves on.
        frmFinal::Unload();
        settle();
        CurrentPatient.CurrentHospNum = c.otherHospNum;
        CurrentPatient.CurrentAdmissionNum = c.otherIdNum;
        CurrentPatient.CurrentPatientType = c.otherType;
        CurrentPatient.CurrentRoomClass = c.otherRoomClass;
        PatientDiscount = c.otherDiscount;
        line(w, QStringLiteral("DI"), QStringLiteral("HD01"));
        type(w, QStringLiteral("1"));
        line(w, QStringLiteral("OM"), QStringLiteral("10001"));
        type(w, QStringLiteral("1"));
        line(w, QStringLiteral("OM"), QStringLiteral("1200P"));
        auto unit = [&](int row) {
            return QStringList{w.mshflexEntry->TextMatrix(row, ChargeCol::UnitPrice),
                               w.mshflexEntry->TextMatrix(row, ChargeCol::UnitNet),
                               w.mshflexEntry->TextMatrix(row, ChargeCol::UnitDiscount)};
        };
        EXPECT_EQ(unit(1), c.service);
        EXPECT_EQ(unit(2), c.drug);
        EXPECT_EQ(unit(3), c.package);
        save(w);
        EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT HospNum, IDNum FROM BILLING..tbBillCharge")),
                  QStringList{c.hospNum + u'|' + c.idNum});
        reporttest::closeAllViewers();
        exec(QStringLiteral("DELETE FROM BILLING..tbBillCharge"));
        frmCharge::Unload();
        frmFinal::Unload();
        settle();
    }
}

TEST_F(ChargePostingTest, HandedAnotherPatientWhileLinesAreTypedTheWindowKeepsThemAndSaysWhose)
{
    frmCharge& w = postCharges();
    line(w, QStringLiteral("DI"), QStringLiteral("HD01"));
    type(w, QStringLiteral("1"));
    ASSERT_EQ(w.mshflexEntry->Rows(), 3);
    const QStringList typed = cells(w, 1);
    const QString firstName = w.PatientName().trimmed();
    ASSERT_FALSE(firstName.isEmpty());
    // "Post Charges" on the record of another patient reaches the same window, still open: it
    // stays the first patient's, lines and all, and says so.
    frmFinal::Unload();
    settle();
    frmCharge& again = postCharges(QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"));
    EXPECT_EQ(&again, &w);
    EXPECT_EQ(session->boxes().texts(),
              QStringList{"The Post Charges Entry holds lines of " + firstName +
                          " not yet saved. Save or ignore them before charging another patient."});
    EXPECT_EQ(w.PatientIDNum(), QStringLiteral("512001"));
    EXPECT_EQ(w.patient().PatientType, QStringLiteral("I"));
    EXPECT_EQ(cells(w, 1), typed);
    EXPECT_TRUE(w.windowTitle().endsWith(firstName)) << w.windowTitle().toStdString();

    // Ignored, the lines go and the window with them: nothing of the first patient stands over the
    // other's record. The next "Post Charges" opens it for the other patient.
    QTest::mouseClick(w.Command1[frmCharge::Ignore], Qt::LeftButton);
    settle();
    EXPECT_FALSE(frmCharge::Loaded());
    session->boxes().clear();
    QTest::mouseClick(frmFinal::Get().sendRequests->cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
    settle();
    EXPECT_EQ(session->boxes().texts(), QStringList());
    ASSERT_TRUE(frmCharge::Loaded());
    frmCharge& other = frmCharge::Get();
    EXPECT_EQ(other.PatientIDNum(), QStringLiteral("710001"));
    EXPECT_EQ(other.patient().PatientType, QStringLiteral("O"));
    EXPECT_EQ(other.patient().DiscountType, QStringLiteral("SM"));
    EXPECT_EQ(other.mshflexEntry->Rows(), 2);
    save(other);
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Can't Save a Blank Charge!! Enter a Charge first....."));
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM BILLING..tbBillCharge")).isEmpty());
}

TEST_F(ChargePostingTest, AFundPaysEachLineAndChoosesTheSlip)
{
    giveFund();
    frmCharge& w = postCharges();
    line(w, QStringLiteral("DI"), QStringLiteral("HD01"));
    type(w, QStringLiteral("1"));
    save(w);
    // The registered allocation first, the rest from the next.
    EXPECT_EQ(rows(QStringLiteral("SELECT IDNum, HospNum, AccountNum, CompanyID, Amount, RefNum, DrCr, RevenueID, SeqNum, "
                                  "ItemID, UserID FROM BILLING..tbPDAFPayment ORDER BY PaymentID")),
              (QStringList{"512001|100101|CDF-01|PCSO|10000|C1Y|C|DI|1|HD01|E-0001",
                           "512001|100101|CDF-02|LGU|290000|C1Y|C|DI|2|HD01|E-0001"}));
    EXPECT_TRUE(slipText().contains(QStringLiteral("HEMO CC NO.: C1Y"))) << slipText().toStdString();
    EXPECT_TRUE(w.cmdCDF->isVisible());
    EXPECT_TRUE(w.cmdCDF->isEnabled());
    EXPECT_TRUE(w.tmrCDF->isActive());
    QStringList figures;
    session->boxes().onDialog([&figures](QDialog* d) {
        auto* pdaf = qobject_cast<frmPDAF*>(d);
        EXPECT_TRUE(pdaf);
        if (pdaf) {
            EXPECT_EQ(pdaf->windowTitle(), QStringLiteral("Viewing"));
            for (QLineEdit* box : {pdaf->txtHospBill, pdaf->txtTotalCDF, pdaf->txtCDFBalance, pdaf->txtNetHospBill})
                figures << box->text();
        }
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(w.cmdCDF, Qt::LeftButton);
    settle();
    // Charges 3000 of a fund of 5100: 2100 left, nothing of the bill unpaid.
    EXPECT_EQ(figures, (QStringList{"3000", "5100", "2100", "0"}));

    // A Save that uses the last of the fund prints nothing.
    reporttest::closeAllViewers();
    exec(QStringLiteral("UPDATE BILLING..tbPDAFAllocation SET AllocatedFund = UtilizedFund + 7500"));
    line(w, QStringLiteral("DI"), QStringLiteral("HD02"));
    type(w, QStringLiteral("2"));   // 150, of which the fund holds 150
    save(w);
    EXPECT_EQ(counter(), QStringLiteral("3"));
    EXPECT_TRUE(reporttest::viewers().isEmpty());
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();
    // With the fund at 0 the next activation refuses entry; the list and Exit stay.
    w.Form_Activate();
    EXPECT_EQ(session->boxes().last().text,
              QStringLiteral("Cannot post charges, CDF Balance is 0.00 or Cost Center is not applicable for the "
                             "Fund.Contact Credit and Collection for Information"));
    for (int index : {frmCharge::Save, frmCharge::Ignore, frmCharge::Delete})
        EXPECT_FALSE(w.Command1[size_t(index)]->isEnabled()) << index;
    EXPECT_TRUE(w.Command1[frmCharge::Exit]->isEnabled());
    EXPECT_TRUE(w.Command1[frmCharge::ListOfCharges]->isEnabled());
    EXPECT_FALSE(w.mshflexEntry->isEnabled());
    EXPECT_FALSE(w.txtEntry->isEnabled());
}

// An out-patient's slip with a discounted service, a drug and a doctor's fee, each paid from the
// fund: a failure at any call of the Save leaves the database and the grid exactly as they were,
// says so, and the next Save posts the slip once.
TEST_F(ChargePostingTest, ASaveFailingAtAnyCallPostsNothingAndTheNextSavePostsOnce)
{
    giveOutPatientFund();
    frmCharge& w = postCharges(QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"));
    auto typeSlip = [&] {
        line(w, QStringLiteral("DI"), QStringLiteral("HD02"));
        type(w, QStringLiteral("3"));
        line(w, QStringLiteral("OM"), QStringLiteral("10001"));
        type(w, QStringLiteral("1"));
        line(w, QStringLiteral("MD"), QStringLiteral("D07"));
        type(w, QStringLiteral("1"));
        type(w, QStringLiteral("500"));
    };
    const std::string before = moneyState();
    typeSlip();
    const int calls = callsOf([&] { save(w); });
    ASSERT_GT(calls, 15);
    const std::string once = moneyState();
    ASSERT_NE(once, before);
    // The same slip again on a fresh database: the counter and the fund as they were.
    exec(QStringLiteral("DELETE FROM BILLING..tbBillCharge; DELETE FROM INVENTORY..tbInvStockCard;"
                        "DELETE FROM HEMODIALYSIS..tbHemoChargePrint; DELETE FROM STATION..tbNurseDiscountSummary;"
                        "DELETE FROM BILLING..tbPDAFPayment; UPDATE BILLING..tbPDAFAllocation SET UtilizedFund = 0;"
                        "UPDATE HEMODIALYSIS..tbHemoChargeSlip SET ChargeSlip = 1"));
    ASSERT_EQ(moneyState(), before);
    reporttest::closeAllViewers();
    typeSlip();
    const std::string grid = gridText(*w.mshflexEntry);
    for (int at = 1; at <= calls; ++at) {
        SCOPED_TRACE(at);
        session->boxes().clear();
        failAt = at;
        QPushButton* saveButton = w.Command1[frmCharge::Save];
        saveButton->setFocus();
        save(w);
        failAt = 0;
        EXPECT_EQ(saveButton->window()->focusWidget(), saveButton) << "the keyboard is back on Save, not on Ignore";
        ASSERT_EQ(session->boxes().boxes().size(), 1u) << session->boxes().texts().join(u'|').toStdString();
        EXPECT_EQ(session->boxes().last().text,
                  QStringLiteral("The charges could not be posted: injected failure\nNothing was posted; the lines are "
                                 "kept for you to save again."));
        EXPECT_EQ(moneyState(), before);
        EXPECT_EQ(gridText(*w.mshflexEntry), grid);
        EXPECT_TRUE(w.Command1[frmCharge::Save]->isEnabled());
        EXPECT_FALSE(Charging.ChargeSlipTaken);
        EXPECT_TRUE(reporttest::viewers().isEmpty());
    }
    session->boxes().clear();
    save(w);
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();
    // The same rows as the first time, but for the clock.
    const std::regex time(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d(\.\d+)?)");
    EXPECT_EQ(std::regex_replace(moneyState(), time, "T"), std::regex_replace(once, time, "T"));
    EXPECT_EQ(w.mshflexEntry->Rows(), 2);
}

TEST_F(ChargePostingTest, APrintFailureAfterTheCommitSaysTheChargesArePosted)
{
    frmCharge& w = postCharges();
    line(w, QStringLiteral("DI"), QStringLiteral("HD01"));
    type(w, QStringLiteral("1"));
    ServerTrace::setHook([](const TraceEntry& e) {
        if (e.kind == TraceEntry::Kind::Procedure && e.text == QLatin1String("BILLING..sp_Pars_CheckCompany"))
            throw DbError(QStringLiteral("injected failure"));
    });
    save(w);
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_EQ(session->boxes().last().text,
              QStringLiteral("The charges were posted under charge slip C1Y. The charge slip could not be printed: "
                             "injected failure"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, RefNum FROM BILLING..tbBillCharge")), QStringList{"HD01|C1Y"});
    EXPECT_EQ(w.mshflexEntry->Rows(), 2);
    EXPECT_TRUE(w.Command1[frmCharge::Save]->isEnabled());
}

// Two workstations print at the same time: each slip keeps its own print rows, whatever the other
// saves or re-prints in between.
TEST_F(ChargePostingTest, EachSlipKeepsItsPrintRowsWhateverAnotherWorkstationDoes)
{
    frmCharge& w = postCharges();
    auto other = Connection::open(session->db().secondWorkstationPath());
    // The other workstation saves slip C900Y with its supply once this Save has committed, before
    // this slip is printed; then re-prints an older slip.
    bool interleaved = false;
    ServerTrace::setHook([&](const TraceEntry& e) {
        if (!interleaved && e.kind == TraceEntry::Kind::Procedure && e.text == QLatin1String("BILLING..sp_Pars_CheckCompany")) {
            interleaved = true;
            other->ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_SaveChargePrint"),
                                    {QStringLiteral("20002"), QStringLiteral("450"), QStringLiteral("1"), QStringLiteral("KS"),
                                     QStringLiteral("BLOODLINE SET (ADULT)"), QStringLiteral("C900Y")});
            other->ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_ReprintChargeSlip"), {QStringLiteral("C899Y")});
        }
    });
    line(w, QStringLiteral("OM"), QStringLiteral("10001"));
    type(w, QStringLiteral("2"));
    save(w);
    ASSERT_TRUE(interleaved);
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT RefNum, ItemID, Quantity FROM HEMODIALYSIS..tbHemoChargePrint ORDER BY RefNum")),
              (QStringList{"C1Y|10001|2", "C900Y|20002|1"}));
    // This workstation's re-print of its slip leaves the other's rows too.
    QTest::mouseClick(w.Command1[frmCharge::ListOfCharges], Qt::LeftButton);
    settle();
    reporttest::closeAllViewers();
    QTest::mouseClick(w.cmdOption[0], Qt::LeftButton);
    settle();
    EXPECT_EQ(rows(QStringLiteral("SELECT RefNum, ItemID FROM HEMODIALYSIS..tbHemoChargePrint ORDER BY RefNum")),
              (QStringList{"C1Y|10001", "C900Y|20002"}));
}

// A line of 3000 offered to the fund: the registered allocation pays first from itself, the others
// in their order; an overdrawn allocation pays nothing and adds nothing, and no line is ever paid
// more than it costs.
TEST_F(ChargePostingTest, TheFundPaysALineFromItsAllocationsAndNeverMoreThanTheLine)
{
    struct Allocation
    {
        const char* account;
        bool registered;   // registered for the admission
        int balance;       // pesos; below 0 when overdrawn
    };
    struct Case
    {
        const char* name;
        std::vector<Allocation> allocations;   // in their order (SeqNum)
        QStringList payments;                  // account|pesos, in the order written
    };
    const Case cases[] = {
        {"the registered one, then the others in turn", {{"R1", true, 100}, {"F2", false, 300}, {"F3", false, 200}, {"F4", false, 5000}},
         {"R1|100", "F2|300", "F3|200", "F4|2400"}},
        {"the registered one overdrawn", {{"R1", true, -50}, {"F2", false, 5000}}, {"F2|3000"}},
        {"another one overdrawn", {{"R1", true, 100}, {"F2", false, -200}, {"F3", false, 5000}}, {"R1|100", "F3|2900"}},
        {"the registered one holds the line exactly", {{"R1", true, 3000}, {"F2", false, 5000}}, {"R1|3000"}},
        {"the registered one holds more", {{"R1", true, 5000}, {"F2", false, 5000}}, {"R1|3000"}},
        {"the registered one listed second", {{"F1", false, 5000}, {"R2", true, 100}}, {"R2|100", "F1|2900"}},
        {"none registered: the first listed is passed over", {{"F1", false, 5000}, {"F2", false, 1000}}, {"F2|1000"}},
        {"all short of the line", {{"R1", true, 100}, {"F2", false, 200}}, {"R1|100", "F2|200"}},
    };
    exec(QStringLiteral("INSERT INTO BILLING..tbParsCompany (IDNum, AccountNum) VALUES ('512001', 'R1')"));
    frmCharge* w = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM BILLING..tbPDAFAllocation; DELETE FROM BILLING..tbPDAFPayment"));
        int seq = 0;
        for (const Allocation& a : c.allocations)
            session->db().exec(
                QStringLiteral("INSERT INTO BILLING..tbPDAFAllocation (HospNum, IDNum, RevenueID, CompanyID, AccountNum, "
                               "SeqNum, AllocatedFund, UtilizedFund) VALUES ('100101', %1, 'DI', 'SPONSOR', '%2', %3, %4, %5)")
                    .arg(a.registered ? QStringLiteral("'512001'") : QStringLiteral("NULL"), QString::fromLatin1(a.account))
                    .arg(++seq)
                    .arg(std::max(a.balance, 0) * 100)
                    .arg(std::max(-a.balance, 0) * 100));
        // Opened once a fund is there, or its gate would refuse entry.
        if (!w)
            w = &postCharges();
        line(*w, QStringLiteral("DI"), QStringLiteral("HD01"));
        type(*w, QStringLiteral("1"));
        save(*w);
        reporttest::closeAllViewers();
        EXPECT_EQ(rows(QStringLiteral("SELECT AccountNum, Amount / 100 FROM BILLING..tbPDAFPayment ORDER BY PaymentID")),
                  c.payments);
        EXPECT_LE(rows(QStringLiteral("SELECT IFNULL(SUM(Amount), 0) FROM BILLING..tbPDAFPayment")).value(0).toInt(), 300000);
    }
}

} // namespace
