// The printing module (corvanta_printing): the only part of the program that links Qt's printing
// library. The program loads it at its first look at a printer (SystemPrinters).
#include "platform/reports/SystemPrinters.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

extern "C" Q_DECL_EXPORT QString corvantaDefaultPrinter()
{
    return QPrinterInfo::defaultPrinter().printerName();
}

extern "C" Q_DECL_EXPORT SystemPrinters::Result corvantaPrint(const SystemPrinters::Job& job)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    QPrinter printer(info, QPrinter::HighResolution);
    if (job.askOver) {
        QPrintDialog dialog(&printer, job.askOver);
        if (!job.ask(dialog))
            return {QString(), true};
    }
    printer.setPageOrientation(job.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setFullPage(true);
    printer.setDocName(job.documentName);
    if (job.paint(printer))
        return {printer.printerName(), false};
    printer.abort();
    return {printer.printerName(), true};
}
