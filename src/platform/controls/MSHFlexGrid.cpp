#include "platform/controls/MSHFlexGrid.h"

#include "platform/controls/KeyCodes.h"
#include "base/Twips.h"
#include "platform/server/Recordset.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace flexgrid_detail {

namespace {
constexpr int kDefaultColWidth = 960;  // twips
constexpr int kCaptionPadding = 8;     // pixels around a caption that sizes its column

struct CellFormat
{
    enum : quint8 { HasBack = 1, HasFore = 2, Bold = 4 };
    QRgb back = 0;
    QRgb fore = 0;
    quint8 flags = 0;
};

QString subscriptOutOfRange()
{
    return QStringLiteral("Subscript out of range");
}
}  // namespace

struct RowData
{
    int source = -1;      // the bound record this row shows until one of its cells is written
    int heightTwips = -1; // -1: the grid's default
    std::vector<QString> cells;
    std::vector<CellFormat> formats;
};

// The grid's cells. Rows and columns here are the grid's own (row 0 the header); the Qt model
// rows are the grid rows below the fixed ones.
class GridModel : public QAbstractTableModel
{
public:
    int rows = 2;
    int cols = 2;
    int fixedRows = 1;
    int fixedCols = 1;
    std::vector<RowData> rowData = std::vector<RowData>(2);
    std::vector<Qt::Alignment> alignments = std::vector<Qt::Alignment>(2);
    // Columns of free text: where the grid keeps its texts whole, they give up their room and
    // their texts are cut short with an ellipsis.
    std::vector<char> freeText = std::vector<char>(2);
    QColor backFixed;
    QColor foreFixed;
    QFont boldFont;

    Recordset bound;
    bool hasBound = false;
    int boundOffset = 0;  // the grid column of the first field
    int boundFields = 0;
    int boundLimit = 0;   // columns from here on were cut off since binding and show nothing

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : rows - fixedRows;
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : cols;
    }

    QString text(int row, int col) const
    {
        const RowData& d = rowData[size_t(row)];
        if (d.source >= 0) {
            if (col >= boundOffset && col < boundOffset + boundFields && col < boundLimit)
                return bound.cellText(d.source, col - boundOffset);
            return {};
        }
        return size_t(col) < d.cells.size() ? d.cells[size_t(col)] : QString();
    }

    const CellFormat* format(int row, int col) const
    {
        const RowData& d = rowData[size_t(row)];
        return size_t(col) < d.formats.size() ? &d.formats[size_t(col)] : nullptr;
    }

    CellFormat& formatForWrite(int row, int col)
    {
        RowData& d = rowData[size_t(row)];
        if (d.formats.size() <= size_t(col))
            d.formats.resize(size_t(cols));
        return d.formats[size_t(col)];
    }

    // A bound row becomes a row of its own before a cell of it changes.
    void materialise(int row)
    {
        RowData& d = rowData[size_t(row)];
        if (d.source < 0)
            return;
        std::vector<QString> cells(static_cast<size_t>(cols), QString());
        const int end = std::min({boundOffset + boundFields, boundLimit, cols});
        for (int c = boundOffset; c < end; ++c)
            cells[size_t(c)] = bound.cellText(d.source, c - boundOffset);
        d.cells = std::move(cells);
        d.source = -1;
    }

    void setText(int row, int col, const QString& value)
    {
        materialise(row);
        RowData& d = rowData[size_t(row)];
        if (d.cells.size() <= size_t(col))
            d.cells.resize(size_t(cols));
        d.cells[size_t(col)] = value;
        cellChanged(row, col);
    }

    void cellChanged(int row, int col)
    {
        if (row < fixedRows) {
            emit headerDataChanged(Qt::Horizontal, col, col);
        } else if (!holdDataChanges()) {
            const QModelIndex i = index(row - fixedRows, col);
            emit dataChanged(i, i);
        }
    }

    void rowChanged(int row)
    {
        if (row < fixedRows)
            emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
        else if (!holdDataChanges())
            emit dataChanged(index(row - fixedRows, 0), index(row - fixedRows, cols - 1));
    }

    // While the grid's drawing is held, its cells' changes are told once, as it is let go: a
    // load writes thousands of cells, each change a signal the view does nothing with meanwhile.
    bool drawingHeld = false;
    bool changedWhileHeld = false;
    bool holdDataChanges()
    {
        changedWhileHeld |= drawingHeld;
        return drawingHeld;
    }
    void letDrawingGo()
    {
        drawingHeld = false;
        if (changedWhileHeld && rows > fixedRows)
            emit dataChanged(index(0, 0), index(rows - fixedRows - 1, cols - 1));
        changedWhileHeld = false;
    }

    void allChanged()
    {
        if (fixedRows > 0)
            emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
        if (rows > fixedRows)
            emit dataChanged(index(0, 0), index(rows - fixedRows - 1, cols - 1));
    }

    bool isFreeText(int col) const { return size_t(col) < freeText.size() && freeText[size_t(col)]; }

    static bool looksNumeric(const QString& s)
    {
        if (s.isEmpty())
            return false;
        bool ok = false;
        s.trimmed().toDouble(&ok);
        return ok;
    }

    QVariant cellRole(int row, int col, int role) const
    {
        switch (role) {
        case Qt::DisplayRole:
            return text(row, col);
        case Qt::TextAlignmentRole: {
            Qt::Alignment a = alignments[size_t(col)];
            if (!a)
                a = looksNumeric(text(row, col)) ? Qt::AlignRight : Qt::AlignLeft;
            return int(a | Qt::AlignVCenter);
        }
        case Qt::BackgroundRole: {
            const CellFormat* f = format(row, col);
            if (f && (f->flags & CellFormat::HasBack))
                return QBrush(QColor::fromRgb(f->back));
            if (col < fixedCols && row >= fixedRows && backFixed.isValid())
                return QBrush(backFixed);
            return {};
        }
        case Qt::ForegroundRole: {
            const CellFormat* f = format(row, col);
            if (f && (f->flags & CellFormat::HasFore))
                return QBrush(QColor::fromRgb(f->fore));
            if (col < fixedCols && row >= fixedRows && foreFixed.isValid())
                return QBrush(foreFixed);
            return {};
        }
        case Qt::FontRole: {
            const CellFormat* f = format(row, col);
            if (f && (f->flags & CellFormat::Bold))
                return boldFont;
            return {};
        }
        default:
            return {};
        }
    }

    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid())
            return {};
        return cellRole(i.row() + fixedRows, i.column(), role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || fixedRows == 0 || section < 0 || section >= cols)
            return {};
        if (role == Qt::TextAlignmentRole) {
            const Qt::Alignment a = alignments[size_t(section)];
            return int((a ? a : Qt::Alignment(Qt::AlignLeft)) | Qt::AlignVCenter);
        }
        return cellRole(0, section, role);
    }

    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        if (!i.isValid())
            return Qt::NoItemFlags;
        if (i.column() < fixedCols)
            return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    void setRowCount(int n)
    {
        if (n > rows) {
            beginInsertRows({}, rows - fixedRows, n - fixedRows - 1);
            rowData.resize(size_t(n));
            rows = n;
            endInsertRows();
        } else if (n < rows) {
            beginRemoveRows({}, n - fixedRows, rows - fixedRows - 1);
            rowData.resize(size_t(n));
            rows = n;
            endRemoveRows();
        }
    }

    void setColCount(int n)
    {
        if (n > cols) {
            beginInsertColumns({}, cols, n - 1);
            cols = n;
            alignments.resize(size_t(n));
            freeText.resize(size_t(n));
            endInsertColumns();
        } else if (n < cols) {
            beginRemoveColumns({}, n, cols - 1);
            emptyColumnsFrom(n);
            cols = n;
            alignments.resize(size_t(n));
            freeText.resize(size_t(n));
            endRemoveColumns();
        }
    }

    // Columns from `n` on as if they had been taken away and put back: no cell, format or
    // alignment of theirs stays, and bound fields no longer show there.
    void emptyColumnsFrom(int n)
    {
        for (size_t c = size_t(n); c < alignments.size(); ++c)
            alignments[c] = {};
        for (RowData& d : rowData) {
            if (d.cells.size() > size_t(n))
                d.cells.resize(size_t(n));
            if (d.formats.size() > size_t(n))
                d.formats.resize(size_t(n));
        }
        boundLimit = std::min(boundLimit, n);
    }

    void insertRow(int row, RowData newRow)
    {
        beginInsertRows({}, row - fixedRows, row - fixedRows);
        rowData.insert(rowData.begin() + row, std::move(newRow));
        ++rows;
        endInsertRows();
    }

    void removeRow(int row)
    {
        beginRemoveRows({}, row - fixedRows, row - fixedRows);
        rowData.erase(rowData.begin() + row);
        --rows;
        endRemoveRows();
    }

    void setFixedRows(int n)
    {
        beginResetModel();
        fixedRows = n;
        endResetModel();
    }

    void setFixedCols(int n)
    {
        fixedCols = n;
        if (rows > fixedRows)
            emit dataChanged(index(0, 0), index(rows - fixedRows - 1, cols - 1));
    }

    void clearCells()
    {
        for (RowData& d : rowData) {
            d.source = -1;
            d.cells.clear();
            d.formats.clear();
        }
        unbind();
        allChanged();
    }

    void unbind()
    {
        bound = Recordset();
        hasBound = false;
        boundFields = 0;
    }

    void bind(const Recordset& rs, int offset)
    {
        const int records = rs.RecordCount();
        const int fields = rs.FieldCount();
        beginResetModel();
        bound = rs;
        hasBound = true;
        boundOffset = offset;
        boundFields = fields;
        cols = std::max(offset + fields, offset + 1);
        boundLimit = cols;
        alignments.resize(size_t(cols));
        freeText.resize(size_t(cols));
        rows = 1 + records;
        rowData.clear();
        rowData.resize(size_t(rows));
        RowData& header = rowData[0];
        header.cells.resize(size_t(cols));
        for (int f = 0; f < fields; ++f)
            header.cells[size_t(offset + f)] = rs.FieldName(f);
        for (int r = 0; r < records; ++r)
            rowData[size_t(r) + 1].source = r;
        endResetModel();
    }

    void reshape(int newRows, int newCols, int newFixedRows, int newFixedCols)
    {
        beginResetModel();
        unbind();
        rows = newRows;
        cols = newCols;
        fixedRows = newFixedRows;
        fixedCols = newFixedCols;
        rowData.assign(size_t(rows), RowData());
        alignments.assign(size_t(cols), Qt::Alignment());
        freeText.assign(size_t(cols), 0);
        endResetModel();
    }
};

