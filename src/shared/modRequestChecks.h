#pragma once
// The shared questions asked before an exam, item or charge joins an order list, and the laboratory
// profiles: a profile ordered loads its member exams into the window's hidden profile list, so a
// member already ordered leaves the order list and a member picked later is refused. Grids are the
// caller's, changed in place; the two request checks tell the user themselves. A failing database
// call raises DbError for the caller to report.
#include <QString>
#include <optional>

class MSHFlexGrid;
class QListWidget;

bool Check_PendingRequest(const QString& admissionNum, const QString& examCode, const QString& deptCode);
// When the same exam is pending for the admission, the date and time it was requested; none when not.
std::optional<QString> Pending_RequestDate(const QString& admissionNum, const QString& examCode,
                                           const QString& deptCode);
// What the nurse is told of an exam pending since `requestDate`.
QString Pending_Message(const QString& requestDate);
bool Check_ProcessedRequest(const QString& admissionNum, const QString& examCode, const QString& deptCode);
bool Check_ClearedDepartment(const QString& admissionNum, const QString& deptCode);
bool Check_AllowQtyEntry(const QString& examId);
bool Check_FreeLab(const QString& hospNum, const QString& admissionNum);

bool Load_ProfileList(const QString& examCode, MSHFlexGrid& profileList);
bool Check_OrderInProfile(MSHFlexGrid& profileList, MSHFlexGrid& orders, qint16 codeColumn);
// An order row that came from the record's laboratory list (column 2 codes, a list index kept)
// goes back into `laboratoryList` unticked; the entry grids have no list and pass none.
void Remove_ProfileOrders(MSHFlexGrid& profileList, MSHFlexGrid& orders, qint16 codeColumn,
                          QListWidget* laboratoryList = nullptr);
bool Check_ExamInProfile(const QString& examCode, MSHFlexGrid& profileList);
void Remove_ProfileRows(const QString& profileId, MSHFlexGrid& profileList);

// Lays out an empty profile list: two rows, five columns, the header and the widths.
void setUpProfileList(MSHFlexGrid& profileList);
