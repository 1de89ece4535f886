// A record works for the patient opened into it, whatever was done meanwhile in the lists or the
// other record window: the charge slip, the cash assessment and an exam request made afterwards
// in the record carry its own patient's account, class, discount, age, patient type, price and
// doctor, on the slip, in the grid and in the database. On the demo hospital, in the program as it
// starts, through its lists, records and entries.
#include "charging/ChargeEntry.h"
#include "charging/ChargingWindow.h"
#include "charging/frmCashAssessment.h"
#include "charging/frmCharge.h"
#include "charging/frmInquireCharges.h"
#include "common/RecordWindow.h"
#include "orders/SendRequestsArea.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportView.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "registration/GridClicks.h"
#include "registration/frmHemoList.h"
#include "reports/frmReportViewer.h"
#include "requests/OrderRow.h"
#include "requests/frmRemarks.h"
#include "shared/Database.h"
#include "shell/mdiHemoMenu.h"
#include "support/RunningProgram.h"
#include "support/StoredRows.h"
#include "support/WindowTeardown.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The charge record's patient: an in-patient in a service ward (class E), 51, of Dr. Mendoza.
const QString kTorres = QStringLiteral("100105");
const QString kTorresAdm = QStringLiteral("512005");
const QString kTorresName = QStringLiteral("TORRES ,BENJAMIN ESGUERRA");
// The cash record's patient: a senior citizen (20% off), a pay patient on his own account.
const QString kPanganiban = QStringLiteral("C0000001");
const QString kPanganibanAdm = QStringLiteral("00000003B");
// The others the nurse touches meanwhile: an in-patient of another ward class (D), 46, of another
// doctor; and yesterday's out-patient of the social service (20% off), 42.
const QString kAquino = QStringLiteral("100107");
const QString kAquinoAdm = QStringLiteral("512007");
const QString kNavarro = QStringLiteral("100113");
const QString kNavarroAdm = QStringLiteral("710006");

// What the nurse does, between opening a record and working in it, that rewrites the program's
// current patient.
enum class Rewrite { OtherRecordOpened, PreviousPatientPicked, HemoListRowClicked };

struct Case
{
    const char* name;
    Rewrite rewrite;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RecordsOwnPatient : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override { program = std::make_unique<RunningProgram>(); }
    void TearDown() override { program.reset(); }

    static void settle() { settleEvents(6, 5); }
    MessageScript& boxes() { return program->boxes(); }
    mdiHemoMenu& main() { return program->window(); }
    QString said() { return boxes().texts().join(u'|'); }
    void expectNoBox(const char* step)
    {
        EXPECT_TRUE(boxes().boxes().empty()) << step << ": " << said().toStdString();
        boxes().clear();
    }

    // The case's rewrite, done while a record stays open; the other record window is opened, when
    // that is the rewrite, for the patient of these numbers.
    void rewrite(Rewrite how, const QString& otherHospNum, const QString& otherIdNum)
    {
        switch (how) {
        case Rewrite::OtherRecordOpened:
            openFromHemoList(*program, otherHospNum, otherIdNum);
            break;
        case Rewrite::PreviousPatientPicked: pickPrevious(kNavarro, kNavarroAdm); break;
        case Rewrite::HemoListRowClicked: {
            main().mnuHemoList->trigger();
            settle();
            MSHFlexGrid* grid = frmHemoList::Get().MSHFlexList;
            int row = 0;
            for (int r = 1; r < grid->Rows() && !row; ++r)
                if (grid->TextMatrix(r, 1) == kAquino && grid->TextMatrix(r, 2) == kAquinoAdm)
                    row = r;
            ASSERT_GT(row, 0);
            GridClicks::click(grid, row);
            settle();
            break;
        }
        }
        boxes().clear();
    }

    // View Previous Patient > Search Hemo Patient: a row of yesterday's picked, the inquiry closed.
    void pickPrevious(const QString& hospNum, const QString& idNum)
    {
        frmInquireCharges& inquiry = pickPreviousPatient(*program, hospNum, idNum);
        QTest::mouseClick(inquiry.cmdOption[2], Qt::LeftButton);
        settle();
    }

    static void enter(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        settle();
    }

    // The slip in front, its texts joined; its viewer closed.
    QString readSlip(const QString& title)
    {
        QMdiSubWindow* frame = main().mdiArea->activeSubWindow();
        auto* viewer = frame ? qobject_cast<frmReportViewer*>(frame->widget()) : nullptr;
        if (!viewer) {
            ADD_FAILURE() << "no slip \"" << title.toStdString() << "\" in front: " << said().toStdString();
            return {};
        }
        EXPECT_EQ(viewer->windowTitle(), title);
        const QString text = viewer->CRViewer1->ReportSource()->plainText();
        frame->close();
        settle();
        return text;
    }