// A cell as the style draws an item's text: its background or the selection, its text on one
// line in the style's margins, the focus frame. The text is laid out once, where the style's own
// drawing lays it out three times (for its size, for eliding, which a grid never does, and to draw
// it), most of a list's painting.
class GridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text where the style puts it: laid out in the cell less the style's margins, its lines
    // as many as fit, set vertically in the cell by their bounding box, each aligned in its width.
    // A text of free text wider than its cell is cut short with an ellipsis.
    static void drawText(QPainter* painter, const QStyleOptionViewItem& opt, const QStyle* style, bool elide)
    {
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
        const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
        if (elide) {
            const QFontMetrics metrics(opt.font);
            if (metrics.horizontalAdvance(opt.text) > textRect.width()) {
                QStyleOptionViewItem cut = opt;
                cut.text = metrics.elidedText(opt.text, Qt::ElideRight, textRect.width());
                drawText(painter, cut, style, false);
                return;
            }
        }
        QTextOption textOption;
        textOption.setWrapMode(opt.features & QStyleOptionViewItem::WrapText ? QTextOption::WordWrap
                                                                              : QTextOption::ManualWrap);
        textOption.setTextDirection(opt.direction);
        textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
        QTextLayout layout(opt.text, opt.font);
        layout.setTextOption(textOption);
        const bool fitLines = opt.displayAlignment & Qt::AlignVCenter;
        qreal height = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(textRect.width());
            line.setPosition(QPointF(0, height));
            height += line.height();
            if (fitLines && height + line.height() > textRect.height())
                break;
        }
        layout.endLayout();
        const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                                 layout.boundingRect().size().toSize(), textRect);
        layout.draw(painter, QPointF(textRect.x(), placed.top()));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        painter->save();
        painter->setClipRect(opt.rect);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
        if (!opt.text.isEmpty()) {
            QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
                group = QPalette::Inactive;
            painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                        : QPalette::Text));
            drawText(painter, opt, style, static_cast<const GridModel*>(index.model())->isFreeText(index.column()));
        }
        if (opt.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(opt);
            focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            const QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            const bool selected = opt.state & QStyle::State_Selected;
            focus.backgroundColor = opt.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
            if (selected) {
                // The style frames the cell in a shade of the selection's own colour, which is lost on
                // a selected row (a list picking whole rows always has its current cell selected): a
                // dotted frame in the selected text's colour shows which cell has the keyboard.
                painter->setPen(QPen(opt.palette.color(group, QPalette::HighlightedText), 1, Qt::DotLine));
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(QRectF(focus.rect).adjusted(0.5, 0.5, -0.5, -0.5));
            } else {
                style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
            }
        }
        painter->restore();
    }
};

// A text's width at a font estimated without shaping it, from its characters' own advances, where
// every character is a printable Latin-1 one: such a text is drawn glyph by glyph from one font,
// each as wide as on its own but for kerning and hinting, with no mark combining with another.
// The advances are taken once per font.
//
// A list's numbers, dates and times differ mostly in their digits, and all estimate alike: each
// would be measured. Digits that a font draws alike (the same advance, and each pair they make
// with another digit or with the character beside them set the same) can stand for one another
// without changing the width, so such a text is measured once for all the texts it stands for,
// its digits written as the first of their kind ("12/18/2026" as "10/10/0000" where "1" is kerned
// beside another "1", as in Arial). A Latin font sets digits and their separators by their
// advances and the pairs' kerning; which digits and which neighbours are alike is measured once
// per font, pair by pair.
class WidthEstimate
{
public:
    explicit WidthEstimate(const QFont& font) : m_metrics(font)
    {
        static QHash<QString, std::shared_ptr<Advances>> known;
        std::shared_ptr<Advances>& advances = known[font.key()];
        if (!advances) {
            auto table = std::make_shared<Advances>();
            const QFontMetricsF& metrics = m_metrics;
            for (int u = 0; u < int(table->width.size()); ++u) {
                const bool simple = (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u != 0xAD);
                table->width[size_t(u)] = simple ? metrics.horizontalAdvance(QChar(u)) : -1;
            }
            // Two digits are alike when each is as wide as the other and as wide beside every digit.
            qreal pair[10][10];
            for (int a = 0; a < 10; ++a)
                for (int b = 0; b < 10; ++b)
                    pair[a][b] = metrics.horizontalAdvance(pairOf(QChar(u'0' + a), QChar(u'0' + b)));
            for (int a = 0; a < 10; ++a) {
                table->kind[size_t(a)] = char16_t(u'0' + a);
                for (int b = 0; b < a; ++b) {
                    if (table->kind[size_t(b)] != u'0' + b)
                        continue;
                    bool alike = table->width[size_t(u'0' + a)] == table->width[size_t(u'0' + b)];
                    for (int x = 0; alike && x < 10; ++x)
                        alike = pair[a][x] == pair[b][x] && pair[x][a] == pair[x][b];
                    if (alike) {
                        table->kind[size_t(a)] = char16_t(u'0' + b);
                        break;
                    }
                }
            }
            advances = std::move(table);
        }
        m_advances = advances;
    }

