// A nurse's day in the program as it starts: the main window's own load signs her on and connects
// every outside component, and she works through the menus, clicks and keys of the real windows
// in the main window's workspace. After each step: the window she expects is the active one, no
// window of the workspace is minimised, and the database holds what she did.
#include "base/Forms.h"
#include "charging/frmCashAssessment.h"
#include "charging/frmCharge.h"
#include "base/DateText.h"
#include "charging/frmInquireCharges.h"
#include "orders/SendRequestsArea.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MSHFlexGrid.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "registration/GridClicks.h"
#include "registration/frmCashRegister.h"
#include "registration/frmHemoList.h"
#include "registration/frmHemoLocation.h"
#include "registration/frmPendingRequest.h"
#include "registration/frmPreviousPatient.h"
#include "registration/frmRegister.h"
#include "registration/frmSearch.h"
#include "reports/frmReport.h"
#include "reports/frmReportViewer.h"
#include "requests/frmPrintRequestForm.h"
#include "requests/frmRemarks.h"
#include "requests/frmRequest.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shell/mdiHemoMenu.h"
#include "support/RunningProgram.h"
#include "treatment/TreatmentSheetArea.h"
#include "support/WindowTeardown.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The patient in the middle of today's run, and yesterday's visit of the same patient.
const QString kHospNum = QStringLiteral("100109");
const QString kToday = QStringLiteral("710001");
const QString kTwoDaysAgo = QStringLiteral("710014");
// Today's cash patient.
const QString kCashHospNum = QStringLiteral("C0000004");
const QString kCashIdNum = QStringLiteral("00000006B");

class NurseDay : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        RunningProgram::Options options;
        const bool byGeneric = GetParam();
        options.prepare = [byGeneric](const QString& path) {
            auto c = Connection::open(path);
            c->exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Bygeneric = ?"), {byGeneric ? 1 : 0});
        };
        program = std::make_unique<RunningProgram>(options);
    }
    void TearDown() override { program.reset(); }

    static void settle() { settleEvents(6, 5); }
    MessageScript& boxes() { return program->boxes(); }
    QMdiArea* workspace() { return program->window().mdiArea; }

    // The window the nurse has in front of her, and that nothing of the workspace is minimised.
    QWidget* active()
    {
        QMdiSubWindow* frame = workspace()->activeSubWindow();
        return frame ? frame->widget() : nullptr;
    }
    void expectFront(QWidget* window, const char* step)
    {
        SCOPED_TRACE(step);
        EXPECT_EQ(active(), window) << "in front: "
                                    << (active() ? active()->objectName().toStdString() : std::string("nothing"));
        for (QMdiSubWindow* frame : workspace()->subWindowList())
            EXPECT_FALSE(frame->isMinimized()) << frame->widget()->objectName().toStdString() << " is minimised";
        EXPECT_TRUE(boxes().boxes().empty()) << boxes().texts().join(u'|').toStdString();
        boxes().clear();
    }

    int scalarInt(const QString& sql, const QVariantList& values = {})
    {
        Recordset rs = Db().OpenRecordset(sql, values);
        return rs.eof() ? 0 : rs.text(0).toInt();
    }

    // The row of the grid whose hospital and admission numbers are these.
    static int rowOf(MSHFlexGrid* grid, const QString& hospNum, const QString& idNum)
    {
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 1) == hospNum && grid->TextMatrix(r, 2) == idNum)
                return r;
        return 0;
    }
    static int filledRows(MSHFlexGrid* grid)
    {
        int n = 0;
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            n += grid->TextMatrix(r, 1).trimmed().isEmpty() ? 0 : 1;
        return n;
    }

    // Opens a registration of today's hemodialysis list by a double-click on its row.
    void openFromList(const QString& hospNum, const QString& idNum)
    {
        frmHemoList& list = frmHemoList::Get();
        const int row = rowOf(list.MSHFlexList, hospNum, idNum);
        ASSERT_GT(row, 0) << hospNum.toStdString() << " is listed";
        GridClicks::click(list.MSHFlexList, row);
        GridClicks::doubleClick(list.MSHFlexList, row);
        settle();
    }
    static void clickTab(QTabWidget* tabs, int index)
    {
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        settle();
    }
    // Types into the entry box as the nurse does, then Enter.
    static void enter(QLineEdit* box, const QString& text)
    {
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        settle();
    }
    template <typename W>
    void onNextWindow(std::function<void(W&)> act)
    {
        ::onNextWindow<W>(boxes(), std::move(act));
    }
    // The slip viewer in front is closed by its close box.
    void closeViewer(const QString& title)
    {
        auto* viewer = qobject_cast<frmReportViewer*>(active());
        ASSERT_NE(viewer, nullptr) << "a viewer is in front";
        EXPECT_EQ(viewer->windowTitle(), title);
        workspace()->activeSubWindow()->close();
        settle();
    }

    std::unique_ptr<RunningProgram> program;
};

