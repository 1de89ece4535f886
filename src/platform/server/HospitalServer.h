#pragma once
#include "platform/server/Connection.h"

#include <QString>
#include <memory>

// The embedded stand-in of the hospital's database server: one SQLite file holding every table of
// every hospital database under its full quoted name, so one transaction spans them all.
namespace HospitalServer {

// The file the program runs on: the environment variable CORVANTA_DATABASE, else the setting
// "Server/DatabaseFile" of the program's settings, else hospital.sqlite in the user's data folder.
QString databasePath();

// True when the environment asks for the demo hospital (CORVANTA_DEMO=1): only the demo database
// receives the demo users and their published password.
bool demoRequested();

// Makes `path` ready: a missing or empty file gets the schema (and the demo hospital when asked);
// a file that holds data only receives the schema migrations it lacks, never a rebuild. Before
// anything is written the file is checked; a read-only file or folder, a file of another program,
// one written by a newer version, a damaged file and one lacking a table the program needs are
// refused with a DbError that names the file.
void prepare(const QString& path, bool withDemo = false);

// The mark our files carry in their header, so that a database of another program is told apart.
constexpr int kApplicationId = 0x43525654;

// The newest schema version the program knows, and the version the file at `path` holds.
int latestSchemaVersion();
int schemaVersion(const QString& path);

// Runs an SQL script (several statements, the server's dialect) on a connection, in one transaction.
void runScript(Connection& connection, const QString& script);

} // namespace HospitalServer
