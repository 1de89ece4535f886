#pragma once
#include "support/Keyboard.h"
#include "support/MessageScript.h"

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

class mdiHemoMenu;
class TestDatabase;

// The program as `main` starts it: the main window made as the program makes it, its own load
// (the sign-on dialog answered with a user of the database, the unit's context, every outside
// component made and connected by the start-up's own chain, the first poll), then shown maximised
// with its real menus and toolbar. It runs on a fresh demo hospital in a folder of its own (the
// per-user settings, the printouts and the single-copy lock included; in the server lane a demo
// hospital on the run's server), or on the hospital `databasePath` names, which another workstation
// may share (a file made the demo hospital when missing, a server's taken as it is);
// `prepare` may change the file before the program opens it. A window that asks to be shown without
// taking the keyboard (the announcement character) leaves it where it was, as a window manager does
// and the offscreen platform does not. Ending it closes the main window as the user does.
class RunningProgram
{
public:
    struct Options
    {
        QString user = QStringLiteral("NURSE");
        QString password = QStringLiteral("corvanta");
        QString databasePath;
        std::function<void(const QString& databasePath)> prepare;
        // How the sign-on dialog is answered: by default its boxes are filled with the user and
        // password above and OK is clicked.
        std::function<int(QDialog*)> signOn;
        // On an X display, every box from the start (the sign-on's and the start-up's too) shown
        // as the program shows it and answered with Enter (MessageScript::answerShownBoxesWithEnter).
        bool boxesShown = false;
    };

    RunningProgram();
    explicit RunningProgram(const Options& options);
    ~RunningProgram();

    // False when the start-up refused or failed; the boxes say why.
    bool started() const { return m_started; }
    mdiHemoMenu& window();
    // The main window at the workstation's screen size (maximised there), given the keyboard as a
    // window manager leaves it at the start; false when the window system never made it active.
    bool showOnScreen(QSize size = QSize(1366, 768));
    MessageScript& boxes() { return m_boxes; }
    QString databasePath() const { return m_databasePath; }
    // The hospital as another workstation of the unit names it (on a server, a log-on of its own).
    QString secondWorkstationPath() const;
    QString printoutFolder() const { return m_dir.path() + QStringLiteral("/printouts"); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_serverHospital;
    QString m_databasePath;
    MessageScript m_boxes;
    std::unique_ptr<QObject> m_showsWithoutActivating;
    QByteArray m_oldPrintouts;
    bool m_started = false;
};

// A test of the program as `main` starts it, the keyboard with its main window as a window manager
// leaves it after the start; the program ends after each test.
class RunningProgramTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override { program.reset(); }

    mdiHemoMenu& main() { return program->window(); }
    // The keyboard given back to the main window, once the window system has it there.
    void backToTheMainWindow();

    std::unique_ptr<RunningProgram> program;
};

// The hemodialysis list from the main window's menu, and the registration of these numbers (the
// patient's first listed when no admission number is given) opened by a click and a double-click on
// its row, as the nurse opens a record.
void openFromHemoList(RunningProgram& program, const QString& hospNum, const QString& idNum = {});

// View Previous Patient > Search Hemo Patient: the inquiry of charges opened from the main window's
// menu, and its previous patients list given a click and a double-click on the row of this
// registration. The inquiry is left open for the caller, who closes it (its Exit) when done.
class frmInquireCharges;
frmInquireCharges& pickPreviousPatient(RunningProgram& program, const QString& hospNum, const QString& idNum);
// The record of the patient at work (RAMOS, FELIPE, today's visit) opened so, his free laboratory
// examination not taken, and the boxes met on the way cleared; the caller checks that it loaded.
void openPatientAtWork(RunningProgram& program);
// The charge record of this patient opened so, on its laboratory results with the first row picked.
void openLaboratoryResults(RunningProgram& program, const QString& hospNum);

// The next modal window the script meets, which must be a W, shown and active as the nurse sees it,
// then left to `act` (on an X display while it is up, in its own event loop: `Keyboard::atModalWindow`).
template <typename W>
void onNextWindow(MessageScript& boxes, std::function<void(W&)> act)
{
    boxes.onDialog([act = std::move(act)](QDialog* dialog) {
        auto* window = qobject_cast<W*>(dialog);
        EXPECT_NE(window, nullptr);
        if (!window)
            return dialog->result();
        return Keyboard::atModalWindow(*window, [&] { act(*window); });
    });
}
