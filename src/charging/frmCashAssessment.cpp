#include "charging/frmCashAssessment.h"

#include "base/Controls.h"
#include "base/DateText.h"
#include "base/DbError.h"
#include "base/MsgBox.h"
#include "charging/ChargeCancel.h"
#include "charging/PostedCharges.h"
#include "common/DataList.h"
#include "platform/components/clsSignedOn.h"
#include "platform/controls/MSHFlexGrid.h"
#include "requests/GridEntry.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modLookups.h"
#include "shared/modReport.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kStatus = QStringLiteral("HEMODIALYSIS..sp_Hemo_AssessmentStatus");
const QString kSlipReport = QStringLiteral("/Assessment_Slip_Discount.RPT");

// The status list shows the procedure's own fields under their own names; only the widths are ours.
const DataList kStatusList{{{nullptr, 1000, 0},
                            {nullptr, 2500, 1},
                            {nullptr, 1000, 2},
                            {nullptr, 1000, 3},
                            {nullptr, 3000, 4},
                            {nullptr, 1000, 5},
                            {nullptr, 1000, 6},
                            {nullptr, 2500, 7},
                            {nullptr, 1000, 8},
                            {nullptr, 1000, 9},
                            {nullptr, 1000, 10}},
                           DataList::Fill::Bound};

QString serverDateText() { return DateText::serverDateText(DateText::parse(Session.ServerDate)); }

// The moment a slip was assessed and who assessed it, as its lines were stored: every line of a
// slip is saved at one time by one user. The user's name, when the user is no longer on file, is
// the employee code stored.
const QString kSlipAssessedSql = QStringLiteral(R"sql(
SELECT a.AssessDate, IFNULL(a.EmployeeCode, '') AS EmployeeCode, u.LastName, u.FirstName, u.MiddleName
FROM HEMODIALYSIS..tbHemoAssessment a
LEFT JOIN Password..tbPasswordUser u ON u.EmployeeCode = a.EmployeeCode
WHERE a.IDNum = ? AND a.RefNum = ?
ORDER BY a.LineKey
LIMIT 1)sql");

// The revoke's refusals by the status the list shows: true when it forbids the revoke, the
// warning shown.
bool refuseRevoke(const QString& status)
{
    return Refuse_Revoke(status == QLatin1String("Given")     ? AssessmentState::Given
                         : status == QLatin1String("REVOKED") ? AssessmentState::Revoked
                                                               : AssessmentState::Open);
}

} // namespace

frmCashAssessment::frmCashAssessment()
    : ChargingWindow({.name = QStringLiteral("frmCashAssessment"),
                      .caption = QStringLiteral("Assessment Entry"),
                      .listButton = QStringLiteral("&List of Assessment Entered"),
                      .reprint = QStringLiteral("Re-print Assessment Slip"),
                      .cancel = QStringLiteral("Cancel Assessment"),
                      .listFrame = QStringLiteral("List of Cash Assessment Entered"),
                      .emptyList = QStringLiteral("No Assessment Entered........"),
                      .note = QStringLiteral("Note  :  To cancel assessment, click on the list of cash assessment "
                                             "entered.Use the Arrow Keys to choose and then press the Enter Key or "
                                             "Double Click the Assessment.."),
                      .serves = {.record = ChargeEntry::Record::Cash, .asksProcessedToday = false}})
{
    Form_Load();
}

void frmCashAssessment::Command1_Click(int index)
{
    switch (index) {
    case Save: Save_Assessment(); break;
    case Ignore: m_entry->IgnoreLines(); break;
    case Exit: Unload(); break;
    case ListOfAssessments: Get_Charges(); break;
    case Delete: m_entry->grid().DeleteCommand(); break;
    default: break;
    }
}

void frmCashAssessment::cmdOption_Click(int index)
{
    if (index == Reprint)
        Reprint_Assessment();
    else
        Revoke_Assessment();
}

QString frmCashAssessment::listText(int col) const { return mshflexList->TextMatrix(mshflexList->Row(), col); }

bool frmCashAssessment::listHasLines() const
{
    // A list without lines holds nothing to revoke or print, whatever a stray click reaches.
    return mshflexList->isEnabled() && mshflexList->Row() >= 1 && !listText(AssessmentListRow::LineKey).isEmpty();
}

void frmCashAssessment::Get_Charges()
{
    MSHFlexGrid& g = *mshflexList;
    g.Clear();
    g.setRows(2);
    g.setCols(AssessmentListRow::Count);
    const bool loaded = runGuarded({}, [&] {
        Recordset rs = Db().CallProcedure(kStatus, {patient().IDNum});
        fillDataList(g, rs, kStatusList);
    });
    // The list's columns are wider than the window shows: its figures stand at the left of their
    // columns, as its captions do, so the part of a column in sight shows them.
    for (int col = 1; col < g.Cols(); ++col)
        g.setColAlignment(col, Qt::AlignLeft);
    // Its options wait for a line's click.
    showListed(loaded && g.Rows() > 1 && !g.TextMatrix(1, AssessmentListRow::LineKey).isEmpty(), false);
    emit assessmentsListed();
}

