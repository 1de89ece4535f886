#pragma once
// The program as a workstation starts it on a database file, and what the tests of its start do to
// that file: a hospital with one nurse, saves told committed by a workstation killed among them.
#include "platform/server/Connection.h"

#include <QByteArray>
#include <QString>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>

// What is in a file: empty when it cannot be read.
QByteArray fingerprint(const QString& path);

// Every file of a folder with what it holds: whatever the server makes or changes beside a file
// shows here.
std::string folderPrint(const QString& folder);

struct Start
{
    int exitCode = -1;   // -1: it did not end by itself
    QString said;
    QString error;       // the whole of its standard error, shown for a start that ended without saying why
    bool signOnShown() const { return exitCode == 0 && said.isEmpty(); }
};

void PrintTo(const Start& s, std::ostream* os);

// Who the program runs as, on a workstation signed on as a user of the database's group: its user
// (its own group the same number) and the group it is a member of besides. None: the test's own.
struct SignedOnAs
{
    uid_t user = 0;
    gid_t group = 0;
};

// The program started on `databasePath` until it shows `endAfter` or ends saying why. `home` is the
// user's settings and runtime folder (a fresh one when empty). A start that has not ended within
// `seconds` is ended. `fileSizeLimit`, when given, is the largest file the program's process may
// write (its limit on a file's size, as `ulimit -f` sets it).
Start startProgram(const QString& databasePath, const QString& endAfter = QStringLiteral("frmSignOn"),
                   const QString& home = {}, int seconds = 60, rlim_t fileSizeLimit = 0, SignedOnAs as = {});
// The same with the database's path as bytes, which need not be text (a folder named in another
// encoding).
Start startProgram(const QByteArray& databasePath, const QString& endAfter = QStringLiteral("frmSignOn"),
                   const QString& home = {}, int seconds = 60, rlim_t fileSizeLimit = 0, SignedOnAs as = {});

extern const QString kNursePassword;

// A new hospital database at `path` with one nurse who may sign on.
void hospitalWithNurse(const QString& path);

// One save of a workstation: a slip of three charge lines and the slip counter, in one transaction.
void saveSlip(Connection& c, int slip);

// A workstation's program killed (-9) in the middle of its saves, before any checkpoint. Returns
// how many saves it had told committed; it may have committed one more before the kill.
int killedInTheMiddleOfSaves(const QString& path, int saves);

// The saves `saveSlip` stored in the file, read through the program's own connection.
int slipsSaved(const QString& path);
