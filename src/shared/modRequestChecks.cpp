/*
 * Answers the questions asked before an order is accepted and keeps the order grid and the profile
 * list in step. The checks run a stored procedure or query and turn its first row into a yes or
 * no, some of them after a message box. Load_ProfileList fills the profile list with a profile's
 * members; the Check and Remove functions then compare exam codes between that list and the
 * orders. Both grids always keep their header row and one more row, so the last entry is blanked
 * instead of removed, and the loader fills that blank row first.
 */
#include "shared/modRequestChecks.h"

#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/ServerFunctions.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QListWidget>
#include <algorithm>

namespace {

const QString kAllowQtySql = QStringLiteral(R"sql(SELECT AllowQty FROM BUILD_FILE..tbcoLabExam WHERE LabexamID = ?)sql");
const QString kAllowQtyEntrySql = QStringLiteral(R"sql(SELECT Station.dbo.fncAllowQtyEntry(?) AS AllowQty)sql");

// The variable exists only for its initializer, which registers the handler during static
// initialization, before main runs. An exam that has no row gives an invalid QVariant.
[[maybe_unused]] const bool kFunctionsRegistered = [] {
    ServerFunctions::add(QStringLiteral("STATION..fncAllowQtyEntry"), 1,
                         [](Connection& c, const QVariantList& a) -> QVariant {
                             Recordset rs = c.query(kAllowQtySql, {a.value(0)});
                             return rs.eof() ? QVariant() : rs.Fields(0);
                         });
    return true;
}();

const QString kMessageTitle = QStringLiteral("Message");

// Codes are compared through this, so one padded with blanks still equals the same code without
// them.
QString cell(const MSHFlexGrid& grid, int row, int col)
{
    return grid.TextMatrix(row, col).trimmed();
}

// In the record's orders grid (codes in column 2) a row of another department is never a member of a
// laboratory profile, whatever its code: only laboratory rows are compared.
bool comparable(const MSHFlexGrid& orders, int row, qint16 codeColumn)
{
    // With codes in column 2, column 1 holds the department and must be "LB"; with another code
    // column no department is looked at and every row is compared.
    return codeColumn != 2 || orders.TextMatrix(row, 1).trimmed() == QLatin1String("LB");
}

// Two rows and an empty first cell: the grid holds nothing.
bool holdsNothing(const MSHFlexGrid& grid)
{
    return grid.Rows() == 2 && grid.TextMatrix(1, 1).isEmpty();
}

void blankCells(MSHFlexGrid& grid, int row, int first, int last)
{
    // The last column is cut to what the grid has: asked for 12 to 15 in a grid of 14 columns, it
    // blanks 12 and 13.
    grid.blankRow(row, first, std::min(last, grid.Cols() - 1));
}

// The exam's line goes back into the charge record's laboratory list, unticked, in its sorted place.
void untickLaboratoryExam(QListWidget* list, const QString& listIndex, const QString& lineText)
{
    // The index is parsed before the list is touched, so text that is no number raises the error
    // with the list unchanged.
    bool numeric = false;
    const int index = listIndex.trimmed().toInt(&numeric);
    if (!numeric)
        throw DbError(QStringLiteral("Type mismatch"), 13);
    // takeItem hands over ownership, hence the delete. For an index out of range it returns null,
    // the delete does nothing and the line is still added below.
    delete list->takeItem(index);
    auto* item = new QListWidgetItem(lineText);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    list->addItem(item);
    // A list with sorting enabled has already put the new item in its place; otherwise it was
    // appended and needs this sort.
    if (!list->isSortingEnabled())
        list->sortItems();
    list->update();
}

} // namespace

void setUpProfileList(MSHFlexGrid& profileList)
{
    profileList.Clear();
    // Other functions here read these columns by number: 1 exam code, 2 exam name, 3 profile code,
    // 4 profile name. A changed order here must be changed there too.
    profileList.setLayout(
        QStringLiteral(" |<ExamID|<ExamName                         |<ProfileID|<ProfileName                      "),
        {1, 700, 2000, 700, 2000});
}

