#pragma once
#include "common/RecordArea.h"

#include <QString>
#include <utility>
#include <vector>

class MSHFlexGrid;
class QElapsedTimer;
class QLabel;
class QPushButton;

// The columns of a request grid in its full layout. Key is hidden: the request's own key, by
// which a cancel names it.
struct RequestCol
{
    enum : int {
        Blank, Description, Qty, Dept, RequestDate, Code, RequestedBy, ProcessDate, ProcessedBy, ResultDate, ResultBy,
        Remarks, Key, Count
    };
};

// Tab 1 "Nurses Activity Request": the patient's requests to the departments as the nursing
// request component reports them (processed, pending, with results), the cancel of a pending
// request, and the station report links. Its load (the request lists) runs with every header
// load, behind the window's loading meter.
class NurseActivityArea : public RecordArea
{
    Q_OBJECT

public:
    // The grids of mshflexProcessed, by index.
    enum Grid : int { ProcessedGrid, PendingGrid, ResultsGrid, GridCount };
    // The report links of lblReports, by index; the first three are never enabled.
    enum Report : int { DietList, CensusReport, Discharges, RequestOrders, MedicinesPosted, SuppliesPosted,
                        ProcessedRequests, ReportCount };

    explicit NurseActivityArea(RecordWindow& window);

    // By Grid.
    std::vector<MSHFlexGrid*> mshflexProcessed;
    // 0 "Refresh", 1 "&Exit"
    std::vector<QPushButton*> cmdView;
    // By Report.
    std::vector<QLabel*> lblReports;

    // Fills the three grids from the nursing request component. A failure passes to the caller;
    // the grids keep what was written before it.
    void Load_RequestLists();

    void cmdView_Click(int index);
    // A double-click on a grid: on the pending grid it offers to cancel the selected request; on
    // every grid it reloads the lists.
    void mshflexProcessed_DblClick(int index);
    void lblReports_Click(int index);
    void lblReports_MouseMove(int index);

protected:
    void Load() override { Load_RequestLists(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The lists take the page's width: a processed and a pending list side by side, the list
    // with results below them beside the reports and the buttons, at the right edge.
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class CancelOutcome { Cancelled, NotPending };

    void layoutRequestGrid(MSHFlexGrid* grid);
    // sinceDrawn: since the lists' load began or the meter was last drawn.
    void loadRequestList(const QString& kind, MSHFlexGrid* grid, QElapsedTimer& sinceDrawn);
    CancelOutcome cancelSelectedRequest();
    void printAdmissionReport(int index);
    void printProcessedRequests();

    // Each list's heading, by Grid; the reports' heading, links and buttons, each with its left
    // as drawn.
    std::vector<QLabel*> m_gridHeadings;
    std::vector<std::pair<QWidget*, int>> m_reportsDrawnAt;
};
