#pragma once
#include "reports/frmReportViewer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

// Report files written for one test, and the viewers the test opened.
namespace reporttest {

inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

inline QList<frmReportViewer*> viewers()
{
    QList<frmReportViewer*> out;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* v = qobject_cast<frmReportViewer*>(w); v && v->isVisible())
            out << v;
    return out;
}

// Runs the deletions that closing windows asked for.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

inline void closeAllViewers()
{
    for (frmReportViewer* v : viewers())
        v->close();
    settle();
}

} // namespace reporttest
