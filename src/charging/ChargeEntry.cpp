#include "charging/ChargeEntry.h"

#include "common/RecordWindow.h"

#include "base/Controls.h"
#include "base/MsgBox.h"
#include "platform/components/clsCodeLookup.h"
#include "platform/components/clsDiscountCalculator.h"
#include "platform/components/clsMedicine.h"
#include "platform/components/clsMedicineList.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/controls/MSHFlexGrid.h"
#include "requests/GridEntry.h"
#include "requests/WardOrderEntry.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modLookups.h"
#include "shared/modRequestChecks.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

const QString kLocationSql = QStringLiteral(R"sql(
SELECT IFNULL(locationid, '') AS LocationID FROM BUILD_FILE..tbCoRevenueCode WHERE revenueid = ? LIMIT 1)sql");

const QString kFormat =
    QStringLiteral("<# |<Dept.Code|<Item Code|< Item   Description    |<Quantity |<Unit Price|<Amount ");

const QString kDoctorsFee = QStringLiteral("MD");

// The skipped columns once a department is accepted: the unit price opens for a doctor's fee only.
constexpr std::array<qint16, 6> kSkipForDoctor{3, 6, 0, 0, 0, 0};
constexpr std::array<qint16, 6> kSkipForOthers{3, 5, 6, 0, 0, 0};

// The width the header format gives the description column, from which the number column's is
// taken.
int formatDescriptionWidth(const MSHFlexGrid& like)
{
    MSHFlexGrid measure;
    measure.setFont(like.font());
    measure.setFormatString(kFormat);
    return measure.ColWidth(ChargeCol::Description);
}

} // namespace

namespace ChargeNumber {

Money leading(const QString& text)
{
    const LeadingNumber n = LeadingNumber::of(text);
    return Money::fromPesos(1).applyRate(n.numerator, n.denominator);
}

std::optional<Money> strict(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^-?(\d+(\.\d*)?|\.\d+|\d{1,3}(,\d{3})+(\.\d*)?)$)"));
    QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    t.remove(u',');
    return Money::parse(t.contains(u'.') && t.section(u'.', 1).size() > 2 ? t.left(t.indexOf(u'.') + 3) : t);
}

TypedPrice typedPrice(const QString& text)
{
    using Reading = TypedPrice::Reading;
    static const QRegularExpression form(QStringLiteral(R"(^(\d{1,3}(?:,\d{3})+|\d*)(?:\.(\d*))?$)"));
    const auto m = form.match(text.trimmed());
    QString whole = m.captured(1);
    QString fraction = m.captured(2);
    if (!m.hasMatch() || (whole.isEmpty() && fraction.isEmpty()))
        return {Reading::NotAnAmount, {}};
    while (fraction.size() > 2 && fraction.endsWith(u'0'))
        fraction.chop(1);
    if (fraction.size() > 2)
        return {Reading::FinerThanCentavo, {}};
    whole.remove(u',');
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    // Read only once it is known to fit: longer than the largest price is larger.
    const qsizetype mostDigits = QString::number(kMostUnitPrice.centavos() / 100).size();
    if (whole.size() > mostDigits)
        return {Reading::TooLarge, {}};
    const Money amount = Money::fromCentavos(whole.toLongLong() * 100 + fraction.leftJustified(2, u'0').toLongLong());
    if (amount > kMostUnitPrice)
        return {Reading::TooLarge, {}};
    return {Reading::Amount, amount};
}

QString text(Money amount)
{
    QString t = pesoText(amount, PesoForm::SignPosition).trimmed();
    if (t.startsWith(u'.'))
        t.prepend(u'0');
    else if (t.startsWith(QStringLiteral("-.")))
        t.insert(1, u'0');
    return t;
}

} // namespace ChargeNumber

