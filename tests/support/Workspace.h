#pragma once
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

// A workspace of the program's size holding one window maximised, as the main window shows a
// working window while the window before it was maximised.
struct MaximisedInWorkspace
{
    explicit MaximisedInWorkspace(QWidget* window, QSize size = {1600, 1000})
    {
        area.resize(size);
        area.show();
        frame = area.addSubWindow(window);
        frame->showMaximized();
        QCoreApplication::processEvents();
    }
    QMdiArea area;
    QMdiSubWindow* frame = nullptr;
};
