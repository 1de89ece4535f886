#pragma once
#include "base/modEncryption.h"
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

// The installation's cipher for the hospital database `c` is open on: the key and starting value
// every workstation enciphers access codes with. They are read from the file beside the database,
// else from the user's file; the database keeps only a verifier of them (a salted slow hash), never
// the key, which stays a secret added to every stored code. Values the verifier refuses, and no
// values at all on a database that holds access codes or a verifier, raise a DbError that says which
// file is missing or wrong and where it belongs. Only a database that holds neither takes values:
// the user's file's, else fresh ones; they are written beside it and its verifier is stored. A
// hospital on a PostgreSQL server has no file beside it: its installation's file is the workstation
// user's own (userCipherPath), readable by that user alone.
CipherKey installationCipher(Connection& c);
// An access code was accepted with `cipher`, which proves it the installation's: on a database that
// kept its codes before it kept a verifier, the verifier is stored now and the file beside the
// database written when it is missing, so that every other workstation finds the values there.
void acceptedWith(Connection& c, const CipherKey& cipher);

// The server's procedures over the access codes: CLINICAL_AREA..spCheckRozuzOvivUserAccess.
std::vector<Procedure> procedures();

} // namespace AccessCodes
