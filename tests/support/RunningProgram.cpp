/*
 * Runs the whole program inside a test process and drives it as a user would. The constructor
 * points settings and printouts at a temporary folder, resets the shared state, settles which
 * hospital to use, queues the sign-on answer and loads the main window; the destructor closes the
 * windows and puts the shared state back. The helpers work through menus, grids and tabs, letting
 * events settle between steps so that queued work is done before the next one. An answer to a
 * dialog is queued in the message script before the action that opens it.
 */
#include "support/RunningProgram.h"

#include "base/DbError.h"
#include "platform/components/ComponentSeam.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/HospitalServer.h"
#include "registration/GridClicks.h"
#include "charging/frmInquireCharges.h"
#include "record/frmFinal.h"
#include "registration/frmHemoList.h"
#include "registration/frmPreviousPatient.h"
#include "results/ResultTabsArea.h"
#include "shared/modGlobals.h"
#include "shell/mdiHemoMenu.h"
#include "support/TestDatabase.h"
#include "support/WindowTeardown.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QUuid>
#include <QTest>

namespace {

// The offscreen platform activates every window it shows, the announcement character too, which
// asks to be shown without activating: on a busy machine it then took the keyboard from a window
// just opened whenever it came up late. The window that had the keyboard gets it back at once.
class ShowsWithoutActivating : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::WindowActivate || !window || !window->isWindow())
            return false;
        if (!window->testAttribute(Qt::WA_ShowWithoutActivating)) {
            // Only windows that may take the keyboard are remembered, so the one restored is never
            // the announcement character itself.
            m_lastActive = window;
        } else if (m_lastActive) {
            // The call is queued so that the present activation is finished first. By then the
            // window may be deleted or hidden, hence the guarded pointer and the visibility check.
            QMetaObject::invokeMethod(
                this, [last = m_lastActive] { if (last && last->isVisible()) last->activateWindow(); },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QPointer<QWidget> m_lastActive;
};

} // namespace

RunningProgram::RunningProgram() : RunningProgram(Options{}) {}

