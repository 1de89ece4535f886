#include "base/Forms.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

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
} // namespace

void registerLoaded(QWidget* window)
{
    registry().append(window);
    QObject::connect(window, &QObject::destroyed, [window] { unregister(window); });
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

void showChild(QWidget* window)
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
        frame = a->addSubWindow(window);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setWindowIcon(window->windowIcon());
    }
    window->show();
    frame->show();
    a->setActiveSubWindow(frame);
}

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
