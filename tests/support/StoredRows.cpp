/*
 * Reads all rows into memory through the shared connection; a statement that finds nothing gives
 * an empty list.
 */
#include "support/StoredRows.h"

#include "shared/Database.h"

QStringList storedRows(const QString& sql, const QVariantList& values)
{
    QStringList out;
    for (Recordset rs = Db().OpenRecordset(sql, values); !rs.eof(); rs.MoveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.FieldCount(); ++i)
            fields << rs.text(i);
        out << fields.join(u'|');
    }
    return out;
}
