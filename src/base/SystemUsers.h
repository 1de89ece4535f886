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
// (a log-in may give a group no list names).
bool runningIn(gid_t gid);

// Whether a program of the user `uid` runs now with the group `gid` (a log-in gives its session
// the groups it grants, which no list may name), as the system's table of processes shows them to
// this one: a program's real user, and its real group or a further one.
bool runsWith(uid_t uid, gid_t gid);

// Whether a user is of a group, as far as the program can tell.
enum class Member { Yes, No, CannotTell };

// Whether `uid` is of the group `group`. The one rule for every file of the hospital database, the
// database itself, the files the server keeps beside it, the folders on its way and the key file:
// - root is;
// - this program's user is where the program runs with the group;
// - a user the lists put in the group is;
// - any other is one while a program of that user runs with the group (a member by log-in); else
//   a user the lists know is not, and one they do not know cannot be told.
// The group a file has says nothing: root may give any user's file any group.
Member ofGroup(uid_t uid, gid_t group);

// Who a file of the database is given to by a fix: `owner` where that user is known to be of
// `group`, else root. A user the program cannot tell from a member is never given a file.
uid_t keeperOf(uid_t owner, gid_t group);

// Whether the lists put this program's user in `gid` while the program does not run with it: the
// session began before the user was made a member, and a new log-in gives it.
bool memberAfterLogIn(gid_t gid);

} // namespace SystemUsers
