#pragma once
// Writing, finding and taking back rows of the record's orders grid (OrderCol), and the price of
// an exam. Every list that orders exams (the record's catalogue lists, the department pickers)
// goes through these, so a row is written, matched and emptied one way.
#include "base/Money.h"

#include <QString>
#include <optional>

class MSHFlexGrid;

// The cells of one order, by column. Cells the grid does not have (the cash window's last two)
// are not written.
struct OrderValues
{
    QString dept, code, description, qty, amount, section, stat, remarks;
    QString list, string, index;   // the list line it was picked from
    QString specimen, transplant, dialysis, amPickUp, studyAccount;
};

// Fills the per-exam answers the details dialog left (priority, remarks, transplant, dialysis,
// morning pick-up).
void takeRemarksAnswer(OrderValues& values);

// Writes an order into row 1 while the grid holds none, else into a new last row. A reused row 1 is
// emptied whole first, hidden cells too, so nothing of a withdrawn order rides on the new one.
int Write_OrderRow(MSHFlexGrid& orders, const OrderValues& values);

// The row picked from that line of that list (LIST and STRING equal, exactly); 0 when none.
int Find_ListOrder(const MSHFlexGrid& orders, const QString& listName, const QString& line);

// True when a row already orders that exam of that department (both compared trimmed): the same
// code in another department is another exam.
bool Check_OrderExists(const MSHFlexGrid& orders, const QString& dept, const QString& code);

// Takes a row out of the grid. The only data row is emptied instead, all but AMOUNT, which shows
// until the next order fills the row.
void Remove_OrderRow(MSHFlexGrid& orders, int row);

// The exam's price at a room class (that of the patient whose record orders it); none when the
// hospital has no rate for it. Raises DbError.
std::optional<Money> Get_ExamAmount(const QString& dept, const QString& code, const QString& roomClass);