TEST_P(NurseDay, ChargesAndAssessesThroughTheProgramAsItStarts)
{
    ASSERT_TRUE(program->started()) << boxes().texts().join(u'|').toStdString();
    mdiHemoMenu& main = program->window();
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(SupplyList && MedicineList && MedicineInfo && DiscountCalculator);
    boxes().clear();

    // The hemodialysis list, from its menu.
    main.mnuHemoList->trigger();
    settle();
    frmHemoList& list = frmHemoList::Get();
    expectFront(&list, "the hemodialysis list");

    // The patient at work; his free laboratory examination is not taken now.
    boxes().answer(vbNo);
    openFromList(kHospNum, kToday);
    ASSERT_TRUE(frmFinal::Loaded());
    frmFinal& record = frmFinal::Get();
    ASSERT_EQ(boxes().boxes().size(), 1u) << boxes().texts().join(u'|').toStdString();
    boxes().clear();
    expectFront(&record, "the record opened");
    EXPECT_TRUE(workspace()->activeSubWindow()->isMaximized());
    for (int tab = 0; tab < record.tabSSTab1->count(); ++tab)
        clickTab(record.tabSSTab1, tab);
    expectFront(&record, "every tab of the record visited");

    // Laboratory request entry opens for typing: the first keys go into its entry box.
    clickTab(record.tabSSTab1, 0);
    onNextWindow<frmRequest>([](frmRequest& request) {
        QWidget* keys = QApplication::focusWidget();
        EXPECT_EQ(keys, request.txtEntry);
        if (keys)
            QTest::keyClicks(keys, QStringLiteral("cbc"));
        EXPECT_EQ(request.txtEntry->text(), QStringLiteral("CBC"));
        request.cmdOption[1]->click();
    });
    QTest::mouseClick(record.sendRequests->cmdLabMore, Qt::LeftButton);
    settle();
    EXPECT_EQ(boxes().dialogs().count(QStringLiteral("frmRequest")), 1);
    main.activateWindow();
    settle();
    expectFront(&record, "the laboratory request entry left");

    // Post Charges: the slip of the morning is listed as the window opens.
    QTest::mouseClick(record.sendRequests->cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
    settle();
    ASSERT_TRUE(frmCharge::Loaded());
    frmCharge& charge = frmCharge::Get();
    expectFront(&charge, "Post Charges opened");
    const int listedAtOpening = filledRows(charge.mshflexList);
    EXPECT_GE(listedAtOpening, 3) << "the list of charges entered fills as the window opens";

    // A medicine, a supply, a service and a doctor's fee, typed as the nurse types them: the window
    // opens with the keyboard in its entry box.
    ASSERT_EQ(QApplication::focusWidget(), charge.txtEntry);
    enter(qobject_cast<QLineEdit*>(QApplication::focusWidget()), QStringLiteral("OM"));
    enter(charge.txtEntry, QStringLiteral("M0003"));
    ASSERT_EQ(charge.mshflexEntry->TextMatrix(1, 3), QStringLiteral("HEPARIN 5000 IU/ML VIAL"))
        << boxes().texts().join(u'|').toStdString();
    QTest::keyClick(charge.txtEntry, Qt::Key_Return);   // quantity 1
    settle();
    enter(charge.txtEntry, QStringLiteral("KS"));
    enter(charge.txtEntry, QStringLiteral("S0001"));
    ASSERT_EQ(charge.mshflexEntry->TextMatrix(2, 3), QStringLiteral("AV FISTULA NEEDLE G16"))
        << boxes().texts().join(u'|').toStdString();
    QTest::keyClick(charge.txtEntry, Qt::Key_Return);
    settle();
    enter(charge.txtEntry, QStringLiteral("DI"));
    enter(charge.txtEntry, QStringLiteral("DI04"));
    QTest::keyClick(charge.txtEntry, Qt::Key_Return);
    settle();
    enter(charge.txtEntry, QStringLiteral("MD"));
    enter(charge.txtEntry, QStringLiteral("D001"));
    QTest::keyClick(charge.txtEntry, Qt::Key_Return);
    settle();
    enter(charge.txtEntry, QStringLiteral("500"));
    expectFront(&charge, "four lines typed");

    QTest::mouseClick(charge.Command1[frmCharge::Save], Qt::LeftButton);
    settle();
    // One slip: the service and the doctor's fee on the patient's account, the medicine and the
    // supply out of their stock.
    const QString slip = Db().OpenRecordset(QStringLiteral("SELECT RefNum FROM BILLING..tbBillCharge WHERE IDNum = ? AND ItemID = 'DI04'"),
                                            {kToday})
                             .text(0);
    ASSERT_FALSE(slip.isEmpty()) << boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillCharge WHERE RefNum = ? AND ItemID IN ('DI04', 'D001')"), {slip}), 2);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE RefNum = ? AND ItemID IN ('M0003', 'S0001')"), {slip}),
              2);
    boxes().clear();
    closeViewer(QStringLiteral("Print ChargeSlip"));
    expectFront(&charge, "the slip's viewer closed: back to Post Charges");

    // Exit, and Post Charges again: the record is back as it was, and the list shows the new slip.
    QTest::mouseClick(charge.Command1[frmCharge::Exit], Qt::LeftButton);
    settle();
    expectFront(&record, "Post Charges exited: back to the record");
    EXPECT_TRUE(workspace()->activeSubWindow()->isMaximized()) << "the record comes back maximised";
    QTest::mouseClick(record.sendRequests->cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
    settle();
    ASSERT_TRUE(frmCharge::Loaded());
    expectFront(&frmCharge::Get(), "Post Charges again");
    EXPECT_EQ(filledRows(frmCharge::Get().mshflexList), listedAtOpening + 4);
    QTest::mouseClick(frmCharge::Get().Command1[frmCharge::Exit], Qt::LeftButton);
    settle();
    expectFront(&record, "Post Charges exited again");

    // The record's Exit: the list comes back with its grid holding the keyboard.
    boxes().answer(vbYes);
    QTest::mouseClick(record.sendRequests->cmdExit, Qt::LeftButton);
    settle();
    EXPECT_FALSE(frmFinal::Loaded());
    EXPECT_EQ(boxes().texts(), QStringList{QStringLiteral("Do you want to Exit?")});
    boxes().clear();
    expectFront(&list, "the record exited: back to the list");
    EXPECT_EQ(QApplication::focusWidget(), list.MSHFlexList->view()) << "the grid has the keyboard";
    const int picked = list.MSHFlexList->Row();
    QTest::keyClick(list.MSHFlexList->view(), Qt::Key_Down);
    EXPECT_EQ(list.MSHFlexList->Row(), picked + 1) << "Down moves to the next patient";

    // Today's cash patient: a medicine assessed.
    openFromList(kCashHospNum, kCashIdNum);
    ASSERT_TRUE(frmCashFinal::Loaded());
    frmCashFinal& cash = frmCashFinal::Get();
    boxes().clear();
    expectFront(&cash, "the cash record");
    clickTab(cash.tabSSTab1, 0);
    QTest::mouseClick(cash.sendRequests->cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
    settle();
    ASSERT_TRUE(frmCashAssessment::Loaded());
    frmCashAssessment& assessment = frmCashAssessment::Get();
    expectFront(&assessment, "the cash assessment");
    ASSERT_EQ(QApplication::focusWidget(), assessment.txtEntry);
    enter(qobject_cast<QLineEdit*>(QApplication::focusWidget()), QStringLiteral("OM"));
    enter(assessment.txtEntry, QStringLiteral("M0003"));
    QTest::keyClick(assessment.txtEntry, Qt::Key_Return);
    settle();
    QTest::mouseClick(assessment.Command1[frmCashAssessment::Save], Qt::LeftButton);
    settle();
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoAssessment WHERE IDNum = ? AND ItemID = 'M0003'"),
                        {kCashIdNum}),
              1)
        << boxes().texts().join(u'|').toStdString();
    boxes().clear();
    closeViewer(QStringLiteral("Print Assessment Slip"));
    expectFront(&assessment, "the assessment slip's viewer closed");
    QTest::mouseClick(assessment.Command1[frmCashAssessment::Exit], Qt::LeftButton);
    settle();
    expectFront(&cash, "the assessment exited: back to the cash record");

    // The inquiry: two days ago's visit of the patient at work, its service cancelled.
    main.mnuPast->trigger();
    settle();
    frmInquireCharges& inquiry = frmInquireCharges::Get();
    expectFront(&inquiry, "the inquiry");
    onNextWindow<frmPreviousPatient>([](frmPreviousPatient& previous) {
        previous.dtpDateRegistered->setDate(previous.dtpDateRegistered->date().addDays(-1));
        previous.Command1[0]->click();
        const int row = rowOf(previous.MSHFlexList, kHospNum, kTwoDaysAgo);
        EXPECT_GT(row, 0);
        if (row > 0) {
            GridClicks::click(previous.MSHFlexList, row);
            GridClicks::doubleClick(previous.MSHFlexList, row);
        }
    });
    QTest::mouseClick(inquiry.cmdOption[0], Qt::LeftButton);
    settle();
    // The picker was a window of its own: once it has gone, the window manager gives the main
    // window its activation back (the offscreen platform does not).
    main.activateWindow();
    settle();
    int serviceRow = 0;
    for (int r = 1; r < inquiry.mshflexList->Rows() && !serviceRow; ++r)
        if (inquiry.mshflexList->TextMatrix(r, 2) == QLatin1String("DI01"))
            serviceRow = r;
    ASSERT_GT(serviceRow, 0) << boxes().texts().join(u'|').toStdString();
    boxes().clear();
    GridClicks::click(inquiry.mshflexList, serviceRow);
    settle();
    boxes().answer(vbYes);
    QTest::mouseClick(inquiry.cmdCancel, Qt::LeftButton);
    settle();
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillCharge WHERE IDNum = ? AND ItemID = 'DI01' AND EntryKind = 'C'"),
                        {kTwoDaysAgo}),
              1)
        << boxes().texts().join(u'|').toStdString();
    boxes().clear();
    if (active() != &inquiry && qobject_cast<frmReportViewer*>(active()))
        closeViewer(active()->windowTitle());
    expectFront(&inquiry, "a line cancelled in the inquiry");
    QTest::mouseClick(inquiry.cmdOption[2], Qt::LeftButton);
    settle();
    expectFront(&cash, "the inquiry closed: back to the window it was opened over");

    // The census, printed: no printer here, so it becomes a PDF and the program says where.
    boxes().onDialog([](QDialog* dialog) {
        if (auto* dates = qobject_cast<frmReport*>(dialog))
            dates->cmdOption[0]->click();
        return dialog->result();
    });
    main.findChild<QAction*>(QStringLiteral("mnuCensus"))->trigger();
    settle();
    auto* census = qobject_cast<frmReportViewer*>(active());
    ASSERT_NE(census, nullptr) << boxes().texts().join(u'|').toStdString();
    boxes().clear();
    census->findChild<QAction*>(QStringLiteral("actPrint"))->trigger();
    settle();
    const QStringList pdfs = QDir(program->printoutFolder()).entryList({QStringLiteral("*.pdf")});
    EXPECT_EQ(pdfs.size(), 1);
    ASSERT_EQ(boxes().boxes().size(), 1u);
    EXPECT_TRUE(boxes().last().text.contains(program->printoutFolder())) << boxes().last().text.toStdString();
    boxes().clear();
    closeViewer(census->windowTitle());
    expectFront(&cash, "the census closed");

    // A new charge out-patient, registered in the program: his record says whose it is.
    main.mnuOut->trigger();
    settle();
    frmSearch& search = frmSearch::Get();
    expectFront(&search, "the registration search");
    onNextWindow<frmRegister>([](frmRegister& registration) {
        auto typeIn = [](QWidget* box, const QString& text, bool enter) {
            box->setFocus();
            QTest::keyClicks(box, text);
            if (enter)
                QTest::keyClick(box, Qt::Key_Return);
        };
        typeIn(registration.txtName[0], QStringLiteral("BAUTISTA"), false);
        typeIn(registration.txtName[1], QStringLiteral("LEONORA"), false);
        typeIn(registration.txtName[2], QStringLiteral("REYES"), false);
        QTest::mouseClick(registration.optSex[1], Qt::LeftButton, {}, QPoint(5, 5));
        typeIn(registration.mskBirthDate, QStringLiteral("03151961"), true);
        typeIn(registration.txtStreet, QStringLiteral("12 Burgos St."), false);
        typeIn(registration.txtTown, QStringLiteral("3100"), true);
        typeIn(registration.txtNationality, QStringLiteral("01"), true);
        typeIn(registration.txtCivil, QStringLiteral("W"), true);
        typeIn(registration.txtChief, QStringLiteral("FOR MAINTENANCE HD"), false);
        QTest::mouseClick(registration.optClass[0], Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(registration.cmdSave, Qt::LeftButton);
    });
    search.lblProcedures[0]->click();
    settle();
    Recordset registered = Db().OpenRecordset(QStringLiteral(
        "SELECT h.HospNum, h.IDNum FROM HEMODIALYSIS..tbHemoMaster h JOIN PATIENT_DATA..tbMaster m ON m.HospNum = h.HospNum "
        "WHERE m.LastName = 'BAUTISTA' AND m.FirstName = 'LEONORA'"));
    ASSERT_FALSE(registered.eof()) << boxes().texts().join(u'|').toStdString();
    const QString newHospNum = registered.text(0);
    const QString newIdNum = registered.text(1);
    EXPECT_TRUE(newIdNum.endsWith(QLatin1Char('B'))) << newIdNum.toStdString();
    boxes().clear();
    main.mnuHemoList->trigger();
    settle();
    QTest::mouseClick(list.Command1[1], Qt::LeftButton);
    settle();
    boxes().answer(vbNo);
    openFromList(newHospNum, newIdNum);
    ASSERT_TRUE(frmFinal::Loaded());
    frmFinal& newRecord = frmFinal::Get();
    boxes().clear();
    expectFront(&newRecord, "the new out-patient's record");
    EXPECT_EQ(newRecord.txtPatient->text(), QStringLiteral("BAUTISTA ,LEONORA REYES"));
    EXPECT_EQ(newRecord.txtDob->text(), QStringLiteral("03/15/1961"));
    EXPECT_EQ(newRecord.txtSex->text(), QStringLiteral("F"));
    EXPECT_FALSE(newRecord.txtAge->text().trimmed().isEmpty());
}

