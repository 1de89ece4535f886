#pragma once
#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

// The mends the program tells the administrator to make on a file beside the hospital database (or
// the database itself) are made by the program's own tool, `corvanta-fixfile`, run as root: it acts
// on the regular file of one name the program named, by the number it had on its disk (its inode),
// and on nothing a user put in its place since (a link, a FIFO, another file), which plain `chown`
// and `chmod` would follow or change.
namespace FileFix {

// The tool as the administrator runs it: beside the program, else by its name.
QString toolPath();

// The unit's group as the set-up names it, where a folder has none yet.
inline constexpr const char* kSetUpGroup = "corvanta";

// What the tool is asked to do to the file.
struct Ask
{
    QString file;     // its whole path, no link on the way
    dev_t device = 0; // the disk and the number on it of the file the program named
    ino_t inode = 0;
    QString owner;   // a user as `chown` takes it: a name or a number
    QString group;   // empty: the file keeps its group (a file in a folder its owner alone writes)
    mode_t mode = 0660;   // its owner's to read and write at least, no one's but its owner's and group's
    // Put a copy of it of one name in its place (a log that has a second name), given as above,
    // instead of giving the file itself.
    bool copy = false;
    // Move it aside instead, to `asideName` of it, made the administrator's alone (root's, mode
    // 0600): a file of someone the database's users are not, kept, never read as the database's.
    bool aside = false;
    // Make the hospital `file` names the unit's (set-up): the database, the files its log is kept in
    // and its key file, each made where it is missing and given the folder's owner where that is root
    // or a member of `group` (else root) and `group`, in place, whatever it holds, so that workstations
    // at work go on; none is ever removed or made again by a workstation. `device` and `inode`, where
    // given, name the database the program found there.
    bool setUp = false;
    // With set-up: put the backup `restore` (and the key file beside it) in the database's place, its
    // log, journal, database and key file moved aside first (kept), with every workstation stopped.
    QString restore;
};

// The name a file set aside takes in its folder: its own, then ".set-aside-" and its number on its
// disk, so that no file of the database has it and each file set aside has its own.
QString asideName(const QString& file, ino_t inode);

// The command line for `ask`, as a shell takes it whatever the file's name holds (ShellCommand).
QString command(const Ask& ask);

// The set-up's command for the hospital database `database` of the unit's group `group`; `st`, where
// given, the database the program found there.
QString setUpCommand(const QString& database, const QString& group, const struct stat* st = nullptr);

// Does what `ask` says, as the tool does. Empty when done; else the sentence saying what was not
// done and why. Nothing is changed but the file named, and only while it is still the file the
// program named: a regular file of one name (a copy: of any number of names), no link, reached
// through folders none of which is a link.
QString apply(const Ask& ask);

// Whether the file begins as a database's write-ahead log or rollback journal does. False also when
// it cannot be read.
bool looksLikeALog(int fd);

} // namespace FileFix
