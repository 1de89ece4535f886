// The workspace's windows as the nurse meets them: the window a closed one was opened from comes
// back as she left it, a frame without a minimise box is never left minimised, and a window's
// activation is seen from its very first showing. At rest the main window's picture goes back to
// the system (the rows under the empty workspace even while the banner types), and the main window
// still shows whole when the screen asks for it again.
#include "base/Forms.h"
#include "support/WindowTeardown.h"

#include <QBackingStore>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <gtest/gtest.h>
#include <cstdint>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

struct Workspace
{
    Workspace()
    {
        main.resize(1200, 800);
        area = new QMdiArea(&main);
        area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
        main.setCentralWidget(area);
        Forms::setMdiArea(area);
        main.show();
    }
    ~Workspace()
    {
        Forms::setMdiArea(nullptr);
        settleEvents();
    }
    // A working window of its own drawn size, loaded as the program loads one.
    QWidget* window(const char* name, QSize drawn = {400, 300})
    {
        auto* w = new QWidget;
        w->setObjectName(QString::fromLatin1(name));
        w->setWindowTitle(QString::fromLatin1(name));
        w->resize(drawn);
        Forms::registerLoaded(w);
        return w;
    }
    static QMdiSubWindow* frame(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }
    QWidget* active() const { return area->activeSubWindow() ? area->activeSubWindow()->widget() : nullptr; }

    QMainWindow main;
    QMdiArea* area = nullptr;
};

TEST(Workspace, ClosingAWindowBringsBackTheOneItWasOpenedFromAsItWas)
{
    Workspace ws;
    QWidget* list = ws.window("list");
    Forms::showChild(list, {.maximised = true});
    QWidget* other = ws.window("registration");
    Forms::showChild(other);
    Forms::bringForward(list);
    QWidget* record = ws.window("record", {700, 500});
    Forms::showChild(record, {.maximised = true, .fixed = true, .closeBox = false});
    QWidget* charge = ws.window("charge");
    Forms::showChild(charge, {.maximised = true, .fixed = true, .closeBox = false});
    QWidget* slip = ws.window("slip");
    Forms::showChild(slip, {.maximised = true});
    settleEvents();
    ASSERT_EQ(ws.active(), slip) << (ws.active() ? ws.active()->objectName().toStdString() : "none");

    struct Step
    {
        QWidget* closed;
        QWidget* back;
    };
    for (const Step& s : {Step{slip, charge}, Step{charge, record}, Step{record, list}}) {
        SCOPED_TRACE(s.closed->objectName().toStdString());
        Forms::unload(s.closed);
        settleEvents();
        EXPECT_EQ(ws.active(), s.back) << (ws.active() ? ws.active()->objectName().toStdString() : "none");
        EXPECT_TRUE(Workspace::frame(s.back)->isMaximized()) << "it comes back maximised, as it was left";
        for (QMdiSubWindow* f : ws.area->subWindowList())
            EXPECT_FALSE(f->isMinimized());
    }
    // Un-maximised, a window opened maximised stands at its own drawn size, not a bare title bar.
    Workspace::frame(list)->showNormal();
    settleEvents();
    EXPECT_GE(list->width(), 400);
    EXPECT_GE(list->height(), 300);
}

TEST(Workspace, AFrameWithoutAMinimiseBoxIsNeverLeftMinimisedAndTheWindowMenuRestoresOthers)
{
    Workspace ws;
    QWidget* fixed = ws.window("fixed");
    Forms::showChild(fixed, {.fixed = true});
    Workspace::frame(fixed)->showMinimized();
    settleEvents();
    EXPECT_FALSE(Workspace::frame(fixed)->isMinimized());

    QWidget* plain = ws.window("plain");
    Forms::showChild(plain);
    Workspace::frame(plain)->showMinimized();
    settleEvents();
    EXPECT_TRUE(Workspace::frame(plain)->isMinimized()) << "the nurse minimised it herself";
    Forms::bringForward(Workspace::frame(plain));
    EXPECT_FALSE(Workspace::frame(plain)->isMinimized());
    EXPECT_EQ(ws.active(), plain);
}

