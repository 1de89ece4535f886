#include "platform/reports/ReportPrinting.h"

#include "base/DateText.h"
#include "platform/reports/PdfFile.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportFile.h"
#include "platform/reports/SystemPrinters.h"
#include "platform/server/ServerClock.h"
#include "base/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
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
    return !SystemPrinters::defaultPrinter().isEmpty();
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

SystemPrinters::Result print(const ReportDocument& document, QWidget* askOver)
{
    SystemPrinters::Job job;
    job.documentName = document.title();
    job.landscape = document.landscape();
    job.askOver = askOver;
    job.ask = [](QDialog& dialog) { return ShowModal(&dialog) == QDialog::Accepted; };
    job.paint = [&document](QPagedPaintDevice& printer) {
        PageProgressDialog progress(QStringLiteral("Printing %1").arg(document.title()), document.pageCount());
        return document.paintAll(&printer, progressOf(progress));
    };
    return SystemPrinters::print(job);
}

bool exportPdf(const ReportDocument& document, const QString& path)
{
    PageProgressDialog progress(QStringLiteral("Writing %1").arg(document.title()), document.pageCount());
    return document.writePdf(path, progressOf(progress));
}

QString writePrintout(const ReportDocument& document, const QString& reportName)
{
    // Only the report file's own name, with nothing that could leave the folder.
    QString base = QFileInfo(QString(reportName).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName();
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_\\- ]")), QStringLiteral("_"));
    if (base.isEmpty())
        base = QStringLiteral("Report");
    const QString stamp = ServerClock::now().toString(DateText::kFileStampFormat);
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

Outcome printDirect(const ReportDocument& document, const QString& reportName)
{
    if (!hasDefaultPrinter()) {
        const QString path = writePrintout(document, reportName);
        return {QString(), path, path.isEmpty()};
    }
    const SystemPrinters::Result printed = print(document, nullptr);
    return {printed.printerName, QString(), printed.cancelled};
}

void tellWhere(const Outcome& outcome)
{
    if (outcome.cancelled || outcome.pdfPath.isEmpty())
        return;
    MsgBox(QStringLiteral("No printer is set up on this computer.\nThe report was saved as a PDF file:\n%1")
               .arg(QDir::toNativeSeparators(outcome.pdfPath)),
           vbInformation, AppTitle);
}

} // namespace ReportPrinting
