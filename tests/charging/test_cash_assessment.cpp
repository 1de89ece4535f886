// Cash assessment entry as the nurse makes it: "CASH Assessment   Entry" on the cash patient's
// record, lines typed into the charging grid, Save, the list with its revoke and re-print; then
// what reached the database and the slip's viewer.
#include "base/DateText.h"
#include "charging/ChargingFixture.h"
#include "charging/frmCashAssessment.h"
#include "platform/server/ServerTrace.h"
#include "record/frmCashFinal.h"
#include "registration/GridClicks.h"

namespace {

// Two cash patients: A without a discount, B a senior citizen (20 %).
const char* const kCashPatients = R"sql(
INSERT INTO HEMODIALYSIS..tbHemoCashPatient (HospNum, LastName, FirstName, MiddleName, Age, Sex, AdmDate) VALUES
    ('C0000004', 'AQUINO', 'JOSE', 'RAMOS', '41', 'M', '2026-12-14 10:00:00'),
    ('C0000005', 'SANTOS', 'MARIA', 'LIM', '70', 'F', '2026-12-14 09:00:00');
INSERT INTO HEMODIALYSIS..tbHemoPatientDiscount (HospNum, IDNum, MSSClass, DiscountType, DiscountName, DiscountPercent)
    VALUES ('C0000005', '00000012B', 'C2', 'SM', 'SENIOR CITIZEN', 20);
)sql";

const QString kA = QStringLiteral("C0000004");
const QString kAdmA = QStringLiteral("00000011B");
const QString kB = QStringLiteral("C0000005");
const QString kAdmB = QStringLiteral("00000012B");

class CashAssessmentTest : public ChargePostingTest
{
protected:
    QString extraFixture() const override { return ChargePostingTest::extraFixture() + QString::fromUtf8(kCashPatients); }

    void SetUp() override
    {
        ChargePostingTest::SetUp();
        ServerTrace::setHook([this](const TraceEntry& e) { onCall(e); });
    }
    void TearDown() override
    {
        ServerTrace::clearHook();
        ChargePostingTest::TearDown();
    }

    // Every call the server sees; a save's calls (BEGIN to COMMIT) are counted, and the one at
    // `failAt` fails.
    void onCall(const TraceEntry& e)
    {
        if (e.kind == TraceEntry::Kind::Procedure)
            procedures << e.text;
        if (e.kind == TraceEntry::Kind::Begin)
            inSave = true;
        if (inSave && ++saveCalls == failAt)
            throw DbError(QStringLiteral("injected failure"));
        if (e.kind == TraceEntry::Kind::Commit || e.kind == TraceEntry::Kind::Rollback)
            inSave = false;
        if (e.kind == TraceEntry::Kind::Procedure && e.text == beforeCall && beforeHook) {
            auto hook = std::move(beforeHook);
            beforeHook = nullptr;
            hook();
        }
    }

    // As the hemodialysis list opens a cash patient; the send-requests tab shown.
    frmCashFinal& openCash(const QString& hospNum = kA, const QString& idNum = kAdmA)
    {
        CurrentPatient.CurrentHospNum = hospNum;
        CurrentPatient.CurrentAdmissionNum = idNum;
        CurrentPatient.CurrentPatientType = QStringLiteral("O");
        CurrentPatient.CurrentOPDStatus = QStringLiteral("C");
        CurrentPatient.CurrentClassText = QStringLiteral("PAY PATIENT");
        frmCashFinal& record = frmCashFinal::Get();
        record.txtPno->setText(hospNum);
        record.txtId->setText(idNum);
        settle();
        // Another patient's numbers in an open record load a fresh one.
        frmCashFinal& w = frmCashFinal::Get();
        Forms::showChild(&w, {.maximised = false, .fixed = true, .closeBox = false});
        settle();
        w.tabSSTab1->setCurrentIndex(0);
        settle();
        session->boxes().clear();
        return w;
    }
    frmCashAssessment& assess(const QString& hospNum = kA, const QString& idNum = kAdmA)
    {
        frmCashFinal& record = openCash(hospNum, idNum);
        QTest::mouseClick(record.sendRequests->cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
        settle();
        EXPECT_TRUE(frmCashAssessment::Loaded());
        return frmCashAssessment::Get();
    }

    void key(frmCashAssessment& w, const QString& text)
    {
        w.txtEntry->selectAll();
        QTest::keyClick(w.txtEntry, Qt::Key_Backspace);
        QTest::keyClicks(w.txtEntry, text);
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        settle();
    }
    // Department, item and quantity, each confirmed with Enter.
    void lines(frmCashAssessment& w, const QList<QStringList>& typed)
    {
        for (const QStringList& l : typed)
            for (const QString& cell : l)
                key(w, cell);
    }
    void click(frmCashAssessment& w, int command)
    {
        QTest::mouseClick(w.Command1[size_t(command)], Qt::LeftButton);
        settle();
    }
    static QList<QStringList> grid(const frmCashAssessment& w)
    {
        QList<QStringList> out;
        for (int r = 1; r < w.mshflexEntry->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < ChargeCol::Count; ++c)
                cells << w.mshflexEntry->TextMatrix(r, c);
            out << cells;
        }
        return out;
    }
    // What a save may leave: the slip counter, the assessment lines and the print rows.
    QStringList saved()
    {
        return QStringList{counter()} +
               rows(QStringLiteral("SELECT HospNum, IDNum, PatientName, RevenueID, ItemID, Description, Quantity, Amount, "
                                   "Discount, DiscountType, RefNum, Status FROM HEMODIALYSIS..tbHemoAssessment ORDER BY LineKey")) +
               rows(QStringLiteral("SELECT RefNum, ItemID, Amount, Discount FROM HEMODIALYSIS..tbHemoAssessPrint ORDER BY rowid"));
    }
    void selectLine(frmCashAssessment& w, int row)
    {
        GridClicks::click(w.mshflexList, row);
        settle();
    }

