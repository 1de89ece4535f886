/*
 * Turns one log-book entry into the procedure's positional arguments and runs it on the shared
 * connection.
 */
#include "shared/NurseLogBook.h"

#include "shared/Database.h"

#include <QVariant>

void Append_NurseLogBook(const NurseLogBookEntry& e)
{
    // Values are matched by place alone. An entry without a price therefore still sends an empty
    // variant as the fifth, which keeps Quantity the sixth.
    QVariantList values{e.HospNum,
                        e.IDNum,
                        e.PatientType,
                        e.ItemID,
                        e.Amount ? QVariant::fromValue(*e.Amount) : QVariant(),
                        e.Quantity,
                        e.Dosage,
                        e.SectionID,
                        e.RequestDate,
                        e.RevenueID,
                        e.DoctorID,
                        e.Reserved,
                        e.RequestedBy,
                        e.Remarks,
                        e.Description,
                        e.RequestingDept,
                        e.Stat,
                        e.GenericMark,
                        e.SpecimenID,
                        e.TransplantID,
                        e.DialysisID,
                        e.AMPickup};
    // Tests presence, not content: a StudyAccount holding an empty text still makes 23 values.
    if (e.StudyAccount)
        values << *e.StudyAccount;
    Db().ExecuteProcedure(QStringLiteral("STATION..Nurse_AppendNurseLogBook"), values);
}