    // False where a character is not one of them (a control, a soft hyphen, anything beyond
    // Latin-1): such a text is measured as it is shaped.
    bool estimate(const QString& text, qreal* width) const
    {
        const Advances& advances = *m_advances;
        qreal sum = 0;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u >= advances.width.size() || advances.width[u] < 0)
                return false;
            sum += advances.width[u];
        }
        *width = sum;
        return true;
    }

    // The text measured in its place: its digits written as the first of their kind, where each
    // character beside a digit sets every digit of a kind alike; else the text itself. Only for a
    // text that estimate() took.
    QString measuredAs(const QString& text) const
    {
        Advances& advances = *m_advances;
        QString key = text;
        bool changed = false;
        for (qsizetype i = 0; i < key.size(); ++i) {
            const char16_t u = key.at(i).unicode();
            if (u < u'0' || u > u'9')
                continue;
            if ((i > 0 && !advances.besideDigitsAlike(m_metrics, key.at(i - 1).unicode(), true))
                || (i + 1 < key.size() && !advances.besideDigitsAlike(m_metrics, key.at(i + 1).unicode(), false)))
                return text;
            const char16_t kind = advances.kind[size_t(u - u'0')];
            if (kind != u) {
                key[i] = QChar(kind);
                changed = true;
            }
        }
        return changed ? key : text;
    }

private:
    static QString pairOf(QChar a, QChar b)
    {
        const QChar pair[2] = {a, b};
        return QString(pair, 2);
    }

    // Numbers only: kept for the process's life, they hold nothing of the font itself.
    struct Advances
    {
        std::array<qreal, 256> width{};
        std::array<char16_t, 10> kind{};  // each digit's first alike digit
        // Each character's pairs with the digits, before and after them: not yet measured (0),
        // alike for every digit of a kind (1), not (2).
        std::array<std::array<quint8, 2>, 256> beside{};

        // Whether a character before (or after) a digit is set the same beside every digit of its kind.
        bool besideDigitsAlike(const QFontMetricsF& metrics, char16_t c, bool before)
        {
            if (c >= u'0' && c <= u'9')
                return true;
            if (c >= width.size() || width[c] < 0)
                return false;
            quint8& known = beside[c][before ? 0 : 1];
            if (known == 0) {
                qreal pair[10];
                for (int d = 0; d < 10; ++d)
                    pair[d] = before ? metrics.horizontalAdvance(pairOf(QChar(c), QChar(u'0' + d)))
                                     : metrics.horizontalAdvance(pairOf(QChar(u'0' + d), QChar(c)));
                bool alike = true;
                for (int d = 0; d < 10 && alike; ++d)
                    alike = pair[d] == pair[kind[size_t(d)] - u'0'];
                known = alike ? 1 : 2;
            }
            return known == 1;
        }
    };
    QFontMetricsF m_metrics;
    std::shared_ptr<Advances> m_advances;
};

// A caption without the blanks that pad it on the right in a header format.
QString captionText(const QString& caption)
{
    QString text = caption;
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// A caption as its section shows it: as written where its words fit the section, else cut short
// with an ellipsis, never cut off in the middle of a letter.
QString captionShown(const QHeaderView& header, int section, const QString& caption)
{
    const QString text = captionText(caption);
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.rect = QRect(0, 0, header.sectionSize(section), header.height());
    const int room = header.style()->subElementRect(QStyle::SE_HeaderLabel, &option, &header).width();
    const QFontMetrics metrics = header.fontMetrics();
    return metrics.horizontalAdvance(text) <= room ? caption : metrics.elidedText(text, Qt::ElideRight, room);
}

// The header row: each caption as captionShown gives it.
class GridHeader : public QHeaderView
{
public:
    using QHeaderView::QHeaderView;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        option->text = captionShown(*this, logicalIndex, option->text);
    }
};

// The table underneath: it reports what the user does to the grid, which decides what happens.
class GridView : public QTableView
{
public:
    explicit GridView(MSHFlexGrid* grid) : QTableView(grid), m_grid(grid) {}

    using QTableView::updateGeometries;
    using QTableView::executeDelayedItemsLayout;

    // The rows and columns laid out and the scroll bars they call for shown or hidden now, the
    // viewport at its size for them, rather than once the events of the change are through.
    void layOutNow()
    {
        executeDelayedItemsLayout();
        updateGeometries();
        QEvent layout(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &layout);
    }

    GridModel* gridModel() const { return static_cast<GridModel*>(model()); }

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        QTableView::currentChanged(current, previous);
        if (!m_grid->m_syncing && current.isValid())
            m_grid->userMovedTo(current.row() + gridModel()->fixedRows, current.column());
    }

    // The fixed columns never become current, whatever key moves the cursor.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        QModelIndex next = QTableView::moveCursor(action, modifiers);
        const GridModel* m = gridModel();
        if (next.isValid() && next.column() < m->fixedCols && m->fixedCols < m->cols)
            next = m->index(next.row(), m->fixedCols);
        return next;
    }

    // The grid draws its own selection from Row/RowSel and Col/ColSel.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex&, const QEvent*) const override
    {
        return QItemSelectionModel::NoUpdate;
    }

    // Typing letters does not jump to a matching row.
    void keyboardSearch(const QString&) override {}

    void mousePressEvent(QMouseEvent* event) override
    {
        const QModelIndex index = indexAt(event->position().toPoint());
        const GridModel* m = gridModel();
        const int row = index.isValid() ? index.row() + m->fixedRows : -1;
        const int col = index.isValid() ? index.column() : -1;
        m_grid->userPressed(event, row, col);
        // Only the left button moves the current cell; a right click acts on the row already
        // current.
        if (event->button() != Qt::LeftButton) {
            event->accept();
            return;
        }
        if (index.isValid() && index.column() < m->fixedCols) {
            if (m->fixedCols < m->cols)
                setCurrentIndex(m->index(index.row(), m->fixedCols));
            return;
        }
        QTableView::mousePressEvent(event);
    }

    // Dragging with the button held stretches the selection (RowSel, ColSel); the current cell
    // stays where the press put it.
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton) || !m_grid->m_pressed) {
            QTableView::mouseMoveEvent(event);
            return;
        }
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid())
            m_grid->userExtendedTo(index.row() + gridModel()->fixedRows, index.column());
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QTableView::mouseReleaseEvent(event);
        m_grid->userReleased(event);
    }

    // A double-click opens the row under the mouse, also when no press came before it (as from a
    // test driver).
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            const QModelIndex index = indexAt(event->position().toPoint());
            const GridModel* m = gridModel();
            if (index.isValid()) {
                m_grid->m_mouseRow = index.row() + m->fixedRows;
                m_grid->m_mouseCol = index.column();
                const int col = std::max(index.column(), std::min(m->fixedCols, m->cols - 1));
                setCurrentIndex(m->index(index.row(), col));
            }
        }
        m_grid->userDoubleClicked(event);
        event->accept();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (m_grid->userKeyPressed(event))
            return;
        const int row = m_grid->m_row;
        const int col = m_grid->m_col;
        QTableView::keyPressEvent(event);
        m_grid->userKeyMoved(row, col);
    }

    void keyReleaseEvent(QKeyEvent* event) override
    {
        m_grid->userKeyReleased(event);
        QTableView::keyReleaseEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QTableView::focusInEvent(event);
        emit m_grid->GotFocus();
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QTableView::focusOutEvent(event);
        emit m_grid->LostFocus();
    }

private:
    MSHFlexGrid* m_grid;
};

}  // namespace flexgrid_detail

using flexgrid_detail::CellFormat;
using flexgrid_detail::GridModel;
using flexgrid_detail::GridView;
using flexgrid_detail::RowData;

