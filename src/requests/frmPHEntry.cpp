/*
 * Supplies the pharmacy version of the ward order window: its captions, grid layout and prompts go
 * to the WardOrderEntry base, and the overrides here decide what the text in txtEntry means for a
 * given column. enterColumn sends a code or a dosage to its look-up, which on success writes the
 * cells that follow from it and ends in priceRow, so the amount keeps up with the line. A refused
 * entry returns false. The static s_descriptionSkipped is shared by every window of the class and,
 * through exempt, decides whether the description column is passed over.
 */
#include "requests/frmPHEntry.h"

#include "base/MsgBox.h"
#include "platform/components/clsCodeLookup.h"
#include "platform/components/clsMedicine.h"
#include "platform/components/clsMedicineList.h"
#include "platform/controls/MSHFlexGrid.h"
#include "shared/NurseLogBook.h"
#include "shared/modGlobals.h"

#include <QLineEdit>

namespace {

const QString kNoneCode = QStringLiteral("00");

WardOrderEntry::Kind pharmacy()
{
    WardOrderEntry::Kind k;
    k.objectName = QStringLiteral("frmPHEntry");
    k.caption = QStringLiteral("Pharmacy Request Entry");
    k.department = QStringLiteral("PH");
    k.stat = QStringLiteral("Y");
    k.saveFailure = QStringLiteral("Error While Saving Pharmacy Requests  ");
    k.selectFailure = QStringLiteral("Error While Selecting Medicine  ");
    k.format = QStringLiteral("<# |<Code |<Item Description    |<Dosage |<Quantity|<Amount |<Remarks    |");
    k.priceColumn = frmPHEntry::PHCol::UnitPrice;
    k.messageWidth = 4335;
    k.buttonWidth = 1095;
    // The keys are grid columns counted from 0 in the format above: 1 is Code, 3 Dosage, 4
    // Quantity and 6 Remarks.
    k.prompts = {{1, QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>....")},
                 {3, QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>....")},
                 {4, QStringLiteral("Type Quantity to request then Press <Enter>....")},
                 {6, QStringLiteral("Type Addition Remarks and then Press <Enter>....")}};
    return k;
}

} // namespace

frmPHEntry::frmPHEntry(RecordWindow& record, QWidget* parent) : WardOrderEntry(pharmacy(), record, parent)
{
    GridEntry::Setup s;
    s.format = kind().format;
    // Whole-number division: 8235 / 11 gives 748, which makes the Remarks column 2 * 748 + 500 =
    // 1996 wide.
    const int quantity = 8235 / 11;
    const int number = dosageCaptionWidth() / 3 + 50;
    const int code = number + 500;
    // One width for each grid column from 0 to 8. Amount and the two columns after Remarks are 1
    // wide: they hold values but take up next to no room.
    s.widths = {number, code, 4 * code, number + 500, quantity, 1, 2 * quantity + 500, 1, 1};
    s.ColumnMaxLength = {0, 5, 35, 8, 3, 3, 30, 0};
    s.ExemptColumns = {0, 0, 0, 5, 0, 0, 0, 0};
    s.NumericColumns = {false, false, false, false, true, true, false, false};
    s.requiredColumns = {WardCol::Code, WardCol::Dosage, WardCol::Quantity, WardCol::Amount};
    Form_Load(std::move(s));
    entry().exemptRule = [this](int col, bool) { return exempt(col); };
}

bool frmPHEntry::exempt(int col) const
{
    // A line coded "00" skips nothing.
    if (cell(mshflexEntry->Row(), WardCol::Code) == kNoneCode)
        return false;
    // On other lines the number and the amount are passed over, and the description too once
    // enterCode has set the flag.
    return col == 0 || col == WardCol::Amount || (col == WardCol::Description && s_descriptionSkipped);
}

bool frmPHEntry::enterColumn(int col, int row)
{
    switch (col) {
    case WardCol::Code: return enterCode(row);
    case WardCol::Description: setCell(row, col, txtEntry->text()); return true;
    case WardCol::Dosage: return enterDosage(row);
    default: return true;   // Amount, reached on a "00" line only: nothing is written
    }
}

bool frmPHEntry::enterCode(int row)
{
    if (txtEntry->text().trimmed() == kNoneCode) {
        txtEntry->clear();
        return true;
    }
    // Set before the look-up, so an entry refused further down turns it on as well.
    s_descriptionSkipped = true;

    QString code = txtEntry->text();
    // Text with no leading number above zero is taken as a name: "PARA" opens the medicine list,
    // "1234" goes on as a code. A list closed without a choice gives an empty code and ends the
    // entry without a message.
    if (!LeadingNumber::of(code).aboveZero()) {
        code = MedicineList->ShowList(txtEntry, false);
        txtEntry->setText(code);
        if (code.isEmpty())
            return false;
    }

    clsDrugRecord& drug = MedicineInfo->Drug;
    // Generics are tried first; a code that matches none falls through to the stock items below.
    if (HospitalInfo.ByGeneric && drug.Generic.Search(code)) {
        if (!passesRequestChecks(txtEntry->text())) {
            txtEntry->clear();
            setCell(row, WardCol::Code, QString());
            return false;
        }
        setCell(row, WardCol::Code, txtEntry->text());
        setCell(row, WardCol::Description,
                drug.Generic.GenericName + QLatin1Char('(') + drug.Generic.ClassificationName + QLatin1Char(')'));
        // A generic line has no stock item to price, so its unit price is 0, and the mark "1"
        // tells it apart.
        setCell(row, PHCol::UnitPrice, QStringLiteral("0"));
        setCell(row, PHCol::GenericMark, QStringLiteral("1"));
        priceRow(row);
        return true;
    }

    if (!drug.SearchDrug(code)) {
        MsgBox(QStringLiteral("Code Not Exists!"), vbOKOnly);
        return false;
    }
    if (drug.Status) {
        MsgBox(QStringLiteral("Record is inactive...please reenter..."), vbExclamation, QStringLiteral("Message"));
        return false;
    }
    txtEntry->setText(drug.DrugCode);
    // The duplicate check uses the code from the drug's record, not the text the nurse typed.
    if (entry().Check_Code(drug.DrugCode)) {
        MsgBox(QStringLiteral("Can't Request the Same Medicine!"), vbOKOnly);
        txtEntry->clear();
        return false;
    }
    if (!passesRequestChecks(drug.DrugCode)) {
        txtEntry->clear();
        setCell(row, WardCol::Code, QString());
        return false;
    }
    setCell(row, WardCol::Code, drug.DrugCode);
    setCell(row, WardCol::Description, drug.DrugName);
    setCell(row, PHCol::UnitPrice, pesoText(drug.Invent.SellingPriceIn, PesoForm::Plain));
    if (HospitalInfo.ByGeneric) {
        setCell(row, WardCol::Dosage, QStringLiteral("PRN"));
        setCell(row, WardCol::Quantity, QStringLiteral("1"));
    } else {
        setCell(row, PHCol::GenericMark, QStringLiteral("0"));
    }
    // Comes last because the amount depends on the unit price and quantity written above.
    priceRow(row);
    return true;
}

bool frmPHEntry::enterDosage(int row)
{
    // A hit leaves its result in CodeLookup->DosageRecord. The dosage's frequency then replaces
    // the quantity on the line: a frequency of 3 sets the quantity to 3.
    if (!CodeLookup->SearchListing(txtEntry->text(), clsCodeLookup::Dosage)) {
        MsgBox(QStringLiteral("Dosage Code Does not Exist !"), vbOKOnly);
        return false;
    }
    setCell(row, WardCol::Dosage, CodeLookup->DosageRecord.ResultCode);
    setCell(row, WardCol::Quantity, CodeLookup->DosageRecord.Frequency);
    // The quantity changed, so the amount follows it.
    priceRow(row);
    return true;
}

void frmPHEntry::completeLine(NurseLogBookEntry& line, int row) const
{
    line.GenericMark = cell(row, PHCol::GenericMark).trimmed();
}
