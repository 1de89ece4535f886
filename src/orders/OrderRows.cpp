/*
 * Adds, finds and removes orders in a grid whose row 0 is passed over and whose row 1 stays even
 * when nothing is ordered. An empty Dept cell in row 1 means "no orders": writing tests for it and
 * removing the last order restores it. Rows are matched either by the list line they came from or
 * by department and code.
 */
#include "orders/OrderRows.h"

#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/Recordset.h"
#include "requests/OrderRow.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

void takeRemarksAnswer(OrderValues& values)
{
    values.stat = RemarksAnswer.StatFlag;
    values.remarks = RemarksAnswer.RequestRemarks;
    values.transplant = ExamChecks.TransplantID;
    values.dialysis = ExamChecks.DialysisID;
    values.amPickUp = RemarksAnswer.AMPickUp ? QStringLiteral("1") : QStringLiteral("0");
}

int Write_OrderRow(MSHFlexGrid& orders, const OrderValues& v)
{
    int row = 1;
    if (orders.TextMatrix(1, OrderCol::Dept).isEmpty()) {
        orders.blankRow(1);
    } else {
        orders.setRows(orders.Rows() + 1);
        // With 3 rows the grid grows to 4 and the order goes into row 3.
        row = orders.Rows() - 1;
    }
    // Must stay in column order: cells[col - 1] feeds column col, which relies on Dept being
    // column 1.
    const QString* cells[] = {&v.dept,     &v.code,   &v.description, &v.qty,      &v.amount,     &v.section,
                              &v.stat,     &v.remarks, &v.list,       &v.string,   &v.index,      &v.specimen,
                              &v.transplant, &v.dialysis, &v.amPickUp, &v.studyAccount};
    // A narrower grid ends the loop early: with 15 columns the last one written is 14, from
    // dialysis.
    for (int col = OrderCol::Dept; col < orders.Cols() && col <= OrderCol::StudyAccount; ++col)
        orders.setTextMatrix(row, col, *cells[col - 1]);
    return row;
}

int Find_ListOrder(const MSHFlexGrid& orders, const QString& listName, const QString& line)
{
    for (int row = 1; row < orders.Rows(); ++row)
        if (orders.TextMatrix(row, OrderCol::List) == listName && orders.TextMatrix(row, OrderCol::String) == line)
            return row;
    // 0 is never a data row, and Remove_OrderRow ignores it.
    return 0;
}

bool Check_OrderExists(const MSHFlexGrid& orders, const QString& dept, const QString& code)
{
    for (int row = 1; row < orders.Rows(); ++row)
        if (orders.TextMatrix(row, OrderCol::Code).trimmed() == code.trimmed() &&
            orders.TextMatrix(row, OrderCol::Dept).trimmed() == dept.trimmed())
            return true;
    return false;
}

void Remove_OrderRow(MSHFlexGrid& orders, int row)
{
    if (row < 1 || row >= orders.Rows())
        return;
    if (orders.Rows() > 2) {
        orders.RemoveItem(row);
        return;
    }
    // The two calls leave out Amount, between Qty and Section; blanking Dept lets Write_OrderRow
    // reuse the row.
    orders.blankRow(row, OrderCol::Dept, OrderCol::Qty);
    orders.blankRow(row, OrderCol::Section);
}

std::optional<Money> Get_ExamAmount(const QString& dept, const QString& code, const QString& roomClass)
{
    Recordset rs = Db().CallProcedure(QStringLiteral("STATION..Nurse_GetExamAmount"),
                                      {dept.trimmed(), roomClass, code.trimmed()});
    // Stays empty for a missing row or a null amount, so callers can tell "no price" from a price
    // of zero.
    std::optional<Money> amount;
    // A price the hospital left empty is no price.
    if (!rs.eof() && !rs.isNull(QStringLiteral("Amount")))
        amount = rs.money(QStringLiteral("Amount"));
    rs.Close();
    return amount;
}
