#include "base/SystemUsers.h"

#include <algorithm>
#include <grp.h>
#include <pwd.h>
#include <vector>

namespace SystemUsers {
namespace {

// The lists' entry of a user, with the buffer its texts live in.
struct Entry
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer = std::vector<char>(16384);
    explicit Entry(uid_t uid)
    {
        if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0)
            found = nullptr;
    }
};

} // namespace

QString knownName(uid_t uid)
{
    const Entry user(uid);
    return user.found ? QString::fromLocal8Bit(user.found->pw_name) : QString();
}

QString userWord(uid_t uid)
{
    const QString name = knownName(uid);
    return name.isEmpty() ? QString::number(uid) : name;
}

QString groupWord(gid_t gid)
{
    struct group entry {};
    struct group* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->gr_name);
    return QString::number(gid);
}

std::optional<bool> listedMember(uid_t uid, gid_t gid)
{
    const Entry user(uid);
    if (!user.found)
        return std::nullopt;
    if (user.found->pw_gid == gid)
        return true;
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    if (::getgrouplist(user.found->pw_name, user.found->pw_gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<size_t>(count));
        if (::getgrouplist(user.found->pw_name, user.found->pw_gid, groups.data(), &count) < 0)
            return false;
    }
    groups.resize(static_cast<size_t>(count));
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

} // namespace SystemUsers