MSHFlexGrid::MSHFlexGrid(QWidget* parent)
    : QWidget(parent), m_model(std::make_unique<GridModel>())
{
    setFont(QFont(QStringLiteral("Arial"), 9));
    m_view = new GridView(this);
    m_view->setHorizontalHeader(new flexgrid_detail::GridHeader(Qt::Horizontal, m_view));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);

    m_model->backFixed = palette().color(QPalette::Button);
    m_model->foreFixed = palette().color(QPalette::ButtonText);
    m_backColor = palette().color(QPalette::Base);
    m_foreColor = palette().color(QPalette::Text);
    m_backColorSel = palette().color(QPalette::Active, QPalette::Highlight);
    m_foreColorSel = palette().color(QPalette::Active, QPalette::HighlightedText);

    m_colWidths.assign(size_t(m_model->cols), flexgrid_detail::kDefaultColWidth);

    m_view->setModel(m_model.get());
    m_view->setItemDelegate(new flexgrid_detail::GridDelegate(m_view));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setTabKeyNavigation(false);
    m_view->setWordWrap(false);
    m_view->setTextElideMode(Qt::ElideNone);
    m_view->setCornerButtonEnabled(false);
    m_view->setShowGrid(true);
    m_view->setAutoScroll(true);

    QHeaderView* hh = m_view->horizontalHeader();
    hh->setMinimumSectionSize(1);
    hh->setSectionResizeMode(QHeaderView::Fixed);
    hh->setStretchLastSection(false);
    hh->setHighlightSections(false);
    hh->setSectionsClickable(false);
    hh->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    hh->viewport()->installEventFilter(this);

    QHeaderView* vh = m_view->verticalHeader();
    vh->hide();
    vh->setMinimumSectionSize(1);
    vh->setSectionResizeMode(QHeaderView::Fixed);
    applyFont();

    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });

    applyPalette();
    applyFixedRows();
    applyColWidths();
    syncView();

    // Any change of the texts or the shape may call for other widths in a list that keeps its
    // texts whole.
    m_view->viewport()->installEventFilter(this);
    const auto fit = [this] { scheduleFit(); };
    connect(m_model.get(), &QAbstractItemModel::dataChanged, this, fit);
    connect(m_model.get(), &QAbstractItemModel::headerDataChanged, this, fit);
    connect(m_model.get(), &QAbstractItemModel::rowsInserted, this, fit);
    connect(m_model.get(), &QAbstractItemModel::rowsRemoved, this, fit);
    connect(m_model.get(), &QAbstractItemModel::columnsInserted, this, fit);
    connect(m_model.get(), &QAbstractItemModel::columnsRemoved, this, fit);
    connect(m_model.get(), &QAbstractItemModel::modelReset, this, fit);
}

MSHFlexGrid::~MSHFlexGrid()
{
    // The view goes before the model it shows.
    delete m_view;
    m_view = nullptr;
}

QTableView* MSHFlexGrid::view() const { return m_view; }

// --- checks ---------------------------------------------------------------------------------------

void MSHFlexGrid::requireRow(int row) const
{
    if (row < 0 || row >= m_model->rows)
        throw GridError(QStringLiteral("Invalid Row value %1").arg(row).toStdString());
}

void MSHFlexGrid::requireCol(int col) const
{
    if (col < 0 || col >= m_model->cols)
        throw GridError(QStringLiteral("Invalid Col value %1").arg(col).toStdString());
}

void MSHFlexGrid::requireCell(int row, int col) const
{
    if (row < 0 || row >= m_model->rows || col < 0 || col >= m_model->cols)
        throw GridError(flexgrid_detail::subscriptOutOfRange().toStdString());
}

// --- shape ----------------------------------------------------------------------------------------

int MSHFlexGrid::Rows() const { return m_model->rows; }
int MSHFlexGrid::Cols() const { return m_model->cols; }
int MSHFlexGrid::FixedRows() const { return m_model->fixedRows; }
int MSHFlexGrid::FixedCols() const { return m_model->fixedCols; }

void MSHFlexGrid::setRows(int rows)
{
    if (rows < m_model->fixedRows)
        throw GridError("Invalid Rows value");
    m_syncing = true;
    m_model->setRowCount(rows);
    m_syncing = false;
    clampCurrent();
    syncView();
}

void MSHFlexGrid::setCols(int cols)
{
    if (cols < 1 || cols <= m_model->fixedCols)
        throw GridError("Invalid Cols value");
    m_syncing = true;
    m_model->setColCount(cols);
    m_syncing = false;
    m_colWidths.resize(size_t(cols), flexgrid_detail::kDefaultColWidth);
    applyColWidths();
    clampCurrent();
    syncView();
}

void MSHFlexGrid::setFixedRows(int fixedRows)
{
    if (fixedRows < 0 || fixedRows > 1 || fixedRows > m_model->rows)
        throw GridError("FixedRows must be 0 or 1 and no more than Rows");
    if (fixedRows == m_model->fixedRows)
        return;
    m_syncing = true;
    m_model->setFixedRows(fixedRows);
    m_syncing = false;
    applyFixedRows();
    applyColWidths();
    applyRowHeights();
    clampCurrent();
    syncView();
}

void MSHFlexGrid::setFixedCols(int fixedCols)
{
    if (fixedCols < 0 || fixedCols >= m_model->cols)
        throw GridError("FixedCols must be fewer than Cols");
    m_model->setFixedCols(fixedCols);
    clampCurrent();
    syncView();
}

void MSHFlexGrid::clampCurrent()
{
    const int lastRow = m_model->rows - 1;
    const int lastCol = m_model->cols - 1;
    auto clamp = [](int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); };
    // Code may put the current cell on a fixed cell to format it; a change of shape brings it back
    // to the first cell a user could pick, when there is one.
    const int firstRow = m_model->rows > m_model->fixedRows ? m_model->fixedRows : 0;
    const int firstCol = m_model->cols > m_model->fixedCols ? m_model->fixedCols : 0;
    m_row = clamp(m_row, firstRow, lastRow);
    m_col = clamp(m_col, firstCol, lastCol);
    m_rowSel = clamp(m_rowSel, firstRow, lastRow);
    m_colSel = clamp(m_colSel, firstCol, lastCol);
}

// --- texts ----------------------------------------------------------------------------------------

QString MSHFlexGrid::TextMatrix(int row, int col) const
{
    if (row < 0 || row >= m_model->rows || col < 0 || col >= m_model->cols)
        return {};
    return m_model->text(row, col);
}

void MSHFlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    requireCell(row, col);
    m_model->setText(row, col, text);
}

QString MSHFlexGrid::Text() const { return TextMatrix(m_row, m_col); }

void MSHFlexGrid::setText(const QString& text) { setTextMatrix(m_row, m_col, text); }

void MSHFlexGrid::setFormatString(const QString& format)
{
    applyFormatString(format, 0);
}

void MSHFlexGrid::applyFormatString(const QString& format, int columns)
{
    m_formatString = format;
    const int semicolon = format.indexOf(QLatin1Char(';'));
    const QString colPart = semicolon < 0 ? format : format.left(semicolon);
    auto stripMark = [](QString caption, Qt::Alignment* alignment) {
        Qt::Alignment a;
        if (!caption.isEmpty()) {
            switch (caption.at(0).unicode()) {
            case '<': a = Qt::AlignLeft; break;
            case '>': a = Qt::AlignRight; break;
            case '^': a = Qt::AlignHCenter; break;
            default: break;
            }
        }
        if (a)
            caption.remove(0, 1);
        if (alignment)
            *alignment = a;
        return caption;
    };

    // A format string that starts with its semicolon names only the rows.
    if (semicolon != 0) {
        const QStringList captions = colPart.split(QLatin1Char('|'));
        const int n = int(captions.size());
        if (m_model->fixedCols >= n)
            m_model->setFixedCols(n - 1);
        if (n < columns && columns == m_model->cols) {
            // Laid out again: the columns stay and the view keeps them, instead of taking the
            // columns beyond the captions away and making them anew.
            m_model->emptyColumnsFrom(n);
            std::fill(m_colWidths.begin() + n, m_colWidths.end(), flexgrid_detail::kDefaultColWidth);
            m_col = std::min(m_col, n - 1);
            m_colSel = std::min(m_colSel, n - 1);
            clampCurrent();
            syncView();
        } else if (n != m_model->cols) {
            setCols(n);
        }
        const QFontMetrics metrics(font());
        for (int c = 0; c < n; ++c) {
            Qt::Alignment alignment;
            const QString caption = stripMark(captions.at(c), &alignment);
            m_model->alignments[size_t(c)] = alignment;
            m_model->setText(0, c, caption);
            m_colWidths[size_t(c)] =
                pixelsToTwips(metrics.horizontalAdvance(caption) + flexgrid_detail::kCaptionPadding);
        }
        applyColWidths();
        m_model->allChanged();
    }
    if (semicolon >= 0) {
        const QStringList captions = format.mid(semicolon + 1).split(QLatin1Char('|'));
        if (m_model->rows < captions.size())
            setRows(int(captions.size()));
        for (int r = 0; r < captions.size(); ++r)
            m_model->setText(r, 0, stripMark(captions.at(r), nullptr));
    }
}

