#include "base/Forms.h"

#include <QApplication>
#include <QBackingStore>
#include <QBoxLayout>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QMdiArea>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmapCache>
#include <QScreen>
#include <QShortcut>
#include <QStyleOptionFrame>
#include <QStyleOptionTitleBar>
#include <QStylePainter>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/mman.h>
#include <unistd.h>

#include <qpa/qplatformwindow_p.h>
#include <xcb/xcb.h>

namespace Forms {
namespace {
QList<QPointer<QWidget>>& registry()
{
    static QList<QPointer<QWidget>> list;
    return list;
}
QPointer<QMdiArea>& area()
{
    static QPointer<QMdiArea> a;
    return a;
}

// The direct child of `parent` that is a T, one of the helpers below: they have no meta-object of
// their own, so findChild would take any child object for one.
template <typename T>
T* helperOf(const QObject* parent)
{
    for (QObject* child : parent->children())
        if (auto* helper = dynamic_cast<T*>(child))
            return helper;
    return nullptr;
}

// Puts a frame back at its place whenever it is moved or shown elsewhere.
class KeepPlace : public QObject
{
public:
    KeepPlace(QMdiSubWindow* frame, QPoint place) : QObject(frame), m_place(place) { frame->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Show) {
            auto* frame = static_cast<QWidget*>(watched);
            if (frame->pos() != m_place)
                frame->move(m_place);
        }
        return false;
    }

private:
    QPoint m_place;
};

// The size a window's picture is given back to: the least a window's picture can be.
constexpr QSize kNoPicture(1, 1);

std::function<void()>& releaseAtRest()
{
    static std::function<void()> release;
    return release;
}

// The part of a window the screen asks for again.
QRegion askedRegion(const QExposeEvent* event)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return event->region();
    QT_WARNING_POP
}