ChargeEntry::ChargeEntry(QWidget& form, MSHFlexGrid& grid, QLineEdit& text, QLabel& prompt,
                         const std::vector<QLabel*>& legend, const QString& source, Serves serves)
    : QObject(&form), m_grid(grid), m_text(text), m_legend(legend), m_serves(serves)
{
    GridEntry::Setup s;
    s.format = kFormat;
    s.lastEntryColumn = ChargeCol::Amount;
    s.ColumnMaxLength = {0, 3, 8, 35, 0, 0, 0, 0};
    s.NumericColumns[ChargeCol::Quantity] = true;
    s.requiredColumns = {ChargeCol::Amount, ChargeCol::UnitPrice, ChargeCol::Quantity, ChargeCol::Code, ChargeCol::Dept};
    s.codeColumn = ChargeCol::Code;
    s.deptColumn = ChargeCol::Dept;
    s.prompts = {{ChargeCol::Dept, QStringLiteral("Type the Charging Code..(See Department Codes for the list)")},
                 {ChargeCol::Code, QStringLiteral("Type the Service Code or First letters of Service Name then Press the "
                                                  "<Enter> Key")},
                 {ChargeCol::Quantity, QStringLiteral("Type how many quantity to charge...")},
                 {ChargeCol::Amount, QStringLiteral("Type the total amount to charge.....")}};
    s.promptOnEveryPut = true;
    s.leaveCellLimit = GridEntry::kTableColumns;
    s.numbering = GridEntry::Numbering::Charging;
    s.firstRowBlankTo = ChargeCol::DiscountTotal;
    s.checkLastRow = false;
    s.source = source;
    m_entry = new GridEntry(form, grid, text, prompt, std::move(s), this);
    m_entry->exemptRule = [](int col, bool) {
        const auto& skipped = Charging.ChargeSkippedColumns;
        return col != 0 && std::find(skipped.begin(), skipped.end(), col) != skipped.end();
    };
    m_entry->wrapColumn = [this](int row) { return wrapColumn(row); };
    m_entry->onEnter = [this](int col, int row) { return onEnter(col, row); };
}

bool ChargePatient::discountApplies() const
{
    return !DiscountName.isEmpty() && PatientType == QLatin1String("O") && !DiscountType.isEmpty();
}

ChargePatient ChargePatient::of(const RecordWindow& record, const PatientDiscountState& discount)
{
    const RecordPatient& opened = record.patient();
    ChargePatient p;
    p.HospNum = record.txtPno->text();
    p.IDNum = record.txtId->text();
    p.Name = record.txtPatient->text();
    p.Room = record.txtRoom->text();
    // The charge slip prints the age and sex the list found when it opened the record's patient;
    // the assessment slip what the cash record's header shows.
    const bool cash = record.kind() == RecordWindow::Kind::Cash;
    p.Age = cash ? record.txtAge->text() : opened.Age;
    p.Sex = cash ? record.txtSex->text() : opened.Sex;
    p.Doctor = record.txtDoctor1->text();
    p.PatientType = opened.PatientType;
    p.RoomClass = opened.RoomClass;
    p.AccountNum = opened.AccountNum;
    p.AccountName = opened.AccountName;
    p.ClassText = opened.ClassText;
    p.DiscountName = discount.PatientDiscountName;
    p.DiscountType = discount.PatientDiscountType;
    return p;
}

ChargePatient ChargeEntry::patient() const
{
    if (m_opened)
        return *m_opened;
    // Before a patient is handed over: the record's, without a discount, which only the
    // launcher asks for.
    if (const RecordWindow* record = RecordWindow::loadedInstance(recordKind()))
        return ChargePatient::of(*record, {});
    return {};
}

std::vector<QLabel*> ChargeEntry::layLegend(ControlBuilder& b, QWidget* frame)
{
    std::vector<QLabel*> labels;
    for (int i = 0; i < 9; ++i) {
        QLabel* l = b.on(frame).label(ControlBuilder::arrayName(QStringLiteral("lblDepartment"), i), QString(),
                                      120 + (i % 3) * 3180, 240 + (i / 3) * 225, 3120, 225);
        l->setFont(formFont(6.75, false, QStringLiteral("Arial")));
        labels.push_back(l);
    }
    return labels;
}

void ChargeEntry::IgnoreLines()
{
    for (int row = m_grid.Rows() - 1; row >= 1; --row)
        m_entry->DeleteRow(row);
    m_text.setFocus();
}