std::optional<QString> Pending_RequestDate(const QString& admissionNum, const QString& examCode,
                                           const QString& deptCode)
{
    Recordset rs = Db().CallProcedure(QStringLiteral("STATION..Nurse_CheckExamStatus"),
                                      {admissionNum.trimmed(), examCode.trimmed(), deptCode.trimmed()});
    if (rs.eof())
        return std::nullopt;
    // No row means nothing is pending, but a row with a Null date is an error; it must not pass
    // for "not pending".
    if (rs.isNull(QStringLiteral("Requestdate")))
        throw DbError(QStringLiteral("Invalid use of Null"), 94);
    const QString at = rs.text(QStringLiteral("Requestdate")).trimmed();
    rs.Close();
    return at;
}

QString Pending_Message(const QString& requestDate)
{
    return ExamChecks.PendingMsgHead + requestDate + ExamChecks.PendingMsgTail;
}

bool Check_PendingRequest(const QString& admissionNum, const QString& examCode, const QString& deptCode)
{
    const std::optional<QString> at = Pending_RequestDate(admissionNum, examCode, deptCode);
    if (!at)
        return false;
    MsgBox(Pending_Message(*at), vbOKOnly, QStringLiteral("Message "));
    return true;
}

bool Check_ProcessedRequest(const QString& admissionNum, const QString& examCode, const QString& deptCode)
{
    Recordset rs = Db().CallProcedure(QStringLiteral("STATION..Nurse_CheckExam_Posted"),
                                      {admissionNum.trimmed(), examCode.trimmed(), deptCode.trimmed()});
    if (rs.eof())
        return false;
    if (rs.isNull(QStringLiteral("ProcessDate")))
        throw DbError(QStringLiteral("Invalid use of Null"), 94);
    const QString at = rs.text(QStringLiteral("ProcessDate")).trimmed();
    rs.Close();
    const int answer = MsgBox(QStringLiteral("This Request has been PROCCESSED TODAY AT ") + at +
                                  QStringLiteral("! Do you wish to REPEAT it ?"),
                              vbYesNo + vbCritical, QStringLiteral("Message "));
    // True tells the caller to stop. Answering Yes to the repeat gives false, the same as finding
    // no processed request.
    return answer == vbNo;
}

bool Check_ClearedDepartment(const QString& admissionNum, const QString& deptCode)
{
    Recordset rs = Db().CallProcedure(QStringLiteral("STATION..sp_Nurse_Check_ClearedDepartment"),
                                      {admissionNum.trimmed(), deptCode.trimmed()});
    // A row alone does not count as cleared; its ClearDate must be neither Null nor empty.
    return !rs.eof() && !rs.isNull(QStringLiteral("ClearDate")) && !rs.text(QStringLiteral("ClearDate")).isEmpty();
}

