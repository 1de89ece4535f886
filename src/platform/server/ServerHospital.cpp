// The hospital on a PostgreSQL server: made and upgraded by the administrator's command, checked at
// every workstation's start. A workstation never changes the server's schema.
#include "base/DbError.h"
#include "base/ShellCommand.h"
#include "base/modEncryption.h"
#include "platform/server/Dialect.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/MigrationList.h"
#include "platform/server/ServerEngine.h"

#include <QFileInfo>
#include <QResource>

namespace HospitalServer {
namespace {

const QString kFunctionsScript = QStringLiteral(":/server/postgres/corvanta.sql");
const QString kBaselineScript = QStringLiteral(":/server/postgres/baseline.sql");

QString serverScript(const QString& path)
{
    const QResource resource(path);
    if (!resource.isValid())
        throw DbError(QStringLiteral("Cannot read %1").arg(path));
    return QString::fromUtf8(resource.uncompressedData());
}

using MigrationList::ServerStep;
using MigrationList::serverSteps;

ServerEngine& engineOf(Connection& c)
{
    if (!c.server())
        throw DbError(QStringLiteral("%1 is a file, not a PostgreSQL server.").arg(c.DataSource()));
    return *c.server();
}

// A role name as the server reads it, quoted.
QString roleName(const QString& role)
{
    return u'"' + QString(role).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

bool roleExists(ServerEngine& s, const QString& role)
{
    return s.scalarRaw(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = $1"), {role}) != QLatin1String("0");
}

// Made inside the making's transaction. Another hospital's making on the same server may be making
// the same role at that moment: this one then waits for it, and once it is done finds the role made,
// which it takes as made rather than failing the whole hospital on it.
void makeRole(ServerEngine& s, const QString& role)
{
    if (roleExists(s, role))
        return;
    s.execRaw(QStringLiteral("SAVEPOINT corvanta_role"));
    try {
        s.execRaw(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(roleName(role)));
    } catch (const DbError&) {
        s.execRaw(QStringLiteral("ROLLBACK TO SAVEPOINT corvanta_role; RELEASE SAVEPOINT corvanta_role"));
        if (roleExists(s, role))
            return;
        throw;
    }
    s.execRaw(QStringLiteral("RELEASE SAVEPOINT corvanta_role"));
}

// What the unit's role may do: read and write the hospital's rows, never change its schema.
void grantUnit(ServerEngine& s, const QString& unitRole)
{
    s.execRaw(QStringLiteral("GRANT USAGE ON SCHEMA corvanta TO PUBLIC; GRANT SELECT ON corvanta.hospital TO PUBLIC"));
    if (unitRole.isEmpty())
        return;
    for (const QString& database : Dialect::databases()) {
        const QString schema = database.toLower();
        s.execRaw(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2; "
                                 "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2; "
                                 "GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %1 TO %2")
                      .arg(schema, roleName(unitRole)));
    }
}

// The demo's access codes are enciphered with the maker's own key file, which the administrator
// copies to the unit's workstations. It is made before the hospital is begun: a key file that cannot
// be written refuses the hospital whole, rather than leaving one made without the demo's codes.
void prepareMakersKeyFile()
{
    const QString file = userCipherPath();
    try {
        if (!readCipherFile(file))
            writeCipherFile(file, freshCipher());
    } catch (const std::runtime_error& e) {
        throw DbError(QString::fromUtf8(e.what()) + u'.');
    }
}

// Runs `body` in one transaction that takes the writers' lock: all of it or nothing.
template <typename Body>
void wholly(ServerEngine& s, Body&& body)
{
    s.begin(true);
    try {
        body();
        s.commit();
    } catch (...) {
        s.rollback();
        throw;
    }
}

} // namespace

int latestServerSchemaVersion()
{
    const auto steps = serverSteps();
    return steps.empty() ? MigrationList::serverBaselineVersion() : steps.back().version;
}

int serverSchemaVersion(Connection& connection)
{
    ServerEngine& s = engineOf(connection);
    if (s.scalarRaw(QStringLiteral("SELECT to_regclass('corvanta.hospital') IS NOT NULL")) != QLatin1String("t"))
        return 0;
    return s.scalarRaw(QStringLiteral("SELECT schema_version FROM corvanta.hospital")).toInt();
}

std::unique_ptr<Connection> prepareOnServer(const QString& place, const ServerHospital& options)
{
    std::unique_ptr<Connection> c = Connection::open(place);
    ServerEngine& s = engineOf(*c);
    if (s.scalarRaw(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = 'corvanta'")) != QLatin1String("0"))
        throw DbError(QStringLiteral("The database %1 holds a hospital already; %2 upgrade brings it to this "
                                     "program's version.")
                          .arg(s.serverName(), QString::fromLatin1(kServerCommand)));
    const QString unitRole = options.unitRole.isEmpty() ? s.scalarRaw(QStringLiteral("SELECT current_user"))
                                                        : options.unitRole;
    if (options.withDemo)
        prepareMakersKeyFile();
    // The connection's own transaction, not a raw one: the demo's codes, written through it, then
    // stand in savepoints of it instead of beginning and committing transactions of their own.
    c->writeAllOrNothing([&] {
        if (!options.unitRole.isEmpty())
            makeRole(s, options.unitRole);
        if (!options.ownerRole.isEmpty()) {
            makeRole(s, options.ownerRole);
            // The owner makes the schemas itself, so that they are its own.
            const QString database = s.scalarRaw(QStringLiteral("SELECT current_database()"));
            s.execRaw(QStringLiteral("GRANT CREATE ON DATABASE %1 TO %2").arg(roleName(database), roleName(options.ownerRole)));
            s.execRaw(QStringLiteral("SET LOCAL ROLE %1").arg(roleName(options.ownerRole)));
        }
        s.execRaw(serverScript(kFunctionsScript));
        s.execRaw(serverScript(kBaselineScript));
        for (const ServerStep& step : serverSteps())
            s.execRaw(serverScript(QString::fromLatin1(step.resource)));
        s.scalarRaw(QStringLiteral("INSERT INTO corvanta.hospital (schema_version, unit_role) VALUES ($1, $2)"),
                    {latestServerSchemaVersion(), unitRole});
        if (options.withDemo) {
            for (const QString& script : demoScriptPaths()) {
                try {
                    c->exec(serverScript(script));
                } catch (const DbError& e) {
                    throw DbError(QStringLiteral("Demo data %1 failed: %2").arg(QFileInfo(script).fileName(),
                                                                               e.Description()));
                }
            }
            s.execRaw(QStringLiteral("SELECT corvanta.reset_identities()"));
            enrolDemoAccessCodes(*c);
        }
        grantUnit(s, options.unitRole);
        if (!options.ownerRole.isEmpty())
            s.execRaw(QStringLiteral("RESET ROLE"));
    });
    return c;
}

int upgradeOnServer(const QString& place, const MigrationStep& onStep)
{
    std::unique_ptr<Connection> c = Connection::open(place);
    ServerEngine& s = engineOf(*c);
    const int current = serverSchemaVersion(*c);
    if (current == 0)
        throw DbError(QStringLiteral("The database %1 holds no hospital; %2 create makes one.")
                          .arg(s.serverName(), QString::fromLatin1(kServerCommand)));
    if (current > latestServerSchemaVersion())
        throw DbError(QStringLiteral("The hospital on %1 is at version %2, newer than this program's %3: it is "
                                     "upgraded with the %4 of its own version.")
                          .arg(s.serverName())
                          .arg(current)
                          .arg(latestServerSchemaVersion())
                          .arg(QString::fromLatin1(kServerCommand)));
    QList<ServerStep> steps;
    for (const ServerStep& step : serverSteps())
        if (step.version > current)
            steps.append(step);
    const QString unitRole = s.scalarRaw(QStringLiteral("SELECT unit_role FROM corvanta.hospital"));
    int done = 0;
    for (const ServerStep& step : steps) {
        if (onStep)
            onStep(done + 1, int(steps.size()), QFileInfo(QString::fromLatin1(step.resource)).completeBaseName());
        wholly(s, [&] {
            s.execRaw(serverScript(QString::fromLatin1(step.resource)));
            s.scalarRaw(QStringLiteral("UPDATE corvanta.hospital SET schema_version = $1"), {step.version});
            grantUnit(s, unitRole);
        });
        ++done;
    }
    return done;
}

const char* startFactsStatement()
{
    // What the start reads, in one statement: the sign-on shows only once it has been read, and
    // each statement is a round trip to the server. The catalogue's tables are read rather than its
    // views (pg_roles, pg_tables): a new connection reads the rules of each view it meets first,
    // which cost about half a millisecond of the start.
    return R"sql(
SELECT h.schema_version, current_user, h.unit_role,
       CASE WHEN to_regrole(quote_ident(h.unit_role)) IS NOT NULL
            THEN pg_catalog.pg_has_role(current_user, h.unit_role, 'MEMBER') ELSE false END,
       (SELECT string_agg(n.nspname || '..' || c.relname, E'\n')
        FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
        WHERE c.relkind IN ('r', 'p'))
FROM corvanta.hospital h)sql";
}

QStringList checkServerHospital(Connection& connection)
{
    ServerEngine& s = engineOf(connection);
    QStringList facts;
    try {
        facts = s.rowRaw(QString::fromLatin1(startFactsStatement()));
    } catch (const DbError&) {
        // A database without the hospital's own table is told below as one that holds none.
        if (serverSchemaVersion(connection) != 0)
            throw;
    }
    const int version = facts.isEmpty() ? 0 : facts[0].toInt();
    const QString command = QString::fromLatin1(kServerCommand);
    if (version == 0)
        throw DbError(QStringLiteral("The database %1 holds no hospital: the administrator makes one there with "
                                     "%2 create.")
                          .arg(s.serverName(), command));
    const QString logOn = facts[1];
    const QString unitRole = facts[2];
    const QString member = facts[3];
    if (member != QLatin1String("t"))
        throw DbError(QStringLiteral("The log-on %1 may not use the hospital on %2: the administrator grants it the "
                                     "unit's role on the server's machine (%3, or GRANT %4 TO %5 on the server).")
                          .arg(logOn, s.serverName(),
                               ShellCommand::line({command, QStringLiteral("grant")}, {s.databaseOnItsMachine(), logOn}),
                               roleName(unitRole), roleName(logOn)));
    const int latest = latestServerSchemaVersion();
    if (version < latest)
        throw DbError(QStringLiteral("The hospital on %1 is at version %2, older than this program's %3: the "
                                     "administrator upgrades it on the server's machine with %4.")
                          .arg(s.serverName())
                          .arg(version)
                          .arg(latest)
                          .arg(ShellCommand::line({command, QStringLiteral("upgrade")}, {s.databaseOnItsMachine()})));
    if (version > latest)
        throw DbError(QStringLiteral("The hospital on %1 is at version %2, newer than this program's %3: this "
                                     "workstation needs the program the administrator upgraded it with (%4).")
                          .arg(s.serverName())
                          .arg(version)
                          .arg(latest)
                          .arg(command));
    return facts[4].split(u'\n', Qt::SkipEmptyParts);
}

} // namespace HospitalServer