// A shown window keeps a picture of itself, as large as the window (8 MB for the main window
// maximised on a 1920x1080 screen), to put back whatever part of it the screen asks for again.
// Given back at rest, the screen goes on showing the window; this puts the picture back, the whole
// window painted again, when the screen asks for a part before anything has changed.
class RepaintWhenPictureGone : public QObject
{
public:
    RepaintWhenPictureGone(QWindow* handle, QWidget* window) : QObject(handle), m_window(window)
    {
        handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && m_window)
            if (const QBackingStore* store = m_window->backingStore(); store && store->size() != m_window->size())
                m_window->update();
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

// The part of the main window's picture that lies under the empty workspace (7-8 MB of the 8 MB
// maximised on a 1920x1080 screen). While requests are pending the banner types a character every
// 50 ms and the main window keeps its picture to paint it in; the workspace's rows of it serve
// nobody until the screen asks for a part of them again or a window opens there. A second after
// the last window went they go back to the system (shared with the display server, they go from
// both), and the screen goes on showing them. From then on what the screen asks for is painted
// again before it is put back, and the first window to open in the workspace, or a new size,
// paints the rows whole again.
class WorkspaceRowsGone : public QObject
{
public:
    // Gives back the rows under the workspace of its main window, when it has a picture drawn in
    // the program's memory.
    static void giveBack(QMdiArea* workspace)
    {
        QWidget* main = workspace ? workspace->window() : nullptr;
        QWindow* handle = main ? main->windowHandle() : nullptr;
        if (!handle || !main->isVisible() || main->isMinimized())
            return;
        const QWidget* viewport = workspace->viewport();
        const QRect rows(0, viewport->mapTo(main, QPoint(0, 0)).y(), main->width(), viewport->height());
        if (!release(main, rows))
            return;
        auto* watch = helperOf<WorkspaceRowsGone>(handle);
        if (!watch)
            watch = new WorkspaceRowsGone(handle, main, workspace);
        watch->m_rows = rows;
        watch->m_gone = true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_gone || !m_main)
            return false;
        switch (event->type()) {
        case QEvent::Expose:
            // The screen asks for a part of the window: painted before Qt puts it back from the picture.
            if (watched == parent())
                if (const QRegion asked = askedRegion(static_cast<QExposeEvent*>(event)); !asked.isEmpty())
                    paintAgain(asked);
            break;
        case QEvent::ChildAdded:
            // A window opens in the workspace: what it and the workspace paint from now on builds on
            // a whole picture (moving or scrolling copies from it).
            if (m_workspace && watched == m_workspace->viewport()) {
                paintAgain(m_rows);
                m_gone = false;
            }
            break;
        case QEvent::Resize:
            // A new size is a new picture, painted whole.
            if (watched == m_main)
                m_gone = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    WorkspaceRowsGone(QWindow* handle, QWidget* main, QMdiArea* workspace)
        : QObject(handle), m_main(main), m_workspace(workspace)
    {
        handle->installEventFilter(this);
        main->installEventFilter(this);
        workspace->viewport()->installEventFilter(this);
    }

    // A part of the main window painted again into its picture. Marked on the main window alone, Qt
    // paints the main window's own background there and leaves the controls over it as they are
    // in the picture; each one under the part is marked.
    void paintAgain(const QRegion& part)
    {
        m_main->update(part);
        for (QWidget* w : m_main->findChildren<QWidget*>()) {
            if (w->isWindow() || !w->isVisible())
                continue;
            if (const QRegion own = part.translated(-w->mapTo(m_main.data(), QPoint(0, 0))) & w->rect(); !own.isEmpty())
                w->update(own);
        }
    }

    // The whole pages of the picture's rows; the picture stays as large as the window.
    static bool release(QWidget* main, const QRect& rows)
    {
        QBackingStore* store = main->backingStore();
        if (!store || store->size() != main->size())
            return false;
        QPaintDevice* device = store->paintDevice();
        if (!device || device->devType() != QInternal::Image)
            return false;
        const auto* image = static_cast<const QImage*>(device);
        if (image->isNull())
            return false;
        const qreal ratio = image->devicePixelRatio();
        const int top = std::clamp(int(std::ceil(rows.top() * ratio)), 0, image->height());
        const int bottom = std::clamp(int(std::floor((rows.bottom() + 1) * ratio)), top, image->height());
        const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        const auto first = reinterpret_cast<std::uintptr_t>(image->constScanLine(0));
        const std::uintptr_t from = (first + std::uintptr_t(top) * image->bytesPerLine() + page - 1) & ~(page - 1);
        const std::uintptr_t to = (first + std::uintptr_t(bottom) * image->bytesPerLine()) & ~(page - 1);
        if (to <= from)
            return false;
        void* at = reinterpret_cast<void*>(from);
        // A picture shared with the display server is taken out of the memory both map; one of the
        // program's own is simply dropped. Either reads as blank until painted again.
        return madvise(at, to - from, MADV_REMOVE) == 0 || madvise(at, to - from, MADV_DONTNEED) == 0;
    }

    QPointer<QWidget> m_main;
    QPointer<QMdiArea> m_workspace;
    QRect m_rows;
    bool m_gone = false;
};

// The workspace holds no window.
bool workspaceEmpty()
{
    const QMdiArea* a = area();
    return a && a->subWindowList().isEmpty();
}

// At rest: the workspace holds no window and nothing is shown beside the main window.
bool atRest()
{
    const QMdiArea* a = area();
    if (!a || !a->subWindowList().isEmpty())
        return false;
    const QList<QWidget*> shown = QApplication::topLevelWidgets();
    return std::none_of(shown.begin(), shown.end(), [main = a->window()](QWidget* w) { return w != main && w->isVisible(); });
}

// The pictures of the windows, shown or hidden, go back to the system; the next paint of a window
// takes a new one.
void giveBackWindowPictures()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        QBackingStore* store = w->backingStore();
        QWindow* handle = w->windowHandle();
        if (!store || !handle || store->size() == kNoPicture)
            continue;
        if (!helperOf<RepaintWhenPictureGone>(handle))
            new RepaintWhenPictureGone(handle, w);
        store->resize(kNoPicture);
    }
}

int& pictureRestMs()
{
    static int ms = 60000;
    return ms;
}

// A window's controls, and what it showed (a record's grids, a long report's lines), are a great
// many small blocks. Once they are freed the allocator keeps their pages, and the program would hold
// its largest window of the day until it ends: once windows have gone, and none for a while (the
// giving back takes a millisecond or two, which nobody should wait for between two windows), the
// pages go back to the system.
// The windows' pictures go later, once the workspace has stayed empty for a longer while: memory
// given back is memory faulted in again, and the main window's next paint then takes a new picture
// of 8 MB and paints itself whole (tens of milliseconds on a busy machine, against one or two), which
// is worth paying only after a real pause.
void giveBackFreedMemory()
{
    // The application's: a window that goes after the application has gone starts nothing.
    static QPointer<QTimer> idle;
    static QPointer<QTimer> pause;
    if (!idle) {
        if (!QCoreApplication::instance())
            return;
        idle = new QTimer(QCoreApplication::instance());
        idle->setSingleShot(true);
        idle->setInterval(1000);
        pause = new QTimer(QCoreApplication::instance());
        pause->setSingleShot(true);
        QObject::connect(idle, &QTimer::timeout, [] {
            if (releaseAtRest())
                releaseAtRest()();
            // What the style drew for the windows that went; drawn again when asked.
            QPixmapCache::clear();
#ifdef __GLIBC__
            malloc_trim(0);
#endif
            if (workspaceEmpty())
                WorkspaceRowsGone::giveBack(area());
            if (atRest())
                pause->start(pictureRestMs());
        });
        QObject::connect(pause, &QTimer::timeout, [] {
            if (atRest())
                giveBackWindowPictures();
        });
    }
    pause->stop();
    idle->start();
}

