/*
 * Types into the frmRequest window key by key, with a clinical record open behind it, and checks
 * which lines are refused, which are completed, and what Accept copies into the record's orders
 * and profile grids. SetUp fixes the clock, builds the session and components and opens the
 * record; TearDown undoes this in reverse. A test calls open(), which queues one handler for the
 * window and then one for each frmRemarks dialog expected from inside it. Values belonging to the
 * window are read in its handler, and the record's grids are read after open() returns.
 */
#include "base/Forms.h"
#include "orders/SendRequestsArea.h"
#include "platform/components/clsCodeLookup.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/ServerClock.h"
#include "record/frmFinal.h"
#include "requests/GridEntry.h"
#include "requests/frmRemarks.h"
#include "requests/frmRequest.h"
#include "requests/OrderRow.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "support/ProgramComponents.h"
#include "support/KeyScript.h"
#include "support/ProgramSession.h"
#include "support/RecordOpening.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Col = frmRequest::EntryCol;

// RateA to RateE hold hundredths, one for each room class, so class B turns 30000 into 300.00 and
// 22050 into 220.50. L009 is inactive and shares its first letters with CREATININE. LIPI is a
// profile of CHOL and TRIG. X002 exists in both XR and US, and two services of different sections
// begin with NEB. In the log L003 is pending, and X001 was processed on the day the clock is fixed
// to.
const char* const kFixture = R"SQL(
INSERT INTO BUILD_FILE..tbcoLabExam (LabexamID, LabExam, LabSectionID, stat, Status, IsProfile,
    RateA, RateB, RateC, RateD, RateE) VALUES
    ('L001', 'COMPLETE BLOOD COUNT', 'H', 'N', 'A', 0, 35000, 30000, 25000, 20000, 15000),
    ('L002', 'POTASSIUM', 'C', 'N', 'A', 0, 30000, 28000, 26000, 24000, 22000),
    ('L003', 'SODIUM', 'C', 'N', 'A', 0, 30000, 28000, 26000, 24000, 22000),
    ('L004', 'CREATININE', 'C', 'N', 'A', 0, 25000, 22050, 20000, 18000, 16000),
    ('L009', 'CREATINE KINASE (RETIRED)', 'C', 'N', 'I', 0, 1, 1, 1, 1, 1),
    ('LIPI', 'LIPID PROFILE', 'C', 'N', 'A', 1, 90000, 85000, 80000, 75000, 70000),
    ('CHOL', 'CHOLESTEROL', 'C', 'N', 'A', 0, 20000, 18000, 16000, 14000, 12000),
    ('TRIG', 'TRIGLYCERIDES', 'C', 'N', 'A', 0, 22000, 20000, 18000, 16000, 14000);
INSERT INTO BUILD_FILE..tbCoLabProfile (ProfileID, ExamID) VALUES ('LIPI', 'CHOL'), ('LIPI', 'TRIG');
INSERT INTO BUILD_FILE..tbCoExam (RevenueID, ExamID, Description, Status, RateA, RateB, RateC, RateD, RateE) VALUES
    ('XR', 'X001', 'CHEST PA', 'A', 45000, 40000, 35000, 30000, 25000),
    ('XR', 'X002', 'PELVIS AP', 'A', 50000, 45000, 40000, 35000, 30000),
    ('XR', 'X1001', 'SKULL SERIES', 'A', 80000, 75000, 70000, 65000, 60000),
    ('US', 'X002', 'WHOLE ABDOMEN', 'A', 150000, 140000, 130000, 120000, 110000);
INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherRevenue, OtherSectionID, Status,
    RateA, RateB, RateC, RateD, RateE) VALUES
    ('RS01', 'NEBULIZATION', 'RS', 'A', 30000, 25000, 20000, 15000, 10000),
    ('DI01', 'NEBULIZER RENTAL', 'DI', 'A', 5000, 5000, 5000, 5000, 5000);
INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, RequestDate, RevenueID, Status, ProcessDate) VALUES
    ('H1', 'A1', 'L003', '2026-12-14 09:30:00', 'LB', 'P', NULL),
    ('H1', 'A1', 'X001', '2026-12-13 10:00:00', 'XR', 'X', '2026-12-14 08:05:00');
INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, transplantID, dialysisID) VALUES ('A1', '0', '0');
)SQL";

// The details dialog answered as a nurse would: Stat, remarks typed, Enter.
int answerDetailsWith(QDialog* d, const QString& remarks)
{
    auto& details = *static_cast<frmRemarks*>(d);
    // The second option is urgent, so a line answered this way gets Y in its STAT cell.
    details.Option1[1]->setChecked(true);
    details.txtRemarks->setPlainText(remarks);
    // The fixture links no specimen to its lab exams, so the dialog accepts this without one being
    // picked.
    details.Command1->click();
    return d->result();
}

// Has the signature of a dialog handler, so it can be put into the list given to open() as it is.
int answerDetails(QDialog* d) { return answerDetailsWith(d, QStringLiteral("FASTING")); }

// The members are public because the Case lambdas reach them through a RequestEntryTest reference,
// and protected access through a base reference is refused even inside a TEST_F body.
class RequestEntryTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The repeat question depends on what counts as today, so the clock must agree with the
        // ProcessDate of X001 in the fixture.
        ServerClock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(11, 0)));
        session = std::make_unique<ProgramSession>(QString::fromUtf8(kFixture));
        components = std::make_unique<ProgramComponents>();
        openRecordAtClass(QStringLiteral("B"));
    }
    // The charge record opened as the list opens it, for a patient the list found at this room
    // class (the hospital's index knows no admission "A1", so the header load leaves it).
    void openRecordAtClass(const QString& roomClass)
    {
        // A test may call this a second time for another room class, so the record already open is
        // closed first. The room class has to be in CurrentPatient before the new one opens,
        // because the record takes it from there.
        frmFinal::Unload();
        CurrentPatient.CurrentRoomClass = roomClass;
        ClinicalRecordWindow& w = openRecordAsTheListDoes(false, {QStringLiteral("H1"), QStringLiteral("A1"), {},
                                                                  QStringLiteral("I"), QStringLiteral("H")});
        ASSERT_TRUE(waitForItsPatient(w));
        ASSERT_EQ(w.patient().RoomClass, roomClass);
        // Drops whatever boxes the opening raised, so that tests can count only their own.
        session->boxes().clear();
        record = frmFinal::Get().sendRequests;
    }
    void TearDown() override
    {
        // The forms go first, while the components and the database session they may use still
        // exist.
        frmFinal::Unload();
        for (QWidget* w : Forms::loaded())
            Forms::unload(w);
        // Delivers pending deleteLater calls now. No event loop runs between tests, so without
        // this the widgets would outlive the session.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        components.reset();
        session.reset();
        // The clock is shared by the whole process, and a fixed time would leak into later tests.
        ServerClock::reset();
    }

    // Opens the window for a department and drives it as the user would; `details` answer the
    // details dialogs it opens, in order (unanswered ones are closed without Enter).
    void open(const QString& dept, const std::function<void(frmRequest&)>& act,
              std::vector<std::function<int(QDialog*)>> details = {})
    {
        // The window's handler is queued ahead of the details handlers because the window opens
        // first and the details dialogs open from within it. Capturing act by reference holds
        // because the window is run and closed before Open returns.
        session->boxes().onDialog([&act](QDialog* d) {
            auto& w = *static_cast<frmRequest*>(d);
            w.show();
            // Keyboard focus exists only in an active window; without this focusWidget() would
            // have nothing to report.
            QApplication::setActiveWindow(&w);
            act(w);
            const int result = w.result();
            w.hide();
            return result;
        });
        for (auto& answer : details)
            session->boxes().onDialog(std::move(answer));
        frmRequest::Open(QStringLiteral("Request Entry"), dept);
    }

    // The script gets both the entry box and the grid's view; a name in braces is a special key
    // and the rest is typed as text.
    static void type(frmRequest& w, const QString& keys) { typeKeys(*w.txtEntry, *w.mshflexEntry->view(), keys); }

    // Joins the cells from one column to another, both included. Empty cells keep their separator,
    // so twelve blank cells give eleven bars and a misplaced value cannot go unnoticed.
    static QString cells(const MSHFlexGrid& g, int row, int from, int to)
    {
        QStringList out;
        for (int c = from; c <= to; ++c)
            out << g.TextMatrix(row, c);
        return out.join(QLatin1Char('|'));
    }

    // Puts an order in the record as though it had been made earlier. Department and code are
    // enough, since the duplicate check and the removal by a profile are tested on these two.
    void putOrder(const QString& dept, const QString& code)
    {
        MSHFlexGrid& orders = *record->mshflexOrders;
        const int row = orders.fillOrAppendRow(OrderCol::Dept);
        orders.setTextMatrix(row, OrderCol::Dept, dept);
        orders.setTextMatrix(row, OrderCol::Code, code);
    }

    // Counts dialogs by class name. A details dialog opens only for a line that was taken, so this
    // also tells how many lines passed the checks.
    int detailsShown() const { return int(session->boxes().dialogs().count(QStringLiteral("frmRemarks"))); }

    std::unique_ptr<ProgramSession> session;
    std::unique_ptr<ProgramComponents> components;
    // Borrowed from frmFinal and valid only while that record stays open, so it is fetched again
    // each time the record is opened.
    SendRequestsArea* record = nullptr;
};

