#pragma once
#include <QString>

class QTemporaryDir;

// The large hospital is shared by every benchmark; a benchmark that signs on through the dialog, or
// writes, works on a copy of it in `dir`, with the user BENCHNURSE of the hemodialysis unit whose
// stored password hash is `passwordHash`. Empty when the copy could not be made.
QString syntheticCopyWithUser(const QTemporaryDir& dir, const QString& passwordHash);
