#pragma once
#include "platform/controls/MSHFlexGrid.h"

#include <QString>
#include <QStringList>

// A complete line of the charge entry grid, as the entry leaves it once the nurse has given the
// department, the item and the quantity: one of a price of 250, no discount. A stock line names its
// location; a doctor's fee has no account code.
struct ChargeLineCells
{
    QString dept;
    QString code;
    QString description;
    QString location;
    QString accountCode = QStringLiteral("4101-DI");

    void writeInto(MSHFlexGrid& grid, int row) const
    {
        const QStringList cells{dept,          code,          description,         QStringLiteral("1"),
                                QStringLiteral("250"), QStringLiteral("250"), location, accountCode,
                                QStringLiteral("0"),   QStringLiteral("0"),   QString(),   QString()};
        for (int col = 1; col <= cells.size(); ++col)
            grid.setTextMatrix(row, col, cells[col - 1]);
    }
};
