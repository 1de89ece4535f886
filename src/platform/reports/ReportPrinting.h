#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include "platform/reports/SystemPrinters.h"

class QProgressDialog;
class ReportDocument;

// Where a printed report went: a printer, or, on a machine without one, a PDF file.
namespace ReportPrinting {

struct Outcome
{
    QString printerName;  // the printer whose queue took the report; empty when none did
    QString pdfPath;      // the PDF written in the printer's place
    // Why the report reached no printer, in a sentence naming what the program found; empty when
    // it did, or when the user chose a file.
    QString notPrinted;
    bool cancelled = false;  // the user stopped it: nothing was printed or kept
};

// While a report is printed or written page by page: a progress dialog with Cancel, shown when the
// work lasts longer than a moment. step() tells it a page is done and answers false once the user
// pressed Cancel.
class PageProgressDialog
{
public:
    PageProgressDialog(const QString& label, int pages);
    ~PageProgressDialog();
    bool step(int done, int pages);
    // Null once the window it was shown over has gone (and taken it along).
    QProgressDialog* dialog() const;

private:
    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_shown;
};

// The folder that receives reports printed on a machine with no printer: $CORVANTA_PRINTOUT_DIR
// when set, else "Corvanta Printouts" in the user's documents folder.
QString printoutFolder();
// Whether the print system answers and names a default printer.
bool hasDefaultPrinter();

// Prints every page on the default printer without a printer dialog. Where there is none, or it
// does not take the report, writes the report as a PDF into the printout folder, and the outcome
// says why. Shows its progress with Cancel. Raises ReportError.
Outcome printDirect(const ReportDocument& document, const QString& reportName);
// Prints every page on the printer the user picks in the print dialog shown over askOver, showing
// the progress with Cancel. Where no printer can be found, writes the report as a PDF into the
// printout folder; a printer that does not take it leaves no file, and the outcome says to print
// again from the window. Raises ReportError.
Outcome print(const ReportDocument& document, QWidget* askOver, const QString& reportName);
// Writes the PDF a missing printer stands in for, as a new file of the printout folder readable by
// this user alone under the first free name of the report and the time, and returns its path, or ""
// when the user cancelled. Raises ReportError, saying the folder and the cause.
QString writePrintout(const ReportDocument& document, const QString& reportName);
// Writes the report to a PDF file the user chose, whole or not at all, showing its progress; false
// when cancelled.
bool exportPdf(const ReportDocument& document, const QString& path);
// Tells the user why a report did not reach a printer, and where it went instead.
void tellWhere(const Outcome& outcome);

} // namespace ReportPrinting
