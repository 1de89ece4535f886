#include "charging/ChargingStore.h"

#include "base/DateText.h"
#include "base/DbError.h"
#include "charging/ChargeEntry.h"
#include "charging/ChargeSlipNumber.h"
#include "charging/PostedCharges.h"
#include "charging/clsPDAF.h"
#include "platform/components/clsMedicine.h"
#include "platform/controls/MSHFlexGrid.h"
#include "requests/WardOrderEntry.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modLookups.h"

namespace {

// A charging line of the slip: amounts as the grid shows them.
const QString kAppendChargeProc = QStringLiteral("STATION..Nurse_AppendCharging");
const QString kAppendDiscountedChargeProc = QStringLiteral("STATION..sp_Nurse_AppendOPDCharging");
const QString kReverseChargeProc = QStringLiteral("STATION..Nurse_UpdateCharging");
const QString kReverseDiscountedChargeProc = QStringLiteral("STATION..sp_Nurse_UpdateOPDCharging");
const QString kDiscountSummaryProc = QStringLiteral("STATION..sp_Nurse_Append_SummaryofDiscount");
const QString kChargePrintProc = QStringLiteral("HEMODIALYSIS..sp_Hemo_SaveChargePrint");
const QString kLineBalanceProc = QStringLiteral("HEMODIALYSIS..sp_VerifyHemo_Charges");
const QString kAssessmentEntryProc = QStringLiteral("HEMODIALYSIS..sp_Hemo_AssessmentEntry");
const QString kAssessmentStatusProc = QStringLiteral("HEMODIALYSIS..sp_Hemo_AssessmentStatus");
const QString kRevokeAssessmentProc = QStringLiteral("HEMODIALYSIS..sp_Hemo_Revoke_Assessment");

const QString kCashAssessedSql =
    QStringLiteral(R"sql(SELECT RefNum FROM BILLING..tbcashassessment WHERE RefNum = ? LIMIT 1)sql");

// Only the reversal this cancel has just written: inside the transaction nobody else writes, so
// the newest negative movement of the line is it. The original posting keeps its own figures.
const QString kStockDiscountSql = QStringLiteral(R"sql(
UPDATE INVENTORY..tbInvStockCard SET Discount = ?
WHERE StockCardID = (SELECT MAX(s.StockCardID) FROM INVENTORY..tbInvStockCard s
                     WHERE s.ItemID = ? AND s.IDNum = ? AND s.RefNum = ? AND s.PackageID IS NULL
                       AND s.locationID = ? AND s.Quantity < 0))sql");

// The print rows of an assessment slip being saved: its lines, in the order saved.
const QString kAssessmentPrintRowsSql = QStringLiteral(R"sql(
INSERT INTO HEMODIALYSIS..tbHemoAssessPrint (RefNum, HospNum, IDNum, PatientName, AssessDate, RevenueID, ItemID,
                                             Description, Quantity, Amount, Discount, EmployeeCode)
SELECT RefNum, HospNum, IDNum, PatientName, AssessDate, RevenueID, ItemID, Description, Quantity, Amount, Discount,
       EmployeeCode
FROM HEMODIALYSIS..tbHemoAssessment WHERE RefNum = ? ORDER BY LineKey)sql");

// The fields of the status procedure's rows the revokes read (the list's columns 1 and 11).
constexpr int kStatusLineKeyField = 0;
constexpr int kStatusField = 10;

// Get_ServerDate holds the server's time in the very form the postings send it.
const QString& serverDateText() { return Session.ServerDate; }

Money leading(const QString& text) { return ChargeNumber::leading(text); }
QString negated(const QString& text) { return ChargeNumber::text(-leading(text)); }
QString typeLetter(const QString& patientType)
{
    return patientType == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("O");
}
bool stockDept(const QString& dept) { return dept == QLatin1String("OM") || dept == QLatin1String("KS"); }

// A stock-card movement of a slip's drug or supply, the posting's or its reversal's.
struct StockMove
{
    QString hospNum;
    QString idNum;
    QString patientType;
    QString room;
    QString dept;
    QString item;
    QString location;
    QString slip;
    double quantity = 0;
    Money amount;
};

enum class Movement { Posting, Reversal };

// Both postings and reversals go to the stock card on the program's connection, so that the
// movement joins the caller's transaction. A reversal is marked "D".
void appendStockCard(const StockMove& m, Movement movement)
{
    if (!MedicineInfo)
        throw DbError(QStringLiteral("The medicine component is not connected."));
    clsStockCardEntry card;
    card.HospNum = m.hospNum;
    card.IDNum = m.idNum;
    card.ItemID = m.item;
    card.TransDate = serverDateText();
    card.RefNum = m.slip;
    card.Quantity = m.quantity;
    card.Amount = m.amount;
    card.UserID = SignedOnEmployeeCode();
    card.LocationID = m.location;
    card.RoomID = m.room;
    card.RevenueID = m.dept == QLatin1String("KS") ? QStringLiteral("CS") : QStringLiteral("PH");
    card.TransType = card.RevenueID;
    card.PatientType = typeLetter(m.patientType);
    if (movement == Movement::Reversal)
        card.EntryKind = QStringLiteral("D");
    MedicineInfo->Drug.AppendStockCard(card, Db());
}

// The fund's part of a line: paid out of the allocations on a posting, given back on a cancel.
clsPDAF& fundFor(clsPDAF& fund, const QString& hospNum, const QString& idNum, const QString& dept, const QString& item,
                 const QString& slip, Money amount)
{
    fund.DeptID = Session.UnitDeptCode;
    fund.DrCr = QStringLiteral("C");
    fund.HospNum = hospNum.trimmed();
    fund.IDNum = idNum.trimmed();
    fund.ItemAmount = amount;
    fund.ItemID = item;
    fund.RefNum = slip;
    fund.RevenueID = dept.trimmed() == QLatin1String("MD") ? QStringLiteral("MD") : Session.UnitDeptCode;
    fund.UserID = SignedOnEmployeeCode();
    return fund;
}

void postLine(const ChargePatient& p, const QString& requestingDept, const ChargeLine& line, ChargeSlipRun& run)
{
    // A slip number for this posting; the server's clock is read with it: the lines of one slip,
    // posted in one transaction, carry the slip's one time.
    if (!Charging.ChargeSlipTaken || run.slipNum.isEmpty()) {
        Get_ServerDate();
        run.slipNum = Take_ChargeSlip();
        Charging.ChargeSlipTaken = true;
    }
    const QString patientType = typeLetter(p.PatientType);
    // A line the discount gave a net amount costs the patient that much: the stock card takes it,
    // and the fund pays no more than it.
    const Money net = leading(line.netTotal);
    const bool discounted = p.discountApplies() && net > Money();
    if (stockDept(line.dept)) {
        appendStockCard({p.HospNum, p.IDNum, patientType, p.Room, line.dept, line.code, line.location, run.slipNum,
                         LeadingNumber::of(line.quantity).value(), discounted ? net : leading(line.amount)},
                        Movement::Posting);
        Db().ExecuteProcedure(kChargePrintProc,
                              {line.code, line.amount, line.quantity, line.dept, line.description, run.slipNum});
    } else {
        QVariantList values{p.HospNum, p.IDNum, line.code, line.amount, line.quantity, serverDateText(), line.dept,
                            QStringLiteral("X"), SignedOnEmployeeCode(), line.description, patientType,
                            QStringLiteral("D"), p.Room, requestingDept, QStringLiteral(" "), run.slipNum.trimmed(),
                            line.arCode.trimmed()};
        if (p.discountApplies()) {
            values << line.netTotal << p.DiscountType;
            Db().ExecuteProcedure(kAppendDiscountedChargeProc, values);
        } else {
            Db().ExecuteProcedure(kAppendChargeProc, values);
        }
    }
    if (line.location.trimmed().isEmpty()) {
        run.unstockedNet += leading(line.netTotal);
        run.unstockedDiscount += leading(line.discountTotal);
    }

    if (!run.fund)
        run.fund = std::make_unique<clsPDAF>();
    const std::optional<Money> amount = discounted ? std::optional<Money>(net) : ChargeNumber::strict(line.amount);
    clsPDAF& fund = fundFor(*run.fund, p.HospNum, p.IDNum, line.dept, line.code.trimmed(), run.slipNum,
                            amount.value_or(Money()));
    fund.AccountNum = p.AccountNum.trimmed();
    if (fund.With_Fund() && amount && *amount > Money())
        fund.Save_PDAF();
}

void reverseStock(const PostedLine& line, const CancelPlace& place)
{
    // The quantity goes back as the posting read it: a return of 1500.555 is never one of 1500.56.
    appendStockCard({place.hospNum, place.idNum, place.patientType, place.stockRoom, line.dept, line.item, line.location,
                     line.slip, -LeadingNumber::of(line.quantity).value(), -leading(line.amount)},
                    Movement::Reversal);
    if (place.stockDiscount && typeLetter(place.patientType) == QLatin1String("O") && leading(line.discount) > Money())
        Db().Execute(kStockDiscountSql, {QVariant::fromValue(-leading(line.discount)), line.item, place.idNum, line.slip,
                                         line.location});
}

void reverseCharge(const PostedLine& line, const CancelPlace& place, const QString& arCode)
{
    const QString date = serverDateText();
    const QString employee = SignedOnEmployeeCode();
    const bool outPatient = place.patientType != QLatin1String("I");
    QVariantList values{place.hospNum, place.idNum, line.item, line.amount, line.quantity, date, line.dept, employee,
                        outPatient ? QStringLiteral("O") : QStringLiteral("I"), QStringLiteral("C"), place.chargeRoom,
                        line.slip, arCode};
    if (!line.discountType.isEmpty() && outPatient) {
        values << negated(line.netAmount) << line.discountType;
        Db().ExecuteProcedure(kReverseDiscountedChargeProc, values);
        if (leading(line.netAmount) > Money() || leading(line.discount) > Money())
            Db().ExecuteProcedure(kDiscountSummaryProc, {place.hospNum, place.idNum, line.discountType,
                                                         Session.UnitDeptCode, QStringLiteral("C"),
                                                         negated(line.discount), date, line.slip, employee});
    } else {
        Db().ExecuteProcedure(kReverseChargeProc, values);
    }
}

} // namespace

