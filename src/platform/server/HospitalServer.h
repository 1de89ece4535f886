#pragma once
#include "platform/server/Connection.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// The embedded stand-in of the hospital's database server: one SQLite file holding every table of
// every hospital database under its full quoted name, so one transaction spans them all.
namespace HospitalServer {

// The file the program runs on: the environment variable CORVANTA_DATABASE, else the setting
// "Server/DatabaseFile" of the program's settings, else hospital.sqlite in the user's data folder.
QString databasePath();

// Refuses (DbError) the database `path` where it is the text of CORVANTA_DATABASE and that variable's
// bytes are no UTF-8 text: the text names another path (SharedFiles::checkNameIsText). `prepare` and
// `leftUnclean` begin with it.
void checkNamedAsText(const QString& path);

// True when the environment asks for the demo hospital (CORVANTA_DEMO=1): only the demo database
// receives the demo users and their published password.
bool demoRequested();

// Makes `path` ready: a missing or empty file gets the schema (and the demo hospital when asked);
// a file that holds data only receives the schema migrations it lacks, never a rebuild. Before
// anything is written the file is checked; a read-only file or folder, a file of another program,
// one written by a newer version, a damaged file and one lacking a table the program needs are
// refused with a DbError that names the file. The checks read the header and the schema only, so
// they take no longer on a large file than on a small one: damage past them is refused by the first
// read that meets it (with damagedText), or found by the full check below. `onStep`, when given, is
// told each migration as it starts (its number among those the file lacks, from 1, their count and
// its name), on the thread that prepares. Returns the connection the checks read the schema through,
// for whoever works on the file next: a new one would read the whole schema again.
using MigrationStep = std::function<void(int step, int steps, const QString& name)>;
std::unique_ptr<Connection> prepare(const QString& path, bool withDemo = false, const MigrationStep& onStep = {});

// The demo hospital's scripts, in their order, as resources.
QStringList demoScriptPaths();
// Stores the demo users' access codes, enciphered with the installation's cipher (made when the
// hospital has none yet).
void enrolDemoAccessCodes(Connection& c);

// The tables a file must hold, as the migrations make them (the build read them from their text).
QStringList requiredTableNames();

// The sentence that refuses a damaged file, at its open or at the read that meets the damage.
QString damagedText(const QString& path, const QString& what);

// True when the last program that wrote the file did not close it (its write-ahead log was left,
// and no other program has the file open to fold it in).
bool leftUnclean(const QString& path);

// The check of every page of the file: as long as reading the whole file. Empty when the file is
// sound, else damagedText. A lock another connection holds is waited for, never taken for damage.
QString fullCheck(const QString& path);
// The same check on a thread of its own; `damaged` runs on the application's thread only when the
// file is damaged, and not at all once `receiver` is gone. Starting another one, or the program's end,
// interrupts a check still running.
void checkInBackground(const QString& path, QObject* receiver, std::function<void(const QString&)> damaged);
void stopBackgroundCheck();

// The mark our files carry in their header, so that a database of another program is told apart.
constexpr int kApplicationId = 0x43525654;

// The newest schema version the program knows, and the version the file at `path` holds.
int latestSchemaVersion();
int schemaVersion(const QString& path);

// Runs an SQL script (several statements, the server's dialect) on a connection, in one transaction.
void runScript(Connection& connection, const QString& script);

// ---- A hospital on a PostgreSQL server (a place Connection::namesServer takes) ----------------------

// How the administrator's command makes a hospital on a server.
struct ServerHospital
{
    bool withDemo = false;
    // The role every workstation's log-on is a member of, made when missing; empty: the log-on
    // making the hospital is the unit (tests, a single workstation).
    QString unitRole;
    // The role that owns the hospital's schemas, made when missing; empty: the log-on making it.
    QString ownerRole;
};

// Makes the hospital's schema, at the program's version, inside the empty database `place` names
// (every database of the hospital a schema of it, the program's functions in the corvanta schema),
// with the demo hospital when asked; all of it or nothing. Returns a connection to it. Raises
// DbError when the database holds a hospital already, when a role named for it holds rights in
// another database of the server (so that one hospital's log-ons never reach another's rows; the
// sentence names the roles and the command with roles of the hospital's own), or the server refuses.
std::unique_ptr<Connection> prepareOnServer(const QString& place, const ServerHospital& options = {});

// Brings the hospital at `place` to the program's version, each missing step in a transaction of
// its own; returns how many steps ran. A hospital newer than the program is refused.
int upgradeOnServer(const QString& place, const MigrationStep& onStep = {});

// The administrator's grant: makes the log-on `logOn` one of the unit of the hospital at `place`,
// and returns the unit's role. A log-on that holds rights in another database of the server (another
// hospital's) is refused in a sentence: a log-on serves one hospital.
QString grantOnServer(const QString& place, const QString& logOn);

// The schema version of the hospital on a server, 0 when the database holds none.
int serverSchemaVersion(Connection& connection);

// The newest version the program's server schema reaches (its baseline and the steps after it).
int latestServerSchemaVersion();

// A workstation's start on a server: refuses, in a sentence, a database that holds no hospital, one
// at another version than the program's (naming the administrator's command), and a log-on that is
// not of the unit's role (naming what the administrator grants, or, for another hospital's log-on,
// that each workstation has a log-on of its own). Gives the tables the database holds, each named
// as the program names it ("SCHEMA..table").
QStringList checkServerHospital(Connection& connection);
// The one statement that start reads on a server (its benchmark's bare twin runs it too).
const char* startFactsStatement();

// The administrator's command, as the sentences above name it.
inline constexpr const char* kServerCommand = "corvanta-server";

} // namespace HospitalServer