    // A laboratory exam ticked on the record's list as the nurse ticks it, the details dialog
    // answered with Enter (routine); the grid's row of it.
    int orderLaboratory(frmFinal& record, const QString& exam)
    {
        QListWidget& lab = *record.sendRequests->lstListLaboratory;
        int line = -1;
        for (int i = 0; i < lab.count() && line < 0; ++i)
            if (lab.item(i)->text().startsWith(exam, Qt::CaseInsensitive))
                line = i;
        EXPECT_GE(line, 0) << exam.toStdString();
        if (line < 0)
            return 0;
        boxes().onDialog([](QDialog* d) {
            auto* remarks = qobject_cast<frmRemarks*>(d);
            EXPECT_TRUE(remarks) << d->objectName().toStdString();
            if (!remarks)
                return int(QDialog::Rejected);
            remarks->Option1[0]->setChecked(true);
            QTest::mouseClick(remarks->Command1, Qt::LeftButton);
            return remarks->result();
        });
        lab.setCurrentRow(line);
        QTest::keyClick(&lab, Qt::Key_Space);
        settle();
        const MSHFlexGrid& orders = *record.sendRequests->mshflexOrders;
        for (int r = 1; r < orders.Rows(); ++r)
            if (orders.TextMatrix(r, OrderCol::Description).trimmed().compare(exam, Qt::CaseInsensitive) == 0)
                return r;
        ADD_FAILURE() << exam.toStdString() << " is not ordered: " << said().toStdString();
        return 0;
    }
    // Save on "&Send Requests"; the laboratory form it prints closed.
    void send(frmFinal& record)
    {
        QTest::mouseClick(record.sendRequests->cmdSave, Qt::LeftButton);
        settle();
        for (QMdiSubWindow* frame : main().mdiArea->subWindowList())
            if (qobject_cast<frmReportViewer*>(frame->widget()))
                frame->close();
        settle();
    }
    // The log-book line sent today for the admission and exam: hospital number, patient type,
    // amount, doctor, transplant and dialysis marks.
    QStringList logBookLine(const QString& idNum, const QString& item)
    {
        return storedRows(QStringLiteral("SELECT HospNum, PatientType, Amount, DoctorID, TransplantID, DialysisID "
                                   "FROM STATION..tbNurseLogBook WHERE IDNum = ? AND ItemID = ? "
                                   "AND RequestDate >= date(GETDATE())"),
                    {idNum, item});
    }

    std::unique_ptr<RunningProgram> program;
};

