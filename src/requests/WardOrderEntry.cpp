/*
 * Runs a grid-entry dialog in which ordered items gather as rows and are then written together to
 * the nurse log book. Enter in the grid reaches onEnter, which handles quantity and remarks itself
 * and passes other columns to the derived window's enterColumn. Amounts come from priceRow, which
 * works from the row's cells, so price and quantity may arrive in either order. Save picks the
 * complete rows, turns them into entries through lineOf and completeLine, and appends them in one
 * transaction. A derived constructor must call Form_Load, because m_entry stays null until then.
 */
#include "requests/WardOrderEntry.h"

#include "base/Controls.h"
#include "base/Forms.h"
#include "base/MsgBox.h"
#include "base/Twips.h"
#include "common/RecordWindow.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/components/clsSignedOn.h"
#include "platform/controls/MSHFlexGrid.h"
#include "shared/Database.h"
#include "shared/NurseLogBook.h"
#include "shared/modGlobals.h"
#include "shared/modRequestChecks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <limits>

// The digits before and after the point are run together into the numerator, and the denominator
// grows tenfold per decimal: "2.50" gives 250 over 100. The pattern may match no digits, so empty
// text, "AB" and "-3" all give 0 over 1.
LeadingNumber LeadingNumber::of(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*(\d*)(?:\.(\d*))?)"));
    const auto m = number.match(text);
    LeadingNumber n;
    const QString whole = m.captured(1);
    // At most six decimals count: a quantity box holds three characters.
    const QString fraction = m.captured(2).left(6);
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    for (QChar digit : whole + fraction) {
        // Tested before multiplying, so that ten times the numerator plus a digit of up to 9
        // cannot overflow.
        if (n.numerator > (largest - 9) / 10)
            return {largest, 1};
        n.numerator = n.numerator * 10 + digit.digitValue();
    }
    for (qsizetype i = 0; i < fraction.size(); ++i)
        n.denominator *= 10;
    return n;
}