QString MSHFlexGrid::FormatString() const { return m_formatString; }

// --- columns and rows -----------------------------------------------------------------------------

int MSHFlexGrid::ColWidth(int col) const
{
    requireCol(col);
    return m_colWidths[size_t(col)];
}

void MSHFlexGrid::setColWidth(int col, int widthTwips)
{
    requireCol(col);
    m_colWidths[size_t(col)] = widthTwips < 0 ? flexgrid_detail::kDefaultColWidth : widthTwips;
    const int px = twips(m_colWidths[size_t(col)]);
    m_view->setColumnHidden(col, px <= 0);
    if (px > 0)
        m_view->setColumnWidth(col, px);
    scheduleFit();
}

void MSHFlexGrid::applyColWidths()
{
    for (int c = 0; c < m_model->cols; ++c) {
        const int px = twips(m_colWidths[size_t(c)]);
        m_view->setColumnHidden(c, px <= 0);
        if (px > 0)
            m_view->setColumnWidth(c, px);
    }
    scheduleFit();
}

// --- texts kept whole -----------------------------------------------------------------------------

void MSHFlexGrid::setKeepTextsWhole(bool keep)
{
    if (keep == m_keepTextsWhole)
        return;
    m_keepTextsWhole = keep;
    m_fitPending = false;
    if (keep)
        scheduleFit();
    else
        applyColWidths();
}

QString MSHFlexGrid::shownCaption(int col) const
{
    requireCol(col);
    return flexgrid_detail::captionShown(*m_view->horizontalHeader(), col, m_model->text(0, col));
}

bool MSHFlexGrid::ColFreeText(int col) const
{
    requireCol(col);
    return m_model->isFreeText(col);
}

void MSHFlexGrid::setColFreeText(int col, bool freeText)
{
    requireCol(col);
    m_model->freeText[size_t(col)] = freeText;
    m_model->allChanged();
}

void MSHFlexGrid::scheduleFit()
{
    if (!m_keepTextsWhole || !m_view)
        return;
    m_fitPending = true;
    if (m_fitQueued)
        return;
    m_fitQueued = true;
    // A load that fitted as it ended leaves nothing for the posted fit to do.
    QMetaObject::invokeMethod(this, [this] {
        m_fitQueued = false;
        fitPendingColumns();
    }, Qt::QueuedConnection);
}

void MSHFlexGrid::fitPendingColumns()
{
    if (m_fitPending)
        fitColumns();
}

void MSHFlexGrid::fitColumns()
{
    // A load writing with Redraw off fits once, when it turns Redraw on again.
    if (!m_keepTextsWhole || !m_redraw)
        return;
    // The rows laid out first: the scroll bar they bring takes its room from the viewport.
    m_view->layOutNow();
    m_fitPending = false;
    const QStyle* style = m_view->style();
    QHeaderView* header = m_view->horizontalHeader();
    // What a cell's text needs beside its own width: the margins the cell draws it within and the
    // grid line; a caption, the header's margins.
    const int cellPadding = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1)
                            + (m_view->showGrid() ? 1 : 0);
    const int captionPadding = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 1;
    const QFontMetrics plain(m_view->font());
    const QFontMetrics bold(m_model->boldFont);
    const QFontMetrics captions(header->font());
    // The least a column that gives way keeps: a free text two letters and its ellipsis, a column
    // without text its caption's ellipsis.
    const int leastFreeText = plain.horizontalAdvance(QStringLiteral("MM…")) + cellPadding;
    const int leastEmpty = captions.horizontalAdvance(QStringLiteral("…")) + captionPadding;

    struct Column
    {
        int col;
        int width;   // shown
        int need;    // the widest text's, caption included
        int least;   // the narrowest it may become
        bool givesWay;
        bool hasText;
    };
    std::vector<Column> columns;
    // Measuring a text shapes it, most of a long list's fit, yet only a column's widest text
    // counts. Every text of plain Latin characters is first estimated from its characters'
    // advances, and only those whose estimate comes near the widest width measured are measured;
    // any other text is measured outright. A column repeats its texts (a day, a code, the name
    // searched for), each measured once per font.
    const flexgrid_detail::WidthEstimate plainEstimate(m_view->font());
    const flexgrid_detail::WidthEstimate boldEstimate(m_model->boldFont);
    QHash<QString, int> plainWidths, boldWidths;
    struct Estimated
    {
        qreal width;
        int row;
        bool bold;
    };
    std::vector<Estimated> estimated;
    for (int c = 0; c < m_model->cols; ++c) {
        if (m_view->isColumnHidden(c))
            continue;
        const int declared = twips(m_colWidths[size_t(c)]);
        int widest = 0;
        bool anyText = false;
        plainWidths.clear();
        boldWidths.clear();
        estimated.clear();
        int widestText = 0;
        auto measure = [&](const QString& text, bool isBold) {
            QHash<QString, int>& widths = isBold ? boldWidths : plainWidths;
            auto known = widths.constFind(text);
            if (known == widths.cend())
                known = widths.insert(text, (isBold ? bold : plain).horizontalAdvance(text));
            widestText = std::max(widestText, known.value());
        };
        for (int r = m_model->fixedRows; r < m_model->rows; ++r) {
            const QString text = m_model->text(r, c);
            if (text.isEmpty())
                continue;
            anyText = true;
            const CellFormat* f = m_model->format(r, c);
            const bool isBold = f && (f->flags & CellFormat::Bold);
            qreal estimate = 0;
            if ((isBold ? boldEstimate : plainEstimate).estimate(text, &estimate))
                estimated.push_back({estimate, r, isBold});
            else
                measure(text, isBold);
        }
        if (!estimated.empty()) {
            const auto mostEstimated = std::max_element(estimated.begin(), estimated.end(),
                [](const Estimated& a, const Estimated& b) { return a.width < b.width; });
            auto measureEstimated = [&](const Estimated& e) {
                measure((e.bold ? boldEstimate : plainEstimate).measuredAs(m_model->text(e.row, c)), e.bold);
            };
            measureEstimated(*mostEstimated);
            // An estimate leaves out kerning, hinting and the rounding of the whole. A Latin font's
            // kerning mostly draws a pair closer, which only makes the estimate the larger; where
            // it sets a pair apart, it is by under a pixel a pair at a list's sizes, and the pairs
            // a font sets apart are few (a guillemet, a hyphen before a capital): a text made of
            // nothing else gains about a twentieth of its width. 4 pixels or a tenth of the width
            // is well beyond that, so a text whose estimate falls short of the widest measured by
            // more cannot be wider, and the widths are those of measuring every text.
            for (const Estimated& e : estimated)
                if (e.width + std::max<qreal>(4, widestText / 10.0) > widestText)
                    measureEstimated(e);
        }
        if (anyText)
            widest = widestText + cellPadding;
        if (m_model->fixedRows > 0) {
            // Measured as its section shows it, the blanks before it included.
            const QString caption = flexgrid_detail::captionText(m_model->text(0, c));
            if (!caption.isEmpty())
                widest = std::max(widest, captions.horizontalAdvance(caption) + captionPadding);
        }
        const bool givesWay = !anyText || m_model->isFreeText(c);
        if (givesWay)
            columns.push_back({c, declared, widest, std::min(declared, anyText ? leastFreeText : leastEmpty), true, anyText});
        else
            columns.push_back({c, std::max(declared, widest), widest, widest, false, true});
    }

    const int room = m_view->viewport()->width();
    int total = 0;
    for (const Column& k : columns)
        total += k.width;
    // First the blank room of columns wider than their texts, the most of it first.
    if (total > room) {
        auto blank = [](const Column& k) { return k.width - std::max(k.least, std::min(k.need, k.width)); };
        std::vector<Column*> byBlank;
        for (Column& k : columns)
            byBlank.push_back(&k);
        std::stable_sort(byBlank.begin(), byBlank.end(), [&](const Column* a, const Column* b) { return blank(*a) > blank(*b); });
        for (Column* k : byBlank) {
            const int given = std::min(total - room, blank(*k));
            if (given <= 0)
                break;
            k->width -= given;
            total -= given;
        }
    }
    // Then the columns that give way, those without text before free text, the widest first: all
    // that are wider than some level come down to it, none below its least.
    auto giveWay = [&](bool withText) {
        if (total <= room)
            return;
        int widest = 0;
        int givingNow = 0;
        for (const Column& k : columns)
            if (k.givesWay && k.hasText == withText) {
                widest = std::max(widest, k.width);
                givingNow += k.width;
            }
        const int target = givingNow - (total - room);
        auto at = [&](int level) {
            int sum = 0;
            for (const Column& k : columns)
                if (k.givesWay && k.hasText == withText)
                    sum += std::max(k.least, std::min(k.width, level));
            return sum;
        };
        int low = 0;
        int high = widest;
        while (low < high) {
            const int mid = (low + high + 1) / 2;
            if (at(mid) <= target)
                low = mid;
            else
                high = mid - 1;
        }
        for (Column& k : columns)
            if (k.givesWay && k.hasText == withText) {
                const int width = std::max(k.least, std::min(k.width, low));
                total -= k.width - width;
                k.width = width;
            }
    };
    giveWay(false);
    giveWay(true);
    // Room left over goes back to free text cut short, from the left, then to the captions of
    // columns without text.
    for (bool withText : {true, false})
        for (Column& k : columns) {
            if (total >= room)
                break;
            if (k.givesWay && k.hasText == withText && k.need > k.width) {
                const int more = std::min(room - total, k.need - k.width);
                k.width += more;
                total += more;
            }
        }
    // The widths set together and the view told once: told column by column, it paints them
    // again on a timer of its own, after the paint that already showed them.
    bool changed = false;
    {
        const QSignalBlocker held(header);
        for (const Column& k : columns)
            if (m_view->columnWidth(k.col) != k.width) {
                m_view->setColumnWidth(k.col, k.width);
                changed = true;
            }
    }
    if (changed) {
        m_view->layOutNow();
        m_view->viewport()->update();
    }
}

