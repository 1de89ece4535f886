#include "platform/reports/ReportPrinting.h"

#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportFile.h"
#include "platform/server/ServerClock.h"
#include "base/MsgBox.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace ReportPrinting {

QString printoutFolder()
{
    const QString configured = qEnvironmentVariable("CORVANTA_PRINTOUT_DIR");
    if (!configured.isEmpty())
        return QDir::cleanPath(configured);
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir(documents).filePath(QStringLiteral("Corvanta Printouts"));
}

bool hasDefaultPrinter()
{
    return !QPrinterInfo::defaultPrinter().isNull();
}

void printOn(QPrinter& printer, const ReportDocument& document)
{
    printer.setPageOrientation(document.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setFullPage(true);
    printer.setDocName(document.title());
    document.paintAll(&printer);
}

QString writePrintout(const ReportDocument& document, const QString& reportName)
{
    const QString folder = printoutFolder();
    if (!QDir().mkpath(folder))
        throw ReportError(QStringLiteral("The folder %1 could not be made.").arg(folder));
    // Only the report file's own name, with nothing that could leave the folder.
    QString base = QFileInfo(QString(reportName).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName();
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_\\- ]")), QStringLiteral("_"));
    if (base.isEmpty())
        base = QStringLiteral("Report");
    const QString stamp = ServerClock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = QDir(folder).filePath(QStringLiteral("%1 %2.pdf").arg(base, stamp));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1 %2 (%3).pdf").arg(base, stamp).arg(n));
    document.writePdf(path);
    return path;
}

Outcome printDirect(const ReportDocument& document, const QString& reportName)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return {QString(), writePrintout(document, reportName)};
    QPrinter printer(info, QPrinter::HighResolution);
    printOn(printer, document);
    return {info.printerName(), QString()};
}

void tellWhere(const Outcome& outcome)
{
    if (outcome.pdfPath.isEmpty())
        return;
    MsgBox(QStringLiteral("No printer is set up on this computer.\nThe report was saved as a PDF file:\n%1")
               .arg(QDir::toNativeSeparators(outcome.pdfPath)),
           vbInformation, AppTitle);
}

} // namespace ReportPrinting
