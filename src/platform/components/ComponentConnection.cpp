/*
 * Probes a component's table with a one-row query, turning a DbError into false or a null
 * connection, and builds escaped LIKE patterns.
 */
#include "platform/components/ComponentConnection.h"

#include "base/DbError.h"

bool reachesTable(Connection& connection, const QString& table)
{
    // An empty table still counts as reached, since the query opens without error and no row is
    // read.
    try {
        // The table name is one of the components' own constants, never typed text.
        Recordset rs = connection.OpenRecordset(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table));
        rs.Close();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

std::unique_ptr<Connection> openComponentConnection(const QString& connectionText, const QString& table)
{
    std::unique_ptr<Connection> c;
    try {
        c = Connection::openConnectionString(connectionText);
    } catch (const DbError&) {
        return nullptr;
    }
    if (!reachesTable(*c, table))
        return nullptr;
    return c;
}

QString likeStart(const QString& typed)
{
    QString escaped = typed.trimmed();
    // The backslash must be doubled first, or the ones added before % and _ would be doubled too:
    // "5%_a" ends as "5\%\_a%", and empty text as "%".
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return escaped + u'%';
}