    QStringList procedures;
    bool inSave = false;
    int saveCalls = 0;
    int failAt = 0;
    QString beforeCall;
    std::function<void()> beforeHook;
};

} // namespace

TEST_F(CashAssessmentTest, TheCashRecordsButtonOpensTheWindowForItsPatient)
{
    frmCashFinal& record = openCash(kB, kAdmB);
    QPushButton* button = record.sendRequests->cmdNextPatient[SendRequestsArea::PostCharges];
    EXPECT_EQ(button->text(), QStringLiteral("CASH Assessment   Entry"));
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    ASSERT_TRUE(frmCashAssessment::Loaded());
    frmCashAssessment& w = frmCashAssessment::Get();
    // The caption names the patient the lines are for, as the charge posting's does.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Cash Assessment Entry") + QString(30, u' ') +
                                   QStringLiteral("Patient Name : ") + record.txtPatient->text());
    EXPECT_EQ(w.lblDeptCode->text(), QStringLiteral("DI"));
    EXPECT_EQ(w.lblDepartment[2]->text(), QStringLiteral("OM - MEDICINES"));
    // The out-patient's discount is classified for the window.
    EXPECT_EQ(PatientDiscount.PatientDiscountType, QStringLiteral("SM"));
    const ChargePatient p = w.patient();
    EXPECT_EQ(QStringList({p.HospNum, p.IDNum, p.Name, p.Room, p.Age, p.Sex, p.DiscountName}),
              QStringList({kB, kAdmB, record.txtPatient->text(), "HEMO/OPD", "70", "F", "SENIOR CITIZEN"}));
    EXPECT_FALSE(p.Name.isEmpty());
    // A fresh grid, and no line yet: the message over a disabled list, both options off.
    EXPECT_EQ(w.mshflexEntry->Rows(), 2);
    EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 0), QStringLiteral(" 1"));
    // It opens for typing: the keys go into the box.
    EXPECT_EQ(QApplication::focusWidget(), w.txtEntry);
    EXPECT_TRUE(w.txtMessage->isVisible());
    EXPECT_EQ(w.txtMessage->text(), QStringLiteral("No Assessment Entered........"));
    EXPECT_FALSE(w.mshflexList->isEnabled());
    EXPECT_FALSE(w.cmdOption[frmCashAssessment::Reprint]->isEnabled());
    EXPECT_FALSE(w.cmdOption[frmCashAssessment::Revoke]->isEnabled());
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();
}