ChargeLine ChargeLine::at(const MSHFlexGrid& entry, int row)
{
    auto cell = [&](int col) { return entry.TextMatrix(row, col); };
    return {cell(ChargeCol::Dept),     cell(ChargeCol::Code),   cell(ChargeCol::Description),
            cell(ChargeCol::Quantity), cell(ChargeCol::Amount), cell(ChargeCol::Location),
            cell(ChargeCol::ARCode),   cell(ChargeCol::NetTotal), cell(ChargeCol::DiscountTotal)};
}

bool ChargeLine::stock() const { return stockDept(dept); }

ChargeSlipRun::ChargeSlipRun() = default;
ChargeSlipRun::ChargeSlipRun(ChargeSlipRun&&) noexcept = default;
ChargeSlipRun::~ChargeSlipRun() = default;

void Post_ChargeSlip(const ChargePatient& patient, const QString& requestingDept, const std::vector<ChargeLine>& lines,
                     ChargeSlipRun& run)
{
    // The slip number, every line, every fund payment and the discount summary go together or not
    // at all: a slip half posted would be charged without its slip or its fund.
    InTransaction([&] {
        for (const ChargeLine& line : lines)
            postLine(patient, requestingDept, line, run);
        if (!run.slipNum.isEmpty() && (run.unstockedNet > Money() || run.unstockedDiscount > Money()))
            Db().ExecuteProcedure(kDiscountSummaryProc,
                                  {patient.HospNum, patient.IDNum, patient.DiscountType, Session.UnitDeptCode,
                                   QStringLiteral("C"), ChargeNumber::text(run.unstockedDiscount), serverDateText(),
                                   run.slipNum, SignedOnEmployeeCode()});
    });
}

