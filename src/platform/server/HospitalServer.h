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

// Makes `path` ready: a missing or empty file gets the schema (and the demo hospital when asked);
// a file that holds data only receives the schema migrations it lacks, never a rebuild.
void prepare(const QString& path, bool withDemo = true);

// The newest schema version the program knows, and the version the file at `path` holds.
int latestSchemaVersion();
int schemaVersion(const QString& path);

// Runs an SQL script (several statements, the server's dialect) on a connection, in one transaction.
void runScript(Connection& connection, const QString& script);

} // namespace HospitalServer
