// One workstation of the hospital, for the tests that need several at once: the program started as
// `main` starts it, on the database file named, with the home folder the environment gives it. The
// nurse signs on, and a second user vouches with the access code given for a nurse's schedule sheet
// and for a new diet, each through the menus, clicks and keys of the real windows. Every box the
// program showed is written on the standard error, one line each. Ends 0 when the program started
// and both saves were tried; the test reads the database for what was stored.
//
//   corvanta_test_workstation DATABASE USER CODE
#include "base/Controls.h"
#include "common/frmTransaction_UserValidation.h"
#include "orders/SendRequestsArea.h"
#include "record/frmFinal.h"
#include "registration/GridClicks.h"
#include "registration/frmHemoList.h"
#include "registration/frmNurseReport.h"
#include "registration/frmSearchHemoPatients.h"
#include "requests/frmPostDiet.h"
#include "shared/GuardedApplication.h"
#include "shell/mdiHemoMenu.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <iostream>

namespace {

// The in-patient of today's list, who has a current diet.
const QString kHospNum = QStringLiteral("100107");
const QString kIdNum = QStringLiteral("512007");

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

void postDiet(RunningProgram& program, const QString& user, const QString& code)
{
    program.window().mnuHemoList->trigger();
    settleEvents();
    frmHemoList& list = frmHemoList::Get();
    int row = 0;
    for (int r = 1; r < list.MSHFlexList->Rows() && !row; ++r)
        if (list.MSHFlexList->TextMatrix(r, 1) == kHospNum && list.MSHFlexList->TextMatrix(r, 2) == kIdNum)
            row = r;
    if (!row) {
        std::cerr << "the patient is not on the list\n";
        return;
    }
    GridClicks::click(list.MSHFlexList, row);
    GridClicks::doubleClick(list.MSHFlexList, row);
    settleEvents();
    if (!frmFinal::Loaded()) {
        std::cerr << "the record did not open\n";
        return;
    }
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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvanta"));
    QApplication::setOrganizationName(QStringLiteral("Corvanta"));
    setProgramFont();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        std::cerr << "usage: corvanta_test_workstation DATABASE USER CODE\n";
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
