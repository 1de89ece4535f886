#include "support/TestDatabase.h"

#include "platform/server/HospitalServer.h"

TestDatabase::TestDatabase(const QString& fixtureSql, bool withDemo)
{
    m_path = m_dir.path() + QStringLiteral("/hospital.sqlite");
    HospitalServer::prepare(m_path, withDemo);
    m_connection = Connection::open(m_path);
    if (!fixtureSql.isEmpty())
        HospitalServer::runScript(*m_connection, fixtureSql);
}

TestDatabase::~TestDatabase() = default;

Recordset TestDatabase::query(const QString& sql, const QVariantList& values)
{
    return m_connection->query(sql, values);
}

void TestDatabase::exec(const QString& sql, const QVariantList& values)
{
    m_connection->exec(sql, values);
}

QString TestDatabase::scalar(const QString& sql, const QVariantList& values)
{
    Recordset rs = query(sql, values);
    return rs.eof() || rs.FieldCount() == 0 ? QString() : rs.text(0);
}

int TestDatabase::count(const QString& table, const QString& where, const QVariantList& values)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return scalar(sql, values).toInt();
}
