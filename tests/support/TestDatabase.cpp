#include "support/TestDatabase.h"

#include "base/DbError.h"
#include "platform/server/Dialect.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/ServerClock.h"
#include "platform/server/ServerEngine.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace {

// The run's hospital, without or with the demo: made once a run as the owner's, the unit's role its
// workstations' log-ons hold; every test's database is a copy of it.
std::unique_ptr<ServerDatabase> hospitalOnServer(bool withDemo, TestServer& run = TestServer::run())
{
    const TestServer::MakeTemplate make = [&run, withDemo](const ServerDatabase& made) {
        // The demo's codes are enciphered with the run's key, which every process of the server's
        // lane reads, whichever process (of either lane) happens to make the hospital first.
        const QByteArray ownKey = qgetenv("CORVANTA_ACCESS_CODE_FILE");
        qputenv("CORVANTA_ACCESS_CODE_FILE", (run.folder() + QStringLiteral("/AccessCode.conf")).toUtf8());
        const auto restore = qScopeGuard([&ownKey] { qputenv("CORVANTA_ACCESS_CODE_FILE", ownKey); });
        // Each hospital has a unit's role of its own, as the administrator's command makes them (it
        // takes no role that reaches another database's rows); the run's unit holds each of them, so
        // that the workstations' log-ons reach every test's copy.
        const QString unitRole = run.unitRole() + QStringLiteral("_") + made.name().mid(run.runPrefix().size());
        {
            ServerSession admin(run.connectionText(run.maintenanceDatabase(), Logon::Admin));
            if (admin.scalar(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = $1"), {unitRole}) == QLatin1String("0")
                && !admin.exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(admin.identifier(unitRole))))
                return admin.error();
            if (!admin.exec(QStringLiteral("GRANT %1 TO %2").arg(admin.identifier(unitRole), admin.identifier(run.unitRole()))))
                return admin.error();
        }
        try {
            HospitalServer::ServerHospital options;
            options.withDemo = withDemo;
            options.unitRole = unitRole;
            std::unique_ptr<Connection> owner = HospitalServer::prepareOnServer(made.connectionText(Logon::Owner), options);
            // What a test's fixture or the test itself makes, the unit's workstations use as they
            // use the hospital's own tables.
            owner->server()->execRaw(
                QStringLiteral("ALTER DEFAULT PRIVILEGES GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO \"%1\"; "
                               "ALTER DEFAULT PRIVILEGES GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO \"%1\"")
                    .arg(run.unitRole()));
            return QString();
        } catch (const DbError& e) {
            return e.Description();
        }
    };
    // The demo's rows are dated from the server's clock as it is made ("today's" registrations): a
    // test that set the clock to a moment of its own gets a demo of that moment, as on the file.
    QString name = QStringLiteral("hospital");
    if (withDemo)
        name = ServerClock::pinned() ? QStringLiteral("demo_") + ServerClock::now().toString(QStringLiteral("yyyyMMddHHmm"))
                                     : QStringLiteral("demo");
    QString error;
    std::unique_ptr<ServerDatabase> database = run.database(name, make, &error);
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
    // The run's server: the fixture's, the one CORVANTA_TEST_SERVER names, else one of this
    // process's own. A machine without the server's programs has none.
    return ::onServer() || TestServer::run().unavailable().isEmpty();
}

TestDatabase::TestDatabase(TestServer& server, const QString& fixtureSql, bool withDemo) : m_engine(Engine::Server)
{
    m_serverDatabase = hospitalOnServer(withDemo, server);
    m_path = m_serverDatabase->connectionText(Logon::Workstation);
    if (!fixtureSql.isEmpty()) {
        HospitalServer::runScript(owner(), fixtureSql);
        owner().server()->execRaw(QStringLiteral("SELECT corvanta.reset_identities()"));
    }
    m_connection = Connection::open(m_path);
}

