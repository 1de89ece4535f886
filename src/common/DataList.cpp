/*
 * Turns a declared list into a grid's layout and writes a result set into it. The caption string
 * and the widths are derived from the declaration, applied by layoutDataList, and fillDataList
 * then binds the result set or copies it cell by cell. For a copied list the layout has to come
 * first, because the fill skips declared columns the grid has no room for. Every normal return of
 * fillDataList closes the result set.
 */
#include "common/DataList.h"

#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/Recordset.h"

#include <QStringList>

QString DataList::format() const
{
    if (headers == Headers::FieldNames || fill == Fill::Bound)
        return QString();
    QStringList captions;
    if (first == FirstColumn::Blank)
        captions << QStringLiteral(" ");
    // Captions stop at the first null header while columnWidths still covers every column. Headers
    // "<Code", "Name", null after a blank column 0 give " |<Code|Name".
    for (const Column& column : columns) {
        if (!column.header)
            break;
        captions << QLatin1String(column.header);
    }
    return captions.join(QLatin1Char('|'));
}

std::vector<int> DataList::columnWidths() const
{
    std::vector<int> all;
    if (first == FirstColumn::Blank)
        all.push_back(blankWidth);
    // With blankWidth 300 and a column of 1500, BesideBlank gives 300 and 1800, Own gives 300 and
    // 1500.
    for (const Column& column : columns)
        all.push_back(widths == Widths::BesideBlank ? blankWidth + column.width : column.width);
    return all;
}

namespace {
// A list's texts are kept whole, its columns of free text giving way.
void keepWhole(MSHFlexGrid& grid, const DataList& list)
{
    grid.setKeepTextsWhole(true);
    for (size_t c = 0; c < list.columns.size() && list.gridColumn(c) < grid.Cols(); ++c)
        grid.setColFreeText(list.gridColumn(c), list.columns[c].kind == DataList::Kind::FreeText);
}
} // namespace

void layoutDataList(MSHFlexGrid& grid, const DataList& list)
{
    grid.Clear();
    grid.setLayout(list.format(), list.columnWidths());
    keepWhole(grid, list);
}

int fillDataList(MSHFlexGrid& grid, Recordset& rows, const DataList& list,
                 const std::function<void(const Recordset&)>& beforeRecord)
{
    // The load ends with its columns fitted to what it wrote, so that the grid paints once, at
    // those widths (with Redraw off, when the caller turns it on).
    struct FitAtEnd
    {
        MSHFlexGrid& grid;
        // A destructor covers each of the returns below and also a read that throws.
        ~FitAtEnd() { grid.fitPendingColumns(); }
    } fitAtEnd{grid};
    if (list.fill == DataList::Fill::Bound) {
        const int count = rows.RecordCount();
        // Stays empty when no columns are declared: columnWidths would still return an entry for
        // the blank column 0.
        std::vector<int> widths;
        if (!list.columns.empty())
            widths = list.columnWidths();
        grid.setDataSource(rows, widths);
        // Marked after the binding, since the bound fields decide which columns the grid has.
        keepWhole(grid, list);
        rows.Close();
        return count;
    }
    const int fieldCount = rows.FieldCount();
    auto shown = [&](const DataList::Field& field) {
        return field.name || (field.position >= 0 && field.position < fieldCount);
    };
    // Repeated here because a caller may fill a grid without going through layoutDataList.
    keepWhole(grid, list);
    // Declared columns that the grid has room for.
    size_t columns = 0;
    // Grid columns rise with the index, so the first that does not fit ends the count: a grid of 4
    // columns with a blank first one takes 3 declared columns.
    while (columns < list.columns.size() && list.gridColumn(columns) < grid.Cols())
        ++columns;
    if (list.headers == DataList::Headers::FieldNames) {
        if (list.first == DataList::FirstColumn::Blank)
            grid.setTextMatrix(0, 0, QString());
        for (size_t c = 0; c < columns; ++c) {
            const DataList::Field& field = list.columns[c].field;
            if (shown(field))
                grid.setTextMatrix(0, list.gridColumn(c),
                                   field.name ? QString::fromLatin1(field.name) : rows.FieldName(field.position));
        }
    }
    // Field-name headers are already written at this point, so an empty result still shows them.
    if (rows.eof()) {
        rows.Close();
        return 0;
    }
    if (list.fill == DataList::Fill::Presized)
        grid.setRows(1 + rows.RecordCount());
    // Each column's field position, looked up once: a long list reads a field per cell. A field
    // that the result set lacks is the server's complaint, before any record is written.
    std::vector<int> fieldAt(columns, -1);
    for (size_t c = 0; c < columns; ++c) {
        const DataList::Field& field = list.columns[c].field;
        if (field.name) {
            fieldAt[c] = rows.fieldIndex(QLatin1StringView(field.name));
            if (fieldAt[c] < 0)
                rows.Fields(QLatin1StringView(field.name));
        } else if (shown(field)) {
            fieldAt[c] = field.position;
        }
    }
    int count = 0;
    while (!rows.eof()) {
        if (beforeRecord)
            beforeRecord(rows);
        int row = count + 1;
        if (list.fill != DataList::Fill::Presized) {
            if (count == 0) {
                // Only the first record may take the blank row. Later ones append without looking
                // for one, so a record whose texts are all empty is not overwritten by the next.
                row = grid.fillOrAppendRow(1);
            } else {
                grid.AddItem(QString());
                row = grid.Rows() - 1;
            }
        }
        for (size_t c = 0; c < columns; ++c)
            if (fieldAt[c] >= 0)
                grid.setTextMatrix(row, list.gridColumn(c), rows.text(fieldAt[c]));
        ++count;
        rows.MoveNext();
    }
    rows.Close();
    return count;
}

int loadDataList(MSHFlexGrid& grid, Recordset rows, const DataList& list)
{
    layoutDataList(grid, list);
    const int count = fillDataList(grid, rows, list);
    // Set both ways, so a reload that brings rows enables a grid that an earlier empty load had
    // disabled.
    grid.setEnabled(count > 0);
    return count;
}
