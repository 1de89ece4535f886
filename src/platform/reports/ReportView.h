#pragma once
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class ReportDocument;
class ReportPagesCanvas;

// The report viewer control: a tool bar (print, export, page movement, zoom), the group tree and
// the pages. Only the pages in sight are drawn.
class ReportView : public QWidget
{
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;

    // Zoom levels: 1 fits the page width, 2 the whole page; 25 to 400 a percentage.
    enum { ZoomPageWidth = 1, ZoomWholePage = 2 };

    void setReportSource(std::shared_ptr<ReportDocument> document);
    std::shared_ptr<ReportDocument> ReportSource() const { return m_document; }
    void setDisplayGroupTree(bool on);
    void setEnableGroupTree(bool on);
    bool DisplayGroupTree() const { return m_displayGroupTree; }
    bool EnableGroupTree() const { return m_enableGroupTree; }
    void ViewReport();
    void Zoom(int level);
    int zoomLevel() const { return m_zoomLevel; }
    // The scale pages are drawn at (1 = 96 dots per inch).
    double scale() const;

    int pageCount() const;
    int currentPage() const;  // from 1
    void showPage(int page);  // from 1

    // The report's name, for the file a print without printer writes.
    void setReportName(const QString& name) { m_reportName = name; }
    void PrintReport();
    void ExportReport();

    QTreeWidget* groupTree() const { return m_tree; }
    ReportPagesCanvas* canvas() const { return m_canvas; }
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyGroupTree();
    void fillTree();
    void relayout();
    void updatePageLabel();

    std::shared_ptr<ReportDocument> m_document;
    QToolBar* m_toolBar;
    QSplitter* m_splitter;
    QTreeWidget* m_tree;
    QScrollArea* m_scroll;
    ReportPagesCanvas* m_canvas;
    QLabel* m_pageLabel;
    QComboBox* m_zoom;
    QString m_reportName;
    bool m_displayGroupTree = true;
    bool m_enableGroupTree = true;
    int m_zoomLevel = ZoomPageWidth;
};

// The surface the pages are drawn on, one under the other.
class ReportPagesCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit ReportPagesCanvas(QWidget* parent = nullptr) : QWidget(parent) {}
    void setDocument(ReportDocument* document) { m_document = document; }
    void setScale(double scale);
    double scale() const { return m_scale; }
    // Top of a page (from 0) on the canvas.
    int pageTop(int page) const;
    int pageAt(int y) const;
    QSize sizeHint() const override;
    static constexpr int kGap = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReportDocument* m_document = nullptr;
    double m_scale = 1;
};
