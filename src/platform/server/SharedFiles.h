#pragma once
#include <QString>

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
// which no one may change; a file there this user may not read and write (one an earlier version,
// another program or a hand left with its maker's group); and, whatever the folder lets others do, a
// file there the database file does not let its owner use (who may use the database's files: its
// owner, its group where the group may write it, anyone only where anyone may; a member by the
// system's lists, or by log-in while a program of hers runs with the group), one whose mode or access
// list (ACL) reaches users the database does not, and one whose owner may do less with it than its
// group. A fix names the program's own tool (`FileFix`), which changes only the file refused, and
// never gives a file to a user not known to be of the group. Nothing is opened, changed or
// deleted: a log may hold committed work. A file another workstation is making at this very moment is
// waited for a moment. A read-only disk is told as such. The file layer itself never reads or writes
// through what this refuses, however it came there after the check.
void checkFilesBeside(const QString& databasePath);

// Refuses (DbError) a folder of the database, or the database file, that another user may write
// and this one may not, naming its owner, group and mode and what the administrator must change (the
// server keeps its log files in the folder); a folder above the database this user may not enter; a
// folder, the database's or one above it, every user may write that is not sticky, where anyone may
// rename a database that is not anyone's or its folder; the database's folder or one above it owned by a user the database does not let use its
// files, who could move it away; the folder or the database marked immutable or append-only, or with
// an access list (ACL) that reaches beyond its owner and group (the folder's default one too); a
// database whose owner may do less with it than its group; and, where the group shares the
// database's folder, a database someone outside the group may read or write or owns. What nobody may
// write is left to the caller to tell as read-only.
void checkFolderWritable(const QString& databasePath);

// Refuses (DbError) to make the database `databasePath` anew where it is not there but the log or
// journal of a database beside its name holds work, or the log's index is in use by a running
// program: the database was moved or renamed while a workstation worked on it, and a new file
// there would take that log for its own. Nothing is made, changed or deleted.
void checkNoLogWithoutDatabase(const QString& databasePath);

// Makes the database file `databasePath` afresh (it must not be there yet), of no bytes: in a folder
// its group may write and others may not (a folder the unit's users share), the folder's group's to
// read and write, as the files beside it will be. False when it could not be made.
bool makeDatabaseFile(const QString& databasePath);

// A user as the administrator knows them: by name, else "user <number>"; a group likewise.
QString userText(unsigned uid);
QString groupText(unsigned gid);

} // namespace SharedFiles
