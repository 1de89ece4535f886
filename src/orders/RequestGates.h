#pragma once
// The hospital departments a request goes to, and the checks that ask the hospital's records
// whether a department may still take a request for the patient on the patient's account: the
// record refresh, then the discharge-notice, closed-account, department-clearance and cash-basis
// gates, always in that order. A refusing gate has shown its own message when it returns; a failing
// read raises DbError for the caller to report.
#include <QString>

class clsAdmission;
class RecordWindow;

struct DepartmentCode
{
    const char* code;           // two upper-case letters, compared exactly
    const char* clearanceName;  // in the clearance message; none: no clearance gate of its own
    const char* chargeName;     // in the cash-basis message; none: no cash-basis gate
    const char* office;
    // The admission's flag that lets the department charge the account; none: no cash-basis gate.
    bool clsAdmission::*accountFlag;
};

// The department of a code, or null for a code the hospital's table does not hold.
const DepartmentCode* findDepartment(const QString& code);

// The gates for the patient a record window shows: its admission number (txtId), hospital number
// and patient type.
class RequestGates
{
public:
    explicit RequestGates(const RecordWindow& window);

    // Re-reads the patient's admission (an in-patient) or out-patient visit. Never refuses.
    void refreshRecord();
    bool dischargeNotice();
    bool closedAccount();
    bool departmentClearance(const DepartmentCode& dept);
    bool cashBasis(const DepartmentCode& dept);

    // All five for one department, in order: true when every gate passed.
    bool passAll(const DepartmentCode& dept);

private:
    QString m_admissionNum;
    QString m_hospNum;
    QString m_patientType;
};
