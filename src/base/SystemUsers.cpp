/*
 * Answers who a user is and which groups they belong to, from the system's user and group lists
 * and, in runningIn, from the process's own credentials. The membership questions build on each
 * other: listedMember reads the lists, ofGroup adds root and the unknown user, and listedOrRoot
 * and keeperOf narrow that to a choice. No result is kept between calls, and a failed lookup of an
 * entry counts the same as an absent one.
 */
#include "base/SystemUsers.h"

#include "base/ShellCommand.h"

#include <algorithm>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace SystemUsers {
namespace {

// The lists' entry of a user, with the buffer its texts live in.
struct Entry
{
    struct passwd entry {};
    // Points at the entry above, whose strings lie in the buffer, so a name must be copied out
    // while the Entry lives.
    struct passwd* found = nullptr;
    std::vector<char> buffer = std::vector<char>(16384);
    explicit Entry(uid_t uid)
    {
        // An unlisted user gives 0 with found null, an error gives another value; both end as
        // null.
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
    // With too little room the call fails and puts the number needed in count: a user in 70 groups
    // gets a second call with room for 70.
    if (::getgrouplist(user.found->pw_name, user.found->pw_gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<size_t>(count));
        if (::getgrouplist(user.found->pw_name, user.found->pw_gid, groups.data(), &count) < 0)
            return false;
    }
    groups.resize(static_cast<size_t>(count));
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

bool runningIn(gid_t gid)
{
    // The list from getgroups need not include the effective group, so that one is compared first.
    if (::getegid() == gid)
        return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(size_t(std::max(count, 0)));
    const int got = count > 0 ? ::getgroups(count, groups.data()) : 0;
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

Member ofGroup(uid_t uid, gid_t group)
{
    if (uid == 0)
        return Member::Yes;
    const std::optional<bool> listed = listedMember(uid, group);
    if (!listed)
        return Member::CannotTell;
    return *listed ? Member::Yes : Member::No;
}

bool listedOrRoot(uid_t uid, gid_t group) { return ofGroup(uid, group) == Member::Yes; }

// An owner the lists do not know counts as no member here, so root is returned.
uid_t keeperOf(uid_t owner, gid_t group) { return listedOrRoot(owner, group) ? owner : 0; }

bool mayBeAUnitsGroup(gid_t gid)
{
    if (gid == 0)
        return false;
    struct group entry {};
    struct group* found = nullptr;
    std::vector<char> buffer(16384);
    // A group that cannot be looked up is not ruled out.
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return true;
    if (found->gr_mem && found->gr_mem[0])
        return true;
    struct passwd user {};
    struct passwd* named = nullptr;
    std::vector<char> userBuffer(16384);
    // With no one listed, group 1001 named "clerk" is ruled out only if a user "clerk" has 1001 as
    // own group.
    return ::getpwnam_r(found->gr_name, &user, userBuffer.data(), userBuffer.size(), &named) != 0 || !named
           || named->pw_gid != gid;
}

std::optional<gid_t> ownGroup(uid_t uid)
{
    const Entry user(uid);
    return user.found ? std::optional<gid_t>(user.found->pw_gid) : std::nullopt;
}

bool groupNamed(const QString& name)
{
    struct group entry {};
    struct group* found = nullptr;
    std::vector<char> buffer(16384);
    const QByteArray bytes = name.toLocal8Bit();
    return ::getgrnam_r(bytes.constData(), &entry, buffer.data(), buffer.size(), &found) == 0 && found;
}

// For an unknown user listedMember is empty, which does not equal true.
bool memberAfterLogIn(gid_t gid) { return !runningIn(gid) && listedMember(::geteuid(), gid) == true; }

QString listingCommand(uid_t uid, gid_t gid)
{
    const QString name = knownName(uid);
    struct group entry {};
    struct group* found = nullptr;
    std::vector<char> buffer(16384);
    if (name.isEmpty() || ::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    // Both names go in as operands, so one with a leading dash is not taken for an option.
    return ShellCommand::line({QStringLiteral("gpasswd"), QStringLiteral("-a")},
                              {name, QString::fromLocal8Bit(found->gr_name)});
}

} // namespace SystemUsers
