/*
 * Reads the lines posted for a registration through one stored procedure and uses them in two
 * ways: to fill the on-screen list, and to work out the discount a re-printed slip shows.
 * PostedChargeRow's column numbers tie the parts together, since the widths are laid out by them
 * and PostedLine::at reads a filled row back by them.
 */
#include "charging/PostedCharges.h"

#include "common/DataList.h"

#include "platform/controls/MSHFlexGrid.h"
#include "charging/ChargeEntry.h"
#include "shared/Database.h"

#include <cmath>
#include <vector>

namespace {
const QString kListProcedure = QStringLiteral("HEMODIALYSIS..List_All_HemoCharges");
const QString kListFormat = QStringLiteral("  |<Dept. |<Item. #|< Item   Description    |<QTY|<Amount |<ChargeSlip #");

// The visible columns take shares of the grid's width, up to the date posted, who posted and the
// net and discount; the line's location, discount type, payment, kind and key are the list's
// working fields, never shown.
std::vector<int> listWidths(int w)
{
    // For a grid 11715 twips wide c1 is 781, so columns 0 to 6 get 1, 781, 901, 5858, 585, 1622
    // and 1722, 11470 in all, and the date posted begins near the right edge. The resize gives
    // columns 8 to 15 width 0, and only PostedBy, NetAmount and Discount are then widened.
    const int c1 = w / 15;
    std::vector<int> widths{1, c1, w / 13, int(std::nearbyint(c1 * 7.5)), w / 20, 2 * c1 + 60, 2 * c1 + 160, 2000};
    widths.resize(PostedChargeRow::LineKey + 1, 0);
    widths[PostedChargeRow::PostedBy] = 1500;
    widths[PostedChargeRow::NetAmount] = 960;
    widths[PostedChargeRow::Discount] = 960;
    return widths;
}
} // namespace

void Load_PostedCharges(MSHFlexGrid& list, int gridWidth, const QString& hospNum, const QString& admissionNum)
{
    list.Clear();
    list.setFixedCols(1);
    list.setLayout(kListFormat, listWidths(gridWidth));
    list.setColFreeText(PostedChargeRow::Description);
    list.setColFreeText(PostedChargeRow::PostedBy);
    Recordset rs = Db().CallProcedure(kListProcedure, {hospNum, admissionNum, QStringLiteral("DI")});
    fillDataList(list, rs, DataList{{}, DataList::Fill::Bound});
}

QString DiscountTypeName(const QString& code)
{
    // The backquotes are what the slips have always printed.
    static const std::pair<const char*, const char*> names[] = {
        {"SM", "Senior Citizen"},
        {"QF", "Med.Social Service Discount"},
        {"GE", "Gov`t Employees Discount"},
        {"GD", "Gov`t Employees Dependent Discount"},
        {"KE", "Halvern Employees Discount"},
        {"KD", "Halvern Employees Dependent Discount"},
    };
    for (const auto& [c, name] : names)
        if (code == QLatin1String(c))
            return QString::fromLatin1(name);
    return {};
}

SlipDiscount Read_SlipDiscount(const QString& hospNum, const QString& admissionNum, const QString& slipNum)
{
    SlipDiscount out;
    Recordset rs = Db().CallProcedure(kListProcedure, {hospNum, admissionNum, QStringLiteral("DI")});
    for (; !rs.eof(); rs.MoveNext()) {
        // Only the requested slip's lines add up: with C1 50, C2 20 and C1 30, slip C1 totals 80.
        // The name is sought on every line instead, and a blank or unlisted code leaves it empty,
        // so the next line is tried.
        if (rs.text(QStringLiteral("Reference#")).trimmed() == slipNum.trimmed())
            out.total += ChargeNumber::leading(rs.text(QStringLiteral("Discount")));
        if (out.name.isEmpty())
            out.name = DiscountTypeName(rs.text(QStringLiteral("DiscountType")));
    }
    return out;
}

PostedLine PostedLine::at(const MSHFlexGrid& list, int row)
{
    auto cell = [&](int col) { return list.TextMatrix(row, col); };
    // Filled by position, so the cells must follow the order of PostedLine's fields; all are
    // QString, and a swapped pair would still compile. Description, PostedAt and PostedBy are not
    // carried over.
    return {cell(PostedChargeRow::Dept),         cell(PostedChargeRow::ItemCode), cell(PostedChargeRow::Quantity),
            cell(PostedChargeRow::Amount),       cell(PostedChargeRow::SlipNum),  cell(PostedChargeRow::Location),
            cell(PostedChargeRow::NetAmount),    cell(PostedChargeRow::Discount), cell(PostedChargeRow::DiscountType),
            cell(PostedChargeRow::Paid),         cell(PostedChargeRow::Kind),     cell(PostedChargeRow::LineKey)};
}

bool PostedLine::stock() const { return dept == QLatin1String("OM") || dept == QLatin1String("KS"); }
