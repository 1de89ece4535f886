#include "base/Forms.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#ifdef __GLIBC__
#include <malloc.h>
#endif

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

std::function<void()>& releaseAtRest()
{
    static std::function<void()> release;
    return release;
}

// A window's controls, and what it showed (a record's grids, a long report's lines), are a great
// many small blocks. Once they are freed the allocator keeps their pages, and the program would hold
// its largest window of the day until it ends: once windows have gone, and none for a while (the
// giving back takes a millisecond or two, which nobody should wait for between two windows), the
// pages go back to the system.
void giveBackFreedMemory()
{
    // The application's: a window that goes after the application has gone starts nothing.
    static QPointer<QTimer> idle;
    if (!idle) {
        if (!QCoreApplication::instance())
            return;
        idle = new QTimer(QCoreApplication::instance());
        idle->setSingleShot(true);
        idle->setInterval(1000);
        QObject::connect(idle, &QTimer::timeout, [] {
            if (releaseAtRest())
                releaseAtRest()();
#ifdef __GLIBC__
            malloc_trim(0);
#endif
        });
    }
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

// Closing a working window brings back the one the user came from, as she left it: the frame that
// was active when it opened, when that one is still open, maximised or at the place and size it
// had. The workspace would otherwise take the next frame in its own order, and leave a frame it
// un-maximised (it keeps one maximised frame at a time) at its normal size.
class ReturnToOpener : public QObject
{
public:
    ReturnToOpener(QMdiSubWindow* frame, QMdiSubWindow* opener)
        : QObject(frame), m_opener(opener), m_maximised(opener->isMaximized()), m_geometry(opener->geometry())
    {
        frame->installEventFilter(this);
    }
    // The frame goes: once the workspace has let it go (until then it holds the main window's
    // title as its own), the opener comes back when the frame was the one in front.
    ~ReturnToOpener() override
    {
        if (!m_leftInFront || !m_opener)
            return;
        QTimer::singleShot(0, m_opener, [opener = m_opener, maximised = m_maximised, geometry = m_geometry] {
            if (!opener || !opener->isVisible())
                return;
            if (opener->isMinimized())
                opener->showNormal();
            if (maximised && !opener->isMaximized()) {
                opener->showMaximized();
            } else if (!maximised && opener->isMaximized()) {
                opener->showNormal();
                opener->setGeometry(geometry);
            }
            bringForward(opener.data());
        });
    }

protected:
    // A frame is hidden as it closes, and for a moment as the workspace changes its state: only
    // the hiding that ends with the frame gone counts.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* frame = static_cast<QMdiSubWindow*>(watched);
        if (event->type() == QEvent::Hide && !event->spontaneous())
            m_leftInFront = frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame;
        else if (event->type() == QEvent::Show)
            m_leftInFront = false;
        return false;
    }

private:
    QPointer<QMdiSubWindow> m_opener;
    bool m_maximised;
    QRect m_geometry;
    bool m_leftInFront = false;
};

// A frame that has only ever been maximised (opened so, or maximised by the workspace beside a
// maximised window) has no size of its own: the first time it is un-maximised (the workspace keeps
// one maximised frame at a time) it takes the window's drawn size, not a bare title bar.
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

void applyFrame(QMdiSubWindow* frame, const ChildFrame& options)
{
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

void setMdiArea(QMdiArea* a) { area() = a; }
QMdiArea* mdiArea() { return area().data(); }

namespace {
// Watches a window for its activation, and its workspace frame from the moment it has one: the
// frame is made and activated before the window inside it gets its first Show event, and the
// activation that opens the window is one of those the window must see.
class ActivationWatch : public QObject
{
public:
    ActivationWatch(QWidget* window, std::function<void()> activate)
        : QObject(window), m_window(window), m_activate(std::move(activate))
    {
        window->installEventFilter(this);
        followFrame();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::WindowActivate && m_window->isWindow())
            m_activate();
        if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
            followFrame();
        return false;
    }

private:
    void followFrame()
    {
        auto* frame = qobject_cast<QMdiSubWindow*>(m_window->parentWidget());
        if (!frame || frame == m_frame)
            return;
        if (m_frame)
            disconnect(m_frame, nullptr, this, nullptr);
        m_frame = frame;
        connect(frame, &QMdiSubWindow::aboutToActivate, this, [this] { m_activate(); });
    }

    QWidget* m_window;
    std::function<void()> m_activate;
    QPointer<QMdiSubWindow> m_frame;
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
        keepFixedWindowTopLeft(frame, window);
        if (opener)
            new ReturnToOpener(frame, opener);
        window->show();
        new DrawnSizeOnRestore(frame, window, drawn);
        if (options.maximised) {
            frame->showMaximized();
        } else {
            frame->show();
            frame->resize(frame->size() - window->size() + drawn);
        }
    }
    window->show();
    frame->show();
    bringForward(frame);
}

void bringForward(QMdiSubWindow* frame)
{
    if (!frame)
        return;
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

void unload(QWidget* window)
{
    if (!window)
        return;
    unregister(window);
    QWidget* outer = window;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        outer = frame;
    outer->hide();
    outer->deleteLater();
}

} // namespace Forms
