#include "platform/reports/SystemPrinters.h"

#include "platform/reports/ReportFile.h"
#include "base/DrawnWait.h"

#include <QCoreApplication>
#include <QLibrary>
#include <atomic>
#include <functional>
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

// Runs a conversation with the print system on a thread of its own, drawn as every wait of the
// program's is (base/DrawnWait.h): a Save pressed again is not taken in the middle of the print.
template <class Result>
Result besideTheWindows(const QString& note, const std::function<Result()>& work)
{
    if (!QCoreApplication::instance())
        return work();
    Result result{};
    std::atomic<bool> done{false};
    DrawnWait waiting(note, QStringLiteral("dlgPrinting"));
    std::thread worker([&] {
        result = work();
        done = true;
        waiting.wake();
    });
    while (!done)
        waiting.wait(-1, 1000);
    worker.join();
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