// A frame without a minimise box is never left minimised: nothing would bring it back. The workspace
// gives it back the state it had.
class NeverMinimised : public QObject
{
public:
    explicit NeverMinimised(QMdiSubWindow* frame) : QObject(frame) { frame->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            auto* frame = static_cast<QMdiSubWindow*>(watched);
            const bool wasMaximised = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMaximized;
            if (frame->isMinimized())
                QTimer::singleShot(0, frame, [frame, wasMaximised] {
                    if (frame->isMinimized())
                        wasMaximised ? frame->showMaximized() : frame->showNormal();
                });
        }
        return false;
    }
};

// How many times a window was brought to the front by the program: a window that comes forward
// after another has gone stands aside for one brought forward meanwhile.
quint64& broughtForwardCount()
{
    static quint64 count = 0;
    return count;
}

// Closing a working window brings back the one the user came from, as she left it: the frame that
// was active when it opened, when that one is still open, maximised or at the place and size it
// had. The workspace would otherwise take the next frame in its own order. A window the program
// brought forward after the frame went (a record opened again for another patient) stays in front.
class ReturnToOpener : public QObject
{
public:
    ReturnToOpener(QMdiSubWindow* frame, QMdiSubWindow* opener)
        : QObject(frame), m_opener(opener), m_maximised(opener->isMaximized()), m_geometry(opener->geometry())
    {
        frame->installEventFilter(this);
        // Where the keyboard was in the opener when the frame came in front: the button that
        // opened it, then wherever the user left the opener for it.
        if (QWidget* focus = QApplication::focusWidget(); focus && opener->isAncestorOf(focus))
            m_control = focus;
        connect(frame, &QMdiSubWindow::aboutToActivate, this, [this] {
            if (m_opener && m_opener->focusWidget())
                m_control = m_opener->focusWidget();
        });
    }
    // The frame goes: once the workspace has let it go (until then it holds the main window's
    // title as its own), the opener comes back when the frame was the one in front, and the
    // keyboard with it to the control that had it there.
    ~ReturnToOpener() override
    {
        if (!m_opener || (!m_leftInFront && !m_closedInFront))
            return;
        QTimer::singleShot(0, m_opener, [opener = m_opener, maximised = m_maximised, geometry = m_geometry,
                                         count = m_countWhenLeft, bringBack = m_leftInFront, control = m_control] {
            if (!opener || !opener->isVisible() || broughtForwardCount() != count)
                return;
            if (bringBack) {
                if (opener->isMinimized())
                    opener->showNormal();
                if (maximised && !opener->isMaximized()) {
                    opener->showMaximized();
                } else if (!maximised && opener->isMaximized()) {
                    opener->showNormal();
                    opener->setGeometry(geometry);
                }
                bringForward(opener.data());
            }
            // Not where the window system's activation meanwhile put it: a frame closed while
            // another window had the keyboard left the main window's with the first control of the
            // Tab order, which the activation given back kept.
            const QMdiArea* workspace = opener->mdiArea();
            if (control && workspace && workspace->activeSubWindow() == opener && opener->isAncestorOf(control) &&
                control->isVisible() && control->isEnabled())
                control->setFocus(Qt::OtherFocusReason);
        });
    }

protected:
    // A frame is hidden as it closes, and for a moment as the workspace changes its state: only
    // the hiding that ends with the frame gone counts.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* frame = static_cast<QMdiSubWindow*>(watched);
        if (event->type() == QEvent::Close) {
            m_closedInFront = frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame;
            m_countWhenLeft = broughtForwardCount();
        } else if (event->type() == QEvent::Hide && !event->spontaneous()) {
            m_leftInFront = frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame;
            m_countWhenLeft = broughtForwardCount();
        } else if (event->type() == QEvent::Show)
            m_leftInFront = false;
        return false;
    }

