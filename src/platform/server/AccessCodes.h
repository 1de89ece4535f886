#pragma once
#include "platform/server/ProcedureCatalog.h"

#include <QString>
#include <vector>

// How the server keeps the users' access codes: never the enciphered text the program sends (the
// installation's key turns it back into the code), only a salted slow hash of it (Argon2id).
namespace AccessCodes {

// The hash to store for an enciphered access code.
QString hash(const QString& enciphered);
// True when the enciphered access code is the one hashed. A missing hash still costs one
// verification, so an unknown user takes as long to refuse as a wrong code.
bool matches(const QString& storedHash, const QString& enciphered);

// The server's procedures over the access codes: CLINICAL_AREA..spCheckRozuzOvivUserAccess.
std::vector<Procedure> procedures();

} // namespace AccessCodes