TEST_P(RecordsOwnPatient, ChargesAssessmentsAndRequestsAreTheRecordsPatients)
{
    ASSERT_TRUE(program->started()) << said().toStdString();
    const Rewrite how = GetParam().rewrite;

    // The cash patient has transplant and dialysis marks of his own, which his record's load reads.
    Db().exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, transplantID, dialysisID) VALUES (?, '1', '2')"),
              {kPanganibanAdm});

    // --- The charge record: TORRES, a creatinine ordered, then the rewrite, then his charges, the
    // creatinine sent and an exam ordered and sent. ---
    openFromHemoList(*program, kTorres, kTorresAdm);
    ASSERT_TRUE(frmFinal::Loaded()) << said().toStdString();
    frmFinal& record = frmFinal::Get();
    ASSERT_EQ(record.patient().IDNum, kTorresAdm);
    record.tabSSTab1->setCurrentIndex(0);
    settle();
    boxes().clear();
    ASSERT_GT(orderLaboratory(record, QStringLiteral("Creatinine")), 0);
    rewrite(how, kPanganiban, kPanganibanAdm);
    ASSERT_TRUE(frmFinal::Loaded());
    ASSERT_EQ(&frmFinal::Get(), &record);
    Forms::showChild(&record, ClinicalRecordWindow::frameFor(record.kind()));
    record.tabSSTab1->setCurrentIndex(0);
    settle();
    boxes().clear();

    QTest::mouseClick(record.sendRequests->cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
    settle();
    ASSERT_TRUE(frmCharge::Loaded()) << said().toStdString();
    frmCharge& charge = frmCharge::Get();
    EXPECT_TRUE(charge.windowTitle().endsWith(record.txtPatient->text())) << charge.windowTitle().toStdString();
    enter(charge.txtEntry, QStringLiteral("DI"));
    enter(charge.txtEntry, QStringLiteral("DI01"));
    enter(charge.txtEntry, QStringLiteral("1"));
    // The session at the rate of his ward's class E.
    EXPECT_EQ(charge.mshflexEntry->TextMatrix(1, ChargeCol::Amount).trimmed(), QStringLiteral("2600"));
    const QString postedSql = QStringLiteral("SELECT RefNum, HospNum, ItemID, Amount, Discount, PatientType "
                                             "FROM BILLING..tbBillCharge WHERE IDNum = ? ORDER BY ChargeID");
    const qsizetype postedBefore = storedRows(postedSql, {kTorresAdm}).size();
    QTest::mouseClick(charge.Command1[frmCharge::Save], Qt::LeftButton);
    settle();
    const QStringList posted = storedRows(postedSql, {kTorresAdm}).mid(postedBefore);
    expectNoBox("the charge posted");
    ASSERT_EQ(posted.size(), 1) << said().toStdString();
    const QString slip = posted.first().section(u'|', 0, 0);
    EXPECT_EQ(posted.first().section(u'|', 1), kTorres + QStringLiteral("|DI01|260000|0|I"));
    const QString slipText = readSlip(QStringLiteral("Print ChargeSlip"));
    EXPECT_TRUE(slipText.contains(slip)) << slipText.toStdString();
    for (const QString& own : {QStringLiteral("Age: 51"), QStringLiteral("Account: ") + kTorresName,
                               QStringLiteral("SERVICE PATIENT")})
        EXPECT_TRUE(slipText.contains(own)) << own.toStdString() << " in\n" << slipText.toStdString();
    QTest::mouseClick(charge.Command1[frmCharge::Exit], Qt::LeftButton);
    settle();

    // The creatinine ordered before goes with his doctor and his own marks (no transplant,
    // before dialysis); a complete blood count ordered now is priced at class E, sent so too.
    boxes().clear();
    send(record);
    EXPECT_EQ(logBookLine(kTorresAdm, QStringLiteral("L011")), QStringList{kTorres + QStringLiteral("|I|15000|D004|0|1")})
        << said().toStdString();
    const int cbc = orderLaboratory(record, QStringLiteral("Complete blood count"));
    ASSERT_GT(cbc, 0);
    EXPECT_EQ(record.sendRequests->mshflexOrders->TextMatrix(cbc, OrderCol::Amount).trimmed(), QStringLiteral("150"));
    send(record);
    EXPECT_EQ(logBookLine(kTorresAdm, QStringLiteral("L001")), QStringList{kTorres + QStringLiteral("|I|15000|D004|0|1")})
        << said().toStdString();

    // --- The cash record: PANGANIBAN, then the rewrite, then his assessment. ---
    boxes().clear();
    openFromHemoList(*program, kPanganiban, kPanganibanAdm);
    ASSERT_TRUE(frmCashFinal::Loaded()) << said().toStdString();
    frmCashFinal& cash = frmCashFinal::Get();
    ASSERT_EQ(cash.patient().IDNum, kPanganibanAdm);
    rewrite(how, kAquino, kAquinoAdm);
    ASSERT_TRUE(frmCashFinal::Loaded());
    ASSERT_EQ(&frmCashFinal::Get(), &cash);
    Forms::showChild(&cash, ClinicalRecordWindow::frameFor(cash.kind()));
    cash.tabSSTab1->setCurrentIndex(0);
    settle();
    boxes().clear();

    QTest::mouseClick(cash.sendRequests->cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
    settle();
    ASSERT_TRUE(frmCashAssessment::Loaded()) << said().toStdString();
    frmCashAssessment& assessment = frmCashAssessment::Get();
    EXPECT_TRUE(assessment.windowTitle().endsWith(cash.txtPatient->text())) << assessment.windowTitle().toStdString();
    enter(assessment.txtEntry, QStringLiteral("DI"));
    enter(assessment.txtEntry, QStringLiteral("DI01"));
    enter(assessment.txtEntry, QStringLiteral("1"));
    const QString assessedSql = QStringLiteral("SELECT RefNum, HospNum, ItemID, Amount, Discount, DiscountType "
                                               "FROM HEMODIALYSIS..tbHemoAssessment WHERE IDNum = ? ORDER BY LineKey");
    const QStringList before = storedRows(assessedSql, {kPanganibanAdm});
    QTest::mouseClick(assessment.Command1[frmCashAssessment::Save], Qt::LeftButton);
    settle();
    const QStringList assessed = storedRows(assessedSql, {kPanganibanAdm}).mid(before.size());
    expectNoBox("the assessment saved");
    ASSERT_EQ(assessed.size(), 1) << said().toStdString();
    // Class A's rate, a fifth off for the senior citizen.
    EXPECT_EQ(assessed.first().section(u'|', 1), kPanganiban + QStringLiteral("|DI01|450000|90000|SM"));
    const QString cashSlip = readSlip(QStringLiteral("Print Assessment Slip"));
    for (const QString& own : {QStringLiteral("Age: 64"), QStringLiteral("PAY PATIENT"),
                               QStringLiteral("Account: PANGANIBAN, LORENZO DAVID"),
                               QStringLiteral("Discount: Senior Citizen   Total Discount: 900.00"), QStringLiteral("3,600.00")})
        EXPECT_TRUE(cashSlip.contains(own)) << own.toStdString() << " in\n" << cashSlip.toStdString();
}

// A charging window bills the patient of the record it stands over. Lines it holds of another
// patient, typed before the record moved on, go to that patient when saved (it said so at the
// record's button); after them, or with none held when the record moved on, no line goes to any
// patient but the record's. A code typed into the box and not yet entered is held as a line is:
// the window stays, says so at the button, and keeps it until the nurse drops it. The stored rows
// are read after every save.
TEST(ChargingWindowsFollowTheirRecord, NoLineBillsAPatientWhoseRecordIsGone)
{
    // What the window holds for the first patient when the second is opened: nothing, a line typed
    // and not saved, or a department code typed into the box and not yet entered.
    enum class Held { Nothing, Line, Typing };
    const struct
    {
        const char* name;
        bool cash;
        QString firstHospNum, firstIdNum, secondHospNum, secondIdNum;
        Held held;
    } cases[] = {
        {"charge posting holding a line", false, kTorres, kTorresAdm, kAquino, kAquinoAdm, Held::Line},
        {"charge posting holding nothing", false, kTorres, kTorresAdm, kAquino, kAquinoAdm, Held::Nothing},
        {"charge posting with a code half typed", false, kTorres, kTorresAdm, kAquino, kAquinoAdm, Held::Typing},
        {"cash assessment holding a line", true, kPanganiban, kPanganibanAdm, QStringLiteral("C0000004"),
         QStringLiteral("00000006B"), Held::Line},
        {"cash assessment holding nothing", true, kPanganiban, kPanganibanAdm, QStringLiteral("C0000004"),
         QStringLiteral("00000006B"), Held::Nothing},
        {"cash assessment with a code half typed", true, kPanganiban, kPanganibanAdm, QStringLiteral("C0000004"),
         QStringLiteral("00000006B"), Held::Typing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunningProgram program;
        ASSERT_TRUE(program.started()) << program.boxes().texts().join(u'|').toStdString();
        MessageScript& boxes = program.boxes();
        const auto settle = [] { settleEvents(6, 5); };
        const QString storedSql = c.cash ? QStringLiteral("SELECT IDNum FROM HEMODIALYSIS..tbHemoAssessment "
                                                          "WHERE ItemID IN ('DI01', 'DI04') ORDER BY LineKey")
                                         : QStringLiteral("SELECT IDNum FROM BILLING..tbBillCharge "
                                                          "WHERE ItemID IN ('DI01', 'DI04') ORDER BY ChargeID");
        const QStringList before = storedRows(storedSql, {});
        const auto billed = [&] { return storedRows(storedSql, {}).mid(before.size()); };

        // The record's button, on the record of its kind as it stands now.
        const auto launch = [&] {
            RecordWindow& record = RecordWindow::instance(c.cash ? RecordWindow::Kind::Cash : RecordWindow::Kind::Charge);
            auto& area = *record.area<SendRequestsArea>();
            QTest::mouseClick(area.cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
            settle();
        };
        const auto window = [&]() -> ChargingWindow* {
            if (c.cash)
                return frmCashAssessment::Loaded() ? &frmCashAssessment::Get() : nullptr;
            return frmCharge::Loaded() ? &frmCharge::Get() : nullptr;
        };
        const auto typeLine = [&](ChargingWindow& w, const QString& item) {
            for (const QString& text : {QStringLiteral("DI"), item, QStringLiteral("1")}) {
                w.txtEntry->selectAll();
                QTest::keyClicks(w.txtEntry, text);
                QTest::keyClick(w.txtEntry, Qt::Key_Return);
                settle();
            }
        };
        const auto save = [&](ChargingWindow& w) {
            QTest::mouseClick(w.Command1[ChargingWindow::Save], Qt::LeftButton);
            settle();
            for (QMdiSubWindow* frame : program.window().mdiArea->subWindowList())
                if (qobject_cast<frmReportViewer*>(frame->widget()))
                    frame->close();
            settle();
        };

        openFromHemoList(program, c.firstHospNum, c.firstIdNum);
        boxes.clear();
        launch();
        ASSERT_NE(window(), nullptr) << boxes.texts().join(u'|').toStdString();
        if (c.held == Held::Line)
            typeLine(*window(), QStringLiteral("DI01"));
        if (c.held == Held::Typing) {
            window()->txtEntry->selectAll();
            QTest::keyClicks(window()->txtEntry, QStringLiteral("DI"));
            settle();
        }
        openFromHemoList(program, c.secondHospNum, c.secondIdNum);
        ASSERT_EQ(RecordWindow::instance(c.cash ? RecordWindow::Kind::Cash : RecordWindow::Kind::Charge).patient().IDNum,
                  c.secondIdNum);
        boxes.clear();
        if (c.held != Held::Nothing) {
            // The second patient's button: the window says whose lines it holds, the typing kept.
            ASSERT_NE(window(), nullptr) << "the window closed with what it held";
            launch();
            ASSERT_NE(window(), nullptr);
            EXPECT_EQ(boxes.texts().size(), 1);
            EXPECT_EQ(boxes.texts().join(u'|').toStdString(),
                      (QStringLiteral("The ") + (c.cash ? QStringLiteral("Cash Assessment Entry") : QStringLiteral("Post Charges Entry")) +
                       QStringLiteral(" holds lines of ") + window()->patient().Name.trimmed() +
                       QStringLiteral(" not yet saved. Save or ignore them before ") +
                       (c.cash ? QStringLiteral("assessing") : QStringLiteral("charging")) + QStringLiteral(" another patient."))
                          .toStdString());
            EXPECT_EQ(window()->patient().IDNum, c.firstIdNum);
            boxes.clear();
        }
        if (c.held == Held::Line) {
            // Saved, they go to the patient they were typed for.
            save(*window());
            EXPECT_EQ(billed().join(u' ').toStdString(), c.firstIdNum.toStdString())
                << boxes.texts().join(u'|').toStdString();
        }
        if (c.held == Held::Typing) {
            // The code stands in the box as typed until the nurse drops it with Ignore.
            EXPECT_EQ(window()->txtEntry->text(), QStringLiteral("DI"));
            QTest::mouseClick(window()->Command1[ChargingWindow::Ignore], Qt::LeftButton);
            settle();
            EXPECT_EQ(window(), nullptr) << "the window stays over another patient's record with nothing held";
        }
        // The next line, in the window as it now stands over the second patient's record, if it
        // stands at all: the second patient's or nobody's.
        if (ChargingWindow* w = window()) {
            typeLine(*w, QStringLiteral("DI04"));
            save(*w);
        }
        for (const QString& idNum : billed().mid(c.held == Held::Line ? 1 : 0))
            EXPECT_EQ(idNum.toStdString(), c.secondIdNum.toStdString());
        EXPECT_EQ(billed().count(c.firstIdNum), c.held == Held::Line ? 1 : 0);

        // The second patient's button gives a window for the second patient, which bills him.
        boxes.clear();
        const qsizetype second = billed().count(c.secondIdNum);
        launch();
        ASSERT_NE(window(), nullptr);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(window()->patient().IDNum.toStdString(), c.secondIdNum.toStdString());
        typeLine(*window(), QStringLiteral("DI04"));
        save(*window());
        EXPECT_EQ(billed().count(c.secondIdNum), second + 1) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(billed().count(c.firstIdNum), c.held == Held::Line ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rewrites, RecordsOwnPatient,
                         ::testing::Values(Case{"the other record window opened", Rewrite::OtherRecordOpened},
                                           Case{"a previous patient picked", Rewrite::PreviousPatientPicked},
                                           Case{"a row of the hemo list clicked", Rewrite::HemoListRowClicked}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             switch (info.param.rewrite) {
                             case Rewrite::OtherRecordOpened: return std::string("OtherRecordOpened");
                             case Rewrite::PreviousPatientPicked: return std::string("PreviousPatientPicked");
                             case Rewrite::HemoListRowClicked: return std::string("HemoListRowClicked");
                             }
                             return std::string();
                         });

} // namespace