private:
    QPointer<QMdiSubWindow> m_opener;
    bool m_maximised;
    QRect m_geometry;
    bool m_leftInFront = false;
    bool m_closedInFront = false;
    quint64 m_countWhenLeft = 0;
    QPointer<QWidget> m_control;
};

// A frame that has only ever been maximised (opened so) has no size of its own: the first time it
// is un-maximised it takes the window's drawn size, not a bare title bar.
class DrawnSizeOnRestore : public QObject
{
public:
    DrawnSizeOnRestore(QMdiSubWindow* frame, QWidget* window, QSize drawn)
        : QObject(frame), m_window(window), m_drawn(drawn)
    {
        frame->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowStateChange)
            return false;
        auto* frame = static_cast<QMdiSubWindow*>(watched);
        const bool wasMaximised = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMaximized;
        if (!frame->isMaximized() && !frame->isMinimized() && !wasMaximised) {
            deleteLater();   // it has had a normal size of its own from the start
            return false;
        }
        if (wasMaximised && !frame->isMaximized() && !frame->isMinimized()) {
            QTimer::singleShot(0, frame, [frame, window = m_window, drawn = m_drawn] {
                if (window && !frame->isMaximized() && !frame->isMinimized())
                    frame->resize(frame->size() - window->size() + drawn);
            });
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QSize m_drawn;
};

// A window of one size only, its controls drawn from its top left corner, stands there in a frame
// larger than itself (maximised with the others): the frame's own layout would centre it below an
// empty band. A window that may grow keeps filling its frame.
void keepFixedWindowTopLeft(QMdiSubWindow* frame, QWidget* window)
{
    auto* layout = qobject_cast<QBoxLayout*>(frame->layout());
    if (!layout || window->minimumSize() != window->maximumSize())
        return;
    layout->setAlignment(window, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch();
}

// The keys that close a frame, as the close box does: Ctrl+F4 for every frame that has one, Escape
// too for a window that only shows something. The frame's own menu shows Ctrl+F4 beside its Close
// item; the item answers the key only while the menu is open (two answers to one key are none).
void addClosingKeys(QMdiSubWindow* frame, const ChildFrame& options)
{
    const QKeySequence closeKey(Qt::CTRL | Qt::Key_F4);
    if (const QMenu* menu = frame->systemMenu())
        for (QAction* item : menu->actions())
            if (item->shortcuts().contains(closeKey))
                item->setShortcutContext(Qt::WidgetShortcut);
    QList<QKeySequence> keys;
    if (options.closeBox)
        keys << closeKey;
    if (options.closeOnEscape)
        keys << QKeySequence(Qt::Key_Escape);
    for (const QKeySequence& key : std::as_const(keys)) {
        auto* shortcut = new QShortcut(key, frame);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, frame, &QWidget::close);
    }
}

// A frame that opens at a size of its own stands whole within the workspace: the workspace places a
// new frame clear of the others at the size it gives it first, and the window's drawn size then
// reaches past the workspace's right or lower edge (a frame kept at a place of its own stays there).
void keepWithinWorkspace(QMdiSubWindow* frame)
{
    const QMdiArea* workspace = frame->mdiArea();
    if (!workspace || frame->isMaximized())
        return;
    const QRect room = workspace->viewport()->rect();
    QRect placed = frame->geometry();
    placed.moveRight(std::min(placed.right(), room.right()));
    placed.moveBottom(std::min(placed.bottom(), room.bottom()));
    placed.moveLeft(std::max(placed.left(), room.left()));
    placed.moveTop(std::max(placed.top(), room.top()));
    if (placed.topLeft() != frame->pos())
        frame->move(placed.topLeft());
}

bool takesTabKeyWithin(const QWidget* within, QWidget* w)
{
    return w && within->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// The control of a window that takes the keyboard when the window comes to the front: the one that
// had it last, else the first the Tab key reaches.
QWidget* keyboardControl(QWidget* window)
{
    if (QWidget* last = window->focusWidget(); takesTabKeyWithin(window, last))
        return last;
    return firstTabStop(window);
}

// The window in front has the keyboard. The workspace gives an activated frame the focus its window
// last had; a window opened from the menu bar, whose key held the focus for a moment, is left
// without it: its keys dead, and Tab walking a window behind it and bringing that one forward. A
// window opened afresh it gives the first control that takes the focus at all, a box that takes no
// typing among them (the record's header): the keyboard goes on to where the Tab key starts.
void giveKeyboard(QMdiSubWindow* frame)
{
    QWidget* window = frame->widget();
    QWidget* keys = QApplication::focusWidget();
    if (!window || (keys && frame->isAncestorOf(keys) && takesTabKeyWithin(window, keys))
        || frame->mdiArea()->activeSubWindow() != frame)
        return;
    if (QWidget* control = keyboardControl(window))
        control->setFocus(Qt::ActiveWindowFocusReason);
}

void applyFrame(QMdiSubWindow* frame, const ChildFrame& options)
{
    addClosingKeys(frame, options);
    if (options.fixed)
        new NeverMinimised(frame);
    if (options.fixed || !options.closeBox) {
        Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (!options.fixed)
            flags |= Qt::WindowMinMaxButtonsHint;
        if (options.closeBox)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        frame->setWindowFlags(flags);
    }
    if (options.keepAt) {
        frame->move(*options.keepAt);
        new KeepPlace(frame, *options.keepAt);
    }
}
} // namespace

void registerLoaded(QWidget* window)
{
    registry().append(window);
    QObject::connect(window, &QObject::destroyed, [window] {
        unregister(window);
        giveBackFreedMemory();
    });
}

void unregister(QWidget* window)
{
    auto& list = registry();
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (list[i].isNull() || list[i].data() == window)
            list.removeAt(i);
}

QList<QWidget*> loaded()
{
    QList<QWidget*> out;
    for (const auto& w : std::as_const(registry()))
        if (w)
            out << w.data();
    return out;
}

namespace {
// The main window shows the window in front of its workspace: that window's title in its own when
// the window is maximised ("Corvanta - [Clinical Procedures]", the program's caption otherwise),
// and in the menu bar's corners that window's own buttons, when it has them. The workspace's frames
// leave a maximised window's buttons there, and its name in the title, while a window without
// buttons (the record, Post Charges) or one not maximised stands in front of it; the buttons would
// act on the window behind.
class MainWindowFront : public QObject
{
public:
    explicit MainWindowFront(QMdiArea* workspace)
        : QObject(workspace), m_workspace(workspace), m_main(workspace->window()), m_caption(m_main->windowTitle())
    {
        m_main->installEventFilter(this);
        connect(workspace, &QMdiArea::subWindowActivated, this, &MainWindowFront::putRightLater);
    }
    static MainWindowFront* of(const QMdiArea* workspace) { return workspace ? helperOf<MainWindowFront>(workspace) : nullptr; }
    void follow(QMdiSubWindow* frame)
    {
        connect(frame, &QMdiSubWindow::windowStateChanged, this, &MainWindowFront::putRightLater);
        connect(frame, &QWidget::windowTitleChanged, this, &MainWindowFront::putRightLater);
        connect(frame, &QObject::destroyed, this, &MainWindowFront::putRightLater);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_main && event->type() == QEvent::WindowTitleChange && !m_writing)
            putRightLater();
        return false;
    }

private:
    // The frame in front, also while a dialog has the keyboard.
    QMdiSubWindow* front() const { return m_workspace ? m_workspace->currentSubWindow() : nullptr; }