// The nurse at the keyboard alone: Tab takes her from one of the treatment sheet's assessments to
// the next, each answer stored in its own box and none with a tab; a date or time typed wrong in
// the treatment sheet, the report dialog or a registration is refused in a sentence naming its
// box, which keeps the keyboard: the date she types over it is the one stored or printed, and the
// next box keeps what it held.
TEST_P(NurseDay, TypesByKeyboardAloneAndADateTypedWrongIsRefused)
{
    ASSERT_TRUE(program->started()) << boxes().texts().join(u'|').toStdString();
    mdiHemoMenu& main = program->window();
    boxes().clear();
    const QDate today = ServerNow().date();

    // Keys go where the keyboard is, as hers do.
    auto focus = [] { return QApplication::focusWidget(); };
    auto holds = [&focus](QWidget* box) { return focus() == box || (focus() && box->isAncestorOf(focus())); };
    auto key = [&focus](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_NE(focus(), nullptr);
        QTest::keyClick(focus(), k, modifiers);
    };
    auto keys = [&focus](const QString& text) {
        ASSERT_NE(focus(), nullptr);
        QTest::keyClicks(focus(), text);
    };
    // Tab, as often as it takes, to a box further on.
    auto tabTo = [&](QWidget* box) {
        for (int i = 0; i < 200 && !holds(box); ++i)
            key(Qt::Key_Tab);
        ASSERT_TRUE(holds(box)) << "Tab reaches " << box->objectName().toStdString();
    };
    // A button's Alt key presses it as a click would, a moment later.
    auto altKey = [&key](Qt::Key k) {
        key(k, Qt::AltModifier);
        QTest::qWait(200);
    };
    auto refused = [this](const QString& sentence) {
        EXPECT_EQ(boxes().texts(), QStringList{sentence});
        boxes().clear();
    };

    // The patient at work: his treatment sheet, edited and saved by keyboard.
    main.mnuHemoList->trigger();
    settle();
    boxes().answer(vbNo);
    openFromList(kHospNum, kToday);
    ASSERT_TRUE(frmFinal::Loaded());
    frmFinal& record = frmFinal::Get();
    boxes().clear();
    main.activateWindow();
    settle();
    TreatmentSheetArea& sheet = *record.treatmentSheet;
    ASSERT_EQ(record.tabSSTab1->currentIndex(), 5);
    tabTo(sheet.cmdAssess[0]);
    key(Qt::Key_Space);
    ASSERT_EQ(focus(), sheet.txtAssessent[0]) << "Edit puts the keyboard in the first assessment";
    const QStringList pre = {"NONE", "ALERT", "NSR", "CLEAR", "NO EDEMA", "AVF GOOD THRILL", "NONE"};
    const QStringList post = {"NONE", "AWAKE", "NSR", "CLEAR", "NO EDEMA", "AVF NO BLEEDING", "NONE"};
    // Row by row as the sheet is drawn: before the run, then after it.
    for (int row = 0; row < pre.size(); ++row)
        for (const QString& answer : {pre[row], post[row]}) {
            key(Qt::Key_A, Qt::ControlModifier);
            keys(answer);
            key(Qt::Key_Tab);
        }
    // The run's post-dialysis weight, weight removed and UF achieved.
    for (const auto& [index, value] : {std::pair{13, "59.6"}, std::pair{15, "1.8"}, std::pair{17, "1.8"}}) {
        tabTo(sheet.txtTreatment[size_t(index)]);
        keys(QString::fromLatin1(value));
    }
    const QDate hctDay = sheet.dtpBath[0]->date();
    const QDate ktvDay = sheet.dtpBath[1]->date();
    const QDate hctTyped = today.addDays(hctDay == today.addDays(-2) ? -3 : -2);
    tabTo(sheet.dtpBath[0]);
    keys(QStringLiteral("31/12/2026"));
    key(Qt::Key_Tab);
    refused(QStringLiteral("The Hct date \"31/12/2026\" is no date: the box keeps %1.").arg(DateText::shortDate(hctDay)));
    ASSERT_TRUE(holds(sheet.dtpBath[0])) << "the Hct date keeps the keyboard";
    keys(DateText::shortDate(hctTyped).remove(u'/'));
    key(Qt::Key_Tab);
    ASSERT_TRUE(holds(sheet.txtKTV)) << "the KT/V's row follows the Hct's, as drawn";
    key(Qt::Key_Tab);
    ASSERT_TRUE(holds(sheet.dtpBath[1]));
    EXPECT_EQ(sheet.dtpBath[1]->date(), ktvDay);
    keys(QStringLiteral("02/30/2026"));
    key(Qt::Key_Backtab);
    refused(QStringLiteral("The KT/V date \"02/30/2026\" is no date: the box keeps %1.").arg(DateText::shortDate(ktvDay)));
    ASSERT_TRUE(holds(sheet.dtpBath[1])) << "Shift+Tab leaves the refused KT/V date no more than Tab";
    tabTo(sheet.cmdAssess[1]);
    key(Qt::Key_Space);
    settle();
    EXPECT_EQ(boxes().texts(), QStringList{"Data Successfully Saved !"});
    boxes().clear();
    Recordset treatment = Db().OpenRecordset(
        QStringLiteral("SELECT Pre1, Pre2, Pre3, Pre4, Pre5, Pre6, Pre7, Post1, Post2, Post3, Post4, Post5, Post6, Post7 "
                       "FROM HEMODIALYSIS..tbHemoTreatment WHERE IDNum = ?"),
        {kToday});
    ASSERT_FALSE(treatment.eof());
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(treatment.text(i), i < 7 ? pre[i] : post[i - 7]);
        EXPECT_FALSE(treatment.text(i).contains(u'\t'));
    }
    Recordset dates = Db().OpenRecordset(
        QStringLiteral("SELECT substr(HctDate, 1, 10), substr(KTVDate, 1, 10) FROM HEMODIALYSIS..tbHemoOtherData WHERE IDNum = ?"),
        {kToday});
    ASSERT_FALSE(dates.eof());
    EXPECT_EQ(dates.text(0), hctTyped.toString(DateText::kStorageDateFormat)) << "the Hct date typed over the refused one";
    EXPECT_EQ(dates.text(1), ktvDay.toString(DateText::kStorageDateFormat)) << "the KT/V date as it was";

    // The census: a TO date typed wrong is refused and prints nothing; typed right, it prints.
    const QDate monthStart = QDate(today.year(), today.month(), 1).addMonths(-1);
    const QDate toDay = today.addDays(-1);
    onNextWindow<frmReport>([&](frmReport& reportDates) {
        EXPECT_TRUE(holds(reportDates.dtpFrom)) << "the dialog opens on FROM";
        keys(DateText::shortDate(monthStart));
        key(Qt::Key_Tab);
        keys(QStringLiteral("31/12/2026"));
        altKey(Qt::Key_V);
        EXPECT_EQ(reportDates.result(), 0) << "View Report does not act on a refused date";
        refused(QStringLiteral("The TO date \"31/12/2026\" is no date: the box keeps %1.").arg(DateText::shortDate(today)));
        EXPECT_TRUE(holds(reportDates.dtpTo)) << "the TO date keeps the keyboard";
        keys(QStringLiteral("13132026"));
        altKey(Qt::Key_V);
        EXPECT_EQ(reportDates.result(), 0) << "a thirteenth month typed in full is no date";
        refused(QStringLiteral("The TO date \"13/13/2026\" is no date: the box keeps %1.").arg(DateText::shortDate(today)));
        keys(DateText::shortDate(toDay).remove(u'/'));
        altKey(Qt::Key_V);
    });
    main.findChild<QAction*>(QStringLiteral("mnuCensus"))->trigger();
    settle();
    EXPECT_EQ(ReportDates.ReportDateFrom, DateText::shortDate(monthStart));
    EXPECT_EQ(ReportDates.ReportDateTo, DateText::shortDate(toDay));
    auto* census = qobject_cast<frmReportViewer*>(active());
    ASSERT_NE(census, nullptr) << boxes().texts().join(u'|').toStdString();
    boxes().clear();
    closeViewer(census->windowTitle());

    // A new out-patient registered by keyboard: an impossible birth date, a registration dated
    // tomorrow and an hour past twelve are refused, and the registration stores the dates and the
    // time typed over them, with the age of the birth date stored.
    main.mnuOut->trigger();
    settle();
    onNextWindow<frmRegister>([&](frmRegister& registration) {
        tabTo(registration.txtName[0]);
        keys(QStringLiteral("SANTOS"));
        key(Qt::Key_Tab);
        keys(QStringLiteral("MARIA"));
        key(Qt::Key_Tab);
        keys(QStringLiteral("CRUZ"));
        tabTo(registration.mskBirthDate);
        keys(QStringLiteral("02/30/1970"));
        key(Qt::Key_Tab);
        refused(QStringLiteral("The birth date \"02/30/1970\" is no date: the box stays empty."));
        ASSERT_TRUE(holds(registration.mskBirthDate)) << "the birth date keeps the keyboard";
        keys(QStringLiteral("03151970"));
        key(Qt::Key_Return);
        EXPECT_EQ(registration.txtBirth[1]->text(), QString::number(DateText::ageOn(QDate(1970, 3, 15), today)));
        // Corrected and left by Tab: the age follows the date the box now holds.
        keys(QStringLiteral("03151975"));
        key(Qt::Key_Tab);
        EXPECT_EQ(registration.txtBirth[1]->text(), QString::number(DateText::ageOn(QDate(1975, 3, 15), today)));
        tabTo(registration.dtpDateRegister[0]);
        const QTime hadTime = registration.dtpDateRegister[1]->time();
        keys(DateText::shortDate(today.addDays(1)));
        key(Qt::Key_Tab);
        refused(QStringLiteral("The date registered \"%1\" is after %2, the latest day it takes: the box keeps %2.")
                    .arg(DateText::shortDate(today.addDays(1)), DateText::shortDate(today)));
        ASSERT_TRUE(holds(registration.dtpDateRegister[0])) << "the date registered keeps the keyboard";
        keys(DateText::shortDate(today.addDays(-1)));
        key(Qt::Key_Tab);
        ASSERT_TRUE(holds(registration.dtpDateRegister[1])) << "the time registered is next";
        EXPECT_EQ(registration.dtpDateRegister[1]->time(), hadTime);
        keys(QStringLiteral("13:00:00 AM"));
        key(Qt::Key_Backtab);
        refused(QStringLiteral("The time registered \"13:00:00 AM\" is no time: the box keeps %1.")
                    .arg(registration.dtpDateRegister[1]->text()));
        ASSERT_TRUE(holds(registration.dtpDateRegister[1])) << "the time registered keeps the keyboard";
        keys(QStringLiteral("093000a"));
        tabTo(registration.txtTown);
        keys(QStringLiteral("3100"));
        key(Qt::Key_Return);
        keys(QStringLiteral("01"));
        key(Qt::Key_Return);
        keys(QStringLiteral("W"));
        key(Qt::Key_Return);
        tabTo(registration.txtChief);
        keys(QStringLiteral("FOR MAINTENANCE HD"));
        key(Qt::Key_Tab);
        EXPECT_FALSE(holds(registration.txtChief)) << "Tab leaves the chief complaints";
        tabTo(registration.cmdSave);
        key(Qt::Key_Space);
    });
    frmSearch::Get().lblProcedures[0]->click();
    settle();
    Recordset registered = Db().OpenRecordset(QStringLiteral(
        "SELECT substr(m.BirthDate, 1, 10), substr(h.AdmDate, 1, 19), h.Complaints, m.Age FROM HEMODIALYSIS..tbHemoMaster h "
        "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = h.HospNum WHERE m.LastName = 'SANTOS' AND m.FirstName = 'MARIA'"));
    ASSERT_FALSE(registered.eof()) << boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(registered.text(0), QStringLiteral("1975-03-15"));
    EXPECT_EQ(registered.text(3), QString::number(DateText::ageOn(QDate(1975, 3, 15), today))) << "the age of the date stored";
    EXPECT_EQ(registered.text(1), today.addDays(-1).toString(DateText::kStorageDateFormat) + QStringLiteral(" 09:30:00"));
    EXPECT_EQ(registered.text(2), QStringLiteral("FOR MAINTENANCE HD"));
    registered.MoveNext();
    EXPECT_TRUE(registered.eof()) << "one registration";
}