Qt::Alignment MSHFlexGrid::ColAlignment(int col) const
{
    requireCol(col);
    return m_model->alignments[size_t(col)];
}

void MSHFlexGrid::setColAlignment(int col, Qt::Alignment alignment)
{
    requireCol(col);
    m_model->alignments[size_t(col)] = alignment & Qt::AlignHorizontal_Mask;
    m_model->allChanged();
}

int MSHFlexGrid::RowHeight(int row) const
{
    requireRow(row);
    if (row < m_model->fixedRows)
        return m_headerHeight >= 0 ? m_headerHeight : m_defaultRowHeight;
    const int h = m_model->rowData[size_t(row)].heightTwips;
    return h >= 0 ? h : m_defaultRowHeight;
}

void MSHFlexGrid::setRowHeight(int row, int heightTwips)
{
    requireRow(row);
    heightTwips = std::max(0, heightTwips);
    if (row < m_model->fixedRows)
        m_headerHeight = heightTwips;
    else
        m_model->rowData[size_t(row)].heightTwips = heightTwips;
    applyRowHeight(row);
}

void MSHFlexGrid::applyRowHeight(int row)
{
    if (row < m_model->fixedRows) {
        m_view->horizontalHeader()->setFixedHeight(twips(RowHeight(0)));
        return;
    }
    const int px = twips(RowHeight(row));
    const int modelRow = row - m_model->fixedRows;
    m_view->setRowHidden(modelRow, px <= 0);
    if (px > 0)
        m_view->setRowHeight(modelRow, px);
}

void MSHFlexGrid::applyRowHeights()
{
    if (m_model->fixedRows > 0)
        applyRowHeight(0);
    for (int r = m_model->fixedRows; r < m_model->rows; ++r)
        if (m_model->rowData[size_t(r)].heightTwips >= 0)
            applyRowHeight(r);
}

void MSHFlexGrid::applyFixedRows()
{
    m_view->horizontalHeader()->setVisible(m_model->fixedRows > 0);
    if (m_model->fixedRows > 0)
        applyRowHeight(0);
}

// --- the current cell -----------------------------------------------------------------------------

int MSHFlexGrid::Row() const { return m_row; }
int MSHFlexGrid::Col() const { return m_col; }
int MSHFlexGrid::RowSel() const { return m_rowSel; }
int MSHFlexGrid::ColSel() const { return m_colSel; }

void MSHFlexGrid::setRow(int row)
{
    requireRow(row);
    moveCurrent(row, m_col, true);
}

void MSHFlexGrid::setCol(int col)
{
    requireCol(col);
    moveCurrent(m_row, col, true);
}

void MSHFlexGrid::setRowSel(int row)
{
    requireRow(row);
    m_rowSel = row;
    syncView();
    emit SelChange();
}

void MSHFlexGrid::setColSel(int col)
{
    requireCol(col);
    m_colSel = col;
    syncView();
    emit SelChange();
}

void MSHFlexGrid::moveCurrent(int row, int col, bool collapseSelection)
{
    if (row == m_row && col == m_col) {
        if (collapseSelection && (m_rowSel != row || m_colSel != col)) {
            m_rowSel = row;
            m_colSel = col;
            syncView();
            emit SelChange();
        }
        return;
    }
    emit LeaveCell();
    m_row = row;
    m_col = col;
    if (collapseSelection) {
        m_rowSel = row;
        m_colSel = col;
    }
    syncView();
    emit RowColChange();
    emit EnterCell();
    emit SelChange();
}

void MSHFlexGrid::userMovedTo(int row, int col)
{
    moveCurrent(row, col, true);
}

void MSHFlexGrid::userExtendedTo(int row, int col)
{
    col = std::max(col, std::min(m_model->fixedCols, m_model->cols - 1));
    if (row == m_rowSel && col == m_colSel)
        return;
    m_rowSel = row;
    m_colSel = col;
    syncView();
    emit SelChange();
}

// The view shows what Row, Col, RowSel and ColSel say, never the other way round.
void MSHFlexGrid::syncView()
{
    if (!m_view || !m_view->selectionModel())
        return;
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    QItemSelectionModel* sm = m_view->selectionModel();
    const int fr = m_model->fixedRows;
    const int fc = m_model->fixedCols;
    const bool currentVisible = m_row >= fr && m_row < m_model->rows && m_col < m_model->cols;
    if (currentVisible)
        sm->setCurrentIndex(m_model->index(m_row - fr, m_col), QItemSelectionModel::NoUpdate);
    else
        sm->clearCurrentIndex();

    QItemSelection selection;
    const int r0 = std::max(std::min(m_row, m_rowSel), fr);
    const int r1 = std::min(std::max(m_row, m_rowSel), m_model->rows - 1);
    if (r0 <= r1 && m_model->cols > fc) {
        int c0 = std::max(std::min(m_col, m_colSel), fc);
        int c1 = std::min(std::max(m_col, m_colSel), m_model->cols - 1);
        if (m_selectionMode == SelectionByRow) {
            c0 = fc;
            c1 = m_model->cols - 1;
        }
        // A single current cell is shown by its focus frame, not as a selection.
        const bool single = m_selectionMode == SelectionFree && r0 == r1 && c0 == c1;
        if (c0 <= c1 && !single)
            selection.select(m_model->index(r0 - fr, c0), m_model->index(r1 - fr, c1));
    }
    if (selection.isEmpty())
        sm->clearSelection();
    else
        sm->select(selection, QItemSelectionModel::ClearAndSelect);
    m_syncing = wasSyncing;
}

int MSHFlexGrid::TopRow() const
{
    const int modelRow = m_view->rowAt(0);
    return modelRow < 0 ? m_model->fixedRows : modelRow + m_model->fixedRows;
}

void MSHFlexGrid::setTopRow(int row)
{
    requireRow(row);
    m_view->updateGeometries();
    m_view->verticalScrollBar()->setValue(std::max(0, row - m_model->fixedRows));
}

int MSHFlexGrid::LeftCol() const
{
    const int col = m_view->columnAt(0);
    return col < 0 ? 0 : col;
}

MSHFlexGrid::SelectionMode MSHFlexGrid::selectionMode() const { return m_selectionMode; }

void MSHFlexGrid::setSelectionMode(SelectionMode mode)
{
    m_selectionMode = mode;
    syncView();
}