    QString wantedTitle() const
    {
        const QMdiSubWindow* shown = front();
        if (!shown || !shown->isVisible() || !shown->isMaximized() || shown->windowTitle().isEmpty())
            return m_caption;
        return m_caption.isEmpty() ? shown->windowTitle() : QStringLiteral("%1 - [%2]").arg(m_caption, shown->windowTitle());
    }

    void clearOthersButtons()
    {
        auto* main = qobject_cast<QMainWindow*>(m_main.data());
        auto* bar = main ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
        if (!bar)
            return;
        const QMdiSubWindow* shown = front();
        for (QMdiSubWindow* frame : m_workspace->subWindowList()) {
            if (frame == shown)
                continue;
            for (const auto& [corner, buttons] : {std::pair{Qt::TopRightCorner, frame->maximizedButtonsWidget()},
                                                  std::pair{Qt::TopLeftCorner, frame->maximizedSystemMenuIconWidget()}})
                if (buttons && bar->cornerWidget(corner) == buttons) {
                    bar->setCornerWidget(nullptr, corner);
                    buttons->hide();
                }
        }
    }

    void putRight()
    {
        m_queued = false;
        if (!m_main || !m_workspace)
            return;
        // Once the buttons are gone, their frame no longer writes its name into the title.
        clearOthersButtons();
        if (const QString title = wantedTitle(); m_main->windowTitle() != title) {
            m_writing = true;
            m_main->setWindowTitle(title);
            m_writing = false;
        }
    }
    void putRightLater()
    {
        if (m_queued)
            return;
        m_queued = true;
        QTimer::singleShot(0, this, &MainWindowFront::putRight);
    }

