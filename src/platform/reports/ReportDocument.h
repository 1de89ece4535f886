#pragma once
#include <algorithm>
#include <functional>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QIODevice;
class QLineF;
class QPainter;
class QPagedPaintDevice;
struct ReportDefinition;
class ReportSectionValues;
class Recordset;
class ReportDocument;

// One page composed for reading: the room its lines take and its text. Composing a page is cheap;
// nothing keeps one.
class ReportPage
{
public:
    ReportPage(const ReportDocument* document, int index) : m_document(document), m_index(index) {}
    // The room the banner and the page's lines take, in page units (the body's width).
    QSizeF size() const;
    // The page's text, a line for every text line and every table cell, in reading order.
    QString toPlainText() const;
    // Each text of the page as it is drawn: the whole text and the lines it is broken into.
    struct DrawnText
    {
        QString text;
        QStringList lines;
    };
    std::vector<DrawnText> drawnTexts() const;

private:
    const ReportDocument* m_document;
    int m_index;
};

// The cells of a report's table lines, one line after the other in one text, each cell after its
// length. A long report is mostly its rows: one block for all of them, instead of one a cell, holds
// a fifth of the memory, and gives it all back to the system when the report goes.
class ReportCellText
{
public:
    struct Span
    {
        qsizetype at = 0;
        qsizetype size = 0;
    };
    Span append(const QStringList& cells);
    QStringList cells(Span span) const;
    // Room for `more` characters of lines to come, so a long report's text is not copied as it grows.
    void expect(qsizetype more) { m_text.reserve(m_text.size() + size_t(std::max<qsizetype>(more, 0))); }
    // Gives back the room kept for lines to come, where it is worth a copy of the text.
    void squeeze()
    {
        if (m_text.capacity() - m_text.size() > m_text.size() / 8)
            m_text.shrink_to_fit();
    }

private:
    // UTF-16 as a QString holds it; a vector grows by doubling however it is appended to.
    std::vector<char16_t> m_text;
};

// A report laid out in pages. Pages are cut once, from measured line heights, when the report
// runs; a page is drawn straight from its lines whenever something shows or prints it, so a
// report of any size holds its lines and no drawn page, and the first page of a long report is on
// screen without drawing the others.
class ReportDocument
{
public:
    // One line of the laid-out report.
    struct Line
    {
        enum Kind { Text, GroupHeader, TableHeader, Row, Totals, SectionTitle, Blank };
        Kind kind = Text;
        int section = 0;        // 0 the main report, 1.. its subreports
        int level = 0;          // a group header's depth
        int mergeTo = 0;        // a totals row: its label spans columns 0..mergeTo
        QString text;           // text lines and headers
        ReportCellText::Span cells;  // table lines, in the document's cell text
        double height = 0;
        bool wraps = false;     // a cell takes more than one line
    };
    struct GroupNode
    {
        QString caption;
        int page = 0;
        double y = 0;  // from the top of the page, in page units
        std::vector<GroupNode> children;
    };
    struct SectionLayout
    {
        QStringList captions;
        std::vector<double> widths;  // fractions of the body width
        std::vector<QString> aligns;
    };

    // Page units are pixels at 96 dots per inch.
    static constexpr double kDpi = 96.0;

    // Lays a report out from its definition, values and the rows of each data source (main first,
    // then each subreport in the file's order).
    static std::shared_ptr<ReportDocument> build(const ReportDefinition& definition, const QString& hospitalName,
                                                 const ReportSectionValues& main,
                                                 const std::vector<const ReportSectionValues*>& subreports,
                                                 const std::vector<Recordset>& rows);
    ~ReportDocument();

    QString title() const { return m_title; }
    // When every page's footer says the report was printed.
    QString printedOn() const { return m_printedOn; }
    int pageCount() const { return int(m_pages.size()); }
    QSizeF pageSize() const { return m_pageSize; }
    bool landscape() const { return m_landscape; }
    // Page `index` for reading; null outside the report.
    std::unique_ptr<ReportPage> page(int index) const;
    // Draws page `index` with its top left corner at the painter's origin, in page units.
    void drawPage(QPainter* painter, int index) const;
    // Every page's text, in order (for searching and for tests).
    QString plainText() const;
    const std::vector<GroupNode>& groupTree() const { return m_groupTree; }
    // Lines of the report that are data rows (the body without headers and totals).
    int rowCount() const { return m_rowCount; }
    // How many times a page was drawn or read so far: the work showing a report asked for.
    int builtPageCount() const { return m_composed; }

    // Told after each page is drawn with the pages done and the page count; answers false to stop.
    using PageProgress = std::function<bool(int done, int pages)>;
    // Saves every page as the PDF file `path`, whole or not at all, in place of whatever held that
    // name; false when stopped, and then no file is left. Raises ReportError.
    bool writePdf(const QString& path, const PageProgress& progress = {}) const;
    // Writes every page as a PDF into `out`, an open device; false when stopped.
    bool writePdf(QIODevice& out, const PageProgress& progress = {}) const;
    // The same on sheets of the paper given (portrait width and height in millimetres; empty:
    // Letter), each page made smaller where the paper is.
    bool writePdf(QIODevice& out, const QSizeF& paperMm, const PageProgress& progress) const;
    // Prints every page on an open paged device (printer or PDF writer); false when stopped.
    bool paintAll(QPagedPaintDevice* device, const PageProgress& progress = {}) const;

private:
    ReportDocument() = default;
    friend class ReportPage;
    double pageHeight(int index) const;
    QString pageText(int index) const;
    // Each text of page `index` where it is drawn, and each rule, in page units from the top left
    // of the page's body; drawing and reading a page both go through here.
    struct PageText;
    void visitPage(int index, const std::function<void(const PageText&)>& onText,
                   const std::function<void(const QLineF&)>& onRule) const;

    QString m_title;
    QStringList m_banner;  // hospital name, title, header lines: the top of every page
    bool m_landscape = false;
    QSizeF m_pageSize;
    double m_margin = 48;
    double m_bannerHeight = 0;
    bool m_hasHospital = false;
    std::vector<SectionLayout> m_sections;
    std::vector<Line> m_lines;
    ReportCellText m_cells;
    std::vector<std::pair<int, int>> m_pages;  // first line, line count
    std::vector<GroupNode> m_groupTree;
    QString m_printedOn;
    int m_rowCount = 0;
    mutable int m_composed = 0;
    struct WrapCache;
    mutable std::unique_ptr<WrapCache> m_wrapCache;
    friend class ReportLayoutBuilder;
};
