#pragma once
// Charging departments as their requests are sent, inside the send's own transaction, and the
// number that ties a send's staging rows to that send alone.
#include <QString>

// The departments of one send that can be charged as they are sent.
struct DepartmentNotes
{
    bool LB = false;
    bool XR = false;
    bool US = false;
    bool CT = false;
    bool HS = false;
    // Notes an order row's department (its DEPT cell).
    void note(const QString& dept);
};

// Begins a send inside its open transaction: empties the request and reference numbers, so the
// form and its re-print can only use this send's; clears the staging rows of this workstation's
// previous send, and the user's rows of sends begun before the server's day; and numbers the
// send. `admissionNum` is the header box's text as it stands. Returns the send's number.
// Raises DbError.
QString Begin_Send(const QString& admissionNum);

// The charging steps of a send, after its last order row and before its commit, by the switches
// of HospitalInfo as last read: each department noted and switched on is charged once. The
// laboratory's charging sets LastRequestNum and LastReferenceNum. `sendDate` is the send's
// request date and time as the lines carry it. Raises DbError.
void Charge_Departments(const DepartmentNotes& notes, const QString& admissionNum, const QString& sendDate,
                        const QString& sendID);