    QPointer<QMdiArea> m_workspace;
    QPointer<QWidget> m_main;
    QString m_caption;
    bool m_queued = false;
    bool m_writing = false;
};
} // namespace

void setMdiArea(QMdiArea* a)
{
    area() = a;
    // Each frame keeps the state the nurse gave it: a window opened or brought forward over a
    // maximised one leaves that one maximised, and is not maximised in its turn (the workspace
    // would otherwise keep one maximised frame at a time, restoring the one behind).
    if (a && !MainWindowFront::of(a)) {
        a->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
        new MainWindowFront(a);
    }
}
QMdiArea* mdiArea() { return area().data(); }

namespace {
// Watches a window for its activation, and its workspace frame from the moment it has one: the
// frame is made and activated before the window inside it gets its first Show event, and the
// activation that opens the window is one of those the window must see.
// A window's work on each activation. An activation that comes while showChild still places the
// window's frame (the workspace activates a frame as it shows it) waits until the frame stands where
// it opens: a box the work raises then stands over the window in its place, drawn whole, not over a
// frame half laid out.
class ActivationWatch : public QObject
{
public:
    ActivationWatch(QWidget* window, std::function<void()> activate)
        : QObject(window), m_window(window), m_activate(std::move(activate))
    {
        setObjectName(QStringLiteral("ActivationWatch"));
        window->installEventFilter(this);
        followFrame();
    }

    // While `placing`, activations wait; placed, the one that came meanwhile runs.
    void setPlacing(bool placing)
    {
        m_placing = placing;
        if (placing || !m_waiting)
            return;
        m_waiting = false;
        m_activate();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::WindowActivate && m_window->isWindow())
            activate();
        if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
            followFrame();
        return false;
    }

private:
    void activate()
    {
        if (m_placing)
            m_waiting = true;
        else
            m_activate();
    }

    void followFrame()
    {
        auto* frame = qobject_cast<QMdiSubWindow*>(m_window->parentWidget());
        if (!frame || frame == m_frame)
            return;
        if (m_frame)
            disconnect(m_frame, nullptr, this, nullptr);
        m_frame = frame;
        connect(frame, &QMdiSubWindow::aboutToActivate, this, [this] { activate(); });
    }

    QWidget* m_window;
    std::function<void()> m_activate;
    QPointer<QMdiSubWindow> m_frame;
    bool m_placing = false;
    bool m_waiting = false;
};

// The activation work of a window held while showChild places its frame, and run once it is placed.
class PlacingFrame
{
public:
    explicit PlacingFrame(QWidget* window)
    {
        for (ActivationWatch* watch :
             window->findChildren<ActivationWatch*>(QStringLiteral("ActivationWatch"), Qt::FindDirectChildrenOnly)) {
            watch->setPlacing(true);
            m_watches << watch;
        }
    }
    ~PlacingFrame() { placed(); }

    void placed()
    {
        for (const QPointer<ActivationWatch>& watch : std::exchange(m_watches, {}))
            if (watch)
                watch->setPlacing(false);
    }

private:
    QList<QPointer<ActivationWatch>> m_watches;
};
} // namespace

void onActivate(QWidget* window, std::function<void()> activate) { new ActivationWatch(window, std::move(activate)); }

void showChild(QWidget* window, const ChildFrame& options)
{
    QMdiArea* a = mdiArea();
    if (!a) {
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
    PlacingFrame placing(window);
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!frame) {
        QMdiSubWindow* opener = a->activeSubWindow();
        // The size the window was drawn at; the workspace would otherwise give a window without a
        // layout of its own a frame's bare minimum.
        const QSize drawn = window->size();
        frame = a->addSubWindow(window);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setWindowIcon(window->windowIcon());
        applyFrame(frame, options);
        if (MainWindowFront* shown = MainWindowFront::of(a))
            shown->follow(frame);
        keepFixedWindowTopLeft(frame, window);
        if (opener)
            new ReturnToOpener(frame, opener);
        window->show();
        new DrawnSizeOnRestore(frame, window, drawn);
        if (options.maximised || (options.maximisedWithFront && opener && opener->isMaximized())) {
            frame->showMaximized();
        } else {
            frame->show();
            frame->resize(frame->size() - window->size() + drawn);
            if (!options.keepAt)
                keepWithinWorkspace(frame);
        }
    }
    window->show();
    frame->show();
    bringForward(frame);
    giveKeyboard(frame);
    placing.placed();
}