TestDatabase::TestDatabase(const QString& fixtureSql, bool withDemo, Engine engine) : m_engine(engine)
{
    if (engine == Engine::Server) {
        m_serverDatabase = hospitalOnServer(withDemo);
        m_path = m_serverDatabase->connectionText(Logon::Workstation);
        if (!fixtureSql.isEmpty()) {
            // The owner's, as the administrator arranges a hospital; rows a fixture gave their own
            // numbers leave the counters going on after them.
            HospitalServer::runScript(owner(), fixtureSql);
            owner().server()->execRaw(QStringLiteral("SELECT corvanta.reset_identities()"));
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
    m_owner.reset();
    m_serverDatabase.reset();
}

Recordset TestDatabase::query(const QString& sql, const QVariantList& values)
{
    return m_connection->query(sql, values);
}

Connection& TestDatabase::owner()
{
    if (!m_owner)
        m_owner = Connection::open(pathAs(Logon::Owner));
    return *m_owner;
}

void TestDatabase::exec(const QString& sql, const QVariantList& values)
{
    if (m_serverDatabase && changesSchema(sql))
        return;
    m_connection->exec(sql, values);
}

// A test arranges the schema as the administrator does: on a server the workstations' log-on may
// change none of it, so the owner makes it. A refusal planted as the file writes it (a trigger
// raising its sentence before a write, on a condition or not) is made the server's way, a
// function raising the same sentence; dropped by its name alone, as on the file.
bool TestDatabase::changesSchema(const QString& sql)
{
    static const QRegularExpression planted(
        QStringLiteral(R"re(^\s*CREATE\s+TRIGGER\s+(\w+)\s+(BEFORE|AFTER)\s+(INSERT|UPDATE|DELETE)(\s+OF\s+[\w\s,]+?)?\s+ON\s+"?([\w.]+)"?\s+)re"
                       R"re((?:WHEN\s+(.+?)\s+)?BEGIN\s+SELECT\s+RAISE\(\s*(?:ABORT|FAIL)\s*,\s*'([^']*)'\s*\);\s*END\s*;?\s*$)re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression dropped(QStringLiteral(R"(^\s*DROP\s+TRIGGER\s+(?:IF\s+EXISTS\s+)?(\w+)\s*;?\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression schema(QStringLiteral(R"(^\s*(CREATE|DROP|ALTER)\s)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto serverName = [](const QString& text) { return Dialect::translateForServer(text).sql; };
    ServerEngine& s = *owner().server();
    if (const QRegularExpressionMatch m = planted.match(sql); m.hasMatch()) {
        const QString name = m.captured(1).toLower();
        const QString table = serverName(m.captured(5));
        s.execRaw(QStringLiteral("CREATE OR REPLACE FUNCTION corvanta.%1_refuses() RETURNS trigger LANGUAGE plpgsql AS "
                                 "$$ BEGIN RAISE EXCEPTION USING MESSAGE = '%2'; END $$")
                      .arg(name, m.captured(7)));
        const QString when = m.captured(6).isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(serverName(m.captured(6)));
        s.execRaw(QStringLiteral("CREATE TRIGGER %1 %2 %3%4 ON %5 FOR EACH ROW%6 EXECUTE FUNCTION corvanta.%1_refuses()")
                      .arg(name, m.captured(2), m.captured(3), m.captured(4).toLower(), table, when));
        m_planted.insert(name, table);
        return true;
    }
    if (const QRegularExpressionMatch m = dropped.match(sql); m.hasMatch()) {
        const QString name = m.captured(1).toLower();
        if (m_planted.contains(name))
            s.execRaw(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(name, m_planted.take(name)));
        return true;
    }
    if (!schema.match(sql).hasMatch())
        return false;
    // A table renamed keeps its schema: the server takes the new name alone.
    static const QRegularExpression renamed(QStringLiteral(R"re(^\s*ALTER\s+TABLE\s+"?(\w+)\.\.(\w+)"?\s+RENAME\s+TO\s+"?\w+\.\.(\w+)"?\s*;?\s*$)re"),
                                            QRegularExpression::CaseInsensitiveOption);
    // A table dropped takes the views that read it along, as the file never kept them from it.
    static const QRegularExpression droppedTable(QStringLiteral(R"(^\s*DROP\s+TABLE\s)"), QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = renamed.match(sql); m.hasMatch())
        s.execRaw(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                      .arg(serverName(m.captured(1) + QStringLiteral("..") + m.captured(2)), m.captured(3).toLower()));
    else if (droppedTable.match(sql).hasMatch())
        owner().exec(QString(sql).remove(QRegularExpression(QStringLiteral(";\\s*$"))) + QStringLiteral(" CASCADE"));
    else
        owner().exec(sql);
    return true;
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
    Connection& maker = m_serverDatabase ? owner() : *m_connection;
    maker.exec(QStringLiteral(R"sql(CREATE TABLE IF NOT EXISTS "TEST..tbCommitTarget" (ID INTEGER PRIMARY KEY))sql"));
    maker.exec(QStringLiteral(R"sql(CREATE TABLE IF NOT EXISTS "TEST..tbCommitGate"
                                    (Ref INTEGER REFERENCES "TEST..tbCommitTarget" (ID) DEFERRABLE INITIALLY DEFERRED))sql"));
    if (!m_serverDatabase) {
        for (const char* event : {"INSERT", "UPDATE"})
            exec(QStringLiteral(R"sql(CREATE TRIGGER %1%2 AFTER %2 ON "%3"
                                      BEGIN INSERT INTO "TEST..tbCommitGate" (Ref) VALUES (1); END)sql")
                     .arg(name, QString::fromLatin1(event), table));
        return;
    }
    const auto serverName = [](const QString& t) { return Dialect::translateForServer(t).sql; };
    const QString gate = serverName(QStringLiteral(R"("TEST..tbCommitGate")"));
    ServerEngine& s = *owner().server();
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
