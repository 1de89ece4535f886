// One workstation of the hospital, for the tests that need several at once: the program started as
// `main` starts it, on the database file named, with the home folder the environment gives it. The
// nurse signs on, and a second user vouches with the access code given for a nurse's schedule sheet
// and for a new diet, each through the menus, clicks and keys of the real windows. Every box the
// program showed is written on the standard error, one line each. Ends 0 when the program started
// and both saves were tried; the test reads the database for what was stored.
//
// With --charges, the workstation posts charges instead: the program started on PLACE (a file, or
// a server's connection text whose log-on finds its password in the client library's password
// file), the patient at work's record opened from the hemodialysis list and its Post Charges
// window open, it writes its own clock ("clock ISO-TIME") and "ready" on the standard output and
// waits for a line on its standard input, so that several workstations save at once. Then it saves
// SAVES slips of the same three lines in a row, and writes each slip the program printed as
// "saved SLIP-NUMBER SLIP-DATE", the number and date the slip shows, then "printed WHEN", when its
// footer says it was printed. With --day, after one slip it
// sends a heart-station examination from the patient's record ("sent") and registers a new
// out-patient through New Patient ("registered"): a day's stamps of each kind.
//
//   corvanta_test_workstation DATABASE USER CODE
//   corvanta_test_workstation --charges PLACE SAVES
//   corvanta_test_workstation --day PLACE
#include "base/Controls.h"
#include "charging/frmCharge.h"
#include "common/frmTransaction_UserValidation.h"
#include "orders/ExamListLine.h"
#include "orders/ExamPicker.h"
#include "orders/SendRequestsArea.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportView.h"
#include "record/frmFinal.h"
#include "registration/GridClicks.h"
#include "registration/frmHemoList.h"
#include "registration/frmNurseReport.h"
#include "platform/controls/DatePicker.h"
#include "registration/frmRegister.h"
#include "registration/frmSearchHemoPatients.h"
#include "reports/frmReportViewer.h"
#include "requests/frmPostDiet.h"
#include "requests/frmRemarks.h"
#include "shared/GuardedApplication.h"
#include "shell/mdiHemoMenu.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"

#include <QAction>
#include <QDateTime>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <iostream>
#include <string>