void bringForward(QMdiSubWindow* frame)
{
    if (!frame)
        return;
    ++broughtForwardCount();
    if (frame->isMinimized())
        frame->showNormal();
    if (QMdiArea* a = frame->mdiArea())
        a->setActiveSubWindow(frame);
}

void bringForward(QWidget* window)
{
    if (auto* frame = window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr)
        bringForward(frame);
    else if (window && window->isVisible())
        window->activateWindow();
}

void setReleaseAtRest(std::function<void()> release) { releaseAtRest() = std::move(release); }

void setPictureRest(int ms) { pictureRestMs() = ms; }

void unload(QWidget* window)
{
    if (!window)
        return;
    unregister(window);
    QWidget* outer = window;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        outer = frame;
    outer->hide();
    // Hidden, it would keep the keyboard until it is deleted: a key meanwhile would press one of
    // its buttons, out of sight.
    if (QWidget* focus = QApplication::focusWidget(); focus && outer->isAncestorOf(focus))
        focus->clearFocus();
    outer->deleteLater();
}

QWidget* firstTabStop(QWidget* within)
{
    for (QWidget* w = within->nextInFocusChain(); w && w != within; w = w->nextInFocusChain())
        if (takesTabKeyWithin(within, w))
            return w;
    return nullptr;
}

namespace {
// What the window manager of the display draws on a title bar, whatever the hints ask: openbox
// draws the minimise and maximise boxes on every window (a fixed one's maximise box inert) but on a
// toolbar, which has the close box alone. Other window managers draw the boxes the hints ask for.
bool drawsBoxesWhateverTheHints()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    const auto atom = [c](const QByteArray& name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.constData()), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    };
    const auto property = [c](xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
        QByteArray value;
        if (xcb_get_property_reply_t* reply =
                xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 64), nullptr)) {
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
            std::free(reply);
        }
        return value;
    };
    // The window manager names itself on a window of its own, which the root window points at.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const QByteArray check = property(root, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.size() < int(sizeof(xcb_window_t)))
        return false;
    xcb_window_t manager = 0;
    std::memcpy(&manager, check.constData(), sizeof manager);
    return property(manager, atom("_NET_WM_NAME"), atom("UTF8_STRING")) == "Openbox";
}

// A window with a close box and no other, or with no bar of the window manager's: where the window
// manager draws every box whatever the hints ask, the window is shown as a toolbar, the one kind it
// draws with the close box alone, and the one kind it offers no minimise or maximise for otherwise
// either (its menu, its keys), which a window without its bar would get from it. Told before the
// window is mapped, as the window manager reads it once when it takes the window.
class NoMinimiseOrMaximise : public QObject
{
public:
    explicit NoMinimiseOrMaximise(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        using XcbWindow = QNativeInterface::Private::QXcbWindow;
        if (event->type() != QEvent::Show || watched != parent())
            return false;
        if (QWindow* handle = static_cast<QWidget*>(watched)->windowHandle())
            if (auto* xcb = handle->nativeInterface<XcbWindow>(); xcb && drawsBoxesWhateverTheHints())
                xcb->setWindowType(XcbWindow::Toolbar);
        return false;
    }
};

// The bar the program draws over a window without a control box: the caption, in the look of the
// workspace's frames, active while the window is; a movable window goes where the bar is dragged.
class CaptionBar : public QWidget
{
public:
    CaptionBar(QWidget* window, bool movable) : QWidget(window), m_window(window), m_movable(movable)
    {
        setObjectName(QStringLiteral("qt_caption_bar"));
        setFocusPolicy(Qt::NoFocus);
        window->installEventFilter(this);
    }
    int barHeight() const
    {
        const QStyleOptionTitleBar bar = option();
        return style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        painter.drawComplexControl(QStyle::CC_TitleBar, option());
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window
            && (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowTitleChange))
            update();
        return false;
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (m_movable && event->button() == Qt::LeftButton)
            m_grip = event->globalPosition().toPoint() - m_window->pos();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_grip && (event->buttons() & Qt::LeftButton)) {
            const QPoint pointer = event->globalPosition().toPoint();
            m_window->move(captionOnScreen(pointer - *m_grip, pointer));
        }
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_grip.reset(); }