RunningProgram::RunningProgram(const Options& options)
{
    // The path affects only settings objects made afterwards, so both formats are redirected
    // before any of the program runs.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path() + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path() + QStringLiteral("/settings"));
    m_oldPrintouts = qgetenv("CORVANTA_PRINTOUT_DIR");
    qputenv("CORVANTA_PRINTOUT_DIR", printoutFolder().toUtf8());
    ResetGlobals();
    ComponentSeam::reset();
    m_showsWithoutActivating = std::make_unique<ShowsWithoutActivating>();
    // Installed on the application, the filter sees the events of every window, and it has to be
    // there before the first one is shown.
    qApp->installEventFilter(m_showsWithoutActivating.get());

    // A path given in the options wins even in the server lane. Without one, the server lane gets
    // a demo hospital of its own and any other run a file in the temporary folder.
    if (options.databasePath.isEmpty() && onServer()) {
        m_serverHospital = std::make_unique<TestDatabase>(QString(), true);
        m_databasePath = m_serverHospital->path();
    } else {
        m_databasePath =
            options.databasePath.isEmpty() ? m_dir.path() + QStringLiteral("/hospital.sqlite") : options.databasePath;
        // A hospital on a server is made by the administrator's command, never at a workstation. A
        // file the start refuses the program's own start tells, in its box.
        if (!Connection::namesServer(m_databasePath)) {
            try {
                HospitalServer::prepare(m_databasePath, true);
            } catch (const DbError&) {
            }
        }
    }
    if (options.prepare)
        options.prepare(m_databasePath);

    if (options.boxesShown)
        m_boxes.answerShownBoxesWithEnter();
    // A custom answer replaces the default one entirely, so the user and password in the options
    // are then not used here. The default handler copies both, because it is kept in m_boxes and
    // the options are only a reference.
    if (options.signOn)
        m_boxes.onDialog(options.signOn);
    else
        m_boxes.onDialog([user = options.user, password = options.password](QDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("txtUserID"))->setText(user);
            d->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(password);
            d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            return d->result();
        });
    mdiHemoMenu& main = mdiHemoMenu::Get(mdiHemoMenu::Building::OnSignOn);
    // The random name differs for each run, so programs started side by side do not share it.
    main.setStartupOptions({m_databasePath,
                            QStringLiteral("corvanta-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces), {}});
    // The sign-on dialog comes up inside this call, which is why its answer was queued above. When
    // the load fails the main window is not shown and started() stays false.
    m_started = main.Form_Load();
    if (m_started) {
        main.showMaximized();
        settleEvents();
    }
}

QString RunningProgram::secondWorkstationPath() const
{
    // Only a hospital made here on the server has a second log-on; otherwise both workstations use
    // the same path.
    return m_serverHospital ? m_serverHospital->secondWorkstationPath() : m_databasePath;
}

mdiHemoMenu& RunningProgram::window() { return mdiHemoMenu::Get(); }

bool RunningProgram::showOnScreen(QSize size)
{
    mdiHemoMenu& main = window();
    main.showNormal();
    main.setGeometry(QRect(QPoint(0, 0), size));
    // The offscreen platform activates the announcement character as it shows; a window manager
    // leaves the main window active.
    main.activateWindow();
    // The result is taken before the events settle: it tells that the window became active within
    // five seconds, not that it still is.
    const bool active = QTest::qWaitFor([&main] { return Keyboard::hasKeyboard(main); }, 5000);
    settleEvents();
    return active;
}

// The members are destroyed after this body, in reverse order of declaration: the script can still
// answer boxes raised while closing, and the temporary folder goes last.
RunningProgram::~RunningProgram()
{
    if (mdiHemoMenu::Loaded()) {
        mdiHemoMenu& main = mdiHemoMenu::Get();
        main.close();
        // A window that would not close leaves the shutdown to its unload.
        main.Form_Unload();
        mdiHemoMenu::Unload();
    }
    unloadAllWindows();
    settleEvents();
    ComponentSeam::reset();
    ResetGlobals();
    // A null value means the variable was not set before, while an empty one means it was set to
    // nothing, so the two are restored differently.
    if (m_oldPrintouts.isNull())
        qunsetenv("CORVANTA_PRINTOUT_DIR");
    else
        qputenv("CORVANTA_PRINTOUT_DIR", m_oldPrintouts);
}

void RunningProgramTest::SetUp()
{
    program = std::make_unique<RunningProgram>();
    // A fatal failure in SetUp keeps the test body from running; the boxes' texts show why the
    // start failed.
    ASSERT_TRUE(program->started()) << program->boxes().texts().join(u'|').toStdString();
    // The offscreen platform activates the announcement character as it shows; a window manager
    // leaves the main window active.
    backToTheMainWindow();
    program->boxes().clear();
}

void RunningProgramTest::backToTheMainWindow()
{
    main().activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([this] { return Keyboard::hasKeyboard(main()); }, 5000))
        << "the main window stays inactive";
    settleEvents(6, 5);
}

void openFromHemoList(RunningProgram& program, const QString& hospNum, const QString& idNum)
{
    program.window().mnuHemoList->trigger();
    settleEvents(6, 5);
    MSHFlexGrid* grid = frmHemoList::Get().MSHFlexList;
    int row = 0;
    // Row 0 is skipped and doubles as "not found"; the loop stops at the first match, so an empty
    // idNum picks the patient's first listed row.
    for (int r = 1; r < grid->Rows() && !row; ++r)
        if (grid->TextMatrix(r, 1) == hospNum && (idNum.isEmpty() || grid->TextMatrix(r, 2) == idNum))
            row = r;
    // A failed ASSERT leaves only this function, so callers check for themselves that the record
    // was loaded.
    ASSERT_GT(row, 0) << hospNum.toStdString() << " " << idNum.toStdString() << " is listed";
    GridClicks::click(grid, row);
    GridClicks::doubleClick(grid, row);
    settleEvents(6, 5);
}

frmInquireCharges& pickPreviousPatient(RunningProgram& program, const QString& hospNum, const QString& idNum)
{
    program.window().mnuPast->trigger();
    settleEvents(6, 5);
    frmInquireCharges& inquiry = frmInquireCharges::Get();
    // The handler captures the numbers by reference and so relies on running during the click
    // below. It uses EXPECT with explicit returns, because ASSERT cannot be used where a value is
    // returned.
    program.boxes().onDialog([&](QDialog* dialog) {
        auto* previous = qobject_cast<frmPreviousPatient*>(dialog);
        EXPECT_NE(previous, nullptr);
        if (!previous)
            return int(QDialog::Rejected);
        previous->show();
        previous->Command1[0]->click();
        int row = 0;
        for (int r = 1; r < previous->MSHFlexList->Rows() && !row; ++r)
            if (previous->MSHFlexList->TextMatrix(r, 1) == hospNum && previous->MSHFlexList->TextMatrix(r, 2) == idNum)
                row = r;
        EXPECT_GT(row, 0) << idNum.toStdString() << " is among the previous registrations";
        if (row > 0) {
            GridClicks::click(previous->MSHFlexList, row);
            GridClicks::doubleClick(previous->MSHFlexList, row);
        }
        return dialog->result();
    });
    QTest::mouseClick(inquiry.cmdOption[0], Qt::LeftButton);
    settleEvents(6, 5);
    return inquiry;
}

void openPatientAtWork(RunningProgram& program)
{
    // Queued first, because the question is asked while the record is opening.
    program.boxes().answer(vbNo);
    openFromHemoList(program, QStringLiteral("100109"), QStringLiteral("710001"));
    EXPECT_TRUE(frmFinal::Loaded()) << program.boxes().texts().join(u'|').toStdString();
    program.boxes().clear();
}

void openLaboratoryResults(RunningProgram& program, const QString& hospNum)
{
    openFromHemoList(program, hospNum);
    ASSERT_TRUE(frmFinal::Loaded()) << program.boxes().texts().join(u'|').toStdString();
    ResultTabsArea& area = *frmFinal::Get().results;
    frmFinal::Get().tabSSTab1->setCurrentIndex(8);
    area.tabSSTab2->setCurrentIndex(ResultTab::Laboratory);
    settleEvents(6, 5);
    // Two rows are the least that make row 1, clicked next, exist below row 0.
    ASSERT_GE(area.mshflexLab->Rows(), 2);
    GridClicks::click(area.mshflexLab, 1);
    settleEvents(6, 5);
}
