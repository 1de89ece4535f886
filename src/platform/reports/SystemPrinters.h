#pragma once
#include <QString>
#include <functional>

class QDialog;
class QPagedPaintDevice;
class QWidget;

// The computer's printers. Qt's printing library comes with them in a module of the program's own
// (corvanta_printing, beside the program), loaded at the first look at a printer: the start, the
// sign-on and a day without printing never carry it.
namespace SystemPrinters {

struct Job
{
    QString documentName;
    bool landscape = false;
    // The window the print dialog shows over, where the user picks the printer; null: the default
    // printer, without a dialog.
    QWidget* askOver = nullptr;
    // Shows the print dialog as the program shows its dialogs; true when the user accepted it.
    std::function<bool(QDialog&)> ask;
    // Paints every page on the printer; false when the user cancelled, and the job is dropped.
    std::function<bool(QPagedPaintDevice&)> paint;
};

struct Result
{
    QString printerName;
    bool cancelled = false;  // in the print dialog or while printing: nothing was printed
};

// The default printer's name; empty where none is set up. Both raise ReportError when the printing
// module cannot be loaded.
QString defaultPrinter();
Result print(const Job& job);

} // namespace SystemPrinters

// What the printing module offers, looked up by these names once it is loaded.
extern "C" {
using CorvantaDefaultPrinter = QString (*)();
using CorvantaPrint = SystemPrinters::Result (*)(const SystemPrinters::Job&);
}
