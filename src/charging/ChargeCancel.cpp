#include "charging/ChargeCancel.h"

#include "base/DateText.h"
#include "base/MsgBox.h"
#include "charging/ChargeEntry.h"
#include "charging/PostedCharges.h"
#include "charging/clsPDAF.h"
#include "platform/components/clsMedicine.h"
#include "platform/controls/MSHFlexGrid.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modLookups.h"

namespace {

// Only the reversal this cancel has just written: inside the transaction nobody else writes, so
// the newest negative movement of the line is it. The original posting keeps its own figures.
const QString kStockDiscountSql = QStringLiteral(R"sql(
UPDATE INVENTORY..tbInvStockCard SET Discount = ?
WHERE StockCardID = (SELECT MAX(s.StockCardID) FROM INVENTORY..tbInvStockCard s
                     WHERE s.ItemID = ? AND s.IDNum = ? AND s.RefNum = ? AND s.PackageID IS NULL
                       AND s.locationID = ? AND s.Quantity < 0))sql");

const QString kAssessmentStateSql = QStringLiteral(R"sql(
SELECT a.Status AS Status,
       CASE WHEN a.PaidDate IS NOT NULL OR EXISTS (SELECT 1 FROM BILLING..tbcashassessment c
                                                   WHERE c.RefNum = a.RefNum AND c.ORNum IS NOT NULL)
            THEN 1 ELSE 0 END AS Given
FROM HEMODIALYSIS..tbHemoAssessment a WHERE a.IDNum = ? AND a.LineKey = ?)sql");

// Get_ServerDate holds the server's time in the very form the postings send it.
const QString& serverDateText() { return Session.ServerDate; }

Money leading(const QString& text) { return ChargeNumber::leading(text); }
QString negated(const QString& text) { return ChargeNumber::text(-leading(text)); }

void reverseStock(const PostedLine& line, const CancelPlace& place, const QString& date)
{
    if (!MedicineInfo)
        throw DbError(QStringLiteral("The medicine component is not connected."));
    clsStockCardEntry card;
    card.HospNum = place.hospNum;
    card.IDNum = place.idNum;
    card.ItemID = line.item;
    card.TransDate = date;
    card.RefNum = line.slip;
    card.Quantity = -double(leading(line.quantity).centavos()) / 100.0;
    card.Amount = -leading(line.amount);
    card.UserID = SignedOnEmployeeCode();
    card.LocationID = line.location;
    card.RoomID = place.stockRoom;
    card.RevenueID = line.dept == QLatin1String("KS") ? QStringLiteral("CS") : QStringLiteral("PH");
    card.TransType = card.RevenueID;
    card.PatientType = place.patientType == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("O");
    card.EntryKind = QStringLiteral("D");
    MedicineInfo->Drug.AppendStockCard(card, Db());
    if (place.stockDiscount && card.PatientType == QLatin1String("O") && leading(line.discount) > Money())
        Db().Execute(kStockDiscountSql, {QVariant::fromValue(-leading(line.discount)), line.item, place.idNum, line.slip,
                                         line.location});
}

void reverseCharge(const PostedLine& line, const CancelPlace& place, const QString& date, const QString& arCode)
{
    const QString employee = SignedOnEmployeeCode();
    const bool outPatient = place.patientType != QLatin1String("I");
    QVariantList values{place.hospNum, place.idNum, line.item, line.amount, line.quantity, date, line.dept, employee,
                        outPatient ? QStringLiteral("O") : QStringLiteral("I"), QStringLiteral("C"), place.chargeRoom,
                        line.slip, arCode};
    if (!line.discountType.isEmpty() && outPatient) {
        values << negated(line.netAmount) << line.discountType;
        Db().ExecuteProcedure(QStringLiteral("STATION..sp_Nurse_UpdateOPDCharging"), values);
        if (leading(line.netAmount) > Money() || leading(line.discount) > Money())
            Db().ExecuteProcedure(QStringLiteral("STATION..sp_Nurse_Append_SummaryofDiscount"),
                                  {place.hospNum, place.idNum, line.discountType, Session.UnitDeptCode,
                                   QStringLiteral("C"), negated(line.discount), date, line.slip, employee});
    } else {
        Db().ExecuteProcedure(QStringLiteral("STATION..Nurse_UpdateCharging"), values);
    }
}

} // namespace

