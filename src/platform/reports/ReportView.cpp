/*
 * Shows a laid-out report on screen, its pages painted in one tall column that scrolls beside a
 * tree of the report's groups. setReportSource takes the document and fills the tree; ViewReport
 * then sizes the column and goes to its top, so it is called second. Zoom and resizing go through
 * relayout, which turns the zoom level into a scale for the canvas. The vertical scroll bar holds
 * the reading position: the page label, the page buttons and the tree all read or move it.
 * Printing and export are handed to ReportPrinting, and a ReportError from there is shown to the
 * user.
 */
#include "platform/reports/ReportView.h"

#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportFile.h"
#include "platform/reports/ReportPrinting.h"
#include "base/Controls.h"
#include "base/MsgBox.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

// The scale is stored before the resize because sizeHint() computes from it. The scroll area does
// not size the canvas, so this resize is what sets how far the report scrolls.
void ReportPagesCanvas::setScale(double scale)
{
    m_scale = scale;
    resize(sizeHint());
    update();
}

QSize ReportPagesCanvas::sizeHint() const
{
    if (!m_document)
        return {0, 0};
    const QSizeF page = m_document->pageSize() * m_scale;
    // One gap stands above each page and one below the last: three pages 500 pixels high take 3 *
    // (500 + kGap) + kGap.
    return QSize(int(std::ceil(page.width())) + 2 * kGap,
                 m_document->pageCount() * (int(std::ceil(page.height())) + kGap) + kGap);
}

int ReportPagesCanvas::pageTop(int page) const
{
    if (!m_document)
        return 0;
    // Pages count from 0 here. The height is rounded up exactly as in sizeHint() and pageAt(); a
    // different rounding would drift further with each page.
    return kGap + page * (int(std::ceil(m_document->pageSize().height() * m_scale)) + kGap);
}

int ReportPagesCanvas::pageAt(int y) const
{
    if (!m_document || m_document->pageCount() == 0)
        return 0;
    const int step = int(std::ceil(m_document->pageSize().height() * m_scale)) + kGap;
    // The half gap puts the border between two pages in the middle of the space between them. A y
    // above the first page or below the last gives the nearest page, and the early return for no
    // pages keeps the clamp's upper bound from falling below 0.
    return std::clamp((y - kGap / 2) / std::max(1, step), 0, m_document->pageCount() - 1);
}

void ReportPagesCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
    if (!m_document)
        return;
    const QSizeF size = m_document->pageSize() * m_scale;
    const int left = std::max(kGap, (width() - int(size.width())) / 2);
    // Just the pages that touch the exposed strip are drawn, so scrolling a long report costs no
    // more than a short one.
    const int firstPage = pageAt(event->rect().top());
    const int lastPage = pageAt(event->rect().bottom());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (int p = firstPage; p <= lastPage; ++p) {
        const QRectF pageRect(left, pageTop(p), size.width(), size.height());
        painter.fillRect(pageRect.translated(3, 3), QColor(0x50, 0x50, 0x50));
        painter.fillRect(pageRect, Qt::white);
        painter.save();
        // Moving before scaling keeps the offset in screen pixels, while drawPage works in the
        // page's own units. The save and restore around it stop one page's transform from adding
        // to the next.
        painter.translate(pageRect.topLeft());
        painter.scale(m_scale, m_scale);
        m_document->drawPage(&painter, p);
        painter.restore();
    }
}

