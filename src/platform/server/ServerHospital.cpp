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

// The databases of the server, other than this one, in which `role` or a role it belongs to owns
// something or holds a right on something: their rows are within reach of the role's members.
// Rights on a database itself (to connect, to make schemas) reach none of its rows and are not
// counted: every log-on may connect to every database where the server's own defaults stand.
// Each row: the database, and the role through which `role` reaches it.
QList<QStringList> reachElsewhere(ServerEngine& s, const QString& role)
{
    QList<QStringList> reach;
    QStringList row = s.rowRaw(QStringLiteral(R"sql(
WITH RECURSIVE held(oid) AS (
    SELECT oid FROM pg_catalog.pg_roles WHERE rolname = $1
  UNION
    SELECT m.roleid FROM pg_catalog.pg_auth_members m JOIN held h ON m.member = h.oid
), reached AS (
    SELECT DISTINCT d.datname, r.rolname
    FROM pg_catalog.pg_shdepend sd
    JOIN held h ON sd.refclassid = 'pg_catalog.pg_authid'::regclass AND sd.refobjid = h.oid
    JOIN pg_catalog.pg_roles r ON r.oid = h.oid
    JOIN pg_catalog.pg_database d ON d.oid = sd.dbid
    WHERE d.datname <> current_database()
)
SELECT string_agg(datname || E'\t' || rolname, E'\n' ORDER BY datname, rolname) FROM reached)sql"),
                                  {role});
    const QString text = row.isEmpty() ? QString() : row.first();
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
        reach << line.split(u'\t');
    return reach;
}

// The databases of `reach`, each once, in their order.
QStringList databasesOf(const QList<QStringList>& reach)
{
    QStringList databases;
    for (const QStringList& r : reach)
        if (!databases.contains(r.value(0)))
            databases << r.value(0);
    return databases;
}