// The window opens for typing: what the nurse types first goes into the entry box over CODE.
TEST_F(RequestEntryTest, TheEntryBoxTakesTheFirstKeysTyped)
{
    for (const char* dept : {"LB", "XR", "US", "RS"}) {
        SCOPED_TRACE(dept);
        open(QString::fromLatin1(dept), [](frmRequest& w) {
            QWidget* focused = QApplication::focusWidget();
            ASSERT_EQ(focused, w.txtEntry) << (focused ? focused->objectName().toStdString() : "no focus");
            // The keys go to whichever widget has the focus, not to txtEntry by name, and lower
            // case must come out as capitals.
            QTest::keyClicks(focused, QStringLiteral("l00"));
            EXPECT_EQ(w.txtEntry->text(), QStringLiteral("L00"));
            w.cmdOption[1]->click();
        });
    }
}

TEST_F(RequestEntryTest, RefusalsSayWhyAndBlankTheLine)
{
    struct Case
    {
        const char* name;
        const char* dept;
        // Prepares the record or queues the answer to a question, just before the window opens.
        std::function<void(RequestEntryTest&)> before;
        const char* keys;
        // Three Enters carry a line through CODE, STAT and REMARKS to the next line, so the cases
        // that type a second code expect row 2.
        int row;   // the line refused
        // An empty text means the code is turned down without a message box.
        QString box;
        // Compared exactly: the two messages that come from the request log end their title with a
        // space.
        const char* title;
        const char* textBox;   // what the text box keeps
    };
    const QString pendingAt = QStringLiteral("12/14/2026 09:30:00 AM");
    const Case cases[] = {
        {"a code typed twice", "LB", {}, "L001{Enter}{Enter}{Enter}L001{Enter}", 2,
         "Can't Request the Same Examination!", "Message", ""},
        {"a code in the record's orders for the department", "LB",
         [](RequestEntryTest& t) { t.putOrder("LB", "L002"); }, "L002{Enter}", 1,
         "Examination is already in the Orders List!", "Message", ""},
        {"a pending request", "LB", {}, "L003{Enter}", 1,
         "The same exam had been requested at..." + pendingAt + "   and it is Pending...", "Message ", "L003"},
        {"processed today and not to be repeated", "XR", [](RequestEntryTest& t) { t.session->boxes().answer(vbNo); },
         "X001{Enter}", 1,
         "This Request has been PROCCESSED TODAY AT 12/14/2026 08:05:00 AM! Do you wish to REPEAT it ?", "Message ",
         "X001"},
        {"an exam of a profile the record has", "LB",
         [](RequestEntryTest& t) {
             // The columns are exam code, exam name, profile code and profile name; the expected
             // message is built from the second and the fourth.
             t.record->mshflexProfileList->setTextMatrix(1, 1, "CHOL");
             t.record->mshflexProfileList->setTextMatrix(1, 2, "CHOLESTEROL");
             t.record->mshflexProfileList->setTextMatrix(1, 3, "LIPI");
             t.record->mshflexProfileList->setTextMatrix(1, 4, "LIPID PROFILE");
         },
         "CHOL{Enter}", 1, "This Exam CHOLESTEROL is included in this Profile(LIPID PROFILE)", "Message", "CHOL"},
        {"an exam of a profile typed here", "LB", {}, "LIPI{Enter}{Enter}{Enter}TRIG{Enter}", 2,
         "This Exam TRIGLYCERIDES is included in this Profile(LIPID PROFILE)", "Message", "TRIG"},
        {"a code the look-up does not know", "LB", {}, "ZZZ{Enter}", 1, {}, "", "ZZZ"},
        {"an inactive exam", "LB", {}, "L009{Enter}", 1, {}, "", "L009"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one record, so orders and profile rows left by the previous case are
        // removed. The case's own preparation comes after the clearing, or its rows would be lost.
        record->Initialize();
        session->boxes().clear();
        if (c.before)
            c.before(*this);
        QString codeAfter, textBox;
        int row = 0, col = 0;
        open(QString::fromLatin1(c.dept), [&](frmRequest& w) {
            type(w, QString::fromUtf8(c.keys));
            codeAfter = cells(*w.mshflexEntry, c.row, Col::Code, Col::StudyAccount);
            textBox = w.txtEntry->text();
            row = w.mshflexEntry->Row();
            col = w.mshflexEntry->Col();
        });
        EXPECT_EQ(codeAfter, QString(12, QLatin1Char('|')).left(11));   // cells 1 to 12 blank
        EXPECT_EQ(textBox, QString::fromUtf8(c.textBox));
        // The cursor stays on the refused line at CODE, ready for another code.
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(col, int(Col::Code));
        if (c.box.isEmpty()) {
            EXPECT_TRUE(session->boxes().boxes().empty());
            continue;
        }
        ASSERT_FALSE(session->boxes().boxes().empty());
        EXPECT_EQ(session->boxes().last().text, c.box);
        EXPECT_EQ(session->boxes().last().title, QString::fromUtf8(c.title));
    }
}

TEST_F(RequestEntryTest, AnAnsweredRepeatOrAnotherDepartmentsCodeIsTaken)
{
    // The same code in another department must not count as a duplicate: X002 is a pelvis film in
    // XR and an abdomen scan in US.
    putOrder(QStringLiteral("US"), QStringLiteral("X002"));
    session->boxes().answer(vbYes);   // repeat the chest x-ray processed today
    open(QStringLiteral("XR"), [&](frmRequest& w) { type(w, QStringLiteral("X001{Enter}{Enter}{Enter}X002{Enter}")); },
         {answerDetails, answerDetails});
    // Both lines got as far as their details, so neither was refused.
    EXPECT_EQ(detailsShown(), 2);
    ASSERT_EQ(session->boxes().boxes().size(), 1u);   // the repeat question only
}

TEST_F(RequestEntryTest, LinesGoIntoTheOrdersGridWithTheirDetailsOnAccept)
{
    putOrder(QStringLiteral("XR"), QStringLiteral("X001"));   // an order already there stays first
    QString afterCode, stat, remarks;
    open(QStringLiteral("LB"), [&](frmRequest& w) {
        EXPECT_EQ(w.lblMessage->text(), QStringLiteral("Type the Examination Code or First Letter(s) of the "
                                                       "Examination name then Press the <Enter> Key"));
        type(w, QStringLiteral("l001{Enter}"));
        // Read after a single Enter: name, quantity, amount and section are filled from the
        // look-up, and Y and FASTING from the details dialog.
        afterCode = cells(*w.mshflexEntry, 1, Col::Code, Col::Remarks);
        EXPECT_EQ(w.mshflexEntry->Col(), int(Col::Stat));
        EXPECT_EQ(w.mshflexEntry->Rows(), 3);   // the line is complete: a blank one follows
        EXPECT_EQ(w.lblMessage->text(), QStringLiteral("Type [Y]-YES if the Exam. is STAT and [N]-NO if it is Routine"));
        // Backspace removes the Y that the dialog put there before N is typed. The remark on the
        // next line is typed without deleting, so it is added to FASTING.
        type(w, QStringLiteral("{Backspace}N{Enter}"));    // what is typed over STAT and REMARKS stays
        type(w, QStringLiteral(", after dialysis{Enter}"));
        stat = w.mshflexEntry->TextMatrix(1, Col::Stat);
        remarks = w.mshflexEntry->TextMatrix(1, Col::Remarks);
        EXPECT_EQ(w.mshflexEntry->Row(), 2);
        // CREATINE KINASE begins with the same letters but is inactive, so only CREATININE is
        // found. The refused "x" leaves the Y from the dialog, which the order in row 3 shows.
        type(w, QStringLiteral("crea{Enter}{Backspace}x{Enter}"));   // by name; "x" is no priority
        w.cmdOption[frmRequest::Accept]->click();
    },
         {answerDetails, [](QDialog* d) { return answerDetailsWith(d, QString()); }});

    EXPECT_EQ(afterCode, QStringLiteral("L001|COMPLETE BLOOD COUNT|1|300.00|H|Y|FASTING"));
    EXPECT_EQ(stat, QStringLiteral("N"));
    EXPECT_EQ(remarks, QStringLiteral("FASTING, AFTER DIALYSIS"));
    const MSHFlexGrid& orders = *record->mshflexOrders;
    // A heading, the order that was already there and the two typed lines; the blank line waiting
    // in the window is not copied.
    ASSERT_EQ(orders.Rows(), 4);
    EXPECT_EQ(cells(orders, 1, OrderCol::Dept, OrderCol::Code), QStringLiteral("XR|X001"));
    EXPECT_EQ(cells(orders, 2, OrderCol::Dept, OrderCol::StudyAccount),
              QStringLiteral("LB|L001|COMPLETE BLOOD COUNT|1|300.00|H|N|FASTING, AFTER DIALYSIS||||0|0|0|0|"));
    EXPECT_EQ(cells(orders, 3, OrderCol::Dept, OrderCol::Remarks), QStringLiteral("LB|L004|CREATININE|1|220.50|C|Y|"));
    EXPECT_EQ(detailsShown(), 2);
    EXPECT_TRUE(session->boxes().boxes().empty());
}

TEST_F(RequestEntryTest, AProfileTakesItsExamsOutOfTheLinesAndTheOrders)
{
    // The profile's two exams are put in different places, TRIG in the record's orders and CHOL on
    // a typed line, because each is removed at a different step.
    putOrder(QStringLiteral("LB"), QStringLiteral("TRIG"));
    QString numbers, lines, textBox;
    int detailsBeforeAgain = 0, profileRows = 0;
    open(QStringLiteral("LB"), [&](frmRequest& w) {
        type(w, QStringLiteral("CHOL{Enter}{Enter}{Enter}L001{Enter}{Enter}{Enter}LIPI{Enter}"));
        MSHFlexGrid& g = *w.mshflexEntry;
        for (int r = 1; r < g.Rows(); ++r) {
            // The numbers are collected to show that the lines close up: once CHOL leaves row 1,
            // L001 moves from 2 to 1 and LIPI from 3 to 2.
            numbers += g.TextMatrix(r, 0) + u' ';
            lines += g.TextMatrix(r, Col::Code) + u' ';
        }
        textBox = w.txtEntry->text();
        // Two so far, for CHOL and L001. The profile's own dialog must wait until both conflicts
        // are dealt with, which takes two more Enters.
        detailsBeforeAgain = detailsShown();
        type(w, QStringLiteral("{Enter}"));   // the second Enter on the profile: the order list's turn
        type(w, QStringLiteral("{Enter}"));   // and the third: its details
        profileRows = w.mshflexProfileList->Rows() - 1;
        w.cmdOption[frmRequest::Accept]->click();
    },
         {answerDetails, answerDetails, answerDetails});

    const QStringList texts = session->boxes().texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("The Exam CHOLESTEROL in the ORDER LIST is included in this Profile(LIPID PROFILE)"));
    EXPECT_EQ(texts[1], QStringLiteral("The Exam TRIGLYCERIDES in the ORDER LIST is included in this Profile(LIPID PROFILE)"));
    EXPECT_EQ(session->boxes().last().title, QStringLiteral("Message"));
    EXPECT_EQ(lines, QStringLiteral("L001 LIPI "));   // the cholesterol line left, the profile's stayed
    EXPECT_EQ(numbers, QStringLiteral("1 2 "));
    EXPECT_EQ(textBox, QStringLiteral("LIPI"));
    EXPECT_EQ(detailsBeforeAgain, 2);
    EXPECT_EQ(detailsShown(), 3);
    EXPECT_EQ(profileRows, 2);   // entering the profile again loads its exams once

    const MSHFlexGrid& orders = *record->mshflexOrders;
    QStringList ordered;
    // Accept adds the two lines, while TRIG was already taken out when the profile was entered.
    for (int r = 1; r < orders.Rows(); ++r)
        ordered << orders.TextMatrix(r, OrderCol::Dept) + u' ' + orders.TextMatrix(r, OrderCol::Code);
    EXPECT_EQ(ordered, (QStringList{"LB L001", "LB LIPI"}));   // the triglycerides order left
    const MSHFlexGrid& profiles = *record->mshflexProfileList;
    ASSERT_EQ(profiles.Rows(), 3);
    EXPECT_EQ(cells(profiles, 1, 1, 4), QStringLiteral("CHOL|CHOLESTEROL|LIPI|LIPID PROFILE"));
    EXPECT_EQ(cells(profiles, 2, 1, 3), QStringLiteral("TRIG|TRIGLYCERIDES|LIPI"));
}

