// Patients opened one after another from the hemodialysis patient list, in the program as it
// starts: a charge record shows every department picker with its whole catalogue, whichever record
// came before it, went meanwhile or stays open beside it, and an exam ticked in a picker is sent
// under the patient the record shows.
#include "base/Forms.h"
#include "base/MsgBox.h"
#include "orders/ExamListLine.h"
#include "orders/ExamPicker.h"
#include "orders/SendRequestsArea.h"
#include "platform/controls/MSHFlexGrid.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "registration/GridClicks.h"
#include "registration/frmHemoList.h"
#include "requests/frmRemarks.h"
#include "shared/Database.h"
#include "shell/mdiHemoMenu.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the running program through scripted visits, each a series of steps that open a record
// from the patient list, leave the cash record or bring the charge record forward. After a step
// that leaves a charge record in view, each department's picker is opened and compared with the
// exam codes read from the database; a newly opened charge record also has one exam sent and
// looked up in the log book. Dialogs run modally, so their handlers and answers go into the shared
// message script before the key or click that raises them, and events are settled before results
// are read.
const Catalogue kDepartments[] = {Catalogue::Audio, Catalogue::CT,  Catalogue::HS,   Catalogue::Nuclear,
                                  Catalogue::PT,    Catalogue::RTS, Catalogue::Neuro};

// How the nurse opens a row of the list: every way the list opens a record.
enum class Opener { DoubleClick, Enter, SendRequestsLink, ResultsLink, SummaryLink };

// One action of a visit. The patient and opener are read for Open steps only, so the other kinds
// are written with `what` alone and keep the defaults.
struct Step
{
    enum What {
        Open,          // the patient opened from the list
        ExitCash,      // the cash record left by its Exit
        BackToCharge,  // the charge record, still open, brought forward
    } what;
    const char* hospNum = "";
    const char* idNum = "";
    Opener opener = Opener::DoubleClick;
};

// A named sequence of steps run against the same program; the name goes into the failure trace to
// tell which sequence broke.
struct Visits
{
    const char* name;
    std::vector<Step> steps;
};

// Index 0 is the hospital number and index 1 the admission number, the order open() relies on.
const char* const kRamos[] = {"100109", "710001"};
const char* const kVillanueva[] = {"100110", "710002"};
const char* const kGonzales[] = {"100116", "710010"};
const char* const kFourthCharge[] = {"100114", "710008"};
// The leading C of the hospital number is what the test goes by to expect a cash record instead of
// a charge record, so a cash patient added here needs it.
const char* const kPanganiban[] = {"C0000001", "00000003B"};
const char* const kCashSecond[] = {"C0000004", "00000006B"};

Step open(const char* const patient[2], Opener opener) { return {Step::Open, patient[0], patient[1], opener}; }

class PickersAcrossPatients : public RunningProgramTest
{
protected:
    static void settle() { settleEvents(6, 5); }
    MessageScript& boxes() { return program->boxes(); }

    // Finds the patient's row by both numbers, selects it, then opens it in the way the step asks
    // for. The ASSERT leaves only this helper, so the caller checks for itself which record is
    // loaded.
    void openFromList(const Step& step)
    {
        main().mnuHemoList->trigger();
        settle();
        frmHemoList& list = frmHemoList::Get();
        MSHFlexGrid* grid = list.MSHFlexList;
        int row = 0;
        // The search starts below row 0, which leaves 0 free to mean "not found"; the loop ends at
        // the first match.
        for (int r = 1; r < grid->Rows() && !row; ++r)
            if (grid->TextMatrix(r, 1) == QLatin1String(step.hospNum) && grid->TextMatrix(r, 2) == QLatin1String(step.idNum))
                row = r;
        ASSERT_GT(row, 0) << step.hospNum << " is listed";
        // Enter and the three links are given no row, so the patient has to be made the current
        // one first.
        GridClicks::click(grid, row);
        settle();
        switch (step.opener) {
        case Opener::DoubleClick: GridClicks::doubleClick(grid, row); break;
        case Opener::Enter:
            grid->setFocus();
            QTest::keyClick(grid->view(), Qt::Key_Return);
            break;
        case Opener::SendRequestsLink: QTest::mouseClick(list.lblProcedures[0], Qt::LeftButton); break;
        case Opener::ResultsLink: QTest::mouseClick(list.lblProcedures[1], Qt::LeftButton); break;
        case Opener::SummaryLink: QTest::mouseClick(list.lblProcedures[2], Qt::LeftButton); break;
        }
        settle();
    }

