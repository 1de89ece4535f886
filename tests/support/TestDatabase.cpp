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

void TestDatabase::failCommitAfterWriteTo(const QString& table)
{
    static int armed = 0;
    const QString name = QStringLiteral("trCommitFails%1").arg(++armed);
    exec(QStringLiteral(R"sql(CREATE TABLE IF NOT EXISTS "TEST..tbCommitTarget" (ID INTEGER PRIMARY KEY))sql"));
    exec(QStringLiteral(R"sql(CREATE TABLE IF NOT EXISTS "TEST..tbCommitGate"
                              (Ref INTEGER REFERENCES "TEST..tbCommitTarget" (ID) DEFERRABLE INITIALLY DEFERRED))sql"));
    for (const char* event : {"INSERT", "UPDATE"})
        exec(QStringLiteral(R"sql(CREATE TRIGGER %1%2 AFTER %2 ON "%3"
                                  BEGIN INSERT INTO "TEST..tbCommitGate" (Ref) VALUES (1); END)sql")
                 .arg(name, QString::fromLatin1(event), table));
}

QString TestDatabase::dump(const QString& table)
{
    Recordset rs = query(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(table));
    QStringList rows;
    for (; !rs.eof(); rs.MoveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.FieldCount(); ++i)
            fields << (rs.Fields(i).isNull() ? QStringLiteral("<null>") : rs.text(i));
        rows << fields.join(QLatin1Char('|'));
    }
    rows.sort();
    return rows.join(QLatin1Char('\n'));
}
