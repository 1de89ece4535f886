#pragma once
#include <QWidget>
#include <memory>

class ReportView;
struct ReportRequest;

// The report viewer window: a working window of the main window that shows one report. A new one
// opens for every report viewed; each keeps its own report, so closing another (which empties
// ActiveReport) leaves it showing.
class frmReportViewer : public QWidget
{
    Q_OBJECT
public:
    frmReportViewer();
    ~frmReportViewer() override;

    // Given before the window loads.
    void setShowGroupTree(bool on) { m_showGroupTree = on; }
    // Takes the report in ActiveReport and shows it at zoom level 1.
    void Form_Load();
    // Shows the window maximized in the main window's workspace; Escape closes it, as Ctrl+F4 does.
    void showInWorkspace();

    ReportView* CRViewer1;
    const ReportRequest* report() const { return m_report.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Unload();

    bool m_showGroupTree = false;
    bool m_unloaded = false;
    std::unique_ptr<ReportRequest> m_report;
};

// Hands the report printing its viewer: every Show_Report that does not print directly opens a
// new frmReportViewer. The main window calls it when it is built.
void installReportWindows();
