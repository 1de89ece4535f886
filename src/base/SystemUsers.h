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

} // namespace SystemUsers
