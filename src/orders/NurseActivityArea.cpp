#include "orders/NurseActivityArea.h"

#include "common/DataList.h"
#include "common/RecordWindow.h"
#include "platform/components/clsSignedOn.h"
#include "platform/components/clsWardActivity.h"
#include "platform/controls/MSHFlexGrid.h"
#include "reports/frmReport.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modReport.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The captions of the full layout, columns 1 to 11, and each one's width: a fixed width beside
// column 0's, or a share of the grid's own width.
struct FullColumn
{
    const char* caption;
    int besideBlank;   // width of column 0 plus this, when not 0
    int share;         // else the grid's width divided by this
};
const FullColumn kFullColumns[] = {
    {"ITEM DESCRIPTION", 3000, 0}, {"QTY", 0, 13},          {"DEPT", 0, 13},       {"REQUEST DATE/TIME", kDateTimeColumnWidth, 0},
    {"Code", 0, 13},               {"REQUESTED BY", 0, 5},  {"PROCESS DATE/TIME", kDateTimeColumnWidth, 0},
    {"PROCESSED BY", 0, 5},        {"RESULT DATE/TIME", kDateTimeColumnWidth, 0}, {"RESULT BY", 0, 5},
    {"REMARKS", 3000, 0},
};
// The component's field for each of columns 1 to 11, then the hidden key. The grid's layout follows
// its width (layoutRequestGrid); the list declares only what fills it, and which columns give their
// room to the figures and times: the item, the staff's names and the remarks.
constexpr DataList::Kind kFree = DataList::Kind::FreeText;
const DataList kRequestList{{{nullptr, 0, "ITEM DESCRIPTION", kFree},
                             {nullptr, 0, "QTY"},
                             {nullptr, 0, "DEPT"},
                             {nullptr, 0, "Request Date/Time"},
                             {nullptr, 0, "code"},
                             {nullptr, 0, "REQUESTED BY", kFree},
                             {nullptr, 0, "PROCESS DATE/TIME"},
                             {nullptr, 0, "PROCESSED BY", kFree},
                             {nullptr, 0, "RESULT DATE/TIME"},
                             {nullptr, 0, "RESULT BY", kFree},
                             {nullptr, 0, "Remarks", kFree},
                             {nullptr, 0, "RequestKey"}},
                            DataList::Fill::FirstIntoBlankRow};

// An empty list shows six columns whose widths follow their padded captions.
const QString kShortHeader = QStringLiteral(
    " |<ITEM DESCRIPTION                                     |QTY|DEPT|<DATE/TIME                     |<Code");

const QString kConfirmCancel = QStringLiteral("Are you sure you want to Cancel this request?");
const QString kCancelFailed = QStringLiteral("Error While Canceling Request  ");
const QString kCancelledNotReloaded =
    QStringLiteral("The request has been cancelled, but the lists of requests could not be reloaded: ");
const QString kAlreadyProcessed = QStringLiteral(
    "This request has already been processed by the department and can no longer be cancelled.");
const QString kNoLongerPending = QStringLiteral("This request is no longer pending; nothing was cancelled.");

const QColor kLinkColour(0, 0, 192);
// The loading meter is drawn at most this often.
constexpr qint64 kMeterStepMs = 50;
const QColor kHoverColour(255, 255, 0);

clsWardRequest& wardRequest()
{
    if (!WardRequest)
        throw DbError(QStringLiteral("Object variable or With block variable not set"), 91);
    return *WardRequest;
}

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

