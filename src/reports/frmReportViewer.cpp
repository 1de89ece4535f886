/*
 * Shows one report in its own window and clears the shared ActiveReport when that window goes. The
 * opener installed at the end builds the viewer, gives it its settings, loads the report and then
 * shows the window, in that order. Form_Load works on a copy of the request in ActiveReport, taken
 * before anything is displayed.
 */
#include "reports/frmReportViewer.h"

#include "base/Controls.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportView.h"
#include "base/Forms.h"
#include "shared/modGlobals.h"
#include "shared/modReport.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QStyle>

frmReportViewer::frmReportViewer()
{
    setObjectName(QStringLiteral("frmReportViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    resize(800, 600);
    // The viewer fills the window, whatever its size.
    CRViewer1 = new ReportView(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    CRViewer1->setGeometry(rect());
    followEdges(CRViewer1, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    Forms::registerLoaded(this);
}

frmReportViewer::~frmReportViewer()
{
    // Covers a window destroyed without a close event. After a close, m_unloaded has already made
    // this call do nothing, so a report made active in between is not cleared.
    Form_Unload();
}

void frmReportViewer::Form_Load()
{
    if (ActiveReport)
        m_report = std::make_unique<ReportRequest>(*ActiveReport);
    if (m_report) {
        CRViewer1->setReportName(m_report->reportFile);
        CRViewer1->setReportSource(m_report->document);
    }
    CRViewer1->setDisplayGroupTree(m_showGroupTree);
    CRViewer1->setEnableGroupTree(m_showGroupTree);
    CRViewer1->ViewReport();
    CRViewer1->Zoom(ReportView::ZoomPageWidth);
}

void frmReportViewer::showInWorkspace()
{
    Forms::showChild(this, {.maximised = true, .closeOnEscape = true});
    // Outside a workspace the window is maximised on its own.
    if (!qobject_cast<QMdiSubWindow*>(parentWidget()))
        showMaximized();
}

void frmReportViewer::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void frmReportViewer::Form_Unload()
{
    // Whatever report ActiveReport holds at this moment goes, as when any viewer closes.
    if (m_unloaded)
        return;
    m_unloaded = true;
    ClearActiveReport();
}

void installReportWindows()
{
    setReportViewerOpener([](bool showGroupTree, const QString& viewerTitle) {
        // Nothing here keeps the pointer; WA_DeleteOnClose frees the window when it is closed.
        auto* viewer = new frmReportViewer();
        viewer->setShowGroupTree(showGroupTree);
        viewer->setWindowTitle(viewerTitle);
        viewer->Form_Load();
        viewer->showInWorkspace();
    });
}
