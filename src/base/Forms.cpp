#include "base/Forms.h"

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

void applyFrame(QMdiSubWindow* frame, const ChildFrame& options)
{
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
// Watches a window for its activation, and its workspace frame once it has one.
class ActivationWatch : public QObject
{
public:
    ActivationWatch(QWidget* window, std::function<void()> activate)
        : QObject(window), m_window(window), m_activate(std::move(activate))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowActivate && m_window->isWindow())
            m_activate();
        if (watched == m_window && event->type() == QEvent::Show && !m_followsFrame)
            if (auto* frame = qobject_cast<QMdiSubWindow*>(m_window->parentWidget())) {
                m_followsFrame = true;
                connect(frame, &QMdiSubWindow::aboutToActivate, this, [this] { m_activate(); });
            }
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_activate;
    bool m_followsFrame = false;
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
        // The size the window was drawn at; the workspace would otherwise give a window without a
        // layout of its own a frame's bare minimum.
        const QSize drawn = window->size();
        frame = a->addSubWindow(window);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setWindowIcon(window->windowIcon());
        applyFrame(frame, options);
        window->show();
        if (options.maximised) {
            frame->showMaximized();
        } else {
            frame->show();
            frame->resize(frame->size() - window->size() + drawn);
        }
    }
    window->show();
    frame->show();
    a->setActiveSubWindow(frame);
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