std::optional<Money> Read_LineBalance(const QString& idNum, const PostedLine& line)
{
    Recordset rs = Db().CallProcedure(kLineBalanceProc, {idNum, line.item, line.slip, line.dept});
    if (rs.eof())
        return std::nullopt;
    return leading(rs.text(QStringLiteral("Amount")));
}

bool Line_IsSpent(const QString& idNum, const PostedLine& line)
{
    const std::optional<Money> balance = Read_LineBalance(idNum, line);
    return balance && *balance <= Money();
}

bool Slip_IsAssessed(const QString& slipNum)
{
    return !Db().OpenRecordset(kCashAssessedSql, {slipNum.trimmed()}).eof();
}

bool Cancel_PostedLine(const PostedLine& line, const CancelPlace& place)
{
    bool cancelled = false;
    InTransaction([&] {
        // The list and its question may be older than another workstation's cancel of the line;
        // the transaction holds the file against a third from here on.
        if (Line_IsSpent(place.idNum, line))
            return;
        Get_ServerDate();
        if (line.stock())
            reverseStock(line, place);
        else
            reverseCharge(line, place, Get_ARCode(line.dept, QStringLiteral("ERM"), QStringLiteral("2")));
        // The fund gets back what it paid for the line, each allocation its own share.
        clsPDAF fund;
        fundFor(fund, place.hospNum, place.idNum, line.dept, line.item, line.slip.trimmed(), -leading(line.amount))
            .With_SavedPayment();
        cancelled = true;
    });
    return cancelled;
}