private:
    // Where the window goes when dragged to `to`: its caption whole within the usable part of the
    // screen the pointer is on, so that the bar it is moved by can always be reached again: the
    // window has no bar of the window manager's to be moved back by.
    QPoint captionOnScreen(QPoint to, QPoint pointer) const
    {
        const QScreen* screen = QGuiApplication::screenAt(pointer);
        if (!screen)
            screen = m_window->screen();
        if (!screen)
            return to;
        const QRect area = screen->availableGeometry();
        const QRect caption(to + pos(), size());
        const int x = std::clamp(caption.x(), area.left(), std::max(area.left(), area.right() + 1 - caption.width()));
        const int y = std::clamp(caption.y(), area.top(), std::max(area.top(), area.bottom() + 1 - caption.height()));
        return QPoint(x, y) - pos();
    }

    QStyleOptionTitleBar option() const
    {
        QStyleOptionTitleBar bar;
        bar.initFrom(this);
        bar.rect = rect();
        bar.text = m_window->windowTitle();
        // The caption alone: no menu, no box.
        bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint;
        bar.subControls = QStyle::SC_TitleBarLabel;
        bar.activeSubControls = QStyle::SC_None;
        // As the workspace's frames tell the style which of them is active.
        bar.titleBarState = int(m_window->windowState());
        if (m_window->isActiveWindow()) {
            bar.state |= QStyle::State_Active;
            bar.titleBarState |= QStyle::State_Active;
            bar.palette.setCurrentColorGroup(QPalette::Active);
        } else {
            bar.state &= ~QStyle::State_Active;
            bar.palette.setCurrentColorGroup(QPalette::Inactive);
        }
        return bar;
    }

    QWidget* m_window;
    bool m_movable;
    std::optional<QPoint> m_grip;
};

// The fixed border round a window whose title bar the program draws, as the workspace's frames have.
class WindowBorder : public QWidget
{
public:
    explicit WindowBorder(QWidget* window) : QWidget(window)
    {
        setObjectName(QStringLiteral("qt_window_border"));
        setFocusPolicy(Qt::NoFocus);
    }
    int lineWidth() const { return std::max(1, style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this)); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.lineWidth = lineWidth();
        frame.state |= QStyle::State_Active;
        QStylePainter painter(this);
        painter.drawPrimitive(QStyle::PE_FrameWindow, frame);
    }
};

void drawOwnTitleBar(QWidget* window, bool movable)
{
    // The window as drawn, its controls placed by twips on it: they go into a part of the window of
    // that size under the bar, each where it was, as shown or hidden as it was, in the Tab order it had.
    const QSize inner = window->size();
    const bool fixed = window->minimumSize() == window->maximumSize();
    QList<QWidget*> controls;
    for (QObject* child : window->children())
        if (auto* control = qobject_cast<QWidget*>(child); control && !control->isWindow())
            controls << control;
    auto* border = new WindowBorder(window);
    auto* bar = new CaptionBar(window, movable);
    auto* client = new QWidget(window);
    client->setObjectName(QStringLiteral("qt_caption_client"));
    for (QWidget* control : std::as_const(controls)) {
        const QRect at = control->geometry();
        const bool hidden = control->isHidden();
        control->setParent(client);
        control->setGeometry(at);
        control->setVisible(!hidden);
    }
    const int line = border->lineWidth();
    const int height = bar->barHeight();
    bar->setGeometry(line, line, inner.width(), height);
    client->setGeometry(line, line + height, inner.width(), inner.height());
    const QSize outer(inner.width() + 2 * line, inner.height() + height + 2 * line);
    if (fixed)
        window->setFixedSize(outer);
    else
        window->resize(outer);
    border->setGeometry(QRect(QPoint(0, 0), outer));
    border->lower();
}
} // namespace

void setTitleBar(QWidget* window, const TitleBar& bar)
{
    const Qt::WindowFlags type = bar.toolWindow ? Qt::Tool : Qt::Dialog;
    if (bar.closeBox) {
        window->setWindowFlags(type | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                               | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        new NoMinimiseOrMaximise(window);
        return;
    }
    window->setWindowFlags(type | Qt::MSWindowsFixedSizeDialogHint | Qt::FramelessWindowHint);
    new NoMinimiseOrMaximise(window);
    if (bar.captionBar)
        drawOwnTitleBar(window, bar.movable);
}

QWidget* captionBar(const QWidget* window)
{
    return window->findChild<QWidget*>(QStringLiteral("qt_caption_bar"), Qt::FindDirectChildrenOnly);
}

} // namespace Forms
