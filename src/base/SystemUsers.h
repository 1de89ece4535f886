#pragma once
#include <QString>
#include <optional>
#include <sys/stat.h>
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

// Whether a user is of a group, as far as the program can tell.
enum class Member { Yes, No, CannotTell };

// Whether `uid`, owner of a file of the group `fileGroup` standing in the folder looked at as
// `folder`, is of the group `group`. The one rule for every file of the hospital database, the
// database itself, the files the server keeps beside it and the key file:
// - root is;
// - this program's user is where the program runs with the group;
// - the owner of a file of the group is: only a member (by the lists or by a log-in) or root gives a
//   file the group, and only members make files in a folder that gives every new file its group
//   where others may not write it, but for the folder's owner;
// - else the lists say, where they know the user; a user they do not know cannot be told.
Member ofGroup(uid_t uid, gid_t group, gid_t fileGroup, const struct stat& folder);

} // namespace SystemUsers
