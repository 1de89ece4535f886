#include "charging/ChargeSlipNumber.h"

#include "base/DbError.h"
#include "shared/Database.h"

namespace {
const QString kSlipReadSql = QStringLiteral(R"sql(SELECT ChargeSlip FROM HEMODIALYSIS..tbHemoChargeSlip LIMIT 1)sql");
// Written only when nobody moved the counter since it was read.
const QString kSlipWriteSql = QStringLiteral(R"sql(
UPDATE HEMODIALYSIS..tbHemoChargeSlip SET ChargeSlip = ? WHERE ChargeSlip = ?)sql");
const QString kSlipWrittenSql = QStringLiteral(R"sql(SELECT changes() AS Written)sql");
} // namespace

QString Take_ChargeSlip()
{
    Connection& db = Db();
    QString value;
    {
        Recordset rs = db.OpenRecordset(kSlipReadSql);
        if (rs.eof())
            throw DbError(QStringLiteral("The charge slip counter (HEMODIALYSIS..tbHemoChargeSlip) has no row: no charge "
                                         "slip number can be taken."));
        value = rs.text(QStringLiteral("ChargeSlip")).trimmed();
    }
    bool ok = false;
    const qlonglong current = value.toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("The charge slip counter holds no number; no slip number can be taken."));
    db.Execute(kSlipWriteSql, {current + 1, current});
    if (db.OpenRecordset(kSlipWrittenSql).text(QStringLiteral("Written")).toInt() != 1)
        throw DbError(QStringLiteral("Another workstation took the charge slip number C") + value +
                      QStringLiteral("Y at the same time. Save again."));
    return QStringLiteral("C") + value + QStringLiteral("Y");
}