    // The active exam codes of a department's catalogue, as the database holds them, sorted.
    static std::string catalogueCodes(const char* dept)
    {
        // Codes are trimmed, sorted and joined into one string, the same form listCodes() gives,
        // so the two compare directly whatever order the picker uses. Duplicates are kept: a
        // picker listing "A A B" differs from a catalogue of "A B".
        QStringList codes;
        for (Recordset rs = Db().OpenRecordset(
                 QStringLiteral("SELECT ExamID FROM BUILD_FILE..tbCoExam WHERE RevenueID = ? AND Status = 'A'"),
                 {QString::fromLatin1(dept)});
             !rs.eof(); rs.MoveNext())
            codes << rs.text(0).trimmed();
        codes.sort();
        return codes.join(u' ').toStdString();
    }

    static std::string listCodes(const QListWidget& list)
    {
        QStringList codes;
        for (int i = 0; i < list.count(); ++i)
            codes << ExamListLine::code(*list.item(i)).trimmed();
        codes.sort();
        return codes.join(u' ').toStdString();
    }

    // Who the log book's lines of an exam are for, one "hospital#/admission#" a line.
    static QStringList logBookPatients(const QString& dept, const QString& code)
    {
        // Repeated lines for the same patient stay in the result, so comparing whole lists also
        // shows an order logged twice.
        QStringList patients;
        for (Recordset rs = Db().OpenRecordset(QStringLiteral("SELECT HospNum, IDNum FROM STATION..tbNurseLogBook "
                                                              "WHERE RevenueID = ? AND ItemID = ?"),
                                               {dept, code});
             !rs.eof(); rs.MoveNext())
            patients << rs.text(0).trimmed() + u'/' + rs.text(1).trimmed();
        patients.sort();
        return patients;
    }

    // The department's line of the record's other departments ticked with the space bar, as the
    // nurse does; `atPicker` is given the picker it shows.
    void tickDepartment(SendRequestsArea& orders, const char* dept, std::function<void(ExamPicker&)> atPicker)
    {
        QListWidget& others = *orders.lstListOthers;
        // Here row 0 is a real department, so -1 stands for "not found".
        int row = -1;
        for (int i = 0; i < others.count() && row < 0; ++i)
            if (ExamListLine::readOtherDepartment(others.item(i)->text()).dept == QLatin1String(dept))
                row = i;
        ASSERT_GE(row, 0) << dept << " is among the other departments";
        bool shown = false;
        // The handler captures locals by reference, which holds because the dialog runs and closes
        // before this function returns. It has to return an int, so it uses EXPECT and an early
        // return; ASSERT compiles only in functions returning void.
        boxes().onDialog([&](QDialog* d) {
            auto* picker = qobject_cast<ExamPicker*>(d);
            EXPECT_NE(picker, nullptr) << d->objectName().toStdString();
            if (!picker)
                return int(QDialog::Rejected);
            shown = true;
            d->show();
            atPicker(*picker);
            QTest::mouseClick(picker->cmdExit, Qt::LeftButton);
            return 0;
        });
        others.setCurrentRow(row);
        QTest::keyClick(&others, Qt::Key_Space);
        settle();
        // If the key opened no dialog the handler never ran and its checks were skipped; this flag
        // turns that silence into a failure and prints the messages shown instead.
        EXPECT_TRUE(shown) << dept << "'s picker shown; boxes: " << boxes().texts().join(u'|').toStdString();
    }