bool Check_AllowQtyEntry(const QString& examId)
{
    Recordset rs = Db().OpenRecordset(kAllowQtyEntrySql, {examId});
    if (rs.eof() || rs.isNull(QStringLiteral("AllowQty")))
        return false;
    const QVariant value = rs.Fields(QStringLiteral("AllowQty"));
    bool numeric = false;
    const double number = value.toDouble(&numeric);
    // The flag may arrive as a number or as a word: "1" gives true, "0" gives false, and "True",
    // which does not convert to a number, is matched as text regardless of case.
    return numeric ? number != 0 : value.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

bool Check_FreeLab(const QString& hospNum, const QString& admissionNum)
{
    Recordset rs = Db().CallProcedure(QStringLiteral("HEMODIALYSIS..sp_Hemo_Check_WithFreeLab"),
                                      {hospNum.trimmed(), admissionNum.trimmed()});
    if (rs.eof() || rs.isNull(QStringLiteral("FreeLabCount")))
        return false;
    return rs.Fields(QStringLiteral("FreeLabCount")).toDouble() > 0;
}

// Adds the members of one profile below those already listed, so several ordered profiles share
// the list. False means the procedure returned no members, and the list is left as it was.
bool Load_ProfileList(const QString& examCode, MSHFlexGrid& profileList)
{
    Recordset rs = Db().CallProcedure(QStringLiteral("STATION..sp_Nurse_Get_ProfileList"), {examCode.trimmed()});
    if (rs.eof())
        return false;
    static const QString fields[] = {QStringLiteral("ExamID"), QStringLiteral("ExamName"), QStringLiteral("ProfileID"),
                                     QStringLiteral("ProfileName")};
    for (; !rs.eof(); rs.MoveNext()) {
        int row = 1;
        // An empty row 1 is filled before the grid grows. With three members and an empty two-row
        // list, the first goes into row 1, then the grid grows to 3 and 4 rows for rows 2 and 3.
        if (!profileList.TextMatrix(1, 1).isEmpty()) {
            profileList.setRows(profileList.Rows() + 1);
            row = profileList.Rows() - 1;
        }
        for (int c = 0; c < 4; ++c)
            profileList.setTextMatrix(row, c + 1, rs.text(fields[c]));
    }
    return true;
}

bool Check_OrderInProfile(MSHFlexGrid& profileList, MSHFlexGrid& orders, qint16 codeColumn)
{
    // Row 0 is the header in both grids. The search ends at the first match, so the user sees one
    // message however many members are already ordered.
    for (int i = 1; i < orders.Rows(); ++i) {
        for (int j = 1; j < profileList.Rows(); ++j) {
            if (!comparable(orders, i, codeColumn) || cell(profileList, j, 1) != cell(orders, i, codeColumn))
                continue;
            MsgBox(QStringLiteral("The Exam ") + cell(profileList, j, 2) +
                       QStringLiteral(" in the ORDER LIST is included in this Profile(") + cell(profileList, j, 4) +
                       QStringLiteral(")"),
                   vbExclamation + vbOKOnly, kMessageTitle);
            return true;
        }
    }
    return false;
}

bool Check_ExamInProfile(const QString& examCode, MSHFlexGrid& profileList)
{
    for (int i = 1; i < profileList.Rows(); ++i) {
        // Only the cell is trimmed here; examCode is compared as passed, so the caller must hand
        // it over without surrounding blanks.
        if (examCode != cell(profileList, i, 1))
            continue;
        MsgBox(QStringLiteral("This Exam ") + cell(profileList, i, 2) + QStringLiteral(" is included in this Profile(") +
                   cell(profileList, i, 4) + QStringLiteral(")"),
               vbExclamation + vbOKOnly, kMessageTitle);
        return true;
    }
    return false;
}

void Remove_ProfileOrders(MSHFlexGrid& profileList, MSHFlexGrid& orders, qint16 codeColumn,
                          QListWidget* laboratoryList)
{
    // Removing a row renumbers the rest, so every removal starts the scan again from the top.
    for (bool removed = true; removed;) {
        removed = false;
        const int rows = orders.Rows() - 1;
        for (int i = 1; i <= rows && !removed; ++i) {
            for (int j = 1; j < profileList.Rows(); ++j) {
                if (holdsNothing(orders) || !comparable(orders, i, codeColumn) ||
                    cell(orders, i, codeColumn) != cell(profileList, j, 1))
                    continue;
                // Only a row picked from the laboratory list goes back into it.
                if (codeColumn == 2 && laboratoryList && orders.TextMatrix(i, 9) == laboratoryList->objectName() &&
                    !orders.TextMatrix(i, 11).isEmpty())
                    untickLaboratoryExam(laboratoryList, orders.TextMatrix(i, 11), orders.TextMatrix(i, 10));
                // The last row is only blanked, and removed stays false so that the loop can end.
                // From then on holdsNothing skips the row for the remaining members.
                if (orders.Rows() == 2) {
                    blankCells(orders, 1, 1, 11);
                    if (orders.Cols() > 12)
                        blankCells(orders, 1, 12, 15);
                    continue;
                }
                orders.RemoveItem(i);
                removed = true;
                break;
            }
        }
    }
}

void Remove_ProfileRows(const QString& profileId, MSHFlexGrid& profileList)
{
    const QString id = profileId.trimmed();
    // Removing a row renumbers the rest, so every removal starts the scan again from the top.
    for (bool removed = true; removed;) {
        removed = false;
        const int rows = profileList.Rows() - 1;
        for (int i = 1; i <= rows && !removed; ++i) {
            // The holdsNothing test keeps the blank row of an empty list from matching an empty
            // profile code.
            if (holdsNothing(profileList) || cell(profileList, i, 3) != id)
                continue;
            if (profileList.Rows() == 2) {
                // Blanking column 1 is what lets Load_ProfileList see row 1 as free and use it
                // again.
                blankCells(profileList, 1, 1, 4);
                continue;
            }
            profileList.RemoveItem(i);
            removed = true;
        }
    }
}
