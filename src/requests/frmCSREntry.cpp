/*
 * Supplies the ward order dialog with its central-supply settings and its handling of the Code
 * column. A typed code or name is resolved to one stocked item, tested for duplicates and earlier
 * requests, and copied into the row with its price; quantity, remarks and saving stay with the
 * base class.
 */
#include "requests/frmCSREntry.h"

#include "base/MsgBox.h"
#include "platform/components/clsMedicine.h"
#include "platform/components/clsMedicineList.h"
#include "platform/controls/MSHFlexGrid.h"
#include "shared/NurseLogBook.h"
#include "shared/modGlobals.h"

#include <QLineEdit>

namespace {

// A free function, because the base constructor needs the finished kind before this object's own
// members exist. The prompts are keyed by grid column.
WardOrderEntry::Kind centralSupply()
{
    WardOrderEntry::Kind k;
    k.objectName = QStringLiteral("frmCSREntry");
    k.caption = QStringLiteral("Central Supply Request Entry");
    k.department = QStringLiteral("CS");
    k.stat = QStringLiteral("N");
    k.saveFailure = QStringLiteral("Error While Saving Supply Requests  ");
    k.selectFailure = QStringLiteral("Error While Selecting Supply  ");
    k.format = QStringLiteral("<# |<Code |<Item Description    |<Dosage |<Quantity|<Amount |<Remarks ");
    k.priceColumn = frmCSREntry::CSCol::UnitPrice;
    k.messageWidth = 4755;
    k.buttonWidth = 975;
    k.prompts = {{1, QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>....")},
                 {4, QStringLiteral("Type Quantity to request then Press <Enter>....")},
                 {6, QStringLiteral("Type Addition Remarks and then Press <Enter>....")}};
    return k;
}

} // namespace

frmCSREntry::frmCSREntry(RecordWindow& record, QWidget* parent)
    : WardOrderEntry(centralSupply(), record, parent)
{
    GridEntry::Setup s;
    s.format = kind().format;
    const int quantity = 8235 / 11;
    const int number = dosageCaptionWidth() / 3 + 50;
    const int code = number + 500;
    // One entry per column, eight in all, as in the length and numeric lists below. Quantity is
    // 8235 / 11 = 748; if the Dosage caption measured 900, number would be 350, code 850 and
    // description 3400. A width of 1 keeps dosage, amount and unit price out of sight.
    s.widths = {number, code, 4 * code, 1, quantity, 1, 4 * quantity - 200, 1};
    s.ColumnMaxLength = {0, 5, 35, 8, 3, 3, 30, 0};
    s.ExemptColumns = {0, 2, 3, 5, 0, 0, 0, 0};
    s.NumericColumns = {false, false, false, false, true, true, false, false};
    s.requiredColumns = {WardCol::Code, WardCol::Quantity, WardCol::Amount};
    Form_Load(std::move(s));
}

bool frmCSREntry::enterColumn(int col, int row)
{
    return col == WardCol::Code ? enterCode(row) : true;
}

bool frmCSREntry::enterCode(int row)
{
    if (cell(row, WardCol::Code).isEmpty())
        setCell(row, WardCol::Code, txtEntry->text());

    QString code = txtEntry->text();
    // Text with no leading number above zero, such as "GAUZ", is taken as a name and offered in
    // the list; "0123" counts as a code and is searched with its zero kept.
    if (!LeadingNumber::of(code).aboveZero()) {
        QString typed = txtEntry->text();
        code = SupplyList->ShowList(typed, false, kLocation);
        txtEntry->setText(code);
        if (code.isEmpty())
            return false;
    }

    // A reference to the shared drug record, not a copy, so the values wanted are written to the
    // grid below.
    clsDrugRecord& item = MedicineInfo->Drug;
    if (!item.SearchDrug(code, kLocation)) {
        MsgBox(QStringLiteral("Code Not Exists!"), vbOKOnly);
        return false;
    }
    if (item.Status) {
        MsgBox(QStringLiteral("Record is inactive...please reenter..."), vbExclamation, QStringLiteral("Message"));
        return false;
    }
    txtEntry->setText(item.DrugCode);
    // Compares the record's own code rather than the typed text. A refusal here or in the next
    // check empties both box and cell, leaving the row free for another code.
    if (entry().Check_Code(item.DrugCode)) {
        MsgBox(QStringLiteral("Can't Request the Same Supply!"), vbOKOnly);
        txtEntry->clear();
        setCell(row, WardCol::Code, QString());
        return false;
    }
    if (!passesRequestChecks(item.DrugCode)) {
        txtEntry->clear();
        setCell(row, WardCol::Code, QString());
        return false;
    }
    setCell(row, WardCol::Code, item.DrugCode);
    setCell(row, WardCol::Description, item.DrugName);
    // Must precede priceRow, which takes the price from this cell.
    setCell(row, CSCol::UnitPrice, pesoText(item.Invent.SellingPriceIn, PesoForm::Plain));
    priceRow(row);
    return true;
}

void frmCSREntry::completeLine(NurseLogBookEntry& line, int) const
{
    line.GenericMark = QStringLiteral("0");
}
