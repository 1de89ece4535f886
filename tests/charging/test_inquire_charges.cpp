// The inquiry of charges as the nurse uses it: a past registration picked in the previous patients
// list, its posted lines cancelled, revoked or printed again; the database read back. The lines
// are posted through charge posting first.
#include "charging/ChargingFixture.h"
#include "support/Workspace.h"
#include "charging/frmInquireCharges.h"
#include "platform/components/clsSignedOn.h"
#include "platform/server/ServerClock.h"
#include "registration/GridClicks.h"
#include "registration/frmPreviousPatient.h"

#include <QRadioButton>

namespace {

// Yesterday's registrations of the charge in-patient 100101 and the charge out-patient 100201.
const char* const kRegistrations = R"SQL(
INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, OPDStatus, PatientType, Classification) VALUES
    ('00000011', '100101', '512001', '2026-12-14 09:00:00', 'H', 'I', 'P'),
    ('00000012', '100201', '710001', '2026-12-14 08:30:00', 'H', 'O', 'S');
INSERT INTO STATION..tbARCodes (DeptCode, ModuleCode, EntryKind, ARCode) VALUES
    ('DI', 'ERM', '2', '4101-DI-R'), ('OM', 'ERM', '2', '4107-OM-R');
)SQL";

class InquireChargesTest : public ChargePostingTest
{
protected:
    QString extraFixture() const override
    {
        return ChargePostingTest::extraFixture() + QString::fromLatin1(kRegistrations);
    }
    void SetUp() override
    {
        ServerClock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(9, 30)));
        ChargePostingTest::SetUp();
        Get_ServerDate();
    }
    void TearDown() override
    {
        frmInquireCharges::Unload();
        ChargePostingTest::TearDown();
        ServerClock::reset();
    }

    // Posts the lines (department, code, quantity) for the patient through charge posting.
    void post(const QString& hospNum, const QString& idNum, const QString& patientType, const QList<QStringList>& lines)
    {
        frmCharge& w = postCharges(hospNum, idNum, patientType);
        for (const QStringList& l : lines) {
            line(w, l[0], l[1]);
            type(w, l[2]);
        }
        save(w);
        reporttest::closeAllViewers();
        frmCharge::Unload();
        frmFinal::Unload();
        settle();
        session->boxes().clear();
    }

    frmInquireCharges& inquiry()
    {
        frmInquireCharges& w = frmInquireCharges::Get();
        if (!w.isVisible()) {
            Forms::showChild(&w, frmInquireCharges::kFrame);
            settle();
        }
        return w;
    }
    // "Search Hemo Patient": yesterday's registrations listed, the patient's row clicked and, to
    // complete the header, double-clicked.
    void pick(const QString& hospNum, bool complete = true)
    {
        session->boxes().onDialog([hospNum, complete](QDialog* dialog) {
            auto* list = qobject_cast<frmPreviousPatient*>(dialog);
            EXPECT_NE(list, nullptr);
            if (list) {
                list->show();
                list->Command1[0]->click();
                const int row = GridClicks::rowOf(list->MSHFlexList, hospNum);
                EXPECT_GT(row, 0);
                GridClicks::click(list->MSHFlexList, row);
                if (complete)
                    GridClicks::doubleClick(list->MSHFlexList, row);
            }
            return dialog->result();
        });
        QTest::mouseClick(inquiry().cmdOption[0], Qt::LeftButton);
        settle();
    }
    void selectLine(int row)
    {
        GridClicks::click(inquiry().mshflexList, row);
        settle();
    }
    // "Cancel/Revoke Charges" on the row, the question (if any) answered.
    void cancelLine(int row, int answer = vbYes)
    {
        session->boxes().answer(answer);
        selectLine(row);
        QTest::mouseClick(inquiry().cmdCancel, Qt::LeftButton);
        settle();
    }
    // The first row whose column holds the text.
    int rowWith(int col, const QString& text)
    {
        const MSHFlexGrid& g = *inquiry().mshflexList;
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, col) == text)
                return r;
        ADD_FAILURE() << "no line " << text.toStdString();
        return 0;
    }
    int rowOfItem(const QString& item) { return rowWith(PostedChargeRow::ItemCode, item); }
    // An assessment line of the out-patient's registration; its key.
    QString assess(const QString& slip, const QString& item)
    {
        exec(QStringLiteral("INSERT INTO HEMODIALYSIS..tbHemoAssessment (HospNum, IDNum, AssessDate, RevenueID, ItemID, "
                            "Description, Amount, RefNum, EmployeeCode) VALUES ('100201', '710001', "
                            "'2026-12-14 10:00:00', 'DI', '%1', 'DIALYZER REUSE', 7500, '%2', 'E-0001')")
                 .arg(item, slip));
        return rows(QStringLiteral("SELECT MAX(LineKey) FROM HEMODIALYSIS..tbHemoAssessment")).value(0);
    }
};

