#include "results/ResultGrid.h"

#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/Recordset.h"

ResultList readingResultList(const char* keyField, bool middleName)
{
    return {QStringLiteral(" |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       "
                           "|<DR. Lastname |<DR. Firstname |<DR. Middlename |<Interpretation"),
            {{1000, keyField},
             {3000, "EXAM. NAME"},
             {2000, "TRANS. DATE"},
             {2000, "RESULT DATE"},
             {1500, "DR. LASTNAME"},
             {1500, "DR. FIRSTNAME"},
             {1500, middleName ? "Dr. MiddleName" : nullptr},
             {1500, "Interpretation"}}};
}

void rebuildResultGrid(MSHFlexGrid& grid, const ResultList& list)
{
    grid.Clear();
    grid.setCols(int(list.columns.size()) + 1);
    grid.setRows(2);
    grid.setFormatString(list.format);
    // A header that ends with a bar names no further column.
    grid.setCols(int(list.columns.size()) + 1);
    grid.setColWidth(0, 1);
    // Each column beside column 0 as the grid keeps it, so a grid that rounds its narrowest
    // column still lines the others up.
    const int blank = grid.ColWidth(0);
    for (size_t c = 0; c < list.columns.size(); ++c)
        grid.setColWidth(int(c) + 1, blank + list.columns[c].width);
}

int fillResultGrid(MSHFlexGrid& grid, Recordset& results, const ResultList& list)
{
    int count = 0;
    while (!results.eof()) {
        // Only the first record takes the blank row the rebuild left: a record without a key
        // leaves that row's key cell empty, and the next record must not write over it.
        int row = 1;
        if (count > 0) {
            grid.AddItem(QString());
            row = grid.Rows() - 1;
        } else {
            row = grid.fillOrAppendRow(1);
        }
        for (size_t c = 0; c < list.columns.size(); ++c)
            if (const char* field = list.columns[c].field)
                grid.setTextMatrix(row, int(c) + 1, results.text(QLatin1String(field)));
        ++count;
        results.MoveNext();
    }
    results.Close();
    return count;
}

int loadResultGrid(MSHFlexGrid& grid, Recordset results, const ResultList& list)
{
    rebuildResultGrid(grid, list);
    const int count = fillResultGrid(grid, results, list);
    grid.setEnabled(count > 0);
    return count;
}

bool resultGridEmpty(const MSHFlexGrid& grid)
{
    return grid.Rows() == 2 && grid.TextMatrix(grid.Row(), 1).isEmpty();
}

QString resultDoctorText(const MSHFlexGrid& grid, int row, int lastNameCol)
{
    return grid.TextMatrix(row, lastNameCol) + QStringLiteral(" , ") + grid.TextMatrix(row, lastNameCol + 1) +
           QLatin1Char(' ') + grid.TextMatrix(row, lastNameCol + 2);
}