// A list as a sentence names it: "a", "a and b", "a, b and c".
QString inWords(const QStringList& items)
{
    if (items.size() < 2)
        return items.join(QString());
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

// A role of the hospital's own for `what` ("unit", "owner"), named after its database: one that
// stands nowhere else, within the longest name the server keeps whole.
QString ownRoleName(ServerEngine& s, const QString& database, const QString& what)
{
    constexpr int kLongestName = 63;
    for (int n = 1;; ++n) {
        const QString suffix = u'_' + what + (n == 1 ? QString() : QString::number(n));
        QString base = database;
        while (!base.isEmpty() && (base + suffix).toUtf8().size() > kLongestName)
            base.chop(1);
        const QString name = base + suffix;
        if (reachElsewhere(s, name).isEmpty())
            return name;
    }
}

// Refuses the hospital's roles where one of them reaches the rows of another database of the
// server (another hospital's, most often: the README's names taken again for a second one), naming
// them and the command that makes the hospital with roles of its own.
void checkRolesAreItsOwn(ServerEngine& s, const ServerHospital& options, const QString& database)
{
    QStringList taken;
    QStringList elsewhere;
    for (const QString& role : {options.unitRole, options.ownerRole}) {
        if (role.isEmpty() || taken.contains(role))
            continue;
        const QList<QStringList> reach = reachElsewhere(s, role);
        if (reach.isEmpty())
            continue;
        taken << role;
        for (const QString& other : databasesOf(reach))
            if (!elsewhere.contains(other))
                elsewhere << other;
    }
    if (taken.isEmpty())
        return;
    const auto ownOrGiven = [&](const QString& role, const QString& what) {
        return taken.contains(role) ? ownRoleName(s, database, what) : role;
    };
    QStringList command{QString::fromLatin1(kServerCommand), QStringLiteral("create"), s.databaseOnItsMachine()};
    if (!options.unitRole.isEmpty())
        command << QStringLiteral("--unit-role") << ownOrGiven(options.unitRole, QStringLiteral("unit"));
    if (!options.ownerRole.isEmpty())
        command << QStringLiteral("--owner-role") << ownOrGiven(options.ownerRole, QStringLiteral("owner"));
    if (options.withDemo)
        command << QStringLiteral("--demo");
    throw DbError(QStringLiteral("The %1 %2 %3 rights in another database of the server (%4): this hospital's "
                                 "log-ons would reach that database's rows too. Nothing was made; a hospital is made "
                                 "with roles of its own: %5")
                      .arg(taken.size() == 1 ? QStringLiteral("role") : QStringLiteral("roles"), inWords(taken),
                           taken.size() == 1 ? QStringLiteral("holds") : QStringLiteral("hold"), inWords(elsewhere),
                           ShellCommand::line(command)));
}

// Why a log-on of another database's is not this hospital's: a log-on serves one hospital, so that
// no workstation of one reaches another's rows (its patients, its users' password hashes).
QString anotherHospitalsLogOn(ServerEngine& s, const QString& logOn, const QList<QStringList>& reach,
                              const QString& outcome)
{
    QStringList through;
    for (const QStringList& r : reach)
        if (r.value(1) != logOn && !through.contains(r.value(1)))
            through << r.value(1);
    return QStringLiteral("The log-on %1 %2: it holds rights in another database of the server (%3%4), and a "
                          "log-on serves one hospital. The administrator makes each workstation of this hospital a "
                          "log-on of its own (createuser, then %5).")
        .arg(logOn, outcome, inWords(databasesOf(reach)),
             through.isEmpty() ? QString() : QStringLiteral(", through %1").arg(inWords(through)),
             ShellCommand::line({QString::fromLatin1(kServerCommand), QStringLiteral("grant")},
                                {s.databaseOnItsMachine(), QStringLiteral("LOGON")}));
}

// Made inside the making's transaction. Another making on the same server may be making the same
// role at that moment: this one then waits for it, and once it is done finds the role made, which
// it takes as made rather than failing the whole hospital on it (whether the role is this
// hospital's to take is judged once it stands).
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
        const QString database = s.scalarRaw(QStringLiteral("SELECT current_database()"));
        if (!options.unitRole.isEmpty())
            makeRole(s, options.unitRole);
        if (!options.ownerRole.isEmpty())
            makeRole(s, options.ownerRole);
        // Judged once both stand: a role another making made meanwhile is judged with what it made.
        checkRolesAreItsOwn(s, options, database);
        if (!options.ownerRole.isEmpty()) {
            // The owner makes the schemas itself, so that they are its own.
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

QString grantOnServer(const QString& place, const QString& logOn)
{
    std::unique_ptr<Connection> c = Connection::open(place);
    ServerEngine& s = engineOf(*c);
    if (serverSchemaVersion(*c) == 0)
        throw DbError(QStringLiteral("The database %1 holds no hospital; %2 create makes one.")
                          .arg(s.serverName(), QString::fromLatin1(kServerCommand)));
    const QString unit = s.scalarRaw(QStringLiteral("SELECT unit_role FROM corvanta.hospital"));
    // Granted again to a log-on of this hospital's, it changes nothing.
    const QList<QStringList> reach = reachElsewhere(s, logOn);
    if (!reach.isEmpty())
        throw DbError(anotherHospitalsLogOn(s, logOn, reach, QStringLiteral("was not granted this hospital's role")));
    s.execRaw(QStringLiteral("GRANT %1 TO %2").arg(roleName(unit), roleName(logOn)));
    return unit;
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
    if (member != QLatin1String("t")) {
        // Only where the start is refused: the usual start reads nothing but its one statement.
        const QList<QStringList> reach = reachElsewhere(s, logOn);
        if (!reach.isEmpty())
            throw DbError(anotherHospitalsLogOn(s, logOn, reach,
                                                QStringLiteral("may not use the hospital on %1").arg(s.serverName())));
        throw DbError(QStringLiteral("The log-on %1 may not use the hospital on %2: the administrator grants it the "
                                     "unit's role on the server's machine (%3, or GRANT %4 TO %5 on the server).")
                          .arg(logOn, s.serverName(),
                               ShellCommand::line({command, QStringLiteral("grant")}, {s.databaseOnItsMachine(), logOn}),
                               roleName(unitRole), roleName(logOn)));
    }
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