TEST_F(RequestEntryTest, ALineTakenAwayOrRetypedTakesItsProfileWithIt)
{
    struct Case
    {
        const char* name;
        const char* keys;
        // One for each code that gets through: retyping over LIPI opens a second dialog for TRIG.
        int detailsAnswered;
        const char* lines;
    };
    // Up returns from the blank following line to the profile's line, where F3 deletes it. In the
    // last case Home goes back to CODE and four Backspaces clear the four letters of LIPI; TRIG is
    // then accepted because the profile that included it is gone.
    const Case cases[] = {
        {"F3 on the profile's line", "LIPI{Enter}{Enter}{Enter}{Up}{F3}", 1, ""},
        {"F3 on a later line", "L001{Enter}{Enter}{Enter}LIPI{Enter}{Enter}{Enter}{Up}{F3}", 2, "L001"},
        {"another code typed over the profile", "LIPI{Enter}{Home}{Backspace}{Backspace}{Backspace}{Backspace}TRIG{Enter}", 2, "TRIG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record->Initialize();
        session->boxes().clear();
        std::vector<std::function<int(QDialog*)>> details(size_t(c.detailsAnswered), answerDetails);
        // Starts at a value the handler cannot produce, so a handler that did not run fails the
        // check.
        int profileKept = -1;
        open(QStringLiteral("LB"), [&](frmRequest& w) {
            type(w, QString::fromUtf8(c.keys));
            // An empty grid still has one blank row under its heading, so the row count alone
            // would report 1.
            profileKept = w.mshflexProfileList->TextMatrix(1, 1).isEmpty() ? 0 : w.mshflexProfileList->Rows() - 1;
            w.cmdOption[frmRequest::Accept]->click();
        }, details);
        EXPECT_EQ(profileKept, 0);
        EXPECT_TRUE(record->mshflexProfileList->isEmptyGrid());
        QStringList ordered;
        // The blank row of an empty orders grid is skipped, which lets the first case compare with
        // an empty text.
        for (int r = 1; r < record->mshflexOrders->Rows(); ++r)
            if (!record->mshflexOrders->TextMatrix(r, OrderCol::Code).isEmpty())
                ordered << record->mshflexOrders->TextMatrix(r, OrderCol::Code);
        EXPECT_EQ(ordered.join(u' '), QString::fromUtf8(c.lines));
        EXPECT_TRUE(session->boxes().boxes().empty());
    }
}

TEST_F(RequestEntryTest, OtherDepartmentsLongCodesAndRoomClasses)
{
    // An x-ray exam found by name keeps its five-character code whole, in the cell and in the box;
    // the details dialog has no specimen for it.
    bool specimenOff = false;
    QString code, box;
    open(QStringLiteral("XR"), [&](frmRequest& w) {
        // Home brings the entry box back over CODE, so the box can be compared with the cell.
        type(w, QStringLiteral("skul{Enter}{Home}"));
        code = w.mshflexEntry->TextMatrix(1, Col::Code);
        box = w.txtEntry->text();
        w.cmdOption[frmRequest::Accept]->click();
    },
         {[&](QDialog* d) {
             auto& details = *static_cast<frmRemarks*>(d);
             specimenOff = !details.lblSpecimen->isEnabled() && !details.cmdSpecimen->isEnabled();
             return answerDetails(d);
         }});
    EXPECT_EQ(code, QStringLiteral("X1001"));
    EXPECT_EQ(box, QStringLiteral("X1001"));
    EXPECT_TRUE(specimenOff);
    EXPECT_EQ(cells(*record->mshflexOrders, 1, OrderCol::Dept, OrderCol::Stat),
              QStringLiteral("XR|X1001|SKULL SERIES|1|750.00||Y"));

    // Another department's services: only its own are found; quantity and priority come from the
    // details dialog, no section. A room class none of "A" to "E" gives no amount, so the line
    // stays incomplete and no line follows it; Accept still copies it.
    openRecordAtClass(QStringLiteral("S"));
    int rows = 0;
    open(QStringLiteral("RS"), [&](frmRequest& w) {
        // NEBULIZER RENTAL also begins with these letters but belongs to section DI, which leaves
        // one match for RS.
        type(w, QStringLiteral("NEB{Enter}"));
        rows = w.mshflexEntry->Rows();
        w.cmdOption[frmRequest::Accept]->click();
    },
         {answerDetails});
    // The heading and the unfinished line only; a line without an amount is not followed by a
    // blank one.
    EXPECT_EQ(rows, 2);
    // The x-ray order went with the previous record, so this one lands in row 1. Its amount and
    // section cells are empty.
    EXPECT_EQ(cells(*record->mshflexOrders, 1, OrderCol::Dept, OrderCol::Remarks),
              QStringLiteral("RS|RS01|NEBULIZATION|1|||Y|FASTING"));
}

TEST_F(RequestEntryTest, AFailingLookUpIsShownAndTheLinesStay)
{
    QString kept;
    // The underscore keeps this from hiding the open() helper called on the next line.
    bool open_ = false;
    open(QStringLiteral("LB"), [&](frmRequest& w) {
        type(w, QStringLiteral("L001{Enter}{Enter}{Enter}"));
        // Dropped while the window is open and one line is complete, so only the next look-up
        // fails.
        session->db().exec(QStringLiteral("DROP TABLE BUILD_FILE..tbcoLabExam"));
        type(w, QStringLiteral("L002{Enter}"));
        // The finished line survives, and the code whose look-up failed stays in the box.
        kept = w.mshflexEntry->TextMatrix(1, Col::Code) + u'|' + w.txtEntry->text();
        open_ = w.isVisible();
    },
         {answerDetails});
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_TRUE(session->boxes().last().text.startsWith(QStringLiteral("FrmRequest_txtEntry: ")))
        << session->boxes().last().text.toStdString();
    // The database's own error text must reach the user; the case of the table name in it is left
    // open.
    EXPECT_TRUE(session->boxes().last().text.contains(QStringLiteral("tbcoLabExam"), Qt::CaseInsensitive));
    EXPECT_EQ(kept, QStringLiteral("L001|L002"));
    EXPECT_TRUE(open_);
}

TEST_F(RequestEntryTest, ExitAndAnEmptyAcceptLeaveTheRecordAlone)
{
    open(QStringLiteral("LB"), [&](frmRequest& w) {
        type(w, QStringLiteral("L001{Enter}"));
        w.cmdOption[frmRequest::Exit]->click();
    },
         {answerDetails});
    // The only line is still blank, so Accept has nothing to copy. The checks below cover both
    // this window and the one left by Exit.
    open(QStringLiteral("LB"), [&](frmRequest& w) { w.cmdOption[frmRequest::Accept]->click(); });
    EXPECT_FALSE(record->hasUnsentOrders());
    EXPECT_TRUE(record->mshflexProfileList->isEmptyGrid());
}

} // namespace