// The same day at the keyboard: a window opened from the menu bar has the keys, Enter presses the
// button or link that has the focus, the print-form box answers Enter and Escape, and a second
// patient opened from the list while a record is open comes forward in the record.
TEST_P(NurseDay, KeysReachTheWindowInFront)
{
    ASSERT_TRUE(program->started()) << boxes().texts().join(u'|').toStdString();
    mdiHemoMenu& main = program->window();
    boxes().clear();
    // The offscreen platform activates the announcement character as it shows; a window manager
    // leaves the main window active.
    main.activateWindow();
    settle();
    auto keysIn = [](QWidget* window) {
        QWidget* keys = QApplication::focusWidget();
        return keys && window->isAncestorOf(keys);
    };

    // Register Patient, then Alt+H from it: the list is in front and has the keys.
    main.mnuOut->trigger();
    settle();
    frmSearch& search = frmSearch::Get();
    // The window system hands the keys over in its own time: a busy machine takes longer than a settle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return keysIn(&search); }, 2000))
        << "the keys are in " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing")
        << ", the active window is "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
    settle();
    frmHemoList& list = frmHemoList::Get();
    expectFront(&list, "Alt+H over Register Patient");
    ASSERT_TRUE(QTest::qWaitFor([&] { return keysIn(&list); }, 2000));
    const int first = list.MSHFlexList->Row();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(list.MSHFlexList->Row(), first + 1) << "Down moves to the next patient";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    expectFront(&list, "Tab walks the list, not the window behind");

    // Enter on Register Patient's focused link opens the cash registration.
    Forms::bringForward(&search);
    settle();
    onNextWindow<frmCashRegister>([](frmCashRegister& registration) { registration.cmdOptions->click(); });
    search.lblProcedures[1]->setFocus();
    QTest::keyClick(search.lblProcedures[1], Qt::Key_Return);
    settle();
    EXPECT_EQ(boxes().dialogs().count(QStringLiteral("frmCashRegister")), 1) << "the link pressed by Enter";
    boxes().clear();

    // The patient at work, opened by Enter on his row.
    Forms::bringForward(&list);
    settle();
    boxes().answer(vbNo);
    list.MSHFlexList->setFocus();
    const int row = rowOf(list.MSHFlexList, kHospNum, kToday);
    ASSERT_GT(row, 0);
    list.MSHFlexList->setRow(row);
    QTest::keyClick(list.MSHFlexList->view(), Qt::Key_Return);
    settle();
    ASSERT_TRUE(frmFinal::Loaded());
    frmFinal& record = frmFinal::Get();
    boxes().clear();
    expectFront(&record, "the record opened by Enter");

    // An exam ticked from the keyboard: Remarks Entry shows where the keys are, and Enter is its answer.
    clickTab(record.tabSSTab1, 0);
    SendRequestsArea& orders = *record.sendRequests;
    auto tickExam = [&](const QString& name) {
        QListWidget* exams = orders.lstListLaboratory;
        for (int i = 0; i < exams->count(); ++i)
            if (exams->item(i)->text().startsWith(name, Qt::CaseInsensitive))
                exams->setCurrentRow(i);
        ASSERT_TRUE(exams->currentItem() && exams->currentItem()->text().startsWith(name, Qt::CaseInsensitive))
            << name.toStdString();
        exams->setFocus();
        onNextWindow<frmRemarks>([keysIn](frmRemarks& remarks) {
            QWidget* keys = QApplication::focusWidget();
            ASSERT_TRUE(keysIn(&remarks));
            QStyleOption drawn;
            drawn.initFrom(keys);
            EXPECT_TRUE((drawn.state & QStyle::State_HasFocus) && (drawn.state & QStyle::State_KeyboardFocusChange))
                << keys->objectName().toStdString() << ": the focus is drawn";
            QTest::keyClick(keys, Qt::Key_Return);
            EXPECT_EQ(remarks.result(), QDialog::Accepted) << "Enter answers Remarks Entry";
        });
        QTest::keyClick(exams, Qt::Key_Space);
        settle();
        ASSERT_EQ(boxes().dialogs().count(QStringLiteral("frmRemarks")), 1) << boxes().texts().join(u'|').toStdString();
        boxes().clear();
        // The dialog has gone: the window manager gives the main window its activation back.
        main.activateWindow();
        settle();
    };
    auto send = [&] {
        orders.cmdSave->setFocus();
        QTest::keyClick(orders.cmdSave, Qt::Key_Return);
        settle();
        ASSERT_TRUE(frmPrintRequestForm::Loaded()) << boxes().texts().join(u'|').toStdString();
        boxes().clear();
    };
    const int framesBefore = int(workspace()->subWindowList().size());

    // The form's box takes the keys from the record: Enter answers OK.
    tickExam(QStringLiteral("FASTING BLOOD SUGAR"));
    send();
    frmPrintRequestForm* box = &frmPrintRequestForm::Get();
    EXPECT_EQ(QApplication::activeWindow(), box);
    ASSERT_TRUE(keysIn(box));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(frmPrintRequestForm::Loaded()) << "Enter answered OK";

    // And Escape closes it too, printing nothing again.
    tickExam(QStringLiteral("SODIUM"));
    send();
    box = &frmPrintRequestForm::Get();
    ASSERT_TRUE(keysIn(box));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(frmPrintRequestForm::Loaded()) << "Escape closed the box";
    EXPECT_EQ(int(workspace()->subWindowList().size()), framesBefore) << "no re-print viewer";
    main.activateWindow();
    settle();
    expectFront(&record, "the print-form box answered twice");

    // A second patient from the list while the record is open: the record comes forward with him.
    main.mnuHemoList->trigger();
    settle();
    expectFront(&list, "back to the list");
    const QString secondHospNum = QStringLiteral("100116");
    const QString secondIdNum = QStringLiteral("710010");
    const int second = rowOf(list.MSHFlexList, secondHospNum, secondIdNum);
    ASSERT_GT(second, 0);
    list.MSHFlexList->setRow(second);
    boxes().answer(vbNo);
    QTest::keyClick(list.MSHFlexList->view(), Qt::Key_Return);
    settle();
    ASSERT_TRUE(frmFinal::Loaded());
    frmFinal& again = frmFinal::Get();
    boxes().clear();
    expectFront(&again, "the record with the second patient");
    EXPECT_TRUE(workspace()->activeSubWindow()->isMaximized());
    EXPECT_EQ(again.txtPno->text(), secondHospNum);
    EXPECT_EQ(again.txtId->text(), secondIdNum);
    EXPECT_TRUE(again.txtPatient->text().startsWith(QStringLiteral("GONZALES"))) << again.txtPatient->text().toStdString();

    // Post Charges' own Alt keys press its buttons, though the menu bar has the same letters
    // (&Inquiry, &Exit): Alt+I ignores the lines typed, Alt+X leaves the window.
    QTest::mouseClick(again.sendRequests->cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
    settle();
    ASSERT_TRUE(frmCharge::Loaded());
    frmCharge& charge = frmCharge::Get();
    expectFront(&charge, "Post Charges for the second patient");
    boxes().clear();
    ASSERT_EQ(QApplication::focusWidget(), charge.txtEntry);
    enter(charge.txtEntry, QStringLiteral("DI"));
    enter(charge.txtEntry, QStringLiteral("DI04"));
    QTest::keyClick(charge.txtEntry, Qt::Key_Return);
    settle();
    ASSERT_FALSE(charge.mshflexEntry->TextMatrix(1, 3).isEmpty()) << boxes().texts().join(u'|').toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
    settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu opened by Alt+I";
    EXPECT_TRUE(charge.mshflexEntry->TextMatrix(1, 3).isEmpty()) << "Alt+I pressed Ignore";
    EXPECT_TRUE(keysIn(&charge));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
    settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu opened by Alt+X";
    EXPECT_FALSE(frmCharge::Loaded()) << "Alt+X pressed Exit";
    expectFront(&again, "Post Charges left by Alt+X");
    // With no button of that letter in front, the letter opens its menu as before.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
    settle();
    QWidget* popup = QApplication::activePopupWidget();
    EXPECT_TRUE(popup && popup == main.mnuInqr) << "Alt+I over the record opens Inquiry";
    if (popup)
        popup->close();
    settle();

    // The pending requests opened by a click on the envelope and left: the record keeps the keys.
    again.txtPatient->setFocus();
    ASSERT_TRUE(keysIn(&again));
    ASSERT_TRUE(main.cmdPending->isVisible()) << "the demo has requests pending";
    onNextWindow<frmPendingRequest>([](frmPendingRequest& pending) { pending.cmdOption[2]->click(); });
    QTest::mouseClick(main.cmdPending, Qt::LeftButton);
    settle();
    ASSERT_EQ(boxes().dialogs().count(QStringLiteral("frmPendingRequest")), 1) << boxes().texts().join(u'|').toStdString();
    boxes().clear();
    main.activateWindow();
    settle();
    EXPECT_TRUE(keysIn(&again)) << "the keys on "
                                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    settle();
    EXPECT_EQ(again.tabSSTab1->currentIndex(), 4) << "Alt+M opened the record's notes";
}

// A dialog over the list has the Alt letters: the list's "&Search" and "&Refresh" behind it are
// not pressed by them.
TEST_P(NurseDay, AltLettersOfADialogStayInTheDialog)
{
    ASSERT_TRUE(program->started()) << boxes().texts().join(u'|').toStdString();
    mdiHemoMenu& main = program->window();
    boxes().clear();
    main.activateWindow();
    main.mnuHemoList->trigger();
    settle();
    frmHemoList& list = frmHemoList::Get();
    expectFront(&list, "the hemodialysis list");
    const int row = rowOf(list.MSHFlexList, kHospNum, kToday);
    ASSERT_GT(row, 0);
    GridClicks::click(list.MSHFlexList, row);
    settle();

    QSignalSpy searched(list.Command1[0], &QPushButton::clicked);
    QSignalSpy refreshed(list.Command1[1], &QPushButton::clicked);
    onNextWindow<frmHemoLocation>([&](frmHemoLocation& location) {
        for (Qt::Key letter : {Qt::Key_S, Qt::Key_R}) {
            QWidget* keys = QApplication::focusWidget();
            ASSERT_TRUE(keys && location.isAncestorOf(keys));
            QTest::keyClick(keys, letter, Qt::AltModifier);
            settle();
        }
        EXPECT_TRUE(location.isVisible()) << "the dialog is still open";
        location.cmdOption[1]->click();
    });
    // The list's right click offers the location.
    QTimer::singleShot(0, &main, [&main] {
        main.mnuHemoLocation->trigger();
        main.mnuLocation->close();
    });
    QTest::mouseClick(list.MSHFlexList->view()->viewport(), Qt::RightButton, {},
                      GridClicks::centre(list.MSHFlexList, row));
    settle();
    ASSERT_EQ(boxes().dialogs().count(QStringLiteral("frmHemoLocation")), 1) << boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(searched.count(), 0) << "Alt+S pressed the list's Search behind the dialog";
    EXPECT_EQ(refreshed.count(), 0) << "Alt+R pressed the list's Refresh behind the dialog";
}

// An Alt letter that no button, tab or menu of the window in front answers types nothing into the
// box that has the keys: in a workspace frame (Register Patient's search) as in a window of its
// own (the charge registration, whose buttons show no letters).
TEST_P(NurseDay, AnAltLetterNothingAnswersTypesNothing)
{
    ASSERT_TRUE(program->started()) << boxes().texts().join(u'|').toStdString();
    mdiHemoMenu& main = program->window();
    boxes().clear();
    main.activateWindow();
    main.mnuOut->trigger();
    settle();
    frmSearch& search = frmSearch::Get();
    expectFront(&search, "Register Patient");
    auto typeThenAlt = [](QLineEdit* box, const QString& text, Qt::Key letter) {
        box->setFocus();
        QTest::keyClicks(box, text);
        QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier);
        settle();
        EXPECT_EQ(box->text().toStdString(), text.toStdString()) << box->objectName().toStdString() << ": Alt+" << char(letter);
    };
    typeThenAlt(search.txtSearch[0], QStringLiteral("RAMOS"), Qt::Key_T);

    onNextWindow<frmRegister>([&](frmRegister& registration) {
        typeThenAlt(registration.txtName[0], QStringLiteral("SANTOS"), Qt::Key_S);
        registration.cmdOptions->click();
    });
    search.lblProcedures[0]->click();
    settle();
    EXPECT_EQ(boxes().dialogs().count(QStringLiteral("frmRegister")), 1) << boxes().texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(ByGeneric, NurseDay, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GenericNames" : "PlainNames"; });

} // namespace
