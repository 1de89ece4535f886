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
// database's group can open it. Registered at the first call, as the library's default too.
const char* vfsName();

// Refuses (DbError) a database file that has more than one name on its disk: the server keeps a log
// beside each name, and two workstations writing through two names would damage it. Nothing is
// opened or changed. A file that is not there passes.
void checkSingleName(const QString& databasePath);

// Refuses (DbError) a file beside the database that this user may not read and write (one an earlier
// version, another program or a hand left with its maker's group), naming the file, its owner and
// what the administrator must change. Nothing is opened, changed or deleted: a log may hold
// committed work. A file another workstation is making at this very moment is waited for a moment.
void checkFilesBeside(const QString& databasePath);

// Refuses (DbError) a folder of the database, or the database file, that another user may write
// and this one may not, naming its owner, group and mode and what the administrator must change (the
// server keeps its log files in the folder). What nobody may write is left to the caller to tell as
// read-only.
void checkFolderWritable(const QString& databasePath);

// Makes the database file `databasePath` afresh (it must not be there yet), of no bytes: in a folder
// its group may write and others may not (a folder the unit's users share), the folder's group's to
// read and write, as the files beside it will be. False when it could not be made.
bool makeDatabaseFile(const QString& databasePath);

// A user as the administrator knows them: by name, else "user <number>"; a group likewise.
QString userText(unsigned uid);
QString groupText(unsigned gid);

} // namespace SharedFiles
