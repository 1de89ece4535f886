#pragma once

// The columns of a row of the record's orders grid (mshflexOrders). Column 0 is the grid's fixed
// first column and carries nothing; LIST, STRING and INDEX remember the catalogue line an order
// was picked from, so that taking the order back returns the line to its list.
namespace OrderCol {
enum : int {
    Fixed,
    Dept,
    Code,
    Description,
    Qty,
    Amount,
    Section,
    Stat,
    Remarks,
    List,
    String,
    Index,
    Specimen,
    Transplant,
    Dialysis,
    // The charge window's two more, without a caption.
    AMPickUp,
    StudyAccount,
};
// The cash window's grid ends with DIALYSIS.
constexpr int CashCount = Dialysis + 1;
constexpr int ChargeCount = StudyAccount + 1;
} // namespace OrderCol
