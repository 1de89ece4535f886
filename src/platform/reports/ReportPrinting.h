#pragma once
#include <QString>

class QPrinter;
class ReportDocument;

// Where a printed report went: a printer, or, on a machine without one, a PDF file.
namespace ReportPrinting {

struct Outcome
{
    QString printerName;  // empty when the report went to a file
    QString pdfPath;
};

// The folder that receives reports printed on a machine with no printer: $CORVANTA_PRINTOUT_DIR
// when set, else "Corvanta Printouts" in the user's documents folder.
QString printoutFolder();
bool hasDefaultPrinter();

// Prints every page on the default printer without a dialog; where no printer is set up, writes
// the report as a PDF into the printout folder. Raises ReportError.
Outcome printDirect(const ReportDocument& document, const QString& reportName);
// Prints on a printer the user chose.
void printOn(QPrinter& printer, const ReportDocument& document);
// Writes the PDF a missing printer stands in for and returns its path. Raises ReportError.
QString writePrintout(const ReportDocument& document, const QString& reportName);
// Tells the user where a report went when it did not reach a printer.
void tellWhere(const Outcome& outcome);

} // namespace ReportPrinting
