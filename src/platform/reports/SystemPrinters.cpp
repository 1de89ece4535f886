#include "platform/reports/SystemPrinters.h"

#include "platform/reports/ReportFile.h"

#include <QCoreApplication>
#include <QLibrary>

namespace SystemPrinters {
namespace {

struct Module
{
    CorvantaDefaultPrinter defaultPrinter = nullptr;
    CorvantaPrint print = nullptr;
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
        m.defaultPrinter = reinterpret_cast<CorvantaDefaultPrinter>(library.resolve("corvantaDefaultPrinter"));
        m.print = reinterpret_cast<CorvantaPrint>(library.resolve("corvantaPrint"));
        if (!m.defaultPrinter || !m.print)
            m.failure = library.errorString();
        return m;
    }();
    return loaded;
}

} // namespace

const Module& loadedModule()
{
    const Module& m = module();
    if (!m.failure.isEmpty())
        throw ReportError(QStringLiteral("The program's printing part could not be loaded: %1").arg(m.failure));
    return m;
}

QString defaultPrinter()
{
    return loadedModule().defaultPrinter();
}

Result print(const Job& job)
{
    return loadedModule().print(job);
}

} // namespace SystemPrinters
