// corvanta_memory_day: the program as the nurse runs it for a day, for the memory benchmark
// (BM_MemoryThroughADay). Its start is the program's own (main.cpp): the main window's load shows
// the sign-on dialog, which this driver answers as a nurse would, typing the name and password into
// the dialog on the screen, checked against the stored hash. Then a day's work through the windows:
// the hemodialysis list, a record with every tab shown, a vital-signs reading saved, a small charge
// slip posted (its slip shown in the viewer), the census of the day in the viewer; every window
// closed, and the program left at rest. It prints the process's memory figures, one "name kB" per
// line (kB of 1024 bytes, as the kernel gives them): each step's, the sign-on's peak, the day's
// work's peak, the peak of both and the resident size at rest ("steady"). It ends with 0; a step
// that cannot be done ends it with 1 and a sentence on stderr.
//
// The database is the program's own choice (CORVANTA_DATABASE); the driver writes into it, so the
// benchmark hands it a copy. Usage: corvanta_memory_day USERID PASSWORD
#include "../ChargeLineCells.h"
#include "base/Controls.h"
#include "base/Forms.h"
#include "base/MsgBox.h"
#include "charging/frmCharge.h"
#include "orders/SendRequestsArea.h"
#include "platform/controls/MSHFlexGrid.h"
#include "record/frmFinal.h"
#include "registration/frmHemoList.h"
#include "reports/frmReportViewer.h"
#include "results/ResultTabsArea.h"
#include "shared/Database.h"
#include "shared/GuardedApplication.h"
#include "shared/modGlobals.h"
#include "shell/mdiHemoMenu.h"
#include "treatment/VitalSignsArea.h"

#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <malloc.h>
#include <stdexcept>

namespace {

// A field of /proc/self/status ("VmRSS", "VmHWM"), in kB as the kernel gives it.
long long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

// What the process holds after a step, for finding which step holds what: resident (anonymous,
// mapped from files: the libraries' code, and shared with the display: the windows' pictures), the
// peak so far, and what the allocator has handed out and what it keeps besides. With
// CORVANTA_MEMORY_MAPS naming a folder, the step's whole map (/proc/self/smaps) goes there too, as
// STEP.smaps, to tell which library, file or block holds what.
void note(const char* step)
{
    const struct mallinfo2 heap = mallinfo2();
    if (const QString folder = qEnvironmentVariable("CORVANTA_MEMORY_MAPS"); !folder.isEmpty()) {
        QFile maps(QStringLiteral("/proc/self/smaps"));
        QFile copy(folder + QLatin1Char('/') + QLatin1String(step) + QStringLiteral(".smaps"));
        if (maps.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly))
            copy.write(maps.readAll());
    }
    std::printf("anon_after_%s %lld\nfile_after_%s %lld\nshared_after_%s %lld\n", step, statusKb("RssAnon"), step,
                statusKb("RssFile"), step, statusKb("RssShmem"));
    std::printf("rss_after_%s %lld\nhwm_after_%s %lld\nheap_used_after_%s %lld\nheap_kept_after_%s %lld\n", step,
                statusKb("VmRSS"), step, statusKb("VmHWM"), step, (long long)(heap.uordblks + heap.hblkhd) / 1024,
                step, (long long)heap.fordblks / 1024);
    std::fflush(stdout);
}

[[noreturn]] void fail(const QString& why)
{
    std::fprintf(stderr, "corvanta_memory_day: %s\n", qPrintable(why));
    std::fflush(nullptr);
    std::_Exit(1);
}

// The nurse's hand, with what the program itself carries: key presses and mouse clicks are events
// sent to the control, as the display's would be, and the program's event loop runs between them.
// (A test library would add its own code to the process, which the program never loads.)

// Runs the event loop for a while: the one-shot timers, the paints and the deferred deletions.
void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void settle(int ms = 50)
{
    runEventsFor(ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // And what the deletions queued in turn.
    QCoreApplication::processEvents();
}

// Whether the window is on the screen (exposed) within five seconds.
bool waitForExposed(QWidget* widget)
{
    QElapsedTimer clock;
    clock.start();
    while (!(widget->windowHandle() && widget->windowHandle()->isExposed())) {
        if (clock.elapsed() > 5000)
            return false;
        runEventsFor(10);
    }
    return true;
}

void typeInto(QWidget* control, const QString& text)
{
    for (const QChar c : text) {
        const int key = c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(control, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(control, &release);
    }
}

void sendMouse(QWidget* control, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(control->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &event);
}

// A left click, in the middle of the control unless a point is given.
void click(QWidget* control, std::optional<QPoint> at = {})
{
    const QPoint point = at.value_or(control->rect().center());
    sendMouse(control, QEvent::MouseButtonPress, point);
    sendMouse(control, QEvent::MouseButtonRelease, point);
}

// The second click of a double click, as the display gives it after a first click.
void secondClick(QWidget* control, QPoint at)
{
    sendMouse(control, QEvent::MouseButtonPress, at);
    sendMouse(control, QEvent::MouseButtonDblClick, at);
    sendMouse(control, QEvent::MouseButtonRelease, at);
}

// Answers the next modal dialog of the given name once it is on the screen and painted, as the
// nurse answers it; the dialog runs its own event loop meanwhile.
void answerDialog(const QString& name, std::function<void(QWidget*)> answer)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != name || !modal->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        if (!waitForExposed(modal))
            fail(name + QStringLiteral(" was not shown"));
        QCoreApplication::processEvents();
        answer(modal);
    });
    poll->start(10);
}