void ChargeEntry::Load()
{
    // Measured once: a measuring grid costs as much as the rest of a load, and a window's font
    // stays what it was.
    if (!m_descriptionWidth)
        m_descriptionWidth = formatDescriptionWidth(m_grid);
    const int number = m_descriptionWidth / 3 + 50;
    const int quantity = 1000;
    std::vector<int> widths(ChargeCol::Count, 1);
    widths[ChargeCol::Quantity] = quantity;
    widths[ChargeCol::Number] = number;
    widths[ChargeCol::Dept] = widths[ChargeCol::Code] = 2 * number - 300;
    widths[ChargeCol::Description] = 4 * quantity;
    widths[ChargeCol::UnitPrice] = widths[ChargeCol::Amount] = 1000;
    m_entry->setup().widths = widths;
    m_entry->Load();
}

QString ChargeEntry::cell(int row, int col) const { return m_grid.TextMatrix(row, col); }

void ChargeEntry::setCell(int row, int col, const QString& text) { m_grid.setTextMatrix(row, col, text); }

bool ChargeEntry::CheckDepartment(const QString& code) const
{
    if (code.trimmed().isEmpty())
        return false;
    for (const QLabel* label : m_legend)
        if (label->text().left(2) == code)
            return true;
    return false;
}

bool ChargeEntry::Check_LocationID(const QString& code)
{
    Recordset rs = Db().OpenRecordset(kLocationSql, {code.trimmed()});
    if (rs.eof())
        return false;
    Charging.ChargeLocationID = rs.text(QStringLiteral("LocationID"));
    return !Charging.ChargeLocationID.isEmpty();
}

int ChargeEntry::wrapColumn(int row) const
{
    return cell(row, ChargeCol::Dept).trimmed() == kDoctorsFee ? ChargeCol::UnitPrice : ChargeCol::Quantity;
}

bool ChargeEntry::onEnter(int col, int row)
{
    switch (col) {
    case ChargeCol::Dept: return enterDepartment(row);
    case ChargeCol::Code: return enterItem(row);
    case ChargeCol::Quantity: return enterQuantity(row);
    case ChargeCol::UnitPrice: return enterUnitPrice(row);
    default: return true;
    }
}

bool ChargeEntry::enterDepartment(int row)
{
    const QString typed = m_text.text();
    if (!CheckDepartment(typed.trimmed())) {
        MsgBox(QStringLiteral("Department Code Not Exist!!!"), vbOKOnly);
        return false;
    }
    if (patient().discountApplies() && DiscountCalculator)
        DiscountCalculator->RevenueID = typed.trimmed();
    // A department given again starts the line afresh: an item, price or figure of the line as it
    // was belongs to the department it was resolved for, and the quantity goes back to 1.
    clearItem(row);
    setCell(row, ChargeCol::Dept, typed);
    Charging.ChargeSkippedColumns =
        cell(row, ChargeCol::Dept).trimmed() == kDoctorsFee ? kSkipForDoctor : kSkipForOthers;
    setCell(row, ChargeCol::Quantity, QStringLiteral("1"));
    return true;
}

void ChargeEntry::clearItem(int row)
{
    for (int col = ChargeCol::Code; col < ChargeCol::Count; ++col)
        if (col != ChargeCol::Quantity)
            setCell(row, col, QString());
}

bool ChargeEntry::enterItem(int row)
{
    // An item without a department of the legend is not taken; the cursor moves on.
    if (!CheckDepartment(cell(row, ChargeCol::Dept)))
        return true;
    if (Check_LocationID(cell(row, ChargeCol::Dept).trimmed()))
        return enterStockItem(row);
    if (cell(row, ChargeCol::Dept).trimmed() == kDoctorsFee)
        return enterDoctor(row);
    return enterService(row);
}

bool ChargeEntry::processedToday(int row, const QString& code)
{
    if (!m_serves.asksProcessedToday)
        return false;
    if (!Check_ProcessedRequest(patient().IDNum, code, cell(row, ChargeCol::Dept)))
        return false;
    m_text.clear();
    setCell(row, ChargeCol::Code, QString());
    return true;
}

void ChargeEntry::writeDiscount(int row)
{
    if (patient().discountApplies() && DiscountCalculator) {
        // The line's own department, not the last one accepted on whatever row.
        DiscountCalculator->RevenueID = cell(row, ChargeCol::Dept).trimmed();
        setCell(row, ChargeCol::UnitNet, ChargeNumber::text(DiscountCalculator->NetAmount()));
        setCell(row, ChargeCol::UnitDiscount, ChargeNumber::text(DiscountCalculator->DiscountAmount()));
    } else {
        setCell(row, ChargeCol::UnitNet, QStringLiteral("0"));
        setCell(row, ChargeCol::UnitDiscount, QStringLiteral("0"));
    }
}