    // Every department picker of the charge record holds its whole catalogue, each line once.
    void expectEveryPickerFull(const std::string& step)
    {
        SCOPED_TRACE(step);
        ASSERT_TRUE(frmFinal::Loaded());
        frmFinal::Get().tabSSTab1->setCurrentIndex(0);
        SendRequestsArea& orders = *frmFinal::Get().sendRequests;
        for (Catalogue department : kDepartments) {
            const ExamPicker::Member& member = *ExamPicker::member(department);
            SCOPED_TRACE(member.caption);
            const std::string expected = catalogueCodes(member.dept);
            // Without this, an empty catalogue would match an empty picker and prove nothing.
            ASSERT_FALSE(expected.empty()) << "the demo's catalogue has exams";
            tickDepartment(orders, member.dept, [&](ExamPicker& picker) {
                EXPECT_EQ(listCodes(*picker.list), expected);
            });
        }
        // A message raised while the pickers were opened counts as a failure. The script is then
        // cleared so the next step does not report the same message again.
        EXPECT_TRUE(boxes().boxes().empty()) << boxes().texts().join(u'|').toStdString();
        boxes().clear();
    }

    // A heart-station exam ticked in its picker and sent: its log-book line is the shown patient's.
    void expectOrderUnderShownPatient(const Step& shown, const std::string& step)
    {
        SCOPED_TRACE(step);
        ASSERT_TRUE(frmFinal::Loaded());
        frmFinal& record = frmFinal::Get();
        // Both numbers are confirmed before ordering, because the log-book comparison below is
        // built from the step's patient and not from the window.
        ASSERT_EQ(record.txtPno->text(), QLatin1String(shown.hospNum));
        ASSERT_EQ(record.txtId->text(), QLatin1String(shown.idNum));
        SendRequestsArea& orders = *record.sendRequests;
        const QString dept = QStringLiteral("HS");
        // Declared outside the handler because the chosen code is needed after the picker has
        // closed.
        QString code;
        const QString patient = QString::fromLatin1(shown.hospNum) + u'/' + QString::fromLatin1(shown.idNum);
        tickDepartment(orders, "HS", [&](ExamPicker& picker) {
            // An exam not yet requested for this patient: a pending one would be refused.
            int row = 0;
            // Takes the first exam with no log-book line for this patient. A patient opened in two
            // cases therefore gets a different exam each time: if the first code was sent in case
            // one, the loop passes over it in case two. Running off the end leaves row equal to
            // the count, which the ASSERT catches.
            for (; row < picker.list->count(); ++row) {
                code = ExamListLine::code(*picker.list->item(row)).trimmed();
                if (!logBookPatients(dept, code).contains(patient))
                    break;
            }
            ASSERT_LT(row, picker.list->count()) << "an exam left to order";
            // Registered from inside the picker's handler, since ticking the exam raises this
            // second dialog while the picker is still open.
            boxes().onDialog([](QDialog* d) {
                auto* remarks = qobject_cast<frmRemarks*>(d);
                EXPECT_NE(remarks, nullptr) << d->objectName().toStdString();
                if (!remarks)
                    return int(QDialog::Rejected);
                QTest::mouseClick(remarks->Command1, Qt::LeftButton);
                // Passes on the result the dialog's own button left, so the caller sees what a
                // real click would give.
                return remarks->result();
            });
            picker.list->setCurrentRow(row);
            QTest::keyClick(picker.list, Qt::Key_Space);
            settle();
        });
        ASSERT_FALSE(code.isEmpty());
        // Read before sending, as the baseline. With "100110/710002" already logged for the exam,
        // sending for 100109 must leave exactly that entry plus "100109/710001"; a missing,
        // doubled or misdirected line makes the lists differ.
        QStringList expected = logBookPatients(dept, code);
        expected << patient;
        expected.sort();
        // Shows that the tick was taken up; otherwise the check after saving, that nothing is left
        // unsent, would pass without any order.
        ASSERT_TRUE(orders.hasUnsentOrders()) << boxes().texts().join(u'|').toStdString();
        QTest::mouseClick(orders.cmdSave, Qt::LeftButton);
        settle();
        EXPECT_FALSE(orders.hasUnsentOrders()) << boxes().texts().join(u'|').toStdString();
        EXPECT_EQ(logBookPatients(dept, code), expected);
        boxes().clear();
    }
};

