/*
 * Carries one report print at a time through ActiveReport, which these functions fill, use and
 * empty. Open_Report and Open_Subreport each log a section's tables on before handing it its
 * values, and Show_Report then runs the whole against the database and passes the pages to the
 * printer or the viewer opener. A report error on the way empties ActiveReport, so a caller that
 * carries on regardless gets a second box, "No report is open."
 */
#include "shared/modReport.h"

#include "base/Controls.h"
#include "platform/components/clsSignedOn.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportFile.h"
#include "platform/reports/ReportPrinting.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/ProgramFolder.h"

#include <QCoreApplication>

namespace {

// Every failure of the report runtime ends the print the same way.
bool failed(const QString& description)
{
    ClearActiveReport();
    showFailure({}, description, AppTitle, vbOKOnly);
    return false;
}

// Each table is logged on with the sign-on component's details, read afresh for each one.
void logOn(ReportSectionValues& section)
{
    // The connection is checked inside the loop, so a section without tables passes even when
    // nobody is signed on.
    for (int table = 0; table < section.TableCount(); ++table) {
        if (!SignedOn || !SignedOn->Connected())
            throw ReportError(QStringLiteral("Logon failed: there is no database connection."));
        section.SetLogOnInfo(table, SignedOn->ServerName(), SignedOn->Database(), SignedOn->UserID(),
                             SignedOn->ServerPassword());
    }
}

void giveValues(ReportSectionValues& section, const QVariantList& values)
{
    if (!values.isEmpty())
        section.addValues(values);
}

bool& directPrintReachedPrinter()
{
    // Show_Report writes this and LastDirectPrintReachedPrinter reads it; the value stays until
    // another direct print gets as far as printing.
    static bool reached = false;
    return reached;
}

ReportViewerOpener& viewerOpener()
{
    static ReportViewerOpener opener;
    return opener;
}

} // namespace

void setReportViewerOpener(ReportViewerOpener opener) { viewerOpener() = std::move(opener); }

bool LastDirectPrintReachedPrinter() { return directPrintReachedPrinter(); }

QString App_Path()
{
    return ProgramFolder();
}

void ClearActiveReport()
{
    delete ActiveReport;
    ActiveReport = nullptr;
}

bool Open_Report(const QString& reportFile, const QVariantList& values)
{
    try {
        auto request = std::make_unique<ReportRequest>();
        request->reportFile = reportFile;
        request->values = values;
        // The old report goes before the new file is opened, so a failure below leaves
        // ActiveReport empty. The new request stays in the unique_ptr until every step has worked,
        // so an exception frees it.
        ClearActiveReport();
        request->report = ReportFile::OpenReport(reportFile);
        request->report->setHospitalNameText(HospitalInfo.HospitalName);
        logOn(request->report->main());
        giveValues(request->report->main(), values);
        ActiveReport = request.release();
        return true;
    } catch (const ReportError& e) {
        return failed(e.Description());
    }
}

bool Open_Subreport(const QString& subreportName, const QVariantList& values)
{
    try {
        if (!ActiveReport || !ActiveReport->report)
            throw ReportError(QStringLiteral("No report is open."));
        ReportSectionValues& sub = ActiveReport->report->OpenSubreport(subreportName);
        logOn(sub);
        giveValues(sub, values);
        ActiveReport->subreports.push_back({subreportName, values});
        return true;
    } catch (const ReportError& e) {
        return failed(e.Description());
    }
}

bool Show_Report(bool showGroupTree, const QString& viewerTitle, bool directPrint)
{
    try {
        if (!ActiveReport || !ActiveReport->report)
            throw ReportError(QStringLiteral("No report is open."));
        ActiveReport->showGroupTree = showGroupTree;
        ActiveReport->viewerTitle = viewerTitle;
        ActiveReport->directPrint = directPrint;
        // Running the report uses the database, which is why this function catches DbError as well
        // as ReportError.
        ActiveReport->document = ActiveReport->report->run(Db());
        if (directPrint) {
            // Reset first, so that an exception while printing leaves false and not the result of
            // an earlier print.
            directPrintReachedPrinter() = false;
            const ReportPrinting::Outcome outcome =
                ReportPrinting::printDirect(*ActiveReport->document, ActiveReport->reportFile);
            // Printing reads the document and file name out of ActiveReport, so it can be emptied
            // only now; outcome is held apart and is still good below.
            ClearActiveReport();
            directPrintReachedPrinter() = !outcome.printerName.isEmpty();
            ReportPrinting::tellWhere(outcome);
            return true;
        }
        // Calling an empty std::function throws std::bad_function_call, which neither handler
        // below catches.
        if (!viewerOpener())
            throw ReportError(QStringLiteral("There is no report viewer."));
        viewerOpener()(showGroupTree, viewerTitle);
        return true;
    } catch (const ReportError& e) {
        return failed(e.Description());
    } catch (const DbError& e) {
        return failed(e.Description());
    }
}