void ChargeEntry::writeFigures(int row, Money price, const QString& quantity)
{
    const LeadingNumber q = LeadingNumber::of(quantity);
    auto unit = [&](int col) { return cell(row, col).isEmpty() ? Money() : ChargeNumber::leading(cell(row, col)); };
    const Money amount = price.applyRate(q.numerator, q.denominator);
    const Money net = unit(ChargeCol::UnitNet).applyRate(q.numerator, q.denominator);
    setCell(row, ChargeCol::Amount, ChargeNumber::text(amount));
    setCell(row, ChargeCol::NetTotal, ChargeNumber::text(net));
    // The line's discount is what its net amount leaves of its amount, as the file keeps it: the
    // unit discount times the quantity, rounded by itself, may stand a centavo off from that, and
    // the slip's total would then not be the sum of its lines. A line without a net amount has no
    // discount.
    setCell(row, ChargeCol::DiscountTotal, ChargeNumber::text(net > Money() ? amount - net : Money()));
}

bool ChargeEntry::enterStockItem(int row)
{
    const QString location = Charging.ChargeLocationID;
    if (!ChargeNumber::leading(m_text.text()).centavos()) {
        QString search = m_text.text();
        m_text.setText(SupplyList->ShowList(search, false, location));
    }
    clsDrugRecord& drug = MedicineInfo->Drug;
    if (!drug.SearchDrug(m_text.text(), location)) {
        MsgBox(QStringLiteral("Code Not Exists!"), vbOKOnly);
        return false;
    }
    m_text.setText(drug.DrugCode);
    if (DiscountCalculator)
        DiscountCalculator->ItemCode = m_text.text().trimmed();
    if (m_entry->Check_Code(m_text.text())) {
        MsgBox(QStringLiteral("Can't charge the same Medicine/Supply !"), vbOKOnly);
        setCell(row, ChargeCol::Description, QString());
        return false;
    }
    if (processedToday(row, m_text.text()))
        return false;
    const ChargePatient p = patient();
    clearItem(row);
    setCell(row, ChargeCol::Code, drug.DrugCode);
    setCell(row, ChargeCol::Description, drug.DrugName);
    QString price;
    if (drug.DrugCode.trimmed().endsWith(u'P'))
        price = Get_PackageRate(drug.DrugCode, p.RoomClass);
    else
        price = ChargeNumber::text(p.PatientType == QLatin1String("I") ? drug.Invent.SellingPriceIn
                                                                       : drug.Invent.SellingPriceOut);
    setCell(row, ChargeCol::UnitPrice, price);
    setCell(row, ChargeCol::Location, location);
    setCell(row, ChargeCol::ARCode, Get_ARCode(cell(row, ChargeCol::Dept).trimmed(), QStringLiteral("ERM"), QStringLiteral("1")));
    writeDiscount(row);
    // The line is complete at once, so its net and discount totals go with its amount: a Save
    // right after the item posts the discount too.
    writeFigures(row, ChargeNumber::leading(price), cell(row, ChargeCol::Quantity));
    return true;
}

bool ChargeEntry::enterService(int row)
{
    clsCodeLookup& lookup = *CodeLookup;
    lookup.setOtherSectionID(cell(row, ChargeCol::Dept).trimmed());
    if (!lookup.SearchListing(m_text.text().trimmed(), clsCodeLookup::OtherService))
        return false;
    m_text.setText(lookup.OtherRevenueRecord.ResultCode);
    if (DiscountCalculator)
        DiscountCalculator->ItemCode = m_text.text().trimmed();
    if (m_entry->Check_Code(m_text.text())) {
        MsgBox(QStringLiteral("Can't charge the same Service !"), vbOKOnly);
        return false;
    }
    if (processedToday(row, m_text.text()))
        return false;
    const clsOtherRevenue& service = lookup.OtherRevenue;
    // The amount waits for the quantity: until then the line is not complete, whatever the line
    // held before.
    clearItem(row);
    setCell(row, ChargeCol::Code, lookup.OtherRevenueRecord.ResultCode);
    setCell(row, ChargeCol::Description, service.OtherRevenue);
    if (PatientFinder)
        PatientFinder->Admission.Refresh();
    const QString room = patient().Room;
    const QString roomClass = room == QLatin1String("HEMO/OPD") ? QStringLiteral("A") : Get_RoomClass(room);
    const std::optional<Money> clsRoomClassRates::*rates[] = {&clsRoomClassRates::RateA, &clsRoomClassRates::RateB,
                                                              &clsRoomClassRates::RateC, &clsRoomClassRates::RateD,
                                                              &clsRoomClassRates::RateE};
    const int index = QStringLiteral("ABCDE").indexOf(roomClass);
    if (roomClass.size() == 1 && index >= 0)
        setCell(row, ChargeCol::UnitPrice,
                service.*rates[index] ? ChargeNumber::text(*(service.*rates[index])) : QString());
    setCell(row, ChargeCol::ARCode, Get_ARCode(cell(row, ChargeCol::Dept).trimmed(), QStringLiteral("ERM"), QStringLiteral("1")));
    writeDiscount(row);
    return true;
}

