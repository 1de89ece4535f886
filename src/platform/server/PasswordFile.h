#pragma once
#include <QString>

typedef struct pg_conn PGconn;

// The server's client library reads a workstation's password from its password file (the
// connection text's `passfile`, else PGPASSFILE, else ~/.pgpass), but only from a file no one but
// its owner may open: a file of mode 0644 is passed over with a warning nobody sees, and the server
// then says no more than that no password was given.
namespace PasswordFile {

// The sentence that names the password file a failed connection passed over for its mode, with the
// mode and the command that mends it; empty when the server asked for no password the library could
// not give, or the library read its file (or had none). Asked of the connection that failed, which
// knows the file the library looked for (a service's own file, the environment's, the home's).
QString unreadNote(PGconn* failed);

// The same for the file at `path`: empty when it is missing or no one but its owner may open it.
QString unreadNoteFor(const QString& path);

} // namespace PasswordFile