ReportView::ReportView(QWidget* parent) : QWidget(parent)
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ReportToolBar"));
    QAction* print = m_toolBar->addAction(QStringLiteral("Print"), this, &ReportView::PrintReport);
    print->setObjectName(QStringLiteral("actPrint"));
    print->setToolTip(QStringLiteral("Print the report"));
    QAction* exportPdf = m_toolBar->addAction(QStringLiteral("Export PDF"), this, &ReportView::ExportReport);
    exportPdf->setObjectName(QStringLiteral("actExport"));
    m_toolBar->addSeparator();
    // The page buttons may ask for a page out of range, as "<" does on page 1 with 0; showPage
    // brings it back.
    m_toolBar->addAction(QStringLiteral("|<"), this, [this] { showPage(1); })->setToolTip(QStringLiteral("First page"));
    m_toolBar->addAction(QStringLiteral("<"), this, [this] { showPage(currentPage() - 1); })->setToolTip(QStringLiteral("Previous page"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setTextFormat(Qt::PlainText);
    m_pageLabel->setMinimumWidth(110);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_toolBar->addWidget(m_pageLabel);
    m_toolBar->addAction(QStringLiteral(">"), this, [this] { showPage(currentPage() + 1); })->setToolTip(QStringLiteral("Next page"));
    m_toolBar->addAction(QStringLiteral(">|"), this, [this] { showPage(pageCount()); })->setToolTip(QStringLiteral("Last page"));
    m_toolBar->addSeparator();
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("cboZoom"));
    // Each entry's data is the level Zoom() takes: one of the two fitting modes or a plain
    // percentage.
    m_zoom->addItem(QStringLiteral("Page Width"), int(ZoomPageWidth));
    m_zoom->addItem(QStringLiteral("Whole Page"), int(ZoomWholePage));
    for (int percent : {50, 75, 100, 125, 150, 200})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    // activated is sent for the user's choice alone, so Zoom() can set the box's index without
    // being called again.
    connect(m_zoom, &QComboBox::activated, this, [this](int index) { Zoom(m_zoom->itemData(index).toInt()); });
    m_toolBar->addWidget(m_zoom);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("GroupTree"));
    m_tree->setHeaderHidden(true);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const int page = item->data(0, Qt::UserRole).toInt();
        const double y = item->data(0, Qt::UserRole + 1).toDouble();
        // The node's y is in page units and needs the scale: 200 at a scale of 1.5 lands 300
        // pixels below the page's top.
        m_scroll->verticalScrollBar()->setValue(m_canvas->pageTop(page) + int(y * m_canvas->scale()));
    });
    m_canvas = new ReportPagesCanvas;
    m_canvas->setObjectName(QStringLiteral("ReportPages"));
    m_scroll = new QScrollArea(this);
    // The fitting zooms follow the scroll area itself: on the first show its layout places it only
    // after this view's own resize has passed.
    m_scroll->installEventFilter(this);
    m_scroll->setObjectName(QStringLiteral("ReportScroll"));
    m_scroll->setWidget(m_canvas);
    // The canvas must keep the size setScale gave it; a resizable widget would be fitted to the
    // viewport instead.
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->verticalScrollBar()->setSingleStep(20);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReportView::updatePageLabel);

    m_splitter = new QSplitter(this);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_scroll);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({180, 800});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_splitter, 1);
    applyGroupTree();
    updatePageLabel();
}

ReportView::~ReportView() = default;

void ReportView::setReportSource(std::shared_ptr<ReportDocument> document)
{
    // The view holds the share that keeps the document alive, while the canvas is given a bare
    // pointer to it.
    m_document = std::move(document);
    m_canvas->setDocument(m_document.get());
    fillTree();
}

void ReportView::setDisplayGroupTree(bool on)
{
    m_displayGroupTree = on;
    applyGroupTree();
}

void ReportView::setEnableGroupTree(bool on)
{
    m_enableGroupTree = on;
    applyGroupTree();
}

void ReportView::applyGroupTree()
{
    // The two switches are independent: a tree that is shown but disabled can be read, yet its
    // clicks do not move the report.
    m_tree->setVisible(m_displayGroupTree);
    m_tree->setEnabled(m_enableGroupTree);
}

void ReportView::fillTree()
{
    m_tree->clear();
    if (!m_document)
        return;
    // A std::function, because the lambda has to call itself by name for the child groups. A null
    // parent makes a top-level item.
    std::function<void(const std::vector<ReportDocument::GroupNode>&, QTreeWidgetItem*)> add =
        [&](const std::vector<ReportDocument::GroupNode>& nodes, QTreeWidgetItem* parent) {
            for (const auto& node : nodes) {
                auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
                item->setText(0, node.caption);
                item->setData(0, Qt::UserRole, node.page);
                item->setData(0, Qt::UserRole + 1, node.y);
                add(node.children, item);
            }
        };
    add(m_document->groupTree(), nullptr);
}

void ReportView::ViewReport()
{
    relayout();
    // relayout() keeps the old relative position, so the jump to the top has to come after it.
    m_scroll->verticalScrollBar()->setValue(0);
    updatePageLabel();
}

