#pragma once
// One request line of the nursing stations' log book, as a station sends it to a department: an
// exam of the orders grid, or a medicine or supply of the ward-order windows. The places are in the
// order the log-book procedure takes them; each writer states what it puts in each.
#include "base/Money.h"

#include <QString>
#include <optional>

struct NurseLogBookEntry
{
    QString HospNum;                  // 1 hospital number
    QString IDNum;                    // 2 admission number
    QString PatientType;              // 3 "I" in-patient, "O" any other
    QString ItemID;                   // 4 exam, drug or supply code
    std::optional<Money> Amount;      // 5 none: the item has no price
    QString Quantity;                 // 6
    QString Dosage;                   // 7
    QString SectionID;                // 8
    QString RequestDate;              // 9 "MM/dd/yyyy hh:mm:ss AP", the server's clock
    QString RevenueID;                // 10 the department asked
    QString DoctorID;                 // 11 the admission's first attending doctor
    QString Reserved = QStringLiteral(" ");   // 12
    QString RequestedBy;              // 13 the signed-on user's employee code
    QString Remarks;                  // 14
    QString Description;              // 15
    QString RequestingDept;           // 16 the unit's own code
    QString Stat;                     // 17 "Y" urgent, "N" routine
    QString GenericMark;              // 18 "1" a generic-name request
    QString SpecimenID;               // 19
    QString TransplantID;             // 20
    QString DialysisID;               // 21
    int AMPickup = 0;                 // 22 sent as a number
    // 23: exam lines only; a ward line sends the first 22 places.
    std::optional<QString> StudyAccount;
};

// Appends the line to the log book on the shared connection, inside the caller's transaction.
// Raises DbError.
void Append_NurseLogBook(const NurseLogBookEntry& entry);