// Opened while the window before it is maximised, the window is maximised too: it fills its frame
// from the top, and its list takes the room, its buttons kept under it.
TEST_F(InquireChargesTest, MaximisedItFillsItsFrameAndTheListTakesTheRoom)
{
    frmInquireCharges& w = frmInquireCharges::Get();
    const int drawnList = w.mshflexList->height();
    const int drawnGap = w.height() - w.cmdOption[2]->geometry().bottom();
    MaximisedInWorkspace workspace(&w);
    EXPECT_EQ(w.geometry(), workspace.frame->contentsRect());
    EXPECT_GT(w.mshflexList->height(), drawnList + 200);
    EXPECT_EQ(w.height() - w.cmdOption[2]->geometry().bottom(), drawnGap);
    EXPECT_EQ(w.height() - w.cmdCancel->geometry().bottom(), drawnGap);
}

TEST_F(InquireChargesTest, AnOutPatientsLinesAreCancelledWithTheirDiscountAndTheirFundGivenBack)
{
    giveOutPatientFund();
    post(QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"), {{"DI", "HD02", "3"}, {"OM", "10001", "1"}});
    // The fund pays what each line costs the patient, its net amount: the registered allocation
    // the service and what it has left of the drug, the second sponsor the rest of the drug.
    ASSERT_EQ(rows(QStringLiteral("SELECT AccountNum, Amount, ItemID FROM BILLING..tbPDAFPayment ORDER BY PaymentID")),
              (QStringList{"CDF-11|18000|HD02", "CDF-11|2000|10001", "CDF-12|154000|10001"}));
    pick(QStringLiteral("100201"));
    frmInquireCharges& w = inquiry();
    EXPECT_EQ(w.lblName[frmInquireCharges::NameLabel::RoomNo]->text(), QStringLiteral("OPD"));
    ASSERT_EQ(column(*w.mshflexList, PostedChargeRow::ItemCode), (QStringList{"HD02", "10001"}));
    EXPECT_FALSE(w.cmdCancel->isEnabled());

    // The drug: a negative movement marked "D" valued as its issue, with its discount, the bill
    // line the issue wrote taken back, the fund's payments given back.
    cancelLine(rowOfItem(QStringLiteral("10001")));
    EXPECT_EQ(session->boxes().texts(), QStringList{"Are you sure you want to Cancel this Charge?"});
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, Quantity, Amount, Discount, IFNULL(EntryKind, '') "
                                  "FROM INVENTORY..tbInvStockCard ORDER BY StockCardID")),
              (QStringList{"10001|1|156000|39000|", "10001|-1|-156000|-39000|D"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Amount, NetAmount, Discount, EntryKind, Cancelled FROM BILLING..tbBillCharge "
                                  "WHERE ItemID = '10001' ORDER BY ChargeID")),
              (QStringList{"195000|156000|39000|D|1", "-195000|-156000|-39000|C|0"}));
    EXPECT_FALSE(w.cmdCancel->isEnabled());
    ASSERT_EQ(column(*w.mshflexList, PostedChargeRow::ItemCode), QStringList{"HD02"});

    // The service: the out-patient reversal with the header's room, its discount summary, and each
    // allocation given back its own share.
    session->boxes().clear();
    cancelLine(1);
    EXPECT_EQ(rows(QStringLiteral("SELECT Amount, NetAmount, Discount, RoomID, PatientType, EntryKind, ARCode "
                                  "FROM BILLING..tbBillCharge WHERE ItemID = 'HD02' ORDER BY ChargeID")),
              (QStringList{"22500|18000|4500|HEMO/OPD|O|D|4101-DI", "-22500|-18000|-4500|OPD|O|C|4101-DI-R"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Discount, RefNum FROM STATION..tbNurseDiscountSummary ORDER BY SummaryID")),
              (QStringList{"4500|C1Y", "-4500|C1Y"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT AccountNum, Amount FROM BILLING..tbPDAFPayment ORDER BY PaymentID")),
              (QStringList{"CDF-11|18000", "CDF-11|2000", "CDF-12|154000", "CDF-11|-2000", "CDF-12|-154000",
                           "CDF-11|-18000"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT SUM(UtilizedFund) FROM BILLING..tbPDAFAllocation")), QStringList{"0"});
    EXPECT_TRUE(w.txtMessage->isVisible());

    // A line already paid is refused, and the button waits for the next click.
    post(QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"), {{"DI", "HD01", "1"}});
    exec(QStringLiteral("UPDATE BILLING..tbBillCharge SET PaidDate = '2026-12-14 11:00:00' WHERE ItemID = 'HD01'"));
    pick(QStringLiteral("100201"));
    session->boxes().clear();
    const std::string before = moneyState();
    cancelLine(1);
    EXPECT_EQ(session->boxes().texts(), QStringList{"Can't revoke/cancel charges that is already been PAID!"});
    EXPECT_EQ(session->boxes().last().title, QStringLiteral("MESSAGE"));
    EXPECT_EQ(moneyState(), before);
    EXPECT_FALSE(w.cmdCancel->isEnabled());
}

// A failure at any call of the inquiry's cancel of a drug or a discounted service, or of its revoke,
// leaves the database and the list as they were, says so, and keeps the button for another try.
TEST_F(InquireChargesTest, ACancelOrRevokeFailingAtAnyCallLeavesEverythingAsItWas)
{
    giveOutPatientFund();
    post(QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"), {{"DI", "HD02", "3"}, {"OM", "10001", "1"}});
    assess(QStringLiteral("C9Y"), QStringLiteral("HD01"));
    pick(QStringLiteral("100201"));
    frmInquireCharges& w = inquiry();
    ASSERT_EQ(column(*w.mshflexList, PostedChargeRow::ItemCode), (QStringList{"HD01", "HD02", "10001"}));
    for (const char* item : {"10001", "HD02", "HD01"}) {
        SCOPED_TRACE(item);
        const int row = rowOfItem(QString::fromLatin1(item));
        const std::string before = moneyState();
        const std::string list = gridText(*w.mshflexList);
        const int calls = callsOfUndone([&] { cancelLine(row); });
        ASSERT_GT(calls, 2);
        for (int at = 1; at <= calls; ++at) {
            SCOPED_TRACE(at);
            session->boxes().clear();
            failAt = at;
            cancelLine(row);
            failAt = 0;
            ASSERT_FALSE(session->boxes().boxes().empty());
            EXPECT_EQ(session->boxes().last().text,
                      QStringLiteral("injected failure\nNothing was cancelled: the line stays as it was."));
            EXPECT_FALSE(session->boxes().texts().contains(QStringLiteral("Charge(s) successfully revoked/cancelled!")));
            EXPECT_EQ(moneyState(), before);
            EXPECT_EQ(gridText(*w.mshflexList), list);
            EXPECT_TRUE(w.cmdCancel->isEnabled());
        }
        session->boxes().clear();
        cancelLine(row);
        EXPECT_NE(moneyState(), before);
    }
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Charge(s) successfully revoked/cancelled!"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Status, RevokedBy FROM HEMODIALYSIS..tbHemoAssessment")), QStringList{"R|E-0001"});
    EXPECT_EQ(rows(QStringLiteral("SELECT SUM(UtilizedFund) FROM BILLING..tbPDAFAllocation")), QStringList{"0"});
    EXPECT_TRUE(w.txtMessage->isVisible());
}

TEST_F(InquireChargesTest, AnAssessmentLineIsRevokedOnlyWhileNeitherTheCashierNorARevokeTookIt)
{
    struct Case
    {
        const char* name;
        const char* beforeList;   // SQL on the line (%1 its key) before the list is loaded
        const char* afterList;    // SQL after, as another workstation does meanwhile
        QString message;
        const char* status;       // the line's status afterwards
        bool cancelEnabled;
    };
    const Case cases[] = {
        {"an open line", "", "", "Charge(s) successfully revoked/cancelled!", "R", false},
        {"a line paid", "UPDATE HEMODIALYSIS..tbHemoAssessment SET PaidDate = '2026-12-14 11:00:00' WHERE LineKey = %1", "",
         "Can't revoke/cancel charges that is already been PAID!", "A", false},
        {"a line the cashier processed meanwhile", "",
         "INSERT INTO BILLING..tbcashassessment (RefNum, IDNum, ORNum, Amount) VALUES ('C9Y', '710001', 'OR-1', 7500)",
         "Can't Revoke this Assessment! It is already been PROCESSED BY the CASHIER..", "A", true},
        {"a slip the cashier holds before its receipt", "",
         "INSERT INTO BILLING..tbcashassessment (RefNum, IDNum, Amount) VALUES ('C9Y', '710001', 7500)",
         "Can't Revoke this Assessment! It is already been PROCESSED BY the CASHIER..", "A", true},
        {"a line revoked meanwhile", "", "UPDATE HEMODIALYSIS..tbHemoAssessment SET Status = 'R' WHERE LineKey = %1",
         "Can't Revoke this Assessment! It is already been REVOKED..", "R", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemoAssessment; DELETE FROM BILLING..tbcashassessment"));
        const QString key = assess(QStringLiteral("C9Y"), QStringLiteral("HD02"));
        if (*c.beforeList)
            exec(QString::fromLatin1(c.beforeList).arg(key));
        pick(QStringLiteral("100201"));
        ASSERT_EQ(column(*inquiry().mshflexList, PostedChargeRow::Kind), QStringList{"A"});
        if (*c.afterList)
            exec(QString::fromLatin1(c.afterList).arg(key));
        session->boxes().clear();
        cancelLine(1);
        // No question comes first.
        EXPECT_EQ(session->boxes().texts(), QStringList{c.message});
        EXPECT_EQ(rows(QStringLiteral("SELECT Status FROM HEMODIALYSIS..tbHemoAssessment")), QStringList{c.status});
        EXPECT_EQ(inquiry().cmdCancel->isEnabled(), c.cancelEnabled);
    }
}

TEST_F(InquireChargesTest, RePrintTakesTheAssessmentSlipForEveryAssessmentLine)
{
    post(QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"), {{"DI", "HD02", "3"}});
    // Older slips numbered by the cashier's series, and one of this program's own assessments.
    exec(QStringLiteral(R"(
INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, TransDate, RevenueID, EntryKind,
                                   RequestingDept, RefNum, EmployeeCode, Cancelled, DiscountType) VALUES
    ('100201', '710001', 'HD01', 'HEMODIALYSIS SESSION', 1, 250000, '2026-12-14 07:00:00', 'DI', 'D', 'DI', 'A77', 'E-0001', 0, ''),
    ('100201', '710001', 'HD09', 'ISOLATION ROOM', 1, 10000, '2026-12-14 07:00:00', 'DI', 'D', 'DI', 'O12', 'E-0001', 0, ''))"));
    assess(QStringLiteral("C42Y"), QStringLiteral("HD02"));
    pick(QStringLiteral("100201"));
    struct Case
    {
        const char* slip;
        const char* kind;
        QString title;
    };
    const Case cases[] = {
        {"A77", "C", QStringLiteral("RE-Print Assessment Slip")},
        {"O12", "C", QStringLiteral("RE-Print Assessment Slip")},
        {"C1Y", "C", QStringLiteral("RE-Print ChargeSlip")},
        {"C42Y", "A", QStringLiteral("RE-Print Assessment Slip")},
    };
    frmInquireCharges& w = inquiry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slip);
        const int row = rowWith(PostedChargeRow::SlipNum, QString::fromLatin1(c.slip));
        ASSERT_GT(row, 0);
        EXPECT_EQ(w.mshflexList->TextMatrix(row, PostedChargeRow::Kind), QLatin1String(c.kind));
        reporttest::closeAllViewers();
        selectLine(row);
        QTest::mouseClick(w.cmdOption[1], Qt::LeftButton);
        settle();
        const QString text = viewerText(c.title);
        EXPECT_TRUE(text.contains(QLatin1String(c.slip))) << text.toStdString();
        EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();
    }
    // The charge slip: the header's patient with the slip's discount.
    reporttest::closeAllViewers();
    selectLine(rowWith(PostedChargeRow::SlipNum, QStringLiteral("C1Y")));
    QTest::mouseClick(w.cmdOption[1], Qt::LeftButton);
    settle();
    const QString charge = viewerText(QStringLiteral("RE-Print ChargeSlip"));
    EXPECT_TRUE(charge.contains(QStringLiteral("GARCIA ,ROSA MENDOZA"))) << charge.toStdString();
    EXPECT_TRUE(charge.contains(QStringLiteral("Discount: Senior Citizen   Total Discount: 45.00"))) << charge.toStdString();
    EXPECT_TRUE(charge.contains(QStringLiteral("SERVICE PATIENT")));
}

// A slip printed again carries the patient's age on the slip's own day: a birthday between the
// post and the re-print changes nothing on it, and a patient without a birth date keeps the age
// registered.
TEST_F(InquireChargesTest, RePrintCarriesTheAgeOnTheSlipsDay)
{
    // Posted yesterday; the patient turns 66 today.
    exec(QStringLiteral(R"(
UPDATE PATIENT_DATA..tbMaster SET BirthDate = '1960-12-15 00:00:00', Age = '50' WHERE HospNum = '100201';
INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, TransDate, RevenueID, EntryKind,
                                   RequestingDept, RefNum, EmployeeCode, Cancelled, DiscountType) VALUES
    ('100201', '710001', 'HD01', 'HEMODIALYSIS SESSION', 1, 250000, '2026-12-14 10:00:00', 'DI', 'D', 'DI', 'C9Y', 'E-0001', 0, ''))"));
    struct Case
    {
        bool born;
        const char* age;
    };
    const Case cases[] = {{true, "Age: 65"}, {false, "Age: 50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        if (!c.born)
            exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET BirthDate = NULL WHERE HospNum = '100201'"));
        pick(QStringLiteral("100201"));
        frmInquireCharges& w = inquiry();
        reporttest::closeAllViewers();
        selectLine(rowWith(PostedChargeRow::SlipNum, QStringLiteral("C9Y")));
        QTest::mouseClick(w.cmdOption[1], Qt::LeftButton);
        settle();
        const QString charge = viewerText(QStringLiteral("RE-Print ChargeSlip"));
        EXPECT_TRUE(charge.contains(QLatin1String(c.age))) << charge.toStdString();
    }
}

// A patient without charges is no dead end: the nurse searches again, and the next patient's
// lines are printed again as before.
TEST_F(InquireChargesTest, AfterAPatientWithoutChargesAnotherIsPicked)
{
    post(QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"), {{"DI", "HD02", "3"}});
    pick(QStringLiteral("100101"));
    frmInquireCharges& w = inquiry();
    ASSERT_TRUE(w.txtMessage->isVisible());
    EXPECT_TRUE(w.cmdOption[0]->isVisible());
    EXPECT_TRUE(w.cmdOption[0]->isEnabled());
    EXPECT_FALSE(w.cmdOption[1]->isVisible());

    pick(QStringLiteral("100201"));
    ASSERT_EQ(column(*w.mshflexList, PostedChargeRow::ItemCode), QStringList{"HD02"});
    EXPECT_FALSE(w.txtMessage->isVisible());
    selectLine(1);
    ASSERT_TRUE(w.cmdOption[1]->isVisible());
    QTest::mouseClick(w.cmdOption[1], Qt::LeftButton);
    settle();
    EXPECT_TRUE(viewerText(QStringLiteral("RE-Print ChargeSlip")).contains(QStringLiteral("C1Y")));
}

// Two workstations cancel one line: the one whose cancel arrives second, while it waited at its
// question, reverses nothing and says the line's amount is already zero. Post Charges stands on
// this workstation, the inquiry on another with a sign-on and a connection of its own; each is
// second once, for a drug and for a discounted service.
TEST_F(InquireChargesTest, TwoWorkstationsCancellingOneLineReverseItOnce)
{
    ProgramSession::addUser(session->db(), QStringLiteral("NURSEB"), QStringLiteral("nurse-b-password"),
                            {QStringLiteral("9")}, QStringLiteral("E-0002"));
    clsSignedOn other(session->db().path());
    other.setPasswordDeptCode(QStringLiteral("9"));
    ASSERT_EQ(other.signOn(QStringLiteral("NURSEB"), QStringLiteral("nurse-b-password")), QString());
    clsSignedOn* const here = SignedOn;
    // What a workstation does runs on its own connection.
    auto at = [](clsSignedOn* workstation, const std::function<void()>& act) {
        clsSignedOn* const before = std::exchange(SignedOn, workstation);
        act();
        SignedOn = before;
    };
    // The other workstation's action arrives once this one's cancel has passed its question, as
    // its transaction begins.
    std::function<void()> meanwhile;
    ServerTrace::setHook([&](const TraceEntry& e) {
        if (e.kind == TraceEntry::Kind::Begin && meanwhile)
            std::exchange(meanwhile, nullptr)();
    });

    for (const bool postChargesFirst : {true, false}) {
        SCOPED_TRACE(postChargesFirst ? "Post Charges first" : "the inquiry first");
        giveOutPatientFund();
        post(QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"),
             {{"DI", "HD02", "3"}, {"OM", "10001", "1"}});
        at(&other, [&] { pick(QStringLiteral("100201")); });
        frmCharge& charges = postCharges(QStringLiteral("100201"), QStringLiteral("710001"), QStringLiteral("O"));
        const QString slip = charges.mshflexList->TextMatrix(1, PostedChargeRow::SlipNum);
        for (const char* item : {"10001", "HD02"}) {
            SCOPED_TRACE(item);
            auto cancelInPostCharges = [&] {
                at(here, [&] {
                    const int row =
                        int(column(*charges.mshflexList, PostedChargeRow::ItemCode).indexOf(QLatin1String(item))) + 1;
                    ASSERT_GT(row, 0);
                    GridClicks::doubleClick(charges.mshflexList, row);
                });
            };
            auto cancelInInquiry = [&] {
                at(&other, [&] {
                    GridClicks::click(inquiry().mshflexList, rowOfItem(QString::fromLatin1(item)));
                    QTest::mouseClick(inquiry().cmdCancel, Qt::LeftButton);
                });
            };
            session->boxes().clear();
            meanwhile = postChargesFirst ? std::function<void()>(cancelInPostCharges) : cancelInInquiry;
            if (postChargesFirst)
                cancelInInquiry();
            else
                cancelInPostCharges();
            settle();
            EXPECT_FALSE(meanwhile) << "the other workstation did not cancel";
            EXPECT_EQ(session->boxes().texts(),
                      (QStringList{"Are you sure you want to Cancel this Charge?",
                                   "Are you sure you want to Cancel this Charge?",
                                   "Can't Cancel this Charges. The Total Amount is already Zero!"}));
            EXPECT_EQ(session->boxes().last().title, QStringLiteral("Message"));
            // Neither list shows the line any more: the refused one lists again what stands.
            EXPECT_FALSE(column(*charges.mshflexList, PostedChargeRow::ItemCode).contains(QLatin1String(item)));
            EXPECT_FALSE(column(*inquiry().mshflexList, PostedChargeRow::ItemCode).contains(QLatin1String(item)));
        }
        // One reversal each: one negative movement of the drug with one reversal of its bill line,
        // one reversal row of the service with one negative discount summary, and the fund given
        // back what it paid, once.
        EXPECT_EQ(rows(QStringLiteral("SELECT Quantity, Amount FROM INVENTORY..tbInvStockCard WHERE RefNum = '%1' "
                                      "ORDER BY StockCardID").arg(slip)),
                  (QStringList{"1|156000", "-1|-156000"}));
        EXPECT_EQ(rows(QStringLiteral("SELECT Amount FROM BILLING..tbBillCharge WHERE RefNum = '%1' ORDER BY ChargeID")
                           .arg(slip)),
                  (QStringList{"22500", "195000", "-195000", "-22500"}));
        EXPECT_EQ(rows(QStringLiteral("SELECT Discount FROM STATION..tbNurseDiscountSummary WHERE RefNum = '%1' "
                                      "ORDER BY SummaryID").arg(slip)),
                  (QStringList{"4500", "-4500"}));
        EXPECT_EQ(rows(QStringLiteral("SELECT SUM(Amount) FROM BILLING..tbPDAFPayment WHERE RefNum = '%1'").arg(slip)),
                  QStringList{"0"});
        EXPECT_EQ(rows(QStringLiteral("SELECT SUM(UtilizedFund) FROM BILLING..tbPDAFAllocation")), QStringList{"0"});
        frmCharge::Unload();
        frmFinal::Unload();
        settle();
        exec(QStringLiteral("DELETE FROM BILLING..tbPDAFAllocation; DELETE FROM BILLING..tbParsCompany"));
    }
}

// Charge posting keeps the patient it was opened for while a patient list moves the program's
// current patient to another.
TEST_F(InquireChargesTest, ChargePostingKeepsItsPatientWhenAListClickMovesToAnother)
{
    frmCharge& w = postCharges();
    line(w, QStringLiteral("DI"), QStringLiteral("HD01"));
    type(w, QStringLiteral("1"));
    // A click on the out-patient in the previous patients list, left without completing.
    pick(QStringLiteral("100201"), false);
    ASSERT_EQ(CurrentPatient.CurrentPatientType, QStringLiteral("O"));
    ASSERT_EQ(CurrentPatient.CurrentAge, QStringLiteral("54"));
    save(w);
    EXPECT_EQ(rows(QStringLiteral("SELECT HospNum, IDNum, PatientType, RoomID, IFNULL(DiscountType, '') "
                                  "FROM BILLING..tbBillCharge")),
              QStringList{"100101|512001|I|PW-201|"});
    const auto viewers = reporttest::viewers();
    ASSERT_EQ(viewers.size(), 1);
    const QString slip = viewers.first()->CRViewer1->ReportSource()->plainText();
    EXPECT_FALSE(slip.contains(QStringLiteral("Age: 54"))) << slip.toStdString();
    EXPECT_FALSE(slip.contains(QStringLiteral("Sex: F"))) << slip.toStdString();
    // Its cancel too reverses the line as the in-patient's.
    QTest::mouseClick(w.Command1[frmCharge::ListOfCharges], Qt::LeftButton);
    settle();
    session->boxes().answer(vbYes);
    QTest::mouseClick(w.cmdOption[1], Qt::LeftButton);
    settle();
    EXPECT_EQ(rows(QStringLiteral("SELECT PatientType, EntryKind FROM BILLING..tbBillCharge ORDER BY ChargeID")),
              (QStringList{"I|D", "I|C"}));

    // The inquiry's header was emptied by that click: no line is listed for names without numbers.
    frmInquireCharges& inquiry_ = inquiry();
    EXPECT_TRUE(inquiry_.lblName[frmInquireCharges::NameLabel::HospNum]->text().isEmpty());
    EXPECT_EQ(inquiry_.lblName[frmInquireCharges::NameLabel::LastName]->text(), QStringLiteral("GARCIA"));
    EXPECT_FALSE(inquiry_.mshflexList->isEnabled());
    EXPECT_FALSE(inquiry_.cmdCancel->isEnabled());
}

} // namespace