MSHFlexGrid::HighLightMode MSHFlexGrid::HighLight() const { return m_highlight; }

void MSHFlexGrid::setHighLight(HighLightMode mode)
{
    m_highlight = mode;
    applyPalette();
}

MSHFlexGrid::KeyClicks MSHFlexGrid::keyClicks() const { return m_keyClicks; }

void MSHFlexGrid::setKeyClicks(KeyClicks keys) { m_keyClicks = keys; }

QRect MSHFlexGrid::cellRect(int row, int col, const QWidget* relativeTo) const
{
    if (relativeTo && relativeTo != this) {
        const QRect r = cellRect(row, col);
        return r.isEmpty() ? r : r.translated(mapTo(relativeTo->window(), QPoint(0, 0))
                                              - relativeTo->mapTo(relativeTo->window(), QPoint(0, 0)));
    }
    if (row < 0 || row >= m_model->rows || col < 0 || col >= m_model->cols)
        return {};
    if (m_view->isColumnHidden(col))
        return {};
    if (row < m_model->fixedRows) {
        const QHeaderView* hh = m_view->horizontalHeader();
        if (hh->isHidden())
            return {};
        const QRect r(hh->sectionViewportPosition(col), 0, hh->sectionSize(col), hh->height());
        return r.translated(hh->viewport()->mapTo(this, QPoint(0, 0)));
    }
    const int modelRow = row - m_model->fixedRows;
    if (m_view->isRowHidden(modelRow))
        return {};
    const QRect r = m_view->visualRect(m_model->index(modelRow, col));
    return r.translated(m_view->viewport()->mapTo(this, QPoint(0, 0)));
}

int MSHFlexGrid::CellLeft() const { return cellRect(m_row, m_col).left(); }
int MSHFlexGrid::CellTop() const { return cellRect(m_row, m_col).top(); }
int MSHFlexGrid::CellWidth() const { return cellRect(m_row, m_col).width(); }
int MSHFlexGrid::CellHeight() const { return cellRect(m_row, m_col).height(); }

int MSHFlexGrid::MouseRow() const { return m_mouseRow; }
int MSHFlexGrid::MouseCol() const { return m_mouseCol; }

// --- colours and fonts ----------------------------------------------------------------------------

void MSHFlexGrid::setCellBackColor(int row, int col, const QColor& color)
{
    requireCell(row, col);
    CellFormat& f = m_model->formatForWrite(row, col);
    f.back = color.rgb();
    f.flags = color.isValid() ? (f.flags | CellFormat::HasBack) : (f.flags & ~CellFormat::HasBack);
    m_model->cellChanged(row, col);
}

void MSHFlexGrid::setCellForeColor(int row, int col, const QColor& color)
{
    requireCell(row, col);
    CellFormat& f = m_model->formatForWrite(row, col);
    f.fore = color.rgb();
    f.flags = color.isValid() ? (f.flags | CellFormat::HasFore) : (f.flags & ~CellFormat::HasFore);
    m_model->cellChanged(row, col);
}

void MSHFlexGrid::setCellFontBold(int row, int col, bool bold)
{
    requireCell(row, col);
    CellFormat& f = m_model->formatForWrite(row, col);
    f.flags = bold ? (f.flags | CellFormat::Bold) : (f.flags & ~CellFormat::Bold);
    m_model->cellChanged(row, col);
}

QColor MSHFlexGrid::CellBackColor(int row, int col) const
{
    requireCell(row, col);
    const CellFormat* f = m_model->format(row, col);
    return f && (f->flags & CellFormat::HasBack) ? QColor::fromRgb(f->back) : QColor();
}

QColor MSHFlexGrid::CellForeColor(int row, int col) const
{
    requireCell(row, col);
    const CellFormat* f = m_model->format(row, col);
    return f && (f->flags & CellFormat::HasFore) ? QColor::fromRgb(f->fore) : QColor();
}

bool MSHFlexGrid::CellFontBold(int row, int col) const
{
    requireCell(row, col);
    const CellFormat* f = m_model->format(row, col);
    return f && (f->flags & CellFormat::Bold);
}

void MSHFlexGrid::setCellBackColor(const QColor& color) { setCellBackColor(m_row, m_col, color); }
void MSHFlexGrid::setCellForeColor(const QColor& color) { setCellForeColor(m_row, m_col, color); }
void MSHFlexGrid::setCellFontBold(bool bold) { setCellFontBold(m_row, m_col, bold); }

void MSHFlexGrid::setRowBackColor(int row, const QColor& color)
{
    requireRow(row);
    for (int c = 0; c < m_model->cols; ++c) {
        CellFormat& f = m_model->formatForWrite(row, c);
        f.back = color.rgb();
        f.flags = color.isValid() ? (f.flags | CellFormat::HasBack) : (f.flags & ~CellFormat::HasBack);
    }
    m_model->rowChanged(row);
}

QColor MSHFlexGrid::BackColor() const { return m_backColor; }
QColor MSHFlexGrid::ForeColor() const { return m_foreColor; }
QColor MSHFlexGrid::BackColorFixed() const { return m_model->backFixed; }
QColor MSHFlexGrid::ForeColorFixed() const { return m_model->foreFixed; }
QColor MSHFlexGrid::BackColorSel() const { return m_backColorSel; }
QColor MSHFlexGrid::ForeColorSel() const { return m_foreColorSel; }

void MSHFlexGrid::setBackColor(const QColor& color) { m_backColor = color; applyPalette(); }
void MSHFlexGrid::setForeColor(const QColor& color) { m_foreColor = color; applyPalette(); }
void MSHFlexGrid::setBackColorSel(const QColor& color) { m_backColorSel = color; applyPalette(); }
void MSHFlexGrid::setForeColorSel(const QColor& color) { m_foreColorSel = color; applyPalette(); }

void MSHFlexGrid::setBackColorFixed(const QColor& color)
{
    m_model->backFixed = color;
    m_model->allChanged();
}

void MSHFlexGrid::setForeColorFixed(const QColor& color)
{
    m_model->foreFixed = color;
    m_model->allChanged();
}

void MSHFlexGrid::applyPalette()
{
    QPalette p = m_view->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Base, m_backColor);
        p.setColor(g, QPalette::Text, m_foreColor);
        const bool shown = m_highlight == HighlightAlways
            || (m_highlight == HighlightWithFocus && g == QPalette::Active);
        p.setColor(g, QPalette::Highlight, shown ? m_backColorSel : m_backColor);
        p.setColor(g, QPalette::HighlightedText, shown ? m_foreColorSel : m_foreColor);
    }
    m_view->setPalette(p);
}

// --- rows as items --------------------------------------------------------------------------------

void MSHFlexGrid::AddItem(const QString& text, int index)
{
    if (index < 0)
        index = m_model->rows;
    if (index < m_model->fixedRows || index > m_model->rows)
        throw GridError(flexgrid_detail::subscriptOutOfRange().toStdString());
    RowData row;
    const QStringList parts = text.split(QLatin1Char('\t'));
    const int n = std::min(int(parts.size()), m_model->cols);
    row.cells.resize(size_t(m_model->cols));
    for (int c = 0; c < n; ++c)
        row.cells[size_t(c)] = parts.at(c);
    m_syncing = true;
    m_model->insertRow(index, std::move(row));
    m_syncing = false;
    // A row added below the current cell and the selection moves nothing the view shows; loaders
    // append thousands of rows, so they skip the resync.
    if (index <= std::max(m_row, m_rowSel))
        syncView();
}

bool MSHFlexGrid::RemoveItem(int row)
{
    requireRow(row);
    if (row < m_model->fixedRows || m_model->rows - m_model->fixedRows <= 1)
        return false;
    m_syncing = true;
    m_model->removeRow(row);
    m_syncing = false;
    clampCurrent();
    syncView();
    return true;
}

void MSHFlexGrid::Clear()
{
    m_model->clearCells();
}

void MSHFlexGrid::ClearStructure()
{
    m_syncing = true;
    m_model->reshape(2, 2, 1, 1);
    m_syncing = false;
    m_formatString.clear();
    m_headerHeight = -1;
    m_colWidths.assign(2, flexgrid_detail::kDefaultColWidth);
    m_row = m_rowSel = 1;
    m_col = m_colSel = 1;
    applyFixedRows();
    applyColWidths();
    syncView();
}

