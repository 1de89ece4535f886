#include "platform/reports/ReportPrinting.h"

#include "base/DateText.h"
#include "platform/reports/PdfFile.h"
#include "platform/reports/PrinterChoice.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportFile.h"
#include "platform/reports/SystemPrinters.h"
#include "base/MsgBox.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStandardPaths>
#include <optional>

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
    const SystemPrinters::Printers found = SystemPrinters::findPrinters();
    return found.reach == SystemPrinters::Reach::Answered && !found.defaultPrinter.isEmpty();
}

PageProgressDialog::PageProgressDialog(const QString& label, int pages)
    : m_dialog(new QProgressDialog(label, QStringLiteral("Cancel"), 0, pages, QApplication::activeWindow()))
{
    m_dialog->setObjectName(QStringLiteral("dlgReportProgress"));
    m_dialog->setWindowTitle(AppTitle);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(500);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
}

QProgressDialog* PageProgressDialog::dialog() const { return m_dialog; }

PageProgressDialog::~PageProgressDialog()
{
    delete m_dialog;
}

bool PageProgressDialog::step(int done, int pages)
{
    // The window it stood over was closed meanwhile (the events below run its deletion) and took
    // the dialog along: nobody cancelled, the pages go on without a bar.
    if (!m_dialog)
        return true;
    // Pages of a long report come faster than anyone reads: the bar moves a few times a second,
    // and Cancel is heard as often.
    if (m_shown.isValid() && m_shown.elapsed() < 40 && done < pages)
        return !m_dialog->wasCanceled();
    m_shown.start();
    m_dialog->setMaximum(pages);
    m_dialog->setLabelText(QStringLiteral("Page %1 of %2").arg(done).arg(pages));
    // A modal dialog runs the events as its value moves, as below.
    m_dialog->setValue(done);
    QCoreApplication::processEvents();
    return !m_dialog || !m_dialog->wasCanceled();
}

namespace {
ReportDocument::PageProgress progressOf(PageProgressDialog& dialog)
{
    return [&dialog](int done, int pages) { return dialog.step(done, pages); };
}
} // namespace

bool exportPdf(const ReportDocument& document, const QString& path)
{
    PageProgressDialog progress(QStringLiteral("Writing %1").arg(document.title()), document.pageCount());
    return document.writePdf(path, progressOf(progress));
}

namespace {
// The report file's own name, with nothing that could leave a folder.
QString fileBase(const QString& reportName)
{
    QString base = QFileInfo(QString(reportName).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName();
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_\\- ]")), QStringLiteral("_"));
    return base.isEmpty() ? QStringLiteral("Report") : base;
}
} // namespace

QString writePrintout(const ReportDocument& document, const QString& reportName)
{
    const QString base = fileBase(reportName);
    const QString stamp = document.printedAt().toString(DateText::kFileStampFormat);
    const auto names = [&](int attempt) {
        return attempt == 0 ? QStringLiteral("%1 %2.pdf").arg(base, stamp)
                            : QStringLiteral("%1 %2 (%3).pdf").arg(base, stamp).arg(attempt + 1);
    };
    // A printout is a new file of this user's, kept from the others who use the computer: it holds
    // patients' names and results.
    return PdfFile::save(printoutFolder(), names, PdfFile::Naming::NextFree, 0600, [&](QIODevice& out) {
        PageProgressDialog progress(QStringLiteral("Writing %1").arg(document.title()), document.pageCount());
        return document.writePdf(out, progressOf(progress));
    });
}