// The kind is copied, but of the record only the address is kept, so the record window must
// outlive this dialog.
WardOrderEntry::WardOrderEntry(const Kind& kind, RecordWindow& record, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_record(&record)
{
    setObjectName(m_kind.objectName);
    setWindowTitle(m_kind.caption);
    stayOnEscape(this);
    setFixedSize(twipsSize(8235, 5280));

    ControlBuilder b(this);
    mshflexEntry = b.add<MSHFlexGrid>(QStringLiteral("mshflexEntry"), 0, 0, 8235, 4560);
    txtEntry = b.textBox(QStringLiteral("txtEntry"), 0, 0, 700, 285);
    lblMessage = b.label(QStringLiteral("lblMessage"), QString(), 120, 4620, m_kind.messageWidth, 495);
    lblMessage->setFont(formFont(9, true, QStringLiteral("Arial")));
    lblMessage->setWordWrap(true);
    // Buttons are placed inward from the right edge, while their indexes run Save, Cancel, Delete.
    // With a width of 975, Cancel starts at 7140, Save at 6105 and Delete at 5070, so the message
    // label has to end before 5070.
    const int w = m_kind.buttonWidth;
    const int gap = 60;
    const int right = 8235 - 120;
    cmdMedOption = b.buttonArray(QStringLiteral("cmdMedOption"),
                                 {{QStringLiteral("&Save"), right - 2 * w - gap, 4680, w, 435},
                                  {QStringLiteral("&Cancel"), right - w, 4680, w, 435},
                                  {QStringLiteral("&Delete"), right - 3 * w - 2 * gap, 4680, w, 435}});
    for (QPushButton* button : cmdMedOption) {
        button->setFont(formFont(9, false, QStringLiteral("Arial")));
        // Without this, Enter typed in the entry box could also press one of the dialog's buttons.
        button->setAutoDefault(false);
    }
    onArrayClicked(cmdMedOption, this, [this](int index) { cmdMedOption_Click(index); });
    connect(txtEntry, &QLineEdit::textChanged, this, [this] { txtEntry_Change(); });
    // No control box: Save and Cancel are the only ways out.
    Forms::setTitleBar(this, {.closeBox = false});
}

// Measured on a throwaway grid with the same font, because a derived constructor needs the width
// to work out its columns before Form_Load lays out the real grid.
int WardOrderEntry::dosageCaptionWidth() const
{
    MSHFlexGrid measure;
    measure.setFont(mshflexEntry->font());
    measure.setFormatString(m_kind.format);
    return measure.ColWidth(WardCol::Dosage);
}

void WardOrderEntry::Form_Load(GridEntry::Setup setup)
{
    // These shared settings overwrite whatever the caller put in them; widths, length limits and
    // required columns remain the caller's.
    setup.prompts = m_kind.prompts;
    setup.promptOnPlace = false;
    setup.numbering = GridEntry::Numbering::WardOrders;
    setup.firstRowBlankTo = WardCol::Remarks;
    setup.leaveCellLimit = 7;
    setup.lastEntryColumn = WardCol::Remarks;
    setup.codeColumn = WardCol::Code;
    setup.source = m_kind.objectName;
    m_entry = new GridEntry(*this, *mshflexEntry, *txtEntry, *lblMessage, std::move(setup), this);
    m_entry->onEnter = [this](int col, int row) { return onEnter(col, row); };
    m_entry->Load();
    // The at() call throws when the kind has no prompt for the Code column, so a new kind must
    // supply one.
    lblMessage->setText(m_kind.prompts.at(WardCol::Code));
}

QString WardOrderEntry::cell(int row, int col) const { return mshflexEntry->TextMatrix(row, col); }

void WardOrderEntry::setCell(int row, int col, const QString& text) { mshflexEntry->setTextMatrix(row, col, text); }

QString WardOrderEntry::admissionNumber() const { return m_record->txtId->text(); }

bool WardOrderEntry::passesRequestChecks(const QString& code) const
{
    // A true from either check bars the code, and the second is not asked once the first has
    // barred it.
    return !Check_PendingRequest(admissionNumber(), code, m_kind.department) &&
           !Check_ProcessedRequest(admissionNumber(), code, m_kind.department);
}

// Reads the unit price back from its hidden column, so that cell must be filled first; without a
// readable price the amount stays as it was. A price of 100 with quantity "1.5" is multiplied by
// 15 over 10 and gives 150.
void WardOrderEntry::priceRow(int row)
{
    const std::optional<Money> price = Money::parse(cell(row, m_kind.priceColumn));
    if (!price)
        return;
    const QString quantity = cell(row, WardCol::Quantity);
    if (quantity.isEmpty()) {
        setCell(row, WardCol::Amount, pesoText(*price, PesoForm::SignPosition).trimmed());
        return;
    }
    const LeadingNumber n = LeadingNumber::of(quantity);
    setCell(row, WardCol::Amount, pesoText(price->applyRate(n.numerator, n.denominator), PesoForm::SignPosition).trimmed());
}

bool WardOrderEntry::onEnter(int col, int row)
{
    // A look-up that fails keeps the window and its rows: the user may try again or save the
    // rows already entered.
    try {
        switch (col) {
        case WardCol::Quantity: return enterQuantity(row);
        case WardCol::Remarks: setCell(row, col, txtEntry->text()); return true;
        default: return enterColumn(col, row);
        }
    } catch (const DbError& e) {
        showFailure({}, m_kind.selectFailure + e.Description(), AppTitle, vbOKOnly);
        return false;
    }
}

bool WardOrderEntry::enterQuantity(int row)
{
    // An empty box, "0" and "0.0" read as zero and are refused, while ".5" reads as 5 over 10 and
    // passes.
    if (!LeadingNumber::of(txtEntry->text()).aboveZero()) {
        MsgBox(QStringLiteral("Quantity should be greater than zero!"), vbOKOnly);
        return false;
    }
    setCell(row, WardCol::Quantity, txtEntry->text());
    priceRow(row);
    return true;
}

void WardOrderEntry::txtEntry_Change()
{
    // A column without a prompt leaves the previous message standing.
    const auto prompt = m_kind.prompts.find(mshflexEntry->Col());
    if (prompt != m_kind.prompts.end())
        lblMessage->setText(prompt->second);
}

void WardOrderEntry::cmdMedOption_Click(int index)
{
    switch (index) {
    case 0: Save(); break;
    case 1: reject(); break;
    case 2: runGuarded(m_kind.objectName, [this] { m_entry->DeleteCommand(); }); break;
    default: break;
    }
}

// Row 0 is the header, and rows that are neither complete nor qualified are passed over. When the
// result is false the list may already hold some rows, so the caller must not use it.
bool WardOrderEntry::rowsToSend(std::vector<int>& rows) const
{
    rows.clear();
    for (int r = 1; r < mshflexEntry->Rows(); ++r) {
        if (m_entry->CompleteRow(r)) {
            rows.push_back(r);
        } else if (m_entry->QualifiedRow(r)) {
            // A line half entered is never passed over in silence: the nurse completes or deletes it.
            MsgBox(QStringLiteral("Request no. %1 is not complete: enter its code%2 and quantity, or delete it, then "
                                  "save again.")
                       .arg(r)
                       .arg(m_kind.department == QLatin1String("PH") ? QStringLiteral(", dosage") : QString()),
                   vbExclamation);
            return false;
        }
    }
    if (rows.empty()) {
        MsgBox(QStringLiteral("There is no complete request to send."), vbInformation);
        return false;
    }
    return true;
}

NurseLogBookEntry WardOrderEntry::lineOf(int row) const
{
    const RecordPatient& shown = m_record->patient();
    const QString& patientType = shown.PatientType;
    const QString& status = shown.OPDStatus;
    NurseLogBookEntry line;
    line.HospNum = m_record->txtPno->text();
    line.IDNum = m_record->txtId->text();
    line.PatientType = patientType == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("O");
    line.ItemID = cell(row, WardCol::Code);
    line.Amount = Money::parse(cell(row, WardCol::Amount));
    // Raised inside the transaction's body, so one unreadable amount stops the whole save instead
    // of letting the other rows go out alone.
    if (!line.Amount)
        throw DbError(QStringLiteral("The amount of request no. %1 is not an amount.").arg(row));
    line.Quantity = cell(row, WardCol::Quantity);
    line.Dosage = cell(row, WardCol::Dosage);
    line.SectionID = QStringLiteral(" ");
    line.RequestDate = Session.ServerDate;
    line.RevenueID = m_kind.department;
    // The patient index's admission is the record's only while it names the same admission; a
    // doctor of another admission is never sent.
    if (status == QLatin1String("H") && PatientFinder &&
        PatientFinder->Admission.IDNumber.trimmed() == line.IDNum.trimmed())
        line.DoctorID = PatientFinder->Admission.AttendingDoctor1.code;
    line.RequestedBy = SignedOn ? SignedOn->EmployeeCode() : QString();
    line.Remarks = cell(row, WardCol::Remarks);
    line.Description = cell(row, WardCol::Description);
    line.RequestingDept = Session.UnitDeptCode;
    line.Stat = m_kind.stat;
    line.SpecimenID = QStringLiteral("0");
    line.TransplantID = QStringLiteral("0");
    line.DialysisID = QStringLiteral("0");
    line.AMPickup = 0;
    // Comes last so that the derived window can replace a shared value as well as add its own.
    completeLine(line, row);
    return line;
}

void WardOrderEntry::Save()
{
    std::vector<int> rows;
    if (!rowsToSend(rows))
        return;
    try {
        Get_ServerDate();
        InTransaction([&] {
            for (int r : rows)
                Append_NurseLogBook(lineOf(r));
        });
    } catch (const DbError& e) {
        showFailure({}, m_kind.saveFailure + e.Description(), AppTitle, vbOKOnly);
        return;
    }
    // Reached only once the transaction has gone through; after a refusal or a failure the dialog
    // stays open with its rows.
    accept();
}
