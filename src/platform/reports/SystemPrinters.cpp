#include "platform/reports/SystemPrinters.h"

#include "platform/reports/ReportFile.h"
#include "base/Forms.h"
#include "base/MsgBox.h"

#include <QApplication>
#include <QEventLoop>
#include <QLibrary>
#include <QProgressDialog>
#include <thread>

namespace SystemPrinters {
namespace {

struct Module
{
    CorvantaFindPrinters findPrinters = nullptr;
    CorvantaHand hand = nullptr;
    QString failure;
};

// Loaded once, at the first look at a printer, and kept for the program's run.
const Module& module()
{
    static const Module loaded = [] {
        Module m;
        QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/corvanta_printing"));
        if (!library.load()) {
            m.failure = library.errorString();
            return m;
        }
        m.findPrinters = reinterpret_cast<CorvantaFindPrinters>(library.resolve("corvantaFindPrinters"));
        m.hand = reinterpret_cast<CorvantaHand>(library.resolve("corvantaHand"));
        if (!m.findPrinters || !m.hand)
            m.failure = library.errorString();
        return m;
    }();
    return loaded;
}

const Module& loadedModule()
{
    const Module& m = module();
    if (!m.failure.isEmpty())
        throw ReportError(QStringLiteral("The program's printing part could not be loaded: %1").arg(m.failure));
    return m;
}

// Runs a conversation with the print system on a thread of its own. Meanwhile the windows are
// drawn and their timers run, but what the user types or clicks waits until it is over (a Save
// pressed again is not taken in the middle of the print); after a moment a note says what the
// program waits for.
template <class Result>
Result besideTheWindows(const QString& note, const std::function<Result()>& work)
{
    if (!QCoreApplication::instance())
        return work();
    QEventLoop loop;
    Result result{};
    std::thread worker([&] {
        result = work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QProgressDialog waiting(note, QString(), 0, 0, QApplication::activeWindow());
    waiting.setObjectName(QStringLiteral("dlgPrinting"));
    waiting.setWindowTitle(AppTitle);
    Forms::setTitleBar(&waiting);
    // The dialog comes up by itself once its time has passed only after a first value is set.
    waiting.setMinimumDuration(300);
    waiting.setValue(0);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    QApplication::restoreOverrideCursor();
    return result;
}

} // namespace

Printers findPrinters(const QString& printer)
{
    const Module& m = loadedModule();
    return besideTheWindows<Printers>(QStringLiteral("Looking for the printer..."),
                                      [&] { return m.findPrinters(printer); });
}

Handed hand(const Document& document)
{
    const Module& m = loadedModule();
    return besideTheWindows<Handed>(QStringLiteral("Printing..."), [&] { return m.hand(document); });
}

} // namespace SystemPrinters