namespace {

// The in-patient of today's list, who has a current diet.
const QString kHospNum = QStringLiteral("100107");
const QString kIdNum = QStringLiteral("512007");
// The patient at work, today's out-patient, whose charges the charging workstations post.
const QString kChargeHospNum = QStringLiteral("100109");
const QString kChargeIdNum = QStringLiteral("710001");

// The second user's answer in the access-code dialog, typed as a user types it.
std::function<int(QDialog*)> vouch(const QString& user, const QString& code)
{
    return [user, code](QDialog* dialog) {
        auto* validation = qobject_cast<frmTransaction_UserValidation*>(dialog);
        if (!validation)
            return int(QDialog::Rejected);
        QTest::keyClicks(validation->txtUserID, user);
        QTest::keyClick(validation->txtUserID, Qt::Key_Return);
        QTest::keyClicks(validation->txtAccessCode, code);
        QTest::keyClick(validation->txtAccessCode, Qt::Key_Return);
        return dialog->result();
    };
}

void saveScheduleSheet(RunningProgram& program, const QString& user, const QString& code)
{
    MessageScript& boxes = program.boxes();
    boxes.onDialog([](QDialog* dialog) {
        auto* sheet = qobject_cast<frmNurseReport*>(dialog);
        if (!sheet)
            return int(QDialog::Rejected);
        sheet->show();
        QTest::keyClick(sheet->txtPatient, Qt::Key_Return);
        QTest::mouseClick(sheet->cmdSave, Qt::LeftButton);
        return dialog->result();
    });
    boxes.onDialog([](QDialog* dialog) {
        auto* search = qobject_cast<frmSearchHemoPatients*>(dialog);
        if (!search)
            return int(QDialog::Rejected);
        search->show();
        search->Command1[0]->click();
        if (const int row = GridClicks::rowOf(search->MSHFlexList, kHospNum)) {
            GridClicks::click(search->MSHFlexList, row);
            GridClicks::doubleClick(search->MSHFlexList, row);
        }
        return dialog->result();
    });
    boxes.onDialog(vouch(user, code));
    program.window().mnuPatientSchedule->trigger();
    settleEvents();
}

// The registration's record opened from the hemodialysis list by a click and a double-click on
// its row, as the nurse opens it; false (said on the standard error) where it did not open.
bool openRecord(RunningProgram& program, const QString& hospNum, const QString& idNum)
{
    program.window().mnuHemoList->trigger();
    settleEvents();
    frmHemoList& list = frmHemoList::Get();
    int row = 0;
    for (int r = 1; r < list.MSHFlexList->Rows() && !row; ++r)
        if (list.MSHFlexList->TextMatrix(r, 1) == hospNum && list.MSHFlexList->TextMatrix(r, 2) == idNum)
            row = r;
    if (!row) {
        std::cerr << "the patient is not on the list\n";
        return false;
    }
    GridClicks::click(list.MSHFlexList, row);
    GridClicks::doubleClick(list.MSHFlexList, row);
    settleEvents();
    if (!frmFinal::Loaded()) {
        std::cerr << "the record did not open\n";
        return false;
    }
    return true;
}

void postDiet(RunningProgram& program, const QString& user, const QString& code)
{
    if (!openRecord(program, kHospNum, kIdNum))
        return;
    MessageScript& boxes = program.boxes();
    boxes.onDialog([](QDialog* dialog) {
        auto* diet = qobject_cast<frmPostDiet*>(dialog);
        if (!diet)
            return int(QDialog::Rejected);
        diet->Command1[0]->click();
        return dialog->result();
    });
    boxes.onDialog(vouch(user, code));
    QTest::mouseClick(frmFinal::Get().sendRequests->cmdNextPatient[SendRequestsArea::NewDiet], Qt::LeftButton);
    settleEvents();
}

// The patient at work's Post Charges window, opened from his record; nullptr where it did not open.
frmCharge* openCharges(RunningProgram& program)
{
    // His free laboratory examination, asked of at the record's opening, is not taken.
    program.boxes().answer(vbNo);
    if (!openRecord(program, kChargeHospNum, kChargeIdNum))
        return nullptr;
    QTest::mouseClick(frmFinal::Get().sendRequests->cmdNextPatient[SendRequestsArea::PostCharges], Qt::LeftButton);
    settleEvents();
    if (!frmCharge::Loaded()) {
        std::cerr << "Post Charges did not open\n";
        return nullptr;
    }
    return &frmCharge::Get();
}

// One slip of a session, a laboratory examination and a tablet, typed as the nurse types them and
// saved. The slip the program printed for it, its viewer closed: "SLIP-NUMBER SLIP-DATE", and
// `printedOn` its footer's time; "" where it printed none.
QString saveSlip(RunningProgram& program, frmCharge& charge, QString& printedOn)
{
    for (const char* text : {"DI", "DI01", "1", "LB", "L001", "1", "OM", "M0007", "1"}) {
        charge.txtEntry->selectAll();
        QTest::keyClicks(charge.txtEntry, QString::fromLatin1(text));
        QTest::keyClick(charge.txtEntry, Qt::Key_Return);
        settleEvents();
    }
    QTest::mouseClick(charge.Command1[frmCharge::Save], Qt::LeftButton);
    settleEvents();
    QMdiSubWindow* frame = program.window().mdiArea->activeSubWindow();
    auto* viewer = frame ? qobject_cast<frmReportViewer*>(frame->widget()) : nullptr;
    if (!viewer || viewer->windowTitle() != QLatin1String("Print ChargeSlip"))
        return {};
    const QString slip = viewer->CRViewer1->ReportSource()->plainText();
    printedOn = viewer->CRViewer1->ReportSource()->printedOn();
    frame->close();
    settleEvents();
    const QRegularExpressionMatch shown =
        QRegularExpression(QStringLiteral("Slip #: (\\S+)\\s+Date: ([^\\n]+)")).match(slip);
    return shown.hasMatch() ? shown.captured(1) + u' ' + shown.captured(2).trimmed() : QString();
}

// The record's first heart-station examination ticked in its picker, as the nurse ticks it with the
// space bar, and sent by the record's Save; whether the record has nothing left to send.
bool sendRequest(RunningProgram& program)
{
    SendRequestsArea& orders = *frmFinal::Get().sendRequests;
    QListWidget& others = *orders.lstListOthers;
    int row = -1;
    for (int i = 0; i < others.count() && row < 0; ++i)
        if (ExamListLine::readOtherDepartment(others.item(i)->text()).dept == QLatin1String("HS"))
            row = i;
    if (row < 0) {
        std::cerr << "no heart station among the other departments\n";
        return false;
    }
    MessageScript& boxes = program.boxes();
    boxes.onDialog([&boxes](QDialog* dialog) {
        auto* picker = qobject_cast<ExamPicker*>(dialog);
        if (!picker)
            return int(QDialog::Rejected);
        picker->show();
        boxes.onDialog([](QDialog* remarks) {
            if (auto* window = qobject_cast<frmRemarks*>(remarks))
                QTest::mouseClick(window->Command1, Qt::LeftButton);
            return remarks->result();
        });
        // The first examination not pending for the patient: a pending one is refused in a box.
        for (int row = 0; row < picker->list->count(); ++row) {
            const qsizetype said = boxes.texts().size();
            picker->list->setCurrentRow(row);
            QTest::keyClick(picker->list, Qt::Key_Space);
            settleEvents();
            if (boxes.texts().size() == said)
                break;
        }
        QTest::mouseClick(picker->cmdExit, Qt::LeftButton);
        return 0;
    });
    others.setCurrentRow(row);
    QTest::keyClick(&others, Qt::Key_Space);
    settleEvents();
    if (!orders.hasUnsentOrders()) {
        std::cerr << "no examination was ticked\n";
        return false;
    }
    QTest::mouseClick(orders.cmdSave, Qt::LeftButton);
    settleEvents();
    return !orders.hasUnsentOrders();
}

// A new out-patient typed into New Patient as the clerk types one, and saved; whether the window
// took him.
bool registerPatient(RunningProgram& program)
{
    bool saved = false;
    program.boxes().onDialog([&saved](QDialog* dialog) {
        auto* w = qobject_cast<frmRegister*>(dialog);
        if (!w)
            return int(QDialog::Rejected);
        const auto type = [](QWidget* box, const QString& text, bool enter) {
            box->setFocus();
            QTest::keyClicks(box, text);
            if (enter)
                QTest::keyClick(box, Qt::Key_Return);
        };
        type(w->txtName[0], QStringLiteral("MAGSAYSAY"), false);
        type(w->txtName[1], QStringLiteral("TERESITA"), false);
        type(w->txtName[2], QStringLiteral("DEL ROSARIO"), false);
        type(w->mskBirthDate, QStringLiteral("04121961"), true);
        type(w->txtTown, QStringLiteral("3100"), true);
        type(w->txtNationality, QStringLiteral("01"), true);
        type(w->txtCivil, QStringLiteral("M"), true);
        type(w->txtChief, QStringLiteral("FOR INITIAL HD"), false);
        QTest::mouseClick(w->optClass[0], Qt::LeftButton);
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        saved = w->Unloaded();
        return dialog->result();
    });
    program.window().mnuNew->trigger();
    settleEvents();
    return saved;
}

// Ends 0 when the program started and its Post Charges window opened; every slip it printed, and
// with `wholeDay` the request sent and the patient registered, are on the standard output.
int postCharges(const QString& place, int saves, bool wholeDay)
{
    RunningProgram::Options options;
    options.databasePath = place;
    int exitCode = 1;
    {
        RunningProgram program(options);
        frmCharge* charge = program.started() ? openCharges(program) : nullptr;
        if (charge) {
            std::cout << "clock " << QDateTime::currentDateTime().toString(Qt::ISODate).toStdString() << "\nready"
                      << std::endl;
            std::string go;
            std::getline(std::cin, go);
            for (int i = 0; i < saves; ++i) {
                QString printedOn;
                const QString slip = saveSlip(program, *charge, printedOn);
                if (slip.isEmpty())
                    std::cerr << "save " << i + 1 << " printed no slip\n";
                else
                    std::cout << "saved " << slip.toStdString() << "\nprinted " << printedOn.toStdString() << std::endl;
            }
            if (wholeDay) {
                QTest::mouseClick(charge->Command1[frmCharge::Exit], Qt::LeftButton);
                settleEvents();
                if (sendRequest(program))
                    std::cout << "sent" << std::endl;
                if (registerPatient(program))
                    std::cout << "registered" << std::endl;
            }
            exitCode = 0;
        }
        for (const QString& text : program.boxes().texts())
            std::cerr << text.toStdString() << '\n';
    }
    return exitCode;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvanta"));
    QApplication::setOrganizationName(QStringLiteral("Corvanta"));
    setProgramFont();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--charges"))
        return postCharges(arguments[2], arguments[3].toInt(), false);
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--day"))
        return postCharges(arguments[2], 1, true);
    if (arguments.size() != 4) {
        std::cerr << "usage: corvanta_test_workstation DATABASE USER CODE\n"
                     "       corvanta_test_workstation --charges PLACE SAVES\n"
                     "       corvanta_test_workstation --day PLACE\n";
        return 2;
    }
    RunningProgram::Options options;
    options.databasePath = arguments[1];
    int exitCode = 1;
    {
        RunningProgram program(options);
        if (program.started()) {
            saveScheduleSheet(program, arguments[2], arguments[3]);
            postDiet(program, arguments[2], arguments[3]);
            exitCode = 0;
        }
        for (const QString& text : program.boxes().texts())
            std::cerr << text.toStdString() << '\n';
    }
    return exitCode;
}
