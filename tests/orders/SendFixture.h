#pragma once
// A send as the record's Save runs it, for the tests of what a send leaves behind: begun, its
// log-book lines written (as the log-book writer stores them), a STAT line per laboratory row,
// its departments charged, committed; the workstation then remembers it.
#include "orders/DepartmentCharging.h"
#include "requests/LabRequestForm.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <vector>

namespace sendtest {

inline const QString kSendDate = QStringLiteral("05/18/2017 02:05:09 PM");

struct Row
{
    const char* dept;
    const char* code;
    const char* section = "C";
    const char* stat = "N";
    qint64 amount = 10000;  // centavos
    int quantity = 1;
};

inline QString send(const std::vector<Row>& rows, const QString& admission = QStringLiteral("512001"))
{
    static const QString logBookLine = QStringLiteral(R"sql(
INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, PatientType, ItemID, Description, Amount, Quantity, SectionID,
    RequestDate, RevenueID, RequestedBy, RequestingDept, Stat, SpecimenID, TransplantID, DialysisID, Status)
VALUES ('100101', ?, 'I', ?, 'EXAM', ?, ?, ?, '2017-05-18 14:05:09', ?, 'E-0001', 'DI', ?, 'S01', '0', '2', 'P')
)sql");
    QString sendID;
    InTransaction([&] {
        sendID = Begin_Send(admission);
        DepartmentNotes notes;
        for (const Row& r : rows) {
            const QString dept = QString::fromLatin1(r.dept);
            Db().Execute(logBookLine, {admission, QString::fromLatin1(r.code), r.amount, r.quantity,
                                       QString::fromLatin1(r.section), dept, QString::fromLatin1(r.stat)});
            if (dept == QLatin1String("LB"))
                Save_StatRequest(QString::fromLatin1(r.code), QStringLiteral("S01"), QString::fromLatin1(r.section),
                                 QString::fromLatin1(r.stat), kSendDate, sendID);
            notes.note(dept);
        }
        Charge_Departments(notes, admission, kSendDate, sendID);
    });
    SentRequests.LastSendID = sendID;
    return sendID;
}

} // namespace sendtest