template <typename T>
T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        fail(QStringLiteral("no %1 in %2").arg(QLatin1String(name), parent->objectName()));
    return found;
}

QString g_boxes;

void expectNoBox(const char* step)
{
    if (!g_boxes.isEmpty())
        fail(QStringLiteral("%1 showed a box: %2").arg(QLatin1String(step), g_boxes));
}

void signOn(const QString& user, const QString& password)
{
    answerDialog(QStringLiteral("frmSignOn"), [user, password](QWidget* dialog) {
        note("signon_dialog_painted");
        typeInto(child<QLineEdit>(dialog, "txtUserID"), user);
        typeInto(child<QLineEdit>(dialog, "txtPassword"), password);
        click(child<QPushButton>(dialog, "cmdOK"));
    });
}

// The list's first charge in-patient, double-clicked as the nurse opens a record.
void openRecordFromList(frmHemoList& list)
{
    MSHFlexGrid& grid = *list.MSHFlexList;
    int row = 0;
    for (int r = 1; r < grid.Rows() && !row; ++r)
        if (grid.TextMatrix(r, 7) == QLatin1String("I") && grid.TextMatrix(r, 9) == QLatin1String("H"))
            row = r;
    if (!row)
        fail(QStringLiteral("the hemodialysis list holds no charge in-patient"));
    QTableView* view = grid.view();
    const QModelIndex cell = view->model()->index(row - 1, 1);
    view->scrollTo(cell);
    const QPoint at = view->visualRect(cell).center();
    click(view->viewport(), at);
    secondClick(view->viewport(), at);
    settle();
    if (!frmFinal::Loaded())
        fail(QStringLiteral("the record did not open"));
}

void showEveryTab(ClinicalRecordWindow& record)
{
    for (int tab = 0; tab < record.tabSSTab1->count(); ++tab) {
        record.tabSSTab1->setCurrentIndex(tab);
        settle(20);
    }
    constexpr int kResultsTab = 8;
    record.tabSSTab1->setCurrentIndex(kResultsTab);
    settle(20);
    ResultTabsArea& results = *record.results;
    for (int tab = 0; tab < results.tabSSTab2->count(); ++tab) {
        results.tabSSTab2->setCurrentIndex(tab);
        settle(20);
    }
}

void saveVitalSigns(ClinicalRecordWindow& record)
{
    constexpr int kVitalSignsTab = 7;
    record.tabSSTab1->setCurrentIndex(kVitalSignsTab);
    settle(20);
    VitalSignsArea& vitals = *record.vitalSigns;
    click(vitals.cmdVital[0]);
    const QStringList values = {"140/90", "80", "300", "150", "500", "1.5"};
    for (int i = 0; i < values.size(); ++i) {
        vitals.txtVital[size_t(i)]->clear();
        typeInto(vitals.txtVital[size_t(i)], values[i]);
    }
    typeInto(vitals.txtRemarks, QStringLiteral("STABLE"));
    click(vitals.cmdVital[1]);
    settle();
}

// Two services and a doctor's fee, as the entry leaves complete lines, posted with Save; the slip
// opens in the viewer.
void postSmallSlip(ClinicalRecordWindow& record)
{
    record.tabSSTab1->setCurrentIndex(0);
    settle(20);
    click(record.sendRequests->cmdNextPatient[SendRequestsArea::PostCharges]);
    settle();
    if (!frmCharge::Loaded())
        fail(QStringLiteral("the charge window did not open: ") + g_boxes);
    frmCharge& w = frmCharge::Get();
    MSHFlexGrid& g = *w.mshflexEntry;
    g.setRows(5);
    for (int row = 1; row <= 3; ++row) {
        const bool fee = row == 3;
        ChargeLineCells{fee ? QStringLiteral("MD") : QStringLiteral("DI"), QStringLiteral("DAY%1").arg(row),
                        QStringLiteral("DAY CHARGE LINE %1").arg(row), QString(),
                        fee ? QString() : QStringLiteral("4101-DI")}
            .writeInto(g, row);
    }
    click(w.Command1[ChargingWindow::Save]);
    settle();
}

frmReportViewer* viewerShowing(const QString& title)
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* v = qobject_cast<frmReportViewer*>(w); v && v->windowTitle().contains(title, Qt::CaseInsensitive))
            return v;
    return nullptr;
}