TEST_F(CashAssessmentTest, ChargeAndAssessmentSlipsFormOneSeries)
{
    // A charge slip first, through the charge posting window as it is.
    frmCharge& charge = postCharges();
    line(charge, QStringLiteral("DI"), QStringLiteral("HD02"));
    type(charge, QStringLiteral("1"));
    ChargePostingTest::save(charge);
    reporttest::closeAllViewers();
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT RefNum FROM BILLING..tbBillCharge")), QStringList{"C1Y"});

    // An item processed today is taken without the question.
    exec(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IdNum, HospNum, RevenueID, ItemID, RequestDate, "
                        "ProcessDate, Status) VALUES ('00000011B', 'C0000004', 'DI', 'HD01', GETDATE(), GETDATE(), 'X')"));
    frmCashAssessment& w = assess();
    procedures.clear();
    lines(w, {{"DI", "HD01", "1"}, {"OM", "10001", "2"}, {"KS", "20002", "1"}});
    EXPECT_FALSE(procedures.contains(QStringLiteral("STATION..Nurse_CheckExam_Posted")));
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();
    click(w, frmCashAssessment::Save);
    const QStringList lines = rows(QStringLiteral(
        "SELECT HospNum, IDNum, RevenueID, ItemID, Description, Quantity, Amount, Discount, DiscountType, RefNum, Status "
        "FROM HEMODIALYSIS..tbHemoAssessment ORDER BY LineKey"));
    EXPECT_EQ(lines, (QStringList{"C0000004|00000011B|DI|HD01|HEMODIALYSIS SESSION|1|250000|0||C2Y|A",
                                  "C0000004|00000011B|OM|10001|EPREX 4000 IU/0.4 ML PFS|2|390000|0||C2Y|A",
                                  "C0000004|00000011B|KS|20002|BLOODLINE SET (ADULT)|1|48000|0||C2Y|A"}));
    // One stamp for the whole save, its print rows under the slip, the slip shown.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(DISTINCT AssessDate) FROM HEMODIALYSIS..tbHemoAssessment")), QStringList{"1"});
    EXPECT_EQ(rows(QStringLiteral("SELECT RefNum, ItemID FROM HEMODIALYSIS..tbHemoAssessPrint ORDER BY rowid")),
              (QStringList{"C2Y|HD01", "C2Y|10001", "C2Y|20002"}));
    const QString slip = viewerText(QStringLiteral("Print Assessment Slip"));
    EXPECT_TRUE(slip.contains(QStringLiteral("Assessment Slip #: C2Y"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("EPREX 4000 IU/0.4 ML PFS")));
    EXPECT_TRUE(slip.contains(QStringLiteral("AQUINO")));
    // The window is fresh for the next assessment.
    EXPECT_EQ(w.mshflexEntry->Rows(), 2);
    EXPECT_TRUE(w.Command1[frmCashAssessment::Save]->isEnabled());
    reporttest::closeAllViewers();

    // The next charge slip follows the assessment's.
    frmFinal::Get().activateWindow();
    line(charge, QStringLiteral("DI"), QStringLiteral("HD01"));
    type(charge, QStringLiteral("1"));
    ChargePostingTest::save(charge);
    EXPECT_EQ(rows(QStringLiteral(R"sql(SELECT RefNum FROM BILLING..tbBillCharge GROUP BY RefNum ORDER BY MIN(ChargeID))sql")),
              (QStringList{"C1Y", "C3Y"}));
    EXPECT_EQ(counter(), QStringLiteral("4"));
}

TEST_F(CashAssessmentTest, ABlankGridOrOneWithoutACompleteLineSavesNothing)
{
    frmCashAssessment& w = assess();
    click(w, frmCashAssessment::Save);
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Can't Save a Blank Charge!! Enter a Charge first....."));
    // A line typed after a complete one, and the complete one taken away: rows, none complete.
    lines(w, {{"OM", "10001", "1"}});
    key(w, QStringLiteral("DI"));
    QTest::keyClick(w.txtEntry, Qt::Key_Up);
    QTest::keyClick(w.txtEntry, Qt::Key_F3);
    settle();
    ASSERT_GT(w.mshflexEntry->Rows(), 2);
    click(w, frmCashAssessment::Save);
    EXPECT_EQ(session->boxes().boxes().size(), 2u);
    EXPECT_EQ(saved(), QStringList{"1"});
    EXPECT_TRUE(reporttest::viewers().isEmpty());
}

