#pragma once
// Printing a report: Open_Report, then any Open_Subreport, then one Show_Report, inside one
// event handler. The report being printed is ActiveReport (modGlobals.h).
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class ReportFile;
class ReportDocument;

// One report print: the file, its values, subreports, and how it is shown.
struct ReportRequest
{
    struct Subreport
    {
        QString name;
        QVariantList values;
    };
    QString reportFile;
    QVariantList values;
    std::vector<Subreport> subreports;
    QString viewerTitle;
    bool showGroupTree = false;
    bool directPrint = false;
    // The opened report, and once shown or printed its pages; a viewer keeps its own share.
    std::shared_ptr<ReportFile> report;
    std::shared_ptr<ReportDocument> document;
};

// The program's folder, which the report names are appended to ("\Census.rpt", "/Ledger.RPT").
QString App_Path();

// Opens a report file, gives it the hospital name, logs its tables on with the signed-on
// connection and hands it the values in order (surplus values are ignored). On failure: a box
// with the description, ActiveReport emptied, and false.
bool Open_Report(const QString& reportFile, const QVariantList& values);
// Opens a named subreport of the report in ActiveReport and hands it its values.
bool Open_Subreport(const QString& subreportName, const QVariantList& values);
// Prints ActiveReport on the default printer without a dialog (then empties it), or shows it in a
// new viewer window titled `viewerTitle`.
bool Show_Report(bool showGroupTree, const QString& viewerTitle, bool directPrint);
// Whether the last direct print of Show_Report reached a printer's queue (else it was told why, and
// went to a PDF or nowhere).
bool LastDirectPrintReachedPrinter();

// Opens a new viewer window on ActiveReport. The report windows hand it over when the program
// starts (installReportWindows), so printing needs no window of its own.
using ReportViewerOpener = std::function<void(bool showGroupTree, const QString& viewerTitle)>;
void setReportViewerOpener(ReportViewerOpener opener);

// Empties ActiveReport.
void ClearActiveReport();