TEST_F(PickersAcrossPatients, EveryPickerIsFullForEachPatientOpenedInTurnAndOrdersGoUnderTheShownPatient)
{
    // The cases run in one test, so orders sent in an earlier case are still in the log book when
    // a later one opens the same patient.
    const Visits cases[] = {
        {"charge, charge, a third charge",
         {open(kRamos, Opener::DoubleClick), open(kVillanueva, Opener::Enter), open(kGonzales, Opener::SendRequestsLink)}},
        {"charge, cash, back to the charge, the cash gone, another charge",
         {open(kRamos, Opener::DoubleClick), open(kPanganiban, Opener::DoubleClick), {Step::BackToCharge},
          {Step::ExitCash}, open(kVillanueva, Opener::ResultsLink)}},
        {"cash, charge, the cash gone, a second cash, a second charge",
         {open(kPanganiban, Opener::Enter), open(kFourthCharge, Opener::DoubleClick), {Step::ExitCash},
          open(kCashSecond, Opener::SummaryLink), {Step::BackToCharge}, open(kGonzales, Opener::DoubleClick)}},
    };
    for (const Visits& visits : cases) {
        SCOPED_TRACE(visits.name);
        // Keeps the charge patient opened last. Cash steps leave it alone, so in the second case
        // it stays the first patient until the last step replaces it with 100110/710002.
        Step charge{};
        int n = 0;
        for (const Step& step : visits.steps) {
            const std::string at = "step " + std::to_string(++n);
            switch (step.what) {
            case Step::Open: {
                openFromList(step);
                const bool cash = QString::fromLatin1(step.hospNum).startsWith(u'C');
                ASSERT_TRUE(cash ? frmCashFinal::Loaded() : frmFinal::Loaded()) << at;
                // The two windows are different classes, so both branches are cast to their common
                // base to give the conditional a single type.
                ClinicalRecordWindow& record = cash ? static_cast<ClinicalRecordWindow&>(frmCashFinal::Get())
                                                    : static_cast<ClinicalRecordWindow&>(frmFinal::Get());
                // A record left from an earlier step also counts as loaded, so only the admission
                // number shows that this step's patient was opened.
                EXPECT_EQ(record.txtId->text(), QLatin1String(step.idNum)) << at;
                // Messages shown while opening are dropped here, because expectEveryPickerFull()
                // requires that none are present.
                boxes().clear();
                if (!cash) {
                    charge = step;
                    expectEveryPickerFull(at);
                    expectOrderUnderShownPatient(step, at);
                }
                break;
            }
            case Step::ExitCash:
                ASSERT_TRUE(frmCashFinal::Loaded()) << at;
                // The answer is in place before the click, ready for a question raised during the
                // exit.
                boxes().answer(vbYes);
                QTest::mouseClick(frmCashFinal::Get().sendRequests->cmdExit, Qt::LeftButton);
                settle();
                EXPECT_FALSE(frmCashFinal::Loaded()) << at;
                boxes().clear();
                // The charge record stayed open behind the cash one, and its pickers must still be
                // full after the other window has closed.
                expectEveryPickerFull(at + " (the cash record gone)");
                break;
            case Step::BackToCharge:
                ASSERT_TRUE(frmFinal::Loaded()) << at;
                Forms::bringForward(&frmFinal::Get());
                settle();
                expectEveryPickerFull(at + " (back to the charge record)");
                break;
            }
        }
        // The charge record last opened still shows its patient, and the next case starts afresh.
        ASSERT_TRUE(frmFinal::Loaded());
        EXPECT_EQ(frmFinal::Get().txtId->text(), QLatin1String(charge.idNum));
        boxes().answer(vbYes);
        QTest::mouseClick(frmFinal::Get().sendRequests->cmdExit, Qt::LeftButton);
        // Only the third case gets here with a cash record open, its second one; the first case
        // opens none and the second has already left its own.
        if (frmCashFinal::Loaded()) {
            boxes().answer(vbYes);
            QTest::mouseClick(frmCashFinal::Get().sendRequests->cmdExit, Qt::LeftButton);
        }
        settle();
        boxes().clear();
    }
}

} // namespace
