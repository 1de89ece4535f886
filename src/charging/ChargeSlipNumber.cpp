#include "charging/ChargeSlipNumber.h"

#include "base/DbError.h"
#include "shared/Database.h"

namespace {
// The counter moved on and the number taken read back in one statement: no other workstation can
// come between the read and the write.
const QString kTakeSlipSql = QStringLiteral(R"sql(
UPDATE HEMODIALYSIS..tbHemoChargeSlip SET ChargeSlip = ChargeSlip + 1
WHERE rowid = (SELECT rowid FROM HEMODIALYSIS..tbHemoChargeSlip LIMIT 1)
RETURNING ChargeSlip - 1 AS Taken)sql");
} // namespace

QString Take_ChargeSlip()
{
    Recordset rs = Db().OpenRecordset(kTakeSlipSql);
    if (rs.eof())
        throw DbError(QStringLiteral("The charge slip counter (HEMODIALYSIS..tbHemoChargeSlip) has no row: no charge "
                                     "slip number can be taken."));
    return QStringLiteral("C") + rs.text(QStringLiteral("Taken")).trimmed() + QStringLiteral("Y");
}