PostedLine PostedLine::at(const MSHFlexGrid& list, int row)
{
    auto cell = [&](int col) { return list.TextMatrix(row, col); };
    return {cell(PostedChargeRow::Dept),         cell(PostedChargeRow::ItemCode), cell(PostedChargeRow::Quantity),
            cell(PostedChargeRow::Amount),       cell(PostedChargeRow::SlipNum),  cell(PostedChargeRow::Location),
            cell(PostedChargeRow::NetAmount),    cell(PostedChargeRow::Discount), cell(PostedChargeRow::DiscountType),
            cell(PostedChargeRow::Paid),         cell(PostedChargeRow::Kind),     cell(PostedChargeRow::LineKey)};
}

bool PostedLine::stock() const { return dept == QLatin1String("OM") || dept == QLatin1String("KS"); }

bool Refuse_SpentLine(const QString& idNum, const PostedLine& line)
{
    Recordset rs =
        Db().CallProcedure(QStringLiteral("HEMODIALYSIS..sp_VerifyHemo_Charges"), {idNum, line.item, line.slip, line.dept});
    if (rs.eof() || leading(rs.text(QStringLiteral("Amount"))) > Money())
        return false;
    MsgBox(QStringLiteral("Can't Cancel this Charges. The Total Amount is already Zero!"), vbCritical,
           QStringLiteral("Message"));
    return true;
}

bool Confirm_Cancel()
{
    return MsgBox(QStringLiteral("Are you sure you want to Cancel this Charge?"), vbYesNo | vbQuestion) == vbYes;
}

void Cancel_PostedLine(const PostedLine& line, const CancelPlace& place)
{
    InTransaction([&] {
        Get_ServerDate();
        const QString date = serverDateText();
        if (line.stock())
            reverseStock(line, place, date);
        else
            reverseCharge(line, place, date, Get_ARCode(line.dept, QStringLiteral("ERM"), QStringLiteral("2")));
        // The fund gets back what it paid for the line, each allocation its own share.
        clsPDAF fund;
        fund.DeptID = Session.UnitDeptCode;
        fund.DrCr = QStringLiteral("C");
        fund.HospNum = place.hospNum.trimmed();
        fund.IDNum = place.idNum.trimmed();
        fund.ItemAmount = -leading(line.amount);
        fund.ItemID = line.item;
        fund.RefNum = line.slip.trimmed();
        fund.RevenueID = line.dept.trimmed() == QLatin1String("MD") ? QStringLiteral("MD") : Session.UnitDeptCode;
        fund.UserID = SignedOnEmployeeCode();
        fund.With_SavedPayment();
    });
}

AssessmentState Read_AssessmentState(const QString& idNum, const QString& lineKey)
{
    Recordset rs = Db().OpenRecordset(kAssessmentStateSql, {idNum, lineKey});
    if (rs.eof())
        return AssessmentState::Missing;
    if (rs.text(QStringLiteral("Status")) == QLatin1String("R"))
        return AssessmentState::Revoked;
    return rs.text(QStringLiteral("Given")) == QLatin1String("1") ? AssessmentState::Given : AssessmentState::Open;
}

void Revoke_AssessmentLine(const QString& idNum, const QString& lineKey)
{
    InTransaction([&] {
        Db().ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_Revoke_Assessment"),
                              {idNum, lineKey, SignedOnEmployeeCode()});
        if (Read_AssessmentState(idNum, lineKey) != AssessmentState::Revoked)
            throw DbError(QStringLiteral("The assessment line was not revoked."));
    });
}

void Report_NotCancelled(const DbError& error)
{
    MsgBox(error.Description() + QStringLiteral("\nNothing was cancelled: the line stays as it was."), vbCritical);
}