NurseActivityArea::NurseActivityArea(RecordWindow& window)
    : RecordArea(window, QStringLiteral("Nurses Activity Request"), Selection::LoadsNothing)
{
    ControlBuilder b = controls();
    const struct
    {
        const char* heading;
        int left, top, width, height;
    } grids[] = {
        {"List of Processed Requests", 60, 960, 5865, 2655},
        {"List of Pending Requests", 6015, 960, 5625, 2655},
        {"List of Exams with Results", 60, 3960, 5955, 2625},
    };
    const QFont headingFont = formFont(12, true);
    for (int i = 0; i < GridCount; ++i) {
        const auto& g = grids[i];
        QLabel* heading = b.label(QString(), QString::fromLatin1(g.heading), g.left, g.top - 360, g.width, 330);
        heading->setFont(headingFont);
        m_gridHeadings.push_back(heading);
        auto* grid = b.add<MSHFlexGrid>(ControlBuilder::arrayName(QStringLiteral("mshflexProcessed"), i), g.left,
                                        g.top, g.width, g.height);
        grid->setSelectionMode(MSHFlexGrid::SelectionByRow);
        connect(grid, &MSHFlexGrid::DblClick, this, [this, i] { mshflexProcessed_DblClick(i); });
        mshflexProcessed.push_back(grid);
    }

    // The reports and the buttons stand a little closer and higher than drawn, so that the last
    // link and the buttons stay on the page of a record shown at its drawn size.
    QLabel* reportsHeading = b.label(QString(), QStringLiteral("Reports"), 6750, 3720, 2700, 330);
    reportsHeading->setFont(headingFont);
    const char* const captions[] = {"Diet List",
                                    "Census Report",
                                    "Discharges for the Day",
                                    "List of Requests / Orders",
                                    "List of Medicines Posted",
                                    "List of Supplies Posted",
                                    "List of Processed Request"};
    const QFont linkFont = formFont(12, true, QStringLiteral("Times New Roman"));
    for (int i = 0; i < ReportCount; ++i) {
        QLabel* link = b.label(ControlBuilder::arrayName(QStringLiteral("lblReports"), i),
                               QString::fromLatin1(captions[i]), 6750, 4050 + 300 * i, 2715, 330);
        link->setFont(linkFont);
        setTextColour(link, kLinkColour);
        // These three print nothing in this unit.
        link->setEnabled(i >= RequestOrders);
        link->setMouseTracking(true);
        link->installEventFilter(this);
        lblReports.push_back(link);
    }

    cmdView = b.buttonArray(QStringLiteral("cmdView"), {QStringLiteral("Refresh"), QStringLiteral("&Exit")}, 9480,
                            5700, 855, 435, 1020);
    onArrayClicked(cmdView, this, [this](int index) { cmdView_Click(index); });

    m_reportsDrawnAt.emplace_back(reportsHeading, reportsHeading->x());
    for (QWidget* w : lblReports)
        m_reportsDrawnAt.emplace_back(w, w->x());
    for (QWidget* w : cmdView)
        m_reportsDrawnAt.emplace_back(w, w->x());
}

void NurseActivityArea::resizeEvent(QResizeEvent* event)
{
    RecordArea::resizeEvent(event);
    // As drawn: the lists' edge and gap, and the reports and buttons from their heading's left to
    // the buttons' right.
    const int edge = twips(60);
    const int gap = twips(90);
    const int reportsLeft = twips(6750);
    const int reportsWidth = twips(11355) - reportsLeft;
    const int room = width() - 2 * edge;
    // Never narrower than drawn.
    const int left = std::max(twips(5865), (room - gap) / 2);
    const int right = std::max(twips(5625), room - gap - left);
    const int results = std::max(twips(5955), room - gap - reportsWidth);
    auto place = [this](int grid, int x, int w) {
        MSHFlexGrid* g = mshflexProcessed[size_t(grid)];
        g->setGeometry(x, g->y(), w, g->height());
        QLabel* heading = m_gridHeadings[size_t(grid)];
        heading->setGeometry(x, heading->y(), w, heading->height());
    };
    place(ProcessedGrid, edge, left);
    place(PendingGrid, edge + left + gap, right);
    place(ResultsGrid, edge, results);
    const int shift = std::max(0, edge + results + gap - reportsLeft);
    for (const auto& [w, drawnLeft] : m_reportsDrawnAt)
        w->move(drawnLeft + shift, w->y());
}

// --- the request lists ------------------------------------------------------------------------------