// --- the empty-grid convention --------------------------------------------------------------------

bool MSHFlexGrid::isEmptyGrid(int keyCol) const
{
    const int dataRows = m_model->rows - m_model->fixedRows;
    if (dataRows <= 0)
        return true;
    return dataRows == 1 && TextMatrix(m_model->fixedRows, keyCol).isEmpty();
}

void MSHFlexGrid::blankRow(int row, int firstCol, int lastCol)
{
    requireRow(row);
    if (lastCol < 0)
        lastCol = m_model->cols - 1;
    firstCol = std::max(firstCol, 0);
    lastCol = std::min(lastCol, m_model->cols - 1);
    if (firstCol > lastCol)
        return;
    m_model->materialise(row);
    RowData& d = m_model->rowData[size_t(row)];
    for (int c = firstCol; c <= lastCol && size_t(c) < d.cells.size(); ++c)
        d.cells[size_t(c)].clear();
    m_model->rowChanged(row);
}

bool MSHFlexGrid::removeOrBlankRow(int row, int firstCol, int lastCol)
{
    if (RemoveItem(row))
        return true;
    blankRow(row, firstCol, lastCol);
    return false;
}

int MSHFlexGrid::fillOrAppendRow(int keyCol)
{
    if (m_model->rows > m_model->fixedRows && isEmptyGrid(keyCol))
        return m_model->fixedRows;
    AddItem(QString());
    return m_model->rows - 1;
}

// --- binding --------------------------------------------------------------------------------------

void MSHFlexGrid::setDataSource(const Recordset& recordset)
{
    m_syncing = true;
    m_model->bind(recordset, m_model->fixedCols);
    m_syncing = false;
    m_colWidths.resize(size_t(m_model->cols), flexgrid_detail::kDefaultColWidth);
    m_row = m_rowSel = std::min(m_model->fixedRows, m_model->rows - 1);
    m_col = m_colSel = std::min(m_model->fixedCols, m_model->cols - 1);
    applyFixedRows();
    applyColWidths();
    applyRowHeights();
    syncView();
    fitPendingColumns();
}

void MSHFlexGrid::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange && m_view)
        applyFont();
}

// Rows are as tall as the font needs and never less than the classic 240 twips; a row whose height
// was set keeps it.
void MSHFlexGrid::applyFont()
{
    m_model->boldFont = font();
    m_model->boldFont.setBold(true);
    const int fontRow = QFontMetrics(font()).height() + 2;
    m_defaultRowHeight = pixelsToTwips(std::max(twips(240), fontRow));
    m_view->verticalHeader()->setDefaultSectionSize(twips(m_defaultRowHeight));
    applyRowHeights();
    scheduleFit();
}

// --- painting -------------------------------------------------------------------------------------

bool MSHFlexGrid::Redraw() const { return m_redraw; }

void MSHFlexGrid::setLayout(const QString& format, const std::vector<int>& widths, int rows)
{
    const bool redraw = m_redraw;
    setRedraw(false);
    setRows(std::max(rows, FixedRows()));
    applyFormatString(format, int(widths.size()));
    if (!widths.empty())
        setCols(int(widths.size()));
    for (size_t c = 0; c < widths.size(); ++c)
        setColWidth(int(c), widths[c]);
    setRedraw(redraw);
}

void MSHFlexGrid::setDataSource(const Recordset& recordset, const std::vector<int>& widths)
{
    const bool redraw = m_redraw;
    setRedraw(false);
    setDataSource(recordset);
    for (size_t c = 0; c < widths.size() && int(c) < Cols(); ++c)
        setColWidth(int(c), widths[c]);
    setRedraw(redraw);
}

void MSHFlexGrid::setRedraw(bool redraw)
{
    if (redraw == m_redraw)
        return;
    m_redraw = redraw;
    m_view->setUpdatesEnabled(redraw);
    if (!redraw) {
        m_model->drawingHeld = true;
        return;
    }
    m_model->letDrawingGo();
    // The rows a load added are laid out now, before the grid paints: left to the view's own
    // timer, the layout came after the first paint and painted everything a second time.
    m_view->executeDelayedItemsLayout();
    fitPendingColumns();
}

// --- what the user does ---------------------------------------------------------------------------

void MSHFlexGrid::userPressed(QMouseEvent* event, int row, int col)
{
    m_mouseRow = row;
    m_mouseCol = col;
    m_pressed = event->button() == Qt::LeftButton;
    const QPoint p = m_view->viewport()->mapTo(this, event->position().toPoint());
    emit MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void MSHFlexGrid::userReleased(QMouseEvent* event)
{
    const QPoint p = m_view->viewport()->mapTo(this, event->position().toPoint());
    emit MouseUp(event->button(), event->modifiers(), p.x(), p.y());
    if (m_pressed && event->button() == Qt::LeftButton) {
        m_pressed = false;
        emit Click();
    }
}

void MSHFlexGrid::userDoubleClicked(QMouseEvent* event)
{
    // The release that ends a double-click is no click of its own.
    m_pressed = false;
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

bool MSHFlexGrid::userKeyPressed(QKeyEvent* event)
{
    const int code = KeyCode::fromQtKey(event->key());
    bool swallowed = false;
    if (code != KeyCode::None) {
        int keyCode = code;
        emit KeyDown(keyCode, event->modifiers());
        swallowed = keyCode == 0;
    }
    const QString typed = event->text();
    bool typedKept = false;
    if (!typed.isEmpty() && typed.at(0).unicode() != 0) {
        int keyAscii = typed.at(0).unicode();
        emit KeyPress(keyAscii);
        typedKept = keyAscii == 0;
    }
    // Enter or Space is the keyboard's click on the current cell, unless the window kept the key.
    const bool clickKey = (code == KeyCode::Return || code == KeyCode::Space)
        && !(event->modifiers() & ~Qt::KeypadModifier);
    if (clickKey && !swallowed && !typedKept && m_keyClicks != ClickByMouseOnly && m_model->rows > m_model->fixedRows)
        emit Click();
    if (swallowed || code == KeyCode::Return || clickKey) {
        event->accept();
        return true;
    }
    // Escape belongs to the window (a dialog closes on it).
    if (code == KeyCode::Escape) {
        event->ignore();
        return true;
    }
    return false;
}

// A key that moved the current cell picks the cell reached, as a click on it would.
void MSHFlexGrid::userKeyMoved(int fromRow, int fromCol)
{
    if (m_keyClicks == ClickOnMoveAndEnter && (m_row != fromRow || m_col != fromCol))
        emit Click();
}

void MSHFlexGrid::userKeyReleased(QKeyEvent* event)
{
    int keyCode = KeyCode::fromQtKey(event->key());
    if (keyCode != KeyCode::None)
        emit KeyUp(keyCode, event->modifiers());
}

// Clicks on the header row: MouseRow 0, and a Click or DblClick like any cell's.
bool MSHFlexGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The fit takes only the viewport's width.
    if (m_view && watched == m_view->viewport() && event->type() == QEvent::Resize
        && static_cast<QResizeEvent*>(event)->oldSize().width() != static_cast<QResizeEvent*>(event)->size().width())
        scheduleFit();
    QHeaderView* hh = m_view ? m_view->horizontalHeader() : nullptr;
    if (hh && watched == hh->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            const int col = hh->logicalIndexAt(e->position().toPoint());
            m_mouseRow = col >= 0 ? 0 : -1;
            m_mouseCol = col;
            m_pressed = e->button() == Qt::LeftButton;
            const QPoint p = hh->viewport()->mapTo(this, e->position().toPoint());
            emit MouseDown(e->button(), e->modifiers(), p.x(), p.y());
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            const QPoint p = hh->viewport()->mapTo(this, e->position().toPoint());
            emit MouseUp(e->button(), e->modifiers(), p.x(), p.y());
            if (m_pressed && e->button() == Qt::LeftButton) {
                m_pressed = false;
                emit Click();
            }
            break;
        }
        case QEvent::MouseButtonDblClick:
            userDoubleClicked(static_cast<QMouseEvent*>(event));
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