bool ChargeEntry::enterDoctor(int row)
{
    clsCodeLookup& lookup = *CodeLookup;
    const QString typed = m_text.text();
    if (!lookup.SearchListing(typed, clsCodeLookup::Doctor))
        return false;
    if (processedToday(row, typed))
        return false;
    const clsDoctorLookupRecord& doctor = lookup.DoctorRecord;
    // A fee waits for its quantity and price again.
    clearItem(row);
    setCell(row, ChargeCol::Code, doctor.ResultCode);
    setCell(row, ChargeCol::Description, doctor.LastName.trimmed() + QStringLiteral(" ,") + doctor.FirstName.trimmed());
    setCell(row, ChargeCol::UnitPrice, QStringLiteral("0"));
    return true;
}

bool ChargeEntry::enterQuantity(int row)
{
    const QString typed = m_text.text();
    const LeadingNumber quantity = LeadingNumber::of(typed);
    if (!quantity.aboveZero()) {
        MsgBox(QStringLiteral("Quantity should be greater than Zero!"), vbOKOnly);
        return false;
    }
    if (quantity.above(ChargeNumber::kMostQuantity)) {
        MsgBox(QStringLiteral("Quantity should not be more than 9,999!"), vbOKOnly);
        return false;
    }
    // A line without a price of its own (a room class without a rate, a package without one)
    // cannot be charged: its amount cannot be computed.
    const std::optional<Money> price = ChargeNumber::strict(cell(row, ChargeCol::UnitPrice));
    if (!price) {
        MsgBox(QStringLiteral("This item has no Unit Price for the patient! It can't be charged."), vbOKOnly);
        return false;
    }
    writeFigures(row, *price, typed);
    setCell(row, ChargeCol::Quantity, typed);
    return true;
}

bool ChargeEntry::enterUnitPrice(int row)
{
    using Reading = ChargeNumber::TypedPrice::Reading;
    const QString typed = m_text.text();
    if (!LeadingNumber::of(typed).aboveZero()) {
        MsgBox(QStringLiteral("Unit Price should be greater than Zero!"), vbOKOnly);
        return false;
    }
    // The cell keeps the price as typed, so the whole of it must be the price the amount is made
    // of: never only the digits before a comma or a letter, never finer than a centavo.
    const ChargeNumber::TypedPrice price = ChargeNumber::typedPrice(typed);
    switch (price.reading) {
    case Reading::Amount: break;
    case Reading::FinerThanCentavo:
        MsgBox(QStringLiteral("Unit Price can have at most two decimals (centavos)!"), vbOKOnly);
        return false;
    case Reading::NotAnAmount:
        MsgBox(QStringLiteral("Unit Price should be an amount in pesos, such as 1500.50 or 1,500.50!"), vbOKOnly);
        return false;
    case Reading::TooLarge:
        MsgBox(QStringLiteral("Unit Price should not be more than 9,999,999.99!"), vbOKOnly);
        return false;
    }
    const std::optional<Money> quantity = ChargeNumber::strict(cell(row, ChargeCol::Quantity));
    if (!quantity) {
        MsgBox(QStringLiteral("Type the Quantity first!"), vbOKOnly);
        return false;
    }
    // Every figure of the line follows the price typed.
    writeFigures(row, price.amount, cell(row, ChargeCol::Quantity));
    setCell(row, ChargeCol::UnitPrice, typed);
    return true;
}