TEST(Workspace, AnActivationHookSeesTheWindowsFirstShowing)
{
    Workspace ws;
    QWidget* first = ws.window("first");
    Forms::showChild(first, {.maximised = true});
    QWidget* charge = ws.window("charge");
    int activations = 0;
    Forms::onActivate(charge, [&activations] { ++activations; });
    Forms::showChild(charge, {.maximised = true, .fixed = true, .closeBox = false});
    settleEvents();
    EXPECT_EQ(activations, 1) << "the list of a window that loads on activation fills as it opens";
    Forms::bringForward(first);
    Forms::bringForward(charge);
    EXPECT_EQ(activations, 2);
}

// The main window as the screen shows it: the picture it keeps for the screen.
QImage onScreen(QWidget& main, const QRect& part = {})
{
    const QRect r = part.isNull() ? QRect(0, 0, -1, -1) : part;
    return main.screen()->grabWindow(main.winId(), r.x(), r.y(), r.width(), r.height()).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(Workspace, AtRestTheMainWindowGivesBackItsPictureAndStillShowsWholeWhenAskedAgain)
{
    struct Case
    {
        const char* name;
        bool leaveOneOpen;
        bool showBeside;   // a window of its own beside the main window (the announcing character)
    };
    // A pause of a minute in the program; here a moment.
    Forms::setPictureRest(300);
    for (const Case& c : {Case{"every window closed", false, false}, Case{"a window still open", true, false},
                          Case{"a window shown beside the main window", false, true}}) {
        SCOPED_TRACE(c.name);
        Workspace ws;
        QWidget beside;
        beside.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        beside.resize(120, 90);
        if (c.showBeside)
            beside.show();
        ws.area->setBackground(QColor(0x20, 0x60, 0xA0));
        auto* banner = new QLabel(QStringLiteral("PENDING REQUESTS"), &ws.main);
        banner->setGeometry(10, 10, 300, 30);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ws.main));
        settleEvents();
        QWidget* list = ws.window("list");
        Forms::showChild(list, {.maximised = true});
        QWidget* record = ws.window("record");
        Forms::showChild(record);
        settleEvents();
        if (!c.leaveOneOpen)
            Forms::unload(list);
        Forms::unload(record);
        settleEvents();
        const QImage before = onScreen(ws.main);
        const QSize full = ws.main.backingStore()->size();
        ASSERT_EQ(full, ws.main.size());

        // The pause starts a second after the last window went.
        QTest::qWait(1600);
        const QSize atRest = ws.main.backingStore()->size();
        if (c.leaveOneOpen || c.showBeside) {
            EXPECT_EQ(atRest, full) << "the program is not at rest: nothing repaints whole";
            continue;
        }
        EXPECT_LT(atRest.width() * atRest.height(), full.width() * full.height() / 100);
        // The screen asks for the window again (another window uncovered it): it shows as before.
        QExposeEvent exposed(QRegion(QRect(QPoint(0, 0), ws.main.size())));
        QCoreApplication::sendEvent(ws.main.windowHandle(), &exposed);
        settleEvents();
        EXPECT_EQ(ws.main.backingStore()->size(), full);
        EXPECT_TRUE(onScreen(ws.main) == before) << "the window is painted whole again";
    }
    Forms::setPictureRest(60000);
}

// Of the main window's picture, the rows' whole pages the system holds, as a share of them.
double residentShare(QWidget& main, int top, int bottom)
{
    const auto* image = static_cast<const QImage*>(main.backingStore()->paintDevice());
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(image->constScanLine(0));
    const std::uintptr_t from = (first + std::uintptr_t(top) * image->bytesPerLine() + page - 1) & ~(page - 1);
    const std::uintptr_t to = (first + std::uintptr_t(bottom) * image->bytesPerLine()) & ~(page - 1);
    std::vector<unsigned char> held((to - from) / page);
    if (held.empty() || mincore(reinterpret_cast<void*>(from), to - from, held.data()) != 0)
        return -1;
    int n = 0;
    for (unsigned char h : held)
        n += h & 1;
    return double(n) / double(held.size());
}