TEST_F(CashAssessmentTest, AFailureAtAnyStatementOfTheSaveLeavesNothingAndTheRetryPostsOnce)
{
    // How many calls a whole save makes, from its BEGIN to its COMMIT.
    frmCashAssessment& w = assess(kB, kAdmB);
    const QList<QStringList> typed{{"DI", "HD02", "3"}, {"OM", "10001", "1"}, {"DI", "HD01"}};
    lines(w, typed);
    click(w, frmCashAssessment::Save);
    const int callsOfASave = saveCalls;
    ASSERT_EQ(callsOfASave, 6);   // BEGIN, the slip number, two lines, their print rows, COMMIT
    reporttest::closeAllViewers();
    exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemoAssessment; DELETE FROM HEMODIALYSIS..tbHemoAssessPrint"));

    lines(w, typed);
    const QList<QStringList> before = grid(w);
    const QStringList database = saved();
    for (int at = 1; at <= callsOfASave; ++at) {
        SCOPED_TRACE(at);
        session->boxes().clear();
        saveCalls = 0;
        failAt = at;
        QPushButton* saveButton = w.Command1[frmCashAssessment::Save];
        saveButton->setFocus();
        click(w, frmCashAssessment::Save);
        failAt = 0;
        EXPECT_EQ(saveButton->window()->focusWidget(), saveButton) << "the keyboard is back on Save, not on Ignore";
        ASSERT_EQ(session->boxes().boxes().size(), 1u);
        EXPECT_EQ(session->boxes().last().text,
                  QStringLiteral("Error While Saving Assessment  injected failure\n\nNothing of this assessment was "
                                 "posted; its lines are kept for another Save."));
        EXPECT_EQ(saved(), database);
        EXPECT_EQ(grid(w), before);
        EXPECT_TRUE(w.Command1[frmCashAssessment::Save]->isEnabled());
        EXPECT_TRUE(reporttest::viewers().isEmpty());
    }

    // The kept lines go with the next click, once; the incomplete third line stays out, and so
    // does its discount.
    session->boxes().clear();
    click(w, frmCashAssessment::Save);
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, Amount, Discount, DiscountType, RefNum FROM HEMODIALYSIS..tbHemoAssessment "
                                  "ORDER BY LineKey")),
              (QStringList{"HD02|22500|4500|SM|C2Y", "10001|195000|39000|SM|C2Y"}));
    EXPECT_EQ(counter(), QStringLiteral("3"));
    const QString slip = viewerText(QStringLiteral("Print Assessment Slip"));
    EXPECT_TRUE(slip.contains(QStringLiteral("Discount: SENIOR CITIZEN   Total Discount: 435"))) << slip.toStdString();
}

// Once the assessment is stored, a failure on the way to its slip (the slip's print rows, or the
// report engine itself, which shows its own box first) says the assessment was saved under its
// slip and only the slip could not be printed; the window is fresh for the next one.
TEST_F(CashAssessmentTest, AFailureAfterTheCommitSaysTheAssessmentWasSavedUnderItsSlip)
{
    struct Case
    {
        const char* name;
        TraceEntry::Kind kind;
        QString failingCall;   // the call that fails, by the start of its text
        QStringList boxes;
    };
    const Case cases[] = {
        {"the print rows", TraceEntry::Kind::Procedure, QStringLiteral("HEMODIALYSIS..sp_Hemo_PrintAssessment"),
         {"The assessment was saved under slip C%1Y. The slip could not be printed: injected failure"}},
        {"the report engine", TraceEntry::Kind::Statement,
         QStringLiteral("SELECT RevenueID, ItemID, Description, Quantity, Amount, Discount"),
         {"injected failure", "The assessment was saved under slip C%1Y. The slip could not be printed."}},
    };
    frmCashAssessment& w = assess();
    int slip = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++slip;
        ServerTrace::setHook([this, &c](const TraceEntry& e) {
            onCall(e);
            if (e.kind == c.kind && e.text.startsWith(c.failingCall))
                throw DbError(QStringLiteral("injected failure"));
        });
        lines(w, {{"DI", "HD01", "1"}});
        session->boxes().clear();
        click(w, frmCashAssessment::Save);
        QStringList expected;
        for (const QString& box : c.boxes)
            expected << box.arg(slip);
        EXPECT_EQ(session->boxes().texts(), expected);
        EXPECT_EQ(rows(QStringLiteral("SELECT ItemID FROM HEMODIALYSIS..tbHemoAssessment WHERE RefNum = 'C%1Y'").arg(slip)),
                  QStringList{"HD01"});
        EXPECT_TRUE(reporttest::viewers().isEmpty());
        EXPECT_EQ(w.mshflexEntry->Rows(), 2);
        EXPECT_TRUE(w.Command1[frmCashAssessment::Save]->isEnabled());
    }
}

