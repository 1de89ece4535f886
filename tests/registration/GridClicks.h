#pragma once
// Clicks on a list's grid as the user makes them: on the cell's centre in the table's viewport.
#include "platform/controls/MSHFlexGrid.h"

#include <QTableView>
#include <QTest>

namespace GridClicks {

inline QPoint centre(MSHFlexGrid* grid, int row, int col = 1)
{
    grid->view()->scrollTo(grid->view()->model()->index(row - 1, col));
    return grid->view()->viewport()->mapFrom(grid, grid->cellRect(row, col).center());
}

inline void click(MSHFlexGrid* grid, int row)
{
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, centre(grid, row));
}

inline void doubleClick(MSHFlexGrid* grid, int row)
{
    QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, centre(grid, row));
}

// The row whose column 1 holds the hospital number, or 0.
inline int rowOf(MSHFlexGrid* grid, const QString& hospNum)
{
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, 1) == hospNum)
            return r;
    return 0;
}

} // namespace GridClicks
