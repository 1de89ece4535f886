#pragma once
#include <QString>

class QTemporaryDir;

// The large hospital as this run works on it: a copy of the kept one, made once for the process, so
// that what a benchmark writes, and what a run ended before its clean-up leaves, never reaches the
// kept file the next run starts from.
QString benchHospitalPath();

// A benchmark that signs on through the dialog, or writes, works on a copy of its own of the run's
// hospital in `dir`, with the user BENCHNURSE of the hemodialysis unit whose stored password hash is
// `passwordHash`. Empty when the copy could not be made.
QString syntheticCopyWithUser(const QTemporaryDir& dir, const QString& passwordHash);