void frmCashAssessment::Save_Assessment()
{
    GridEntry& grid = m_entry->grid();
    std::vector<int> lines;
    for (int row = 1; row < mshflexEntry->Rows(); ++row)
        if (grid.CompleteRow(row))
            lines.push_back(row);
    // Rows without one complete line would make a slip of nothing.
    if (mshflexEntry->Rows() <= 2 || lines.empty()) {
        MsgBox(QStringLiteral("Can't Save a Blank Charge!! Enter a Charge first....."), vbExclamation);
        mshflexEntry->setFocus();
        return;
    }
    // Save comes back with the keyboard it had: an Enter pressed again after a failure never
    // reaches Ignore, which would drop the lines kept for another Save.
    ButtonAway saving(Command1[Save]);
    const ChargePatient p = patient();
    std::vector<ChargeLine> entered;
    for (int row : lines)
        entered.push_back(ChargeLine::at(*mshflexEntry, row));
    QString slipNum;
    try {
        slipNum = Save_CashAssessment(p, entered);
    } catch (const DbError& e) {
        saving.back();
        showFailure({}, QStringLiteral("Error While Saving Assessment  ") + e.Description() +
                            QStringLiteral("\n\nNothing of this assessment was posted; its lines are kept for another Save."));
        return;
    }
    Form_Load();
    txtEntry->setFocus();
    Command1[Save]->setEnabled(true);
    emit saved(slipNum);
    printStoredSlip(QStringLiteral("The assessment was saved under slip ") + slipNum +
                        QStringLiteral(". The slip could not be printed"),
                    [&] {
                        Db().ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_PrintAssessment"), {slipNum});
                        return Print_AssessmentSlip(slipNum, serverDateText(),
                                                    SignedOn ? SignedOn->employeename() : QString(),
                                                    p.discountApplies() ? p.DiscountName : QString(),
                                                    readSlipDiscount(p.IDNum, slipNum).total,
                                                    QStringLiteral("Print Assessment Slip"));
                    });
}

void frmCashAssessment::Revoke_Assessment()
{
    if (!listHasLines())
        return;
    if (refuseRevoke(listText(AssessmentListRow::Status).trimmed()))
        return;
    // The list may be older than the cashier's or another workstation's work on the line: the
    // refusals are asked of the database again, in the revoke's own transaction, and the revoke
    // counts only when the line reads back revoked.
    std::optional<AssessmentState> refusedNow;
    try {
        refusedNow = Revoke_AssessmentLine(patient().IDNum, listText(AssessmentListRow::LineKey), RevokeCheck::Refusals);
    } catch (const DbError& e) {
        showFailure({}, QStringLiteral("Error While Revoking Assessment  ") + e.Description() +
                            QStringLiteral("\n\nThe line was not revoked; nothing was changed."));
        return;
    }
    if (refusedNow) {
        Refuse_Revoke(*refusedNow);
        Get_Charges();
        return;
    }
    cmdOption[Revoke]->setEnabled(false);
    Get_Charges();
}

void frmCashAssessment::Reprint_Assessment()
{
    if (!listHasLines())
        return;
    const QString slipNum = listText(AssessmentListRow::SlipNum).trimmed();
    // A slip printed again says when it was assessed and by whom, not when or by whom it is printed.
    QString assessedAt;
    QString assessedBy;
    {
        Recordset rs = Db().OpenRecordset(kSlipAssessedSql, {patient().IDNum, slipNum});
        if (!rs.eof()) {
            assessedAt = DateText::serverDateText(DateText::parse(rs.text(QStringLiteral("AssessDate"))));
            assessedBy = rs.isNull(QStringLiteral("LastName"))
                             ? rs.text(QStringLiteral("EmployeeCode"))
                             : clsSignedOn::employeeNameOf(rs.text(QStringLiteral("LastName")),
                                                           rs.text(QStringLiteral("FirstName")),
                                                           rs.text(QStringLiteral("MiddleName")));
        }
    }
    const SlipDiscount discount = readSlipDiscount(patient().IDNum, slipNum);
    Db().ExecuteProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_PrintAssessment"), {slipNum});
    Print_AssessmentSlip(slipNum, assessedAt, assessedBy, discount.name, discount.total,
                         QStringLiteral("RE-Print Assessment Slip"));
}

SlipDiscount frmCashAssessment::readSlipDiscount(const QString& idNum, const QString& slipNum)
{
    SlipDiscount out;
    Recordset rs = Db().CallProcedure(kStatus, {idNum});
    for (; !rs.eof(); rs.MoveNext()) {
        // The slip prints the lines not revoked; its discount total is theirs, as stored.
        if (rs.text(AssessmentListRow::SlipNum - 1).trimmed() == slipNum.trimmed() &&
            rs.text(AssessmentListRow::Status - 1).trimmed() != QLatin1String("REVOKED"))
            out.total += ChargeNumber::leading(rs.text(QStringLiteral("Discount")));
        if (out.name.isEmpty())
            out.name = DiscountTypeName(rs.text(QStringLiteral("DiscountType")));
    }
    return out;
}

bool frmCashAssessment::Print_AssessmentSlip(const QString& slipNum, const QString& assessedAt,
                                             const QString& assessedBy, const QString& discountName,
                                             Money discountTotal, const QString& title)
{
    const ChargePatient p = patient();
    return Open_Report(App_Path() + kSlipReport,
                       {slipNum, assessedAt, p.Name, p.IDNum, p.HospNum, p.Room, p.Age, p.Sex, p.ClassText,
                        discountName, QVariant::fromValue(discountTotal), p.Doctor, p.AccountName, assessedBy,
                        Get_OldHospNum(p.HospNum)}) &&
           Show_Report(false, title, false);
}