// The day's census through the Reports menu, the dates asked by the date dialog.
void showCensus(mdiHemoMenu& main)
{
    const QDate today = QDate::fromString(
        Db().OpenRecordset(QStringLiteral("SELECT substr(MAX(AdmDate), 1, 10) FROM HEMODIALYSIS..tbHemoMaster")).text(0),
        QStringLiteral("yyyy-MM-dd"));
    if (!today.isValid())
        fail(QStringLiteral("the hospital has no registrations"));
    answerDialog(QStringLiteral("frmReport"), [today](QWidget* dialog) {
        child<QDateTimeEdit>(dialog, "dtpFrom")->setDate(today);
        child<QDateTimeEdit>(dialog, "dtpTo")->setDate(today);
        QPushButton* view = nullptr;
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("&View Report"))
                view = b;
        if (!view)
            fail(QStringLiteral("the date dialog has no View Report"));
        click(view);
    });
    QAction* census = main.mnuReports->findChild<QAction*>(QStringLiteral("mnuCensus"));
    if (!census)
        census = main.findChild<QAction*>(QStringLiteral("mnuCensus"));
    if (!census)
        fail(QStringLiteral("no census in the Reports menu"));
    census->trigger();
    settle(100);
}

void closeAllWindows(mdiHemoMenu& main)
{
    main.mdiArea->closeAllSubWindows();
    settle(100);
    if (!main.mdiArea->subWindowList().isEmpty()) {
        QStringList open;
        for (QMdiSubWindow* w : main.mdiArea->subWindowList())
            open << w->windowTitle();
        fail(QStringLiteral("windows stayed open: ") + open.join(QStringLiteral(", ")));
    }
}

void day(mdiHemoMenu& main)
{
    if (!waitForExposed(&main))
        fail(QStringLiteral("the main window was not shown"));
    settle();
    note("main_window_painted");

    main.mnuHemoList->trigger();
    settle();
    if (!frmHemoList::Loaded())
        fail(QStringLiteral("the hemodialysis list did not open"));
    frmHemoList& list = frmHemoList::Get();
    click(list.Command1[1]);
    settle();
    expectNoBox("the hemodialysis list");
    note("hemo_list");

    openRecordFromList(list);
    // Opening a record may offer the patient's free laboratory examination; the nurse says No.
    g_boxes.clear();
    ClinicalRecordWindow& record = frmFinal::Get();
    showEveryTab(record);
    expectNoBox("the record's tabs");
    note("record_every_tab");

    saveVitalSigns(record);
    expectNoBox("the vital signs' save");
    note("vital_signs_saved");

    postSmallSlip(record);
    expectNoBox("the charge slip's posting");
    if (!viewerShowing(QStringLiteral("ChargeSlip")))
        fail(QStringLiteral("the posted slip was not shown"));
    note("charge_slip_posted");
    frmCharge::Unload();
    settle();

    showCensus(main);
    expectNoBox("the census");
    frmReportViewer* census = viewerShowing(QStringLiteral("CENSUS"));
    if (!census)
        fail(QStringLiteral("the census was not shown"));
    census->repaint();
    settle();
    note("census_shown");
    // By its frame's close box, as the nurse closes it.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(census->parentWidget()))
        frame->close();
    else
        census->close();
    settle();
    note("census_closed");

    // The record leaves by its own Exit; the others close with their windows' frames.
    record.tabSSTab1->setCurrentIndex(0);
    settle(20);
    click(record.sendRequests->cmdExit);
    settle();
    expectNoBox("the record's exit");
    if (frmFinal::Loaded())
        fail(QStringLiteral("the record did not close"));
    closeAllWindows(main);
    note("windows_closed");
    // The program at rest, as the nurse leaves it between two patients.
    settle(2000);
    note("at_rest");
}

} // namespace

int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvanta"));
    QApplication::setOrganizationName(QStringLiteral("Corvanta"));
    if (argc != 3)
        fail(QStringLiteral("usage: corvanta_memory_day USERID PASSWORD"));
    // The nurse says Yes to leaving a record and No to anything else a box asks; what the boxes
    // said is kept, for a step that must show none.
    MessageSeam::setBoxHandler([](const MessageSeam::Box& box) {
        if (box.text == QLatin1String("Do you want to Exit?"))
            return int(vbYes);
        g_boxes += box.text + QLatin1Char('\n');
        return int(vbNo);
    });
    setProgramFont();
    note("start");
    signOn(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    mdiHemoMenu& main = mdiHemoMenu::Get(mdiHemoMenu::Building::OnSignOn);
    note("main_window_built");
    if (!main.Form_Load())
        fail(QStringLiteral("the sign-on failed: ") + g_boxes);
    g_boxes.clear();
    note("signed_on");
    // The sign-on's peak is the password check's work area on top of what the program holds; the
    // peak is set back here, so the day's work has a peak of its own.
    const long long signOnPeak = statusKb("VmHWM");
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        fail(QStringLiteral("the peak could not be set back"));
    clear.close();
    main.showMaximized();
    day(main);
    const long long workPeak = statusKb("VmHWM");
    std::printf("signon_peak %lld\nwork_peak %lld\npeak %lld\nsteady %lld\n", signOnPeak, workPeak,
                std::max(signOnPeak, workPeak), statusKb("VmRSS"));
    std::fflush(stdout);
    std::_Exit(0);
    main.close();
    return 0;
}
