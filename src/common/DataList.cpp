#include "common/DataList.h"

#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/Recordset.h"

QString DataList::format() const
{
    if (headers == Headers::FieldNames || fill == Fill::Bound)
        return QString();
    QString text = QStringLiteral(" ");
    for (const Column& column : columns)
        text += QLatin1Char('|') + QLatin1String(column.header);
    return text;
}

std::vector<int> DataList::columnWidths() const
{
    std::vector<int> all{blankWidth};
    for (const Column& column : columns)
        all.push_back(widths == Widths::BesideBlank ? blankWidth + column.width : column.width);
    return all;
}

void layoutDataList(MSHFlexGrid& grid, const DataList& list)
{
    grid.Clear();
    grid.setLayout(list.format(), list.columnWidths());
}

int fillDataList(MSHFlexGrid& grid, Recordset& rows, const DataList& list,
                 const std::function<void(const Recordset&)>& beforeRecord)
{
    if (list.fill == DataList::Fill::Bound) {
        const int count = rows.RecordCount();
        std::vector<int> widths;
        if (!list.columns.empty())
            widths = list.columnWidths();
        grid.setDataSource(rows, widths);
        rows.Close();
        return count;
    }
    const int fieldCount = rows.FieldCount();
    auto shown = [&](const DataList::Field& field) {
        return field.name || (field.position >= 0 && field.position < fieldCount);
    };
    if (list.headers == DataList::Headers::FieldNames) {
        grid.setTextMatrix(0, 0, QString());
        for (size_t c = 0; c < list.columns.size() && int(c) + 1 < grid.Cols(); ++c) {
            const DataList::Field& field = list.columns[c].field;
            if (shown(field))
                grid.setTextMatrix(0, int(c) + 1,
                                   field.name ? QString::fromLatin1(field.name) : rows.FieldName(field.position));
        }
    }
    int count = 0;
    while (!rows.eof()) {
        if (beforeRecord)
            beforeRecord(rows);
        int row = 1;
        if (count == 0) {
            row = grid.fillOrAppendRow(1);
        } else {
            grid.AddItem(QString());
            row = grid.Rows() - 1;
        }
        for (size_t c = 0; c < list.columns.size() && int(c) + 1 < grid.Cols(); ++c) {
            const DataList::Field& field = list.columns[c].field;
            if (!shown(field))
                continue;
            grid.setTextMatrix(row, int(c) + 1,
                               field.name ? rows.text(QLatin1String(field.name)) : rows.text(field.position));
        }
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
    grid.setEnabled(count > 0);
    return count;
}