namespace {

// What the program found when it looked for a printer and found none to print on.
QString noPrinterFound(const SystemPrinters::Printers& found)
{
    switch (found.reach) {
    case SystemPrinters::Reach::NotRunning:
        return QStringLiteral("No printer could be found: the print system at %1 is not running.").arg(found.server);
    case SystemPrinters::Reach::NotAnswering:
        return QStringLiteral("No printer could be found: the print system at %1 is not answering.").arg(found.server);
    case SystemPrinters::Reach::NotAPrintServer:
        return QStringLiteral("No printer could be found: what answers at %1 is not a print system.").arg(found.server);
    case SystemPrinters::Reach::UnknownHost:
        return QStringLiteral("No printer could be found: the print server %1 is not known on the network.")
            .arg(found.server);
    case SystemPrinters::Reach::Answered:
        break;
    }
    if (found.count == 0)
        return QStringLiteral("No printer is set up on this computer.");
    return found.count == 1 ? QStringLiteral("One printer is set up on this computer, but it is not chosen as the "
                                             "default printer.")
                            : QStringLiteral("%1 printers are set up on this computer, but none is chosen as the "
                                             "default printer.")
                                  .arg(found.count);
}

// Why a printer's queue did not take the report.
QString notTaken(const SystemPrinters::Handed& handed, const QString& printer)
{
    switch (handed.outcome) {
    case SystemPrinters::Handed::Queued:
        break;
    case SystemPrinters::Handed::Refused: {
        QString reason = handed.reason.trimmed();
        if (reason.endsWith(QLatin1Char('.')))
            reason.chop(1);
        return QStringLiteral("The report was not printed: the printer \"%1\" refused it (%2).").arg(printer, reason);
    }
    case SystemPrinters::Handed::NoSuchPrinter:
        return QStringLiteral("The report was not printed: the printer \"%1\" is no longer set up.").arg(printer);
    case SystemPrinters::Handed::NotRunning:
        return QStringLiteral("The report was not printed: the print system at %1 is not running, so the printer "
                              "\"%2\" could not be reached.")
            .arg(handed.server, printer);
    case SystemPrinters::Handed::NotAnswering:
        return QStringLiteral("The report was not printed: the print system at %1 is not answering, so the printer "
                              "\"%2\" could not be reached.")
            .arg(handed.server, printer);
    case SystemPrinters::Handed::NotAPrintServer:
        return QStringLiteral("The report was not printed: what answers at %1 is not a print system, so the printer "
                              "\"%2\" could not be reached.")
            .arg(handed.server, printer);
    case SystemPrinters::Handed::UnknownHost:
        return QStringLiteral("The report was not printed: the print server %1 is not known on the network, so the "
                              "printer \"%2\" could not be reached.")
            .arg(handed.server, printer);
    }
    return {};
}

Outcome toPrintout(const ReportDocument& document, const QString& reportName, const QString& why)
{
    try {
        const QString path = writePrintout(document, reportName);
        return {QString(), path, why, path.isEmpty()};
    } catch (const ReportError& e) {
        // Neither on paper nor in a file: both reasons are the user's to know.
        throw ReportError(why + QLatin1Char('\n') + e.Description());
    }
}

// Draws the pages on the printer's paper and hands them to its queue. A queue that does not take
// them leaves the report, where `fallback` names one, as a PDF of the printout folder.
Outcome printOn(const ReportDocument& document, const QString& printer, const QSizeF& paperMm, int copies,
                const std::optional<QString>& fallback)
{
    SystemPrinters::Document job{printer, document.title(), {}, copies};
    QBuffer pages(&job.pdf);
    pages.open(QIODevice::WriteOnly);
    {
        PageProgressDialog progress(QStringLiteral("Printing %1").arg(document.title()), document.pageCount());
        if (!document.writePdf(pages, paperMm, progressOf(progress)))
            return {QString(), QString(), QString(), true};
    }
    pages.close();
    const SystemPrinters::Handed handed = SystemPrinters::hand(job);
    if (handed.outcome == SystemPrinters::Handed::Queued)
        return {printer};
    const QString why = notTaken(handed, printer);
    if (fallback)
        return toPrintout(document, *fallback, why);
    return {QString(), QString(), why};
}

} // namespace

Outcome printDirect(const ReportDocument& document, const QString& reportName)
{
    const SystemPrinters::Printers found = SystemPrinters::findPrinters();
    if (found.reach != SystemPrinters::Reach::Answered || found.defaultPrinter.isEmpty())
        return toPrintout(document, reportName, noPrinterFound(found));
    return printOn(document, found.defaultPrinter, found.paperMm, 1, reportName);
}

Outcome print(const ReportDocument& document, QWidget* askOver, const QString& reportName)
{
    const SystemPrinters::Printers found = SystemPrinters::findPrinters();
    if (found.reach != SystemPrinters::Reach::Answered || found.count == 0)
        return toPrintout(document, reportName, noPrinterFound(found));
    // The dialog offers what the look just found and asks the print system nothing itself: a server
    // that stops answering while it is open is met only by the bounded conversations after Print.
    const QString folder = QFileInfo(printoutFolder()).isDir() ? printoutFolder() : QDir::homePath();
    PrinterChoice dialog(found.names, found.defaultPrinter,
                         QDir(folder).filePath(fileBase(reportName) + QStringLiteral(".pdf")), askOver);
    if (ShowModal(&dialog) != QDialog::Accepted)
        return {QString(), QString(), QString(), true};
    if (!dialog.outputFile().isEmpty()) {
        const bool written = exportPdf(document, dialog.outputFile());
        return {QString(), written ? dialog.outputFile() : QString(), QString(), !written};
    }
    const QString printer = dialog.printer();
    Outcome outcome;
    QSizeF paperMm = found.paperMm;
    if (printer != found.defaultPrinter) {
        const SystemPrinters::Printers chosen = SystemPrinters::findPrinters(printer);
        paperMm = chosen.paperMm;
        if (chosen.reach != SystemPrinters::Reach::Answered)
            outcome.notPrinted = notTaken({SystemPrinters::unreached(chosen.reach), chosen.server, {}}, printer);
    }
    if (outcome.notPrinted.isEmpty())
        outcome = printOn(document, printer, paperMm, dialog.copies(), std::nullopt);
    if (!outcome.notPrinted.isEmpty())
        outcome.notPrinted += QStringLiteral("\nThe report stays open: print it again from here once the printer is "
                                             "ready, or export it as a PDF file.");
    return outcome;
}

void tellWhere(const Outcome& outcome)
{
    if (outcome.cancelled || outcome.notPrinted.isEmpty())
        return;
    if (outcome.pdfPath.isEmpty()) {
        MsgBox(outcome.notPrinted, vbExclamation, AppTitle);
        return;
    }
    MsgBox(QStringLiteral("%1\nThe report was saved as a PDF file:\n%2")
               .arg(outcome.notPrinted, QDir::toNativeSeparators(outcome.pdfPath)),
           vbInformation, AppTitle);
}

} // namespace ReportPrinting
