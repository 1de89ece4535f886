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
    QString printerName;  // empty when the report went to a file
    QString pdfPath;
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
bool hasDefaultPrinter();

// Prints every page on the default printer without a printer dialog; where no printer is set up,
// writes the report as a PDF into the printout folder. Shows its progress with Cancel. Raises
// ReportError.
Outcome printDirect(const ReportDocument& document, const QString& reportName);
// Prints every page, showing the progress with Cancel: on the default printer, or with askOver on the
// printer the user picks in the print dialog shown over it. Raises ReportError.
SystemPrinters::Result print(const ReportDocument& document, QWidget* askOver);
// Writes the PDF a missing printer stands in for, as a new file of the printout folder readable by
// this user alone under the first free name of the report and the time, and returns its path, or ""
// when the user cancelled. Raises ReportError, saying the folder and the cause.
QString writePrintout(const ReportDocument& document, const QString& reportName);
// Writes the report to a PDF file the user chose, whole or not at all, showing its progress; false
// when cancelled.
bool exportPdf(const ReportDocument& document, const QString& path);
// Tells the user where a report went when it did not reach a printer.
void tellWhere(const Outcome& outcome);

} // namespace ReportPrinting