TEST_F(CashAssessmentTest, RevokeRefusesWhatTheCashierTookOrWasRevokedAndStoresWhatItSays)
{
    exec(QStringLiteral(R"sql(
INSERT INTO HEMODIALYSIS..tbHemoAssessment (LineKey, HospNum, IDNum, AssessDate, RevenueID, ItemID, Quantity, Amount, RefNum, Status) VALUES
    (11, 'C0000004', '00000011B', '2026-12-14 10:00:00', 'DI', 'HD01', 1, 250000, 'C50Y', 'A'),
    (12, 'C0000004', '00000011B', '2026-12-14 10:05:00', 'DI', 'HD02', 1, 7500, 'C51Y', 'A'),
    (13, 'C0000004', '00000011B', '2026-12-14 10:10:00', 'DI', 'HD09', 1, 10000, 'C52Y', 'R'),
    (14, 'C0000004', '00000011B', '2026-12-14 10:15:00', 'KS', '20002', 1, 48000, 'C53Y', 'A'),
    (15, 'C0000004', '00000011B', '2026-12-14 10:20:00', 'OM', '10001', 1, 195000, 'C54Y', 'A');
INSERT INTO BILLING..tbcashassessment (RefNum, HospNum, IDNum, Amount) VALUES ('C51Y', 'C0000004', '00000011B', 7500);
)sql"));
    frmCashAssessment& w = assess();
    ASSERT_EQ(column(*w.mshflexList, AssessmentListRow::Status),
              (QStringList{"PENDING", "Given", "REVOKED", "PENDING", "PENDING"}));
    const QString status = QStringLiteral("SELECT LineKey, Status FROM HEMODIALYSIS..tbHemoAssessment ORDER BY LineKey");
    const struct
    {
        const char* name;
        int row;
        std::function<void()> meanwhile;   // what happens between the list's load and the click
        int failAt;
        QString message;
        QStringList statuses;
    } cases[] = {
        {"given", 2, {}, 0, "Can't Revoke this Assessment! It is already been PROCESSED BY the CASHIER..",
         {"11|A", "12|A", "13|R", "14|A", "15|A"}},
        {"revoked", 3, {}, 0, "Can't Revoke this Assessment! It is already been REVOKED..",
         {"11|A", "12|A", "13|R", "14|A", "15|A"}},
        {"the cashier took it after the list loaded", 4,
         [this] { exec(QStringLiteral("INSERT INTO BILLING..tbcashassessment (RefNum, Amount) VALUES ('C53Y', 48000)")); }, 0,
         "Can't Revoke this Assessment! It is already been PROCESSED BY the CASHIER..",
         {"11|A", "12|A", "13|R", "14|A", "15|A"}},
        {"the server fails", 5, {}, 3,
         "Error While Revoking Assessment  injected failure\n\nThe line was not revoked; nothing was changed.",
         {"11|A", "12|A", "13|R", "14|A", "15|A"}},
        {"open", 1, {}, 0, "", {"11|R", "12|A", "13|R", "14|A", "15|A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(w.Command1[frmCashAssessment::ListOfAssessments], Qt::LeftButton);
        settle();
        selectLine(w, c.row);
        ASSERT_TRUE(w.cmdOption[frmCashAssessment::Revoke]->isEnabled());
        if (c.meanwhile)
            c.meanwhile();
        session->boxes().clear();
        saveCalls = 0;
        failAt = c.failAt;
        QTest::mouseClick(w.cmdOption[frmCashAssessment::Revoke], Qt::LeftButton);
        settle();
        failAt = 0;
        EXPECT_EQ(session->boxes().texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (!c.message.isEmpty() && !c.failAt)
            EXPECT_EQ(session->boxes().last().title, QStringLiteral("Message"));
        EXPECT_EQ(rows(status), c.statuses);
    }
    // The revoked line shows so, and "Cancel Assessment" is off until the list is clicked again.
    EXPECT_EQ(column(*w.mshflexList, AssessmentListRow::Status).first(), QStringLiteral("REVOKED"));
    EXPECT_FALSE(w.cmdOption[frmCashAssessment::Revoke]->isEnabled());
    EXPECT_EQ(rows(QStringLiteral("SELECT RevokedBy FROM HEMODIALYSIS..tbHemoAssessment WHERE LineKey = 11")),
              QStringList{SignedOnEmployeeCode()});

    // A double-click revokes as the button does.
    session->boxes().clear();
    GridClicks::doubleClick(w.mshflexList, 5);
    settle();
    EXPECT_EQ(rows(QStringLiteral("SELECT Status FROM HEMODIALYSIS..tbHemoAssessment WHERE LineKey = 15")), QStringList{"R"});
}

TEST_F(CashAssessmentTest, ReprintPrintsOneSlipsDiscountWithTheAdmissionsFirstKnownDiscountName)
{
    exec(QStringLiteral(R"sql(
INSERT INTO HEMODIALYSIS..tbHemoAssessment (LineKey, HospNum, IDNum, PatientName, AssessDate, RevenueID, ItemID, Description, Quantity, Amount, Discount, DiscountType, RefNum, Status) VALUES
    (21, 'C0000005', '00000012B', 'SANTOS', '2026-12-13 10:00:00', 'DI', 'HD09', 'ISOLATION ROOM', 1, 10000, 0, 'ZZ', 'C60Y', 'A'),
    (22, 'C0000005', '00000012B', 'SANTOS', '2026-12-13 10:00:00', 'DI', 'HD01', 'HEMODIALYSIS SESSION', 1, 250000, 50000, 'QF', 'C60Y', 'A'),
    (23, 'C0000005', '00000012B', 'SANTOS', '2026-12-14 09:30:00', 'DI', 'HD02', 'DIALYZER REUSE', 2, 15000, 3000, 'SM', 'C61Y', 'A'),
    (24, 'C0000005', '00000012B', 'SANTOS', '2026-12-14 09:30:00', 'OM', '10001', 'EPREX 4000 IU/0.4 ML PFS', 1, 195000, 39000, 'SM', 'C61Y', 'A'),
    (25, 'C0000005', '00000012B', 'SANTOS', '2026-12-14 09:30:00', 'KS', '20002', 'BLOODLINE SET (ADULT)', 1, 48000, 9600, 'SM', 'C61Y', 'R');
)sql"));
    frmCashAssessment& w = assess(kB, kAdmB);
    Session.ServerDate = QStringLiteral("12/14/2026 04:05:06 PM");
    selectLine(w, 4);
    QTest::mouseClick(w.cmdOption[frmCashAssessment::Reprint], Qt::LeftButton);
    settle();
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();
    const QString slip = viewerText(QStringLiteral("RE-Print Assessment Slip"));
    // This slip's discount only, its revoked line left out; the name of the admission's first
    // line with a known code, though that line is on the other slip; the slip's own date.
    EXPECT_TRUE(slip.contains(QStringLiteral("Assessment Slip #: C61Y   Date: 12/14/2026 09:30:00 AM"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("Discount: Med.Social Service Discount   Total Discount: 420.00")));
    EXPECT_TRUE(slip.contains(QStringLiteral("Grand Total\n2,100.00\n420.00\n1,680.00"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("DIALYZER REUSE")));
    EXPECT_FALSE(slip.contains(QStringLiteral("BLOODLINE")));
    EXPECT_FALSE(slip.contains(QStringLiteral("ISOLATION")));
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT RefNum FROM HEMODIALYSIS..tbHemoAssessPrint")), QStringList{"C61Y"});
    // The buttons stay as they were.
    EXPECT_TRUE(w.cmdOption[frmCashAssessment::Reprint]->isEnabled());
    EXPECT_TRUE(w.cmdOption[frmCashAssessment::Revoke]->isEnabled());
}

// A slip printed again after another slip was saved later by another nurse: it says when it was
// assessed and who assessed it, not the time the last save read nor the nurse signed on now.
TEST_F(CashAssessmentTest, AReprintedSlipCarriesItsOwnDateAndAssessorAfterAnotherSlipsSave)
{
    exec(QStringLiteral(R"sql(
INSERT INTO Password..tbPasswordUser (UserID, EmployeeCode, LastName, FirstName, MiddleName, PasswordHash, Active)
    VALUES ('RBAUTISTA', 'E-0042', 'BAUTISTA ', 'ROSA', 'MERCADO', 'x', 1);
INSERT INTO HEMODIALYSIS..tbHemoAssessment (LineKey, HospNum, IDNum, PatientName, AssessDate, RevenueID, ItemID, Description, Quantity, Amount, Discount, DiscountType, RefNum, EmployeeCode, Status) VALUES
    (31, 'C0000004', '00000011B', 'AQUINO', '2026-12-13 23:46:12', 'DI', 'HD01', 'HEMODIALYSIS SESSION', 1, 250000, 0, '', 'C60Y', 'E-0042', 'A'),
    (32, 'C0000004', '00000011B', 'AQUINO', '2026-12-13 23:46:12', 'DI', 'HD02', 'DIALYZER REUSE', 1, 7500, 0, '', 'C60Y', 'E-0042', 'A');
)sql"));
    frmCashAssessment& w = assess();
    lines(w, {{"DI", "HD02", "1"}});
    click(w, frmCashAssessment::Save);
    const QString saved = viewerText(QStringLiteral("Print Assessment Slip"));
    const QString savedAt = rows(QStringLiteral(R"sql(SELECT AssessDate FROM HEMODIALYSIS..tbHemoAssessment WHERE RefNum <> 'C60Y')sql")).value(0);
    ASSERT_FALSE(savedAt.isEmpty());
    EXPECT_TRUE(saved.contains(QStringLiteral("Date: ") + DateText::serverDateText(DateText::parse(savedAt))))
        << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("Assessed by: DELA CRUZ, MARIA SANTOS"))) << saved.toStdString();
    reporttest::closeAllViewers();

    w.Get_Charges();
    selectLine(w, GridClicks::rowOf(w.mshflexList, QStringLiteral("31")));
    session->boxes().clear();
    QTest::mouseClick(w.cmdOption[frmCashAssessment::Reprint], Qt::LeftButton);
    settle();
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();
    const QString again = viewerText(QStringLiteral("RE-Print Assessment Slip"));
    EXPECT_TRUE(again.contains(QStringLiteral("Assessment Slip #: C60Y   Date: 12/13/2026 11:46:12 PM"))) << again.toStdString();
    EXPECT_TRUE(again.contains(QStringLiteral("Assessed by: BAUTISTA, ROSA MERCADO"))) << again.toStdString();
    EXPECT_FALSE(again.contains(QStringLiteral("DELA CRUZ")));

    // An assessor no longer on file is named by the code stored with the slip.
    exec(QStringLiteral("DELETE FROM Password..tbPasswordUser WHERE EmployeeCode = 'E-0042'"));
    reporttest::closeAllViewers();
    QTest::mouseClick(w.cmdOption[frmCashAssessment::Reprint], Qt::LeftButton);
    settle();
    EXPECT_TRUE(viewerText(QStringLiteral("RE-Print Assessment Slip")).contains(QStringLiteral("Assessed by: E-0042")));
}

TEST_F(CashAssessmentTest, AnotherWorkstationsSaveNeverEmptiesOrMixesThisSlipsPrintRows)
{
    std::unique_ptr<Connection> other = Connection::open(Db().DataSource());
    // The other workstation saves and prints a slip of its own just before this one prints.
    auto otherSave = [&] {
        other->BeginTrans();
        Recordset rs = other->OpenRecordset(QStringLiteral("SELECT ChargeSlip FROM HEMODIALYSIS..tbHemoChargeSlip"));
        const QString slip = QStringLiteral("C") + rs.text(0) + QStringLiteral("Y");
        other->Execute(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoChargeSlip SET ChargeSlip = ChargeSlip + 1"));
        other->ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_AssessmentEntry"),
                                {kB, kAdmB, QStringLiteral("SANTOS, MARIA"), QStringLiteral("12/14/2026 10:00:00 AM"),
                                 QStringLiteral("HD09"), QStringLiteral("1"), slip, QStringLiteral("100"),
                                 QStringLiteral("E-0002"), QStringLiteral("DI"), QStringLiteral("0"), QString()});
        other->CommitTrans();
        other->ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_PrintAssessment"), {slip});
    };
    frmCashAssessment& w = assess();
    lines(w, {{"DI", "HD01", "1"}, {"DI", "HD02", "2"}});
    beforeCall = QStringLiteral("HEMODIALYSIS..sp_Hemo_PrintAssessment");
    beforeHook = otherSave;
    click(w, frmCashAssessment::Save);
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT RefNum, ItemID FROM HEMODIALYSIS..tbHemoAssessPrint ORDER BY RefNum, rowid")),
              (QStringList{"C1Y|HD01", "C1Y|HD02", "C2Y|HD09"}));
    const QString slip = viewerText(QStringLiteral("Print Assessment Slip"));
    EXPECT_TRUE(slip.contains(QStringLiteral("DIALYZER REUSE"))) << slip.toStdString();
    EXPECT_FALSE(slip.contains(QStringLiteral("ISOLATION ROOM")));
    reporttest::closeAllViewers();

    // And the other way round: this workstation's save leaves the other's rows standing.
    lines(w, {{"KS", "20002", "1"}});
    click(w, frmCashAssessment::Save);
    EXPECT_EQ(rows(QStringLiteral("SELECT RefNum, ItemID FROM HEMODIALYSIS..tbHemoAssessPrint ORDER BY RefNum, rowid")),
              (QStringList{"C1Y|HD01", "C1Y|HD02", "C2Y|HD09", "C3Y|20002"}));
}

TEST_F(CashAssessmentTest, TheWindowKeepsThePatientItWasOpenedFor)
{
    frmCashAssessment& w = assess();
    lines(w, {{"DI", "HD02", "2"}});
    const QString nameA = w.patient().Name;
    // A click in a patient list and the record moving on to the discounted patient B.
    frmCashFinal& record = openCash(kB, kAdmB);
    ASSERT_NE(record.txtPatient->text(), nameA);
    PatientDiscount = {QStringLiteral("SENIOR CITIZEN"), QStringLiteral("SM"), QStringLiteral("C2")};
    CurrentPatient.CurrentPatientType = QStringLiteral("I");
    CurrentPatient.CurrentRoomClass = QStringLiteral("C");
    // Lines typed now are still priced for A: an out-patient's price, no discount.
    lines(w, {{"OM", "10001", "1"}});
    EXPECT_EQ(w.mshflexEntry->TextMatrix(2, ChargeCol::UnitPrice), QStringLiteral("1950"));
    EXPECT_EQ(w.mshflexEntry->TextMatrix(2, ChargeCol::UnitNet), QStringLiteral("0"));
    // B's record asks for the window: A's lines are not handed to B.
    QTest::mouseClick(record.sendRequests->cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
    settle();
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_EQ(session->boxes().last().text,
              QStringLiteral("The Cash Assessment Entry holds lines of ") + nameA.trimmed() +
                  QStringLiteral(" not yet saved. Save or ignore them before assessing another patient."));
    EXPECT_EQ(w.patient().IDNum, kAdmA);
    click(w, frmCashAssessment::Save);
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT HospNum, IDNum, PatientName, DiscountType FROM HEMODIALYSIS..tbHemoAssessment")),
              QStringList{kA + u'|' + kAdmA + u'|' + nameA + u'|'});
    const QString slip = viewerText(QStringLiteral("Print Assessment Slip"));
    EXPECT_TRUE(slip.contains(QStringLiteral("Hospital #: C0000004"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("Discount:    Total Discount: 0")));
    reporttest::closeAllViewers();

    // A's lines saved, the window leaves B's record; B's record opens it again, for B.
    EXPECT_FALSE(frmCashAssessment::Loaded());
    session->boxes().clear();
    QTest::mouseClick(record.sendRequests->cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
    settle();
    EXPECT_TRUE(session->boxes().boxes().empty());
    ASSERT_TRUE(frmCashAssessment::Loaded());
    EXPECT_EQ(frmCashAssessment::Get().patient().IDNum, kAdmB);
}

// The stock lines' money as saved, with the discount or without, saved right after the item or
// after the quantity was confirmed.
TEST_F(CashAssessmentTest, AStockLinesDiscountIsSavedWhenItsQuantityWasNeverConfirmed)
{
    const struct
    {
        const char* name;
        QString hospNum, idNum;
        bool confirmQuantity;
        QString saved;   // amount, discount, discount type
    } cases[] = {
        {"discounted, saved after the item", kB, kAdmB, false, "195000|39000|SM"},
        {"discounted, quantity confirmed", kB, kAdmB, true, "195000|39000|SM"},
        {"no discount, saved after the item", kA, kAdmA, false, "195000|0|"},
        {"no discount, quantity confirmed", kA, kAdmA, true, "195000|0|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemoAssessment"));
        frmCashAssessment& w = assess(c.hospNum, c.idNum);
        key(w, QStringLiteral("OM"));
        key(w, QStringLiteral("10001"));
        if (c.confirmQuantity)
            key(w, QStringLiteral("1"));
        click(w, frmCashAssessment::Save);
        EXPECT_EQ(rows(QStringLiteral("SELECT Amount, Discount, DiscountType FROM HEMODIALYSIS..tbHemoAssessment")),
                  QStringList{c.saved});
        reporttest::closeAllViewers();
    }
}

// The list is wider than the window: its amounts stand at the start of their column, in sight,
// not at its end beyond the window's edge.
TEST_F(CashAssessmentTest, TheListsAmountsStandWhereTheListShowsThem)
{
    exec(QStringLiteral("INSERT INTO HEMODIALYSIS..tbHemoAssessment (HospNum, IDNum, AssessDate, RevenueID, ItemID, Description, "
                        "Amount, RefNum, Status) VALUES ('C0000005', '00000012B', '2026-12-14 09:30:00', 'DI', 'HD01', "
                        "'HEMODIALYSIS SESSION', 635025, 'C61Y', 'A')"));
    frmCashAssessment& w = assess(kB, kAdmB);
    MSHFlexGrid& g = *w.mshflexList;
    ASSERT_EQ(g.TextMatrix(1, AssessmentListRow::Amount), QStringLiteral("6350.25"));
    const QRect cell = g.cellRect(1, AssessmentListRow::Amount);
    const int inSight = g.view()->viewport()->mapTo(&g, QPoint(g.view()->viewport()->width(), 0)).x();
    EXPECT_LT(cell.left() + g.fontMetrics().horizontalAdvance(QStringLiteral("6350.25")) + 8, inSight);
    EXPECT_LE(cell.right(), inSight) << "the amount's column runs past what the list shows";
    for (int col : {int(AssessmentListRow::Amount), int(AssessmentListRow::Discount)})
        EXPECT_EQ(g.ColAlignment(col) & Qt::AlignHorizontal_Mask, Qt::AlignLeft) << col;
}
