#pragma once
#include <QString>
#include <functional>

struct sqlite3;

// The hospital database as many users of one group share it: every workstation signs on to the
// system as a user of its own, and each must open the file and the files the server keeps beside it
// (its write-ahead log "-wal", the log's index "-shm", a journal "-journal") whoever made them,
// killed or not.
namespace SharedFiles {

// The name of the server's file layer every connection of the program opens its files through: the
// system's own, but a file it makes beside a database takes the database's group and mode from its
// first moment, whatever group its maker's user has or the folder gives, so that every member of the
// database's group can open it; and a file there that is no regular file or has a second name is
// never read or written through. Registered at the first call, as the library's default too.
const char* vfsName();

// The file the server opens for `databasePath`, and keeps its files beside: the path with every link
// on the way followed (a file not there yet: its folder's). Every check below looks there, and names
// the database as `databasePath` gives it.
// A path that leads through a folder whose name is no UTF-8 text is refused (checkNameIsText).
QString realFile(const QString& databasePath);

// Refuses (DbError) the path `path` where its bytes are no UTF-8 text (a folder named on a system of
// another encoding, `Unit\xe9`): the program names every file as text, and would name another path
// with it (the byte read as a replacement character, whose own bytes name a folder of their own).
// The sentence begins with `database` ("The hospital database /srv/link.sqlite") and names the
// folder the name stands in and the name's bytes. Nothing is looked at.
void checkNameIsText(const QByteArray& path, const QString& database);

// Refuses (DbError) a database file that has a second path: more than one name on its disk (hard
// links), or the file mounted by itself at another path (a bind mount of the file alone; one of its
// whole folder is one file under one name). The server keeps a log beside each path, and two
// workstations writing through two would damage it. The kernel says whether the path named is such a
// mount; the system's table of mounts whether the file is mounted elsewhere, read again only when it
// changed, so the check costs the same however many mounts the machine has. Where that table cannot
// be read, the program cannot tell, and refuses too. Nothing is opened or changed. A file that is not
// there passes.
void checkSingleName(const QString& databasePath);

// Refuses (DbError) what stands where the server keeps a file beside the database when it is not a
// file of its own (a link, a FIFO, a folder, a second name of another file), naming it and what to do
// (a log or journal with a second name may hold the database's latest work: a copy of one name is put
// in its place; anything else is removed); a file there the system marks immutable or append-only,
// which no one may change; one whose access list (ACL) reaches users the database does not. In the
// unit's folder (keptByItsFolder) whoever owns a file there, it is the unit's: a file this user may
// not read and write is told with the set-up that gives it root and the group. Elsewhere, a file
// there of anyone but root, this program's user or a member of the database's group by the system's
// lists, whatever it holds (its fix moves it aside to a name of its own, kept and never read as the
// database's: the log of a database of someone else's would replace the hospital's latest work); a
// file there this user may not read and write (one an earlier version, another program or a hand
// left with its maker's group); one whose mode reaches users the database does not, and one whose
// owner may do less with it than its group. A fix names the program's own tool (`FileFix`), which
// changes only the file refused, and never gives a file to a user who is not root or a member by the
// lists. Every fault of the three
// files is told at once. Nothing is opened, changed or deleted: a log may hold committed work. A file
// another workstation is making at this very moment is waited for a moment. A read-only disk is told
// as such. The file layer itself never reads or writes through what this refuses, nor, outside the
// unit's folder, through a file of anyone but root, its user or a listed member, however it came there
// after the check.
void checkFilesBeside(const QString& databasePath);

// Judges the way to the database and what stands there by one rule, before anything is made or
// opened, and refuses (DbError) with every fault found, each naming the folder or file and its one
// mend:
// - a user running with the group of a folder the group shares whom the system's lists do not put in
//   it (only the lists, and root, make a member), with the command that lists her;
// - the database's folder that this user may not write (or a folder above it she may not enter);
// - the database's folder written by others than root, its owner and its group: every user may
//   write it, sticky or not, or its access list (ACL) reaches beyond its owner and group, or a group
//   that is no unit's (root's, a user's own) writes it, which is told to take the unit's group by
//   name; or marked immutable or append-only;
// - a folder above the database written by anyone but its owner (its group, an access list, every
//   user), but for one of root's that is sticky, as the system's temporary folder is;
// - a folder on the way of anyone but root or a member by the lists: a folder above is given to
//   root; the database's own is given to root where it holds a database of root's or a member's,
//   else moved aside (it may stand in place of the unit's);
// - in the unit's folder (keptByItsFolder), every file at the hospital's names (the database, the
//   files beside it, the key file) not root's (or the folder owner's, a member) and the group's, mode
//   0660 (the key file 0640), whoever made it, and the log or its index missing where this user is
//   not root: one sentence, with the set-up that gives them so in place, what they hold kept;
// - elsewhere, the database of anyone but root or a member by the lists, whatever it holds (moved
//   aside); one this user may not read and write, one someone outside the group may read or write where
//   the group shares it, one whose owner may do less with it than its group;
// - the database marked or with an ACL;
// - the database standing as the program's tool set it aside, beside a log set aside with it that
//   may hold its work: the log is put back first, and nothing else is told;
// - the files beside it, as checkFilesBeside says.
// Where nothing is refused, the database's folder and file as they were judged (opened before the
// checks looked at their path) wait on this thread for the next openDatabase of it.
// What nobody may write is left to the caller to tell as read-only.
void checkFolderWritable(const QString& databasePath);

// Refuses (DbError) to make the database `databasePath` anew where it is not there but a database
// set aside from its place stands beside its name (the hospital's may be elsewhere: told how to put it
// back with the log set aside beside it; only one that holds no database is told to be removed), or
// the log or
// journal of a database beside its name holds work, or the log's index is in use by a running
// program: the database was moved or renamed while a workstation worked on it, and a new file
// there would take that log for its own (moved aside with the program's tool, which moves nothing a
// running program holds, where the database is lost for good). Nothing is made, changed or deleted.
void checkNoLogWithoutDatabase(const QString& databasePath);

// Makes the folder of the database `databasePath` where it is not there, only within a folder of this
// user's own (root: anywhere); else refuses (DbError): a shared folder missing may have been moved
// away, and a new hospital made in its place would hide the unit's.
void makeFolder(const QString& databasePath);

// Makes the database file `databasePath` afresh, new and exclusively (never through a link, never a
// file someone put at its name), of no bytes: in a folder its group may write and others may not (a
// folder the unit's users share), the folder's group's to read and write (0660), as the files beside
// it will be; elsewhere its maker's alone. In a folder a unit's group shares only root makes it:
// anyone else's start is refused (DbError) with the set-up, since the hospital would be its maker's.
// False when it could not be made; true also where another start made it first, which the caller then
// judges as any file there.
bool makeDatabaseFile(const QString& databasePath);

// Opens the hospital database `databasePath` for the library (`sqlite3_open_v2` with `flags`, through
// vfsName()), as every connection of the program does: the file and its folder are opened first, the
// file judged through what was opened (a second path, an owner the unit's rule keeps out) and the
// files beside it by checkFilesBeside, and then the very descriptors judged are handed to the
// library, which opens the files beside the database in that same folder: nothing mounted or moved
// at the path between the checks and the open is opened. The start's own judgement
// (checkFolderWritable), made on this thread just before, is the one handed over. Refuses (DbError)
// as those checks do; else the library's answer. A connection opened so empties the log it leaves
// behind, in place.
int openDatabase(const QString& databasePath, sqlite3** db, int flags);

// Whether the folder of the database `databasePath` keeps the hospital's files: the unit's group writes
// it and no one but root and its owner besides, nor may anyone else rename it away. Whatever stands at
// the hospital's names there came from root, a member or a former member, holds the unit's work, and
// is made the keeper's (root's, or the folder owner's) by the set-up, never set aside.
bool keptByItsFolder(const QString& databasePath);

// Tests: `hook` runs between the checks of openDatabase and the library's open (a mount made there
// lands between the two); none where it is empty.
void setBeforeOpen(std::function<void()> hook);

// A user as the administrator knows them: by name, else "user <number>"; a group likewise.
QString userText(unsigned uid);
QString groupText(unsigned gid);

} // namespace SharedFiles