TEST(Workspace, AtRestTheRowsUnderTheEmptyWorkspaceGoBackWhileTheBannerTypesAndArePaintedWhereAsked)
{
    Workspace ws;
    // The announcing character, shown beside the main window while requests are pending.
    QWidget beside;
    beside.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    beside.resize(120, 90);
    beside.show();
    ws.area->setBackground(QColor(0x20, 0x60, 0xA0));
    // The banner types on the toolbar, above the workspace.
    auto* banner = new QLabel;
    banner->setMinimumWidth(300);
    ws.main.addToolBar(QStringLiteral("banner"))->addWidget(banner);
    const QString text = QStringLiteral("There are pending request from Nursing Stations");
    int typed = 0;
    QTimer typing;
    QObject::connect(&typing, &QTimer::timeout, [&] { banner->setText(text.left(++typed % 48)); });
    typing.start(50);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ws.main));
    QWidget* list = ws.window("list");
    Forms::showChild(list, {.maximised = true});
    settleEvents();
    Forms::unload(list);
    settleEvents();
    const QImage before = onScreen(ws.main);
    const QWidget* viewport = ws.area->viewport();
    const int top = viewport->mapTo(&ws.main, QPoint(0, 0)).y();
    const int bottom = top + viewport->height();
    ASSERT_GT(residentShare(ws.main, top, bottom), 0.9);

    // (Only the parts a check needs are read from the picture: a page read comes back as blank.)
    QTest::qWait(1600);
    typing.stop();
    settleEvents();
    ASSERT_GT(typed, 20) << "the banner typed all along";
    EXPECT_LT(residentShare(ws.main, top, bottom), 0.05) << "the workspace's rows went back";
    EXPECT_EQ(ws.main.backingStore()->size(), ws.main.size()) << "the banner's rows stay";
    const QRect bannerRect(banner->mapTo(&ws.main, QPoint(0, 0)), banner->size());
    EXPECT_TRUE(onScreen(ws.main, bannerRect) == ws.main.grab(bannerRect).toImage().convertToFormat(QImage::Format_RGB32))
        << "the banner is painted as it types";

    // Another window uncovered a part of the workspace: that part is painted again, not put back blank.
    const QRect asked(200, top + 100, 240, 160);
    QExposeEvent exposed{QRegion(asked)};
    QCoreApplication::sendEvent(ws.main.windowHandle(), &exposed);
    settleEvents();
    EXPECT_LT(residentShare(ws.main, top, bottom), 0.5) << "only what was asked came back";
    EXPECT_TRUE(onScreen(ws.main, asked) == before.copy(asked));

    // A window opens in the workspace: the rows are painted whole again around it.
    QWidget* record = ws.window("record", {300, 200});
    Forms::showChild(record);
    settleEvents();
    const QRect frame = Workspace::frame(record)->geometry().translated(viewport->mapTo(&ws.main, QPoint(0, 0)));
    const QImage now = onScreen(ws.main);
    for (const QRect& part : QRegion(QRect(0, top, ws.main.width(), bottom - top)).subtracted(frame))
        EXPECT_TRUE(now.copy(part) == before.copy(part)) << "blank at " << part.x() << "," << part.y();
    Forms::unload(record);
    settleEvents();
}

} // namespace

// A window of a fixed size stands at the top left of a maximised frame, as its controls were drawn
// from there, and keeps its size; a window that may grow takes the frame whole.
TEST(Workspace, MaximisedAFixedWindowStandsAtTheTopLeftAndAGrowingOneFillsTheFrame)
{
    Workspace ws;
    QWidget* list = ws.window("list");
    list->setMinimumSize(400, 300);
    Forms::showChild(list, {.maximised = true});
    QWidget* charge = ws.window("charge", {600, 400});
    charge->setFixedSize(600, 400);
    Forms::showChild(charge, {.maximised = true, .fixed = true, .closeBox = false});
    settleEvents();
    QMdiSubWindow* frame = Workspace::frame(charge);
    ASSERT_TRUE(frame->isMaximized());
    EXPECT_EQ(charge->geometry(), QRect(frame->contentsRect().topLeft(), QSize(600, 400)));

    Forms::bringForward(list);
    settleEvents();
    ASSERT_TRUE(Workspace::frame(list)->isMaximized());
    EXPECT_EQ(list->geometry(), Workspace::frame(list)->contentsRect());

    Forms::bringForward(charge);
    frame->showNormal();
    settleEvents();
    EXPECT_EQ(charge->geometry(), frame->contentsRect());
}