QString Save_CashAssessment(const ChargePatient& p, const std::vector<ChargeLine>& lines)
{
    Get_ServerDate();
    const QString date = DateText::serverDateText(DateText::parse(Session.ServerDate));
    const QString employee = SignedOnEmployeeCode();
    const QString discountType = p.discountApplies() ? p.DiscountType : QString();
    QString slipNum;
    InTransaction([&] {
        slipNum = Take_ChargeSlip();
        for (const ChargeLine& line : lines)
            Db().ExecuteProcedure(kAssessmentEntryProc, {p.HospNum, p.IDNum, p.Name, date, line.code, line.quantity,
                                                         slipNum, line.amount, employee, line.dept, line.netTotal,
                                                         discountType});
        Db().Execute(kAssessmentPrintRowsSql, {slipNum});
    });
    return slipNum;
}

AssessmentState Read_AssessmentState(const QString& idNum, const QString& lineKey)
{
    Recordset rs = Db().CallProcedure(kAssessmentStatusProc, {idNum});
    for (; !rs.eof(); rs.MoveNext()) {
        if (rs.text(kStatusLineKeyField) != lineKey)
            continue;
        const QString status = rs.text(kStatusField).trimmed();
        if (status == QLatin1String("REVOKED"))
            return AssessmentState::Revoked;
        return status == QLatin1String("Given") ? AssessmentState::Given : AssessmentState::Open;
    }
    return AssessmentState::Missing;
}

std::optional<AssessmentState> Revoke_AssessmentLine(const QString& idNum, const QString& lineKey, RevokeCheck check)
{
    std::optional<AssessmentState> refused;
    InTransaction([&] {
        if (check == RevokeCheck::Refusals) {
            // The list may be older than the cashier's or another workstation's work on the line.
            const AssessmentState now = Read_AssessmentState(idNum, lineKey);
            if (now == AssessmentState::Missing)
                throw DbError(QStringLiteral("The assessment line is no longer listed for this admission."));
            if (now == AssessmentState::Given || now == AssessmentState::Revoked) {
                refused = now;
                return;
            }
        }
        Db().ExecuteProcedure(kRevokeAssessmentProc, {idNum, lineKey, SignedOnEmployeeCode()});
        if (Read_AssessmentState(idNum, lineKey) != AssessmentState::Revoked)
            throw DbError(QStringLiteral("The assessment line was not revoked."));
    });
    return refused;
}
