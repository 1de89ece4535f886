#include "support/TestDatabase.h"

#include "base/DbError.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/ServerEngine.h"

#include <QCoreApplication>
#include <QDateTime>
#include <atomic>

namespace {

TestDatabase::ServerDatabaseMaker& installedMaker()
{
    static TestDatabase::ServerDatabaseMaker maker;
    return maker;
}

// A new database on the server CORVANTA_TEST_SERVER names, dropped again at the test's end.
TestDatabase::ServerDatabase databaseOnTestServer()
{
    const QString server = qEnvironmentVariable("CORVANTA_TEST_SERVER");
    if (server.isEmpty())
        throw DbError(QStringLiteral("No server for the test: CORVANTA_TEST_SERVER is not set."));
    static std::atomic<int> made{0};
    const QString name = QStringLiteral("corvanta_test_%1_%2_%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QDateTime::currentMSecsSinceEpoch())
                             .arg(++made);
    auto admin = Connection::open(server);
    admin->server()->execRaw(QStringLiteral("CREATE DATABASE %1").arg(name));
    return {ServerEngine::withDatabase(server, name), [server, name] {
                try {
                    auto c = Connection::open(server);
                    c->server()->execRaw(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
                } catch (const DbError&) {
                    // A server gone by the test's end keeps the database; the next run names its own.
                }
            }};
}

} // namespace

TestDatabase::Engine TestDatabase::defaultEngine()
{
    return qEnvironmentVariable("CORVANTA_TEST_ENGINE") == QLatin1String("server") ? Engine::Server : Engine::File;
}

bool TestDatabase::serverAvailable()
{
    return bool(installedMaker()) || !qEnvironmentVariable("CORVANTA_TEST_SERVER").isEmpty();
}

void TestDatabase::setServerDatabaseMaker(ServerDatabaseMaker maker) { installedMaker() = std::move(maker); }

TestDatabase::TestDatabase(const QString& fixtureSql, bool withDemo, Engine engine) : m_engine(engine)
{
    if (engine == Engine::Server) {
        ServerDatabase made = installedMaker() ? installedMaker()() : databaseOnTestServer();
        m_path = made.place;
        m_drop = std::move(made.drop);
        HospitalServer::ServerHospital options;
        options.withDemo = withDemo;
        m_connection = HospitalServer::prepareOnServer(m_path, options);
        if (!fixtureSql.isEmpty()) {
            HospitalServer::runScript(*m_connection, fixtureSql);
            // Rows a fixture gave their own numbers: the counters go on after them.
            m_connection->server()->execRaw(QStringLiteral("SELECT corvanta.reset_identities()"));
        }
        return;
    }
    m_path = m_dir.path() + QStringLiteral("/hospital.sqlite");
    HospitalServer::prepare(m_path, withDemo);
    m_connection = Connection::open(m_path);
    if (!fixtureSql.isEmpty())
        HospitalServer::runScript(*m_connection, fixtureSql);
}

TestDatabase::~TestDatabase()
{
    m_connection.reset();
    if (m_drop)
        m_drop();
}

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
