#pragma once
#include <QString>

class Connection;
class QTemporaryDir;

// The large hospital as this run works on it: a copy of the kept one, made once for the process, so
// that what a benchmark writes, and what a run ended before its clean-up leaves, never reaches the
// kept file the next run starts from. On a server (benchOnServer()), this process's database there,
// as the program's connection text.
QString benchHospitalPath();

// A benchmark that signs on through the dialog, or writes, works on a copy of its own of the run's
// hospital in `dir`, with the user BENCHNURSE of the hemodialysis unit whose stored password hash is
// `passwordHash`. Empty when the copy could not be made. On a server, a database of its own there,
// copied from the kept hospital, as the program's connection text.
QString syntheticCopyWithUser(const QTemporaryDir& dir, const QString& passwordHash);

// The user BENCHNURSE of the hemodialysis unit, with the stored password hash `passwordHash`, put on
// the file `c` works on (in place of one there already).
void addBenchNurse(Connection& c, const QString& passwordHash);