void NurseActivityArea::layoutRequestGrid(MSHFlexGrid* grid)
{
    grid->setRedraw(false);
    grid->Clear();
    grid->setRows(2);
    grid->setCols(RequestCol::Count);
    grid->setColWidth(RequestCol::Blank, 1);
    const int blank = grid->ColWidth(RequestCol::Blank);
    const float width = float(pixelsToTwips(grid->width()));
    for (int c = RequestCol::Description; c <= RequestCol::Remarks; ++c) {
        const FullColumn& column = kFullColumns[c - 1];
        grid->setColWidth(c, column.besideBlank ? blank + column.besideBlank : qRound(width / float(column.share)));
        grid->setColAlignment(c, {});
        grid->setTextMatrix(0, c, QString::fromLatin1(column.caption));
    }
    grid->setColWidth(RequestCol::Key, 0);
    grid->setRedraw(true);
}

void NurseActivityArea::Load_RequestLists()
{
    for (MSHFlexGrid* grid : mshflexProcessed)
        layoutRequestGrid(grid);
    Db().setCursorLocation(Connection::ClientCursor);
    QElapsedTimer sinceDrawn;
    sinceDrawn.start();
    loadRequestList(QString::fromLatin1(clsWardRequest::Pending), mshflexProcessed[PendingGrid], sinceDrawn);
    loadRequestList(QString::fromLatin1(clsWardRequest::Processed), mshflexProcessed[ProcessedGrid], sinceDrawn);
    loadRequestList(QString::fromLatin1(clsWardRequest::WithResults), mshflexProcessed[ResultsGrid], sinceDrawn);
}

void NurseActivityArea::loadRequestList(const QString& kind, MSHFlexGrid* grid, QElapsedTimer& sinceDrawn)
{
    Recordset rs = wardRequest().GetRequests(Db(), patient().IDNum, kind);
    if (rs.eof()) {
        grid->setFormatString(kShortHeader);
        grid->setRows(2);
        // Nothing on it to double-click.
        grid->setEnabled(false);
        rs.Close();
        return;
    }
    // A grid an earlier empty list disabled takes clicks again now that it has rows.
    grid->setEnabled(true);
    // The meter takes every row's position, but is drawn only once a list has taken a while, and
    // then at most every few milliseconds: each new value would repaint it (and, at the first, the
    // whole new window) at once, and a short list would spend more time drawing the meter than
    // reading its rows.
    QProgressBar* meter = window().ProgressBarMeter;
    const struct DrawnAfter
    {
        QProgressBar* meter;
        ~DrawnAfter() { meter->setUpdatesEnabled(true); }
    } drawnAfter{meter};
    fillDataList(*grid, rs, kRequestList, [meter, &sinceDrawn](const Recordset& at) {
        const bool draw = sinceDrawn.elapsed() >= kMeterStepMs;
        meter->setUpdatesEnabled(draw);
        if (draw)
            sinceDrawn.restart();
        meter->setValue(qRound(float(at.AbsolutePosition()) / float(at.RecordCount()) * 100.0f));
    });
}

void NurseActivityArea::cmdView_Click(int index)
{
    if (index == 0)
        runLoad();
    else
        window().cmdExit_Click();
}

// --- cancelling a pending request --------------------------------------------------------------------

NurseActivityArea::CancelOutcome NurseActivityArea::cancelSelectedRequest()
{
    MSHFlexGrid* pending = mshflexProcessed[PendingGrid];
    const int row = pending->Row();
    Get_ServerDate();
    QString status;
    bool cancelled = false;
    InTransaction([&] {
        Recordset rs = Db().CallProcedure(
            QStringLiteral("STATION..Nurse_UpdateNurseLogBook"),
            {patient().HospNum, patient().IDNum, pending->TextMatrix(row, RequestCol::Code),
             pending->TextMatrix(row, RequestCol::Dept), pending->TextMatrix(row, RequestCol::Key),
             QStringLiteral(" "), Session.ServerDate, SignedOn ? SignedOn->EmployeeCode() : QString()});
        cancelled = !rs.eof() && rs.Fields(QStringLiteral("Cancelled")).toInt() > 0;
        status = rs.eof() ? QString() : rs.text(QStringLiteral("Status"));
    });
    if (cancelled)
        return CancelOutcome::Cancelled;
    // A department took the request up (or it went otherwise) since the list was read.
    const bool processed = status.compare(QLatin1String("X"), Qt::CaseInsensitive) == 0
                           || status.compare(QLatin1String("R"), Qt::CaseInsensitive) == 0;
    MsgBox(processed ? kAlreadyProcessed : kNoLongerPending, vbInformation, AppTitle);
    return CancelOutcome::NotPending;
}

