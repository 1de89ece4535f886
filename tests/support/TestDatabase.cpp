#include "support/TestDatabase.h"

#include "base/DbError.h"
#include "platform/server/Dialect.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/ServerEngine.h"

namespace {

// The run's hospital, without or with the demo: made once a run as the owner's, the unit's role its
// workstations' log-ons hold; every test's database is a copy of it.
std::unique_ptr<ServerDatabase> hospitalOnServer(bool withDemo)
{
    TestServer& run = TestServer::run();
    const TestServer::MakeTemplate make = [&run, withDemo](const ServerDatabase& made) {
        try {
            HospitalServer::ServerHospital options;
            options.withDemo = withDemo;
            options.unitRole = run.unitRole();
            HospitalServer::prepareOnServer(made.connectionText(Logon::Owner), options);
            return QString();
        } catch (const DbError& e) {
            return e.Description();
        }
    };
    QString error;
    std::unique_ptr<ServerDatabase> database =
        run.database(withDemo ? QStringLiteral("demo") : QStringLiteral("hospital"), make, &error);
    if (!database)
        throw DbError(QStringLiteral("No hospital on the test server: %1").arg(error));
    return database;
}

} // namespace

TestDatabase::Engine TestDatabase::defaultEngine()
{
    return ::onServer() ? Engine::Server : Engine::File;
}

bool TestDatabase::serverAvailable()
{
    return ::onServer() || !qEnvironmentVariableIsEmpty("CORVANTA_TEST_SERVER");
}

TestDatabase::TestDatabase(const QString& fixtureSql, bool withDemo, Engine engine) : m_engine(engine)
{
    if (engine == Engine::Server) {
        m_serverDatabase = hospitalOnServer(withDemo);
        m_path = m_serverDatabase->connectionText(Logon::Workstation);
        if (!fixtureSql.isEmpty()) {
            // The owner's, as the administrator arranges a hospital; rows a fixture gave their own
            // numbers leave the counters going on after them.
            std::unique_ptr<Connection> owner = Connection::open(pathAs(Logon::Owner));
            HospitalServer::runScript(*owner, fixtureSql);
            owner->server()->execRaw(QStringLiteral("SELECT corvanta.reset_identities()"));
        }
        m_connection = Connection::open(m_path);
        return;
    }
    m_path = m_dir.path() + QStringLiteral("/hospital.sqlite");
    HospitalServer::prepare(m_path, withDemo);
    m_connection = Connection::open(m_path);
    if (!fixtureSql.isEmpty())
        HospitalServer::runScript(*m_connection, fixtureSql);
}

QString TestDatabase::secondWorkstationPath() const
{
    return pathAs(Logon::SecondWorkstation);
}

QString TestDatabase::pathAs(Logon logon) const
{
    return m_serverDatabase ? m_serverDatabase->connectionText(logon) : m_path;
}

TestDatabase::~TestDatabase()
{
    m_connection.reset();
    m_serverDatabase.reset();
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
    // On a server the owner makes them, as the workstations may change no schema.
    std::unique_ptr<Connection> owner =
        m_serverDatabase ? Connection::open(pathAs(Logon::Owner)) : nullptr;
    Connection& maker = owner ? *owner : *m_connection;
    maker.exec(QStringLiteral(R"sql(CREATE TABLE IF NOT EXISTS "TEST..tbCommitTarget" (ID INTEGER PRIMARY KEY))sql"));
    maker.exec(QStringLiteral(R"sql(CREATE TABLE IF NOT EXISTS "TEST..tbCommitGate"
                                    (Ref INTEGER REFERENCES "TEST..tbCommitTarget" (ID) DEFERRABLE INITIALLY DEFERRED))sql"));
    if (!owner) {
        for (const char* event : {"INSERT", "UPDATE"})
            exec(QStringLiteral(R"sql(CREATE TRIGGER %1%2 AFTER %2 ON "%3"
                                      BEGIN INSERT INTO "TEST..tbCommitGate" (Ref) VALUES (1); END)sql")
                     .arg(name, QString::fromLatin1(event), table));
        return;
    }
    const auto serverName = [](const QString& t) { return Dialect::translateForServer(t).sql; };
    const QString gate = serverName(QStringLiteral(R"("TEST..tbCommitGate")"));
    ServerEngine& s = *owner->server();
    s.execRaw(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1, %2 TO \"%3\"")
                  .arg(serverName(QStringLiteral(R"("TEST..tbCommitTarget")")), gate, TestServer::run().unitRole()));
    // The owner's function, so that a workstation's write passes the gate a row it may not write itself.
    s.execRaw(QStringLiteral("CREATE OR REPLACE FUNCTION corvanta.test_commit_fails() RETURNS trigger LANGUAGE plpgsql "
                             "SECURITY DEFINER SET search_path = corvanta AS $$ BEGIN INSERT INTO %1 (ref) VALUES (1); "
                             "RETURN NULL; END $$")
                  .arg(gate));
    s.execRaw(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT OR UPDATE ON %2 FOR EACH STATEMENT "
                             "EXECUTE FUNCTION corvanta.test_commit_fails()")
                  .arg(name.toLower(), serverName(table)));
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
