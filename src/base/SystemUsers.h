#pragma once
#include <QString>
#include <optional>
#include <sys/types.h>

// Users and groups as the system's lists know them. A user known only by number (as on a network,
// where the lists live elsewhere) is no one the lists can say anything of.
namespace SystemUsers {

// The user's name where the lists know it, else empty.
QString knownName(uid_t uid);

// A user or group as a command takes it: by name where the lists know it, else by number.
QString userWord(uid_t uid);
QString groupWord(gid_t gid);

// Whether the lists put `uid` in the group `gid` (as its own group or a further one); none where
// they do not know the user.
std::optional<bool> listedMember(uid_t uid, gid_t gid);

// Whether this program runs with the group `gid`, its own or a further one, however it was given
// (a group password and `sg`, a log-in module: neither is in the lists).
bool runningIn(gid_t gid);

// Whether a user is of a group, as far as the program can tell.
enum class Member { Yes, No, CannotTell };

// Whether `uid` is of the group `group`: the one rule for every file and folder of the hospital
// database, the key file too. Root is; a user the lists put in the group is; a user they know and
// do not put there is not, whatever groups her programs run with; one they do not know cannot be
// told, and is no member either. The group a file has says nothing: root may give any user's file
// any group.
Member ofGroup(uid_t uid, gid_t group);

// Whether `uid` is root or a member by the lists of `group`.
bool listedOrRoot(uid_t uid, gid_t group);

// Who a file of the database is given to by a fix: `owner` where that user is root or a member of
// `group` by the lists, else root.
uid_t keeperOf(uid_t owner, gid_t group);

// Whether `gid` may be a unit's group, shared by its members: not root's (whose members may do
// anything), nor a user's own group (one named after a user whose group it is, listing no one else),
// which is that user's alone.
bool mayBeAUnitsGroup(gid_t gid);

// The user's own group, as the lists give it.
std::optional<gid_t> ownGroup(uid_t uid);

// Whether the lists know a group of that name.
bool groupNamed(const QString& name);

// Whether the lists put this program's user in `gid` while the program does not run with it: the
// session began before the user was made a member, and a new log-in gives it.
bool memberAfterLogIn(gid_t gid);

// The administrator's command that puts the user `uid` in the group's list (`gpasswd -a`), quoted to
// be pasted as printed; empty where the lists know no name of hers or of the group (a list names
// both).
QString listingCommand(uid_t uid, gid_t gid);

} // namespace SystemUsers