double ReportView::scale() const
{
    if (!m_document)
        return 1;
    const QSizeF page = m_document->pageSize();
    // Room for a vertical scroll bar is kept, so fitting the width never needs a horizontal one.
    const int bar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Measured on the scroll area rather than its viewport, which changes size as scroll bars come
    // and go.
    const QSize room = m_scroll->size() - QSize(2 * ReportPagesCanvas::kGap + bar + 12, 2 * ReportPagesCanvas::kGap + 12);
    if (m_zoomLevel == ZoomPageWidth)
        return std::max(0.25, room.width() / page.width());
    // The tighter direction decides: 900 by 600 of room for a page of 600 by 800 gives 1.5 and
    // 0.75, so 0.75 is used.
    if (m_zoomLevel == ZoomWholePage)
        return std::max(0.1, std::min(room.width() / page.width(), room.height() / page.height()));
    // Any other level is a percentage, held between 25 and 400: 125 gives 1.25, and 10 gives 0.25.
    return std::clamp(m_zoomLevel, 25, 400) / 100.0;
}

void ReportView::Zoom(int level)
{
    m_zoomLevel = level;
    const int index = m_zoom->findData(level);
    // A level that is not in the list still applies; the box then keeps its former entry.
    if (index >= 0)
        m_zoom->setCurrentIndex(index);
    relayout();
}

// A new scale keeps the same part of the report in sight.
void ReportView::relayout()
{
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // Taken before setScale changes the height: 1000 of 4000 is 0.25, which becomes 1500 once the
    // canvas is 6000 high.
    const double at = m_canvas->height() > 0 ? double(bar->value()) / m_canvas->height() : 0;
    m_canvas->setScale(scale());
    bar->setValue(int(at * m_canvas->height()));
    // Called directly because the bar sends no signal when its value stays the same, though the
    // page under it may differ.
    updatePageLabel();
}

void ReportView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_zoomLevel == ZoomPageWidth || m_zoomLevel == ZoomWholePage)
        relayout();
}

bool ReportView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll && event->type() == QEvent::Resize
        && (m_zoomLevel == ZoomPageWidth || m_zoomLevel == ZoomWholePage))
        relayout();
    // The event is passed on, so the scroll area still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

int ReportView::pageCount() const
{
    return m_document ? m_document->pageCount() : 0;
}

int ReportView::currentPage() const
{
    if (!m_document)
        return 0;
    // The current page is the one a third of the way down the viewport, counted from 1, so the
    // label changes before a new page reaches the top edge.
    return m_canvas->pageAt(m_scroll->verticalScrollBar()->value() + m_scroll->viewport()->height() / 3) + 1;
}

void ReportView::showPage(int page)
{
    if (!m_document || pageCount() == 0)
        return;
    page = std::clamp(page, 1, pageCount());
    // Stopping half a gap early leaves a strip of background above the page.
    m_scroll->verticalScrollBar()->setValue(m_canvas->pageTop(page - 1) - ReportPagesCanvas::kGap / 2);
    updatePageLabel();
}

void ReportView::updatePageLabel()
{
    m_pageLabel->setText(m_document ? QStringLiteral("Page %1 of %2").arg(currentPage()).arg(pageCount())
                                    : QString());
}

void ReportView::PrintReport()
{
    if (!m_document)
        return;
    try {
        // The document is this viewer's own share: the viewer closed during the print leaves it whole.
        const std::shared_ptr<ReportDocument> document = m_document;
        // A printer that cannot be reached comes back as an outcome, which tellWhere explains; it
        // says nothing after a success or a cancel.
        ReportPrinting::tellWhere(ReportPrinting::print(*document, this, m_reportName));
    } catch (const ReportError& e) {
        showFailure({}, e.Description(), AppTitle, vbOKOnly);
    }
}

void ReportView::ExportReport()
{
    if (!m_document)
        return;
    QFileDialog dialog(this, QStringLiteral("Export Report"), ReportPrinting::printoutFolder(),
                       QStringLiteral("PDF files (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets one: "census" is saved as "census.pdf".
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    try {
        ReportPrinting::exportPdf(*m_document, dialog.selectedFiles().constFirst());
    } catch (const ReportError& e) {
        showFailure({}, e.Description(), AppTitle, vbOKOnly);
    }
}