void NurseActivityArea::mshflexProcessed_DblClick(int index)
{
    bool cancelled = false;
    try {
        if (index == PendingGrid && MsgBox(kConfirmCancel, vbYesNo + vbQuestion, AppTitle) == vbYes)
            cancelled = cancelSelectedRequest() == CancelOutcome::Cancelled;
    } catch (...) {
        showFailure({}, kCancelFailed + failureDescription(), AppTitle, vbOKOnly);
        return;
    }
    try {
        load();
    } catch (...) {
        // The cancel is committed: only the reload failed.
        if (cancelled)
            showFailure({}, kCancelledNotReloaded + failureDescription(), AppTitle, vbExclamation);
        else
            showFailure({}, kCancelFailed + failureDescription(), AppTitle, vbOKOnly);
    }
}

// --- the station reports -----------------------------------------------------------------------------

bool NurseActivityArea::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < ReportCount; ++i) {
        if (watched != lblReports[size_t(i)])
            continue;
        if (!lblReports[size_t(i)]->isEnabled())
            break;
        if (event->type() == QEvent::MouseMove) {
            lblReports_MouseMove(i);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* release = static_cast<QMouseEvent*>(event);
            if (release->button() == Qt::LeftButton && lblReports[size_t(i)]->rect().contains(release->position().toPoint()))
                runGuarded(QString(), [this, i] { lblReports_Click(i); });
        }
        break;
    }
    return RecordArea::eventFilter(watched, event);
}

void NurseActivityArea::lblReports_MouseMove(int index)
{
    for (int i = 0; i < ReportCount; ++i)
        setTextColour(lblReports[size_t(i)], i == index ? kHoverColour : kLinkColour);
}

void NurseActivityArea::lblReports_Click(int index)
{
    switch (index) {
    case RequestOrders:
    case MedicinesPosted:
    case SuppliesPosted: printAdmissionReport(index); break;
    case ProcessedRequests: printProcessedRequests(); break;
    default: break;
    }
}

void NurseActivityArea::printAdmissionReport(int index)
{
    const QString file = index == RequestOrders     ? QStringLiteral("\\List_of_RequestOrders.Rpt")
                         : index == MedicinesPosted ? QStringLiteral("/Posted Medicines.RPT")
                                                    : QStringLiteral("/Posted Supplies.RPT");
    if (!Open_Report(App_Path() + file, {patient().IDNum}))
        return;
    Show_Report(index == RequestOrders, QString(), false);
}

void NurseActivityArea::printProcessedRequests()
{
    ReportDates.ReportDateMode = QString();
    frmReport dialog;
    ShowModal(&dialog);
    const QString from = ReportDates.ReportDateFrom;
    const QString to = ReportDates.ReportDateTo;
    if (from.isEmpty() && to.isEmpty())
        return;
    const QString unit = Session.UnitDeptCode;
    const QVariantList values{from, to, unit, QStringLiteral("STATION ( ") + unit.trimmed() + QStringLiteral(" )"),
                              QStringLiteral("AS OF ") + from.trimmed() + QStringLiteral(" - ") + to.trimmed()};
    if (!Open_Report(App_Path() + QStringLiteral("/List_Of_Proccess_Request.rpt"), values))
        return;
    Show_Report(false, QStringLiteral("List of Processed Request"), false);
}
