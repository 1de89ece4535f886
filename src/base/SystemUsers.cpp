#include "base/SystemUsers.h"

#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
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

bool runningIn(gid_t gid)
{
    if (::getegid() == gid)
        return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(size_t(std::max(count, 0)));
    const int got = count > 0 ? ::getgroups(count, groups.data()) : 0;
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

namespace {

// The numbers after a field's name on a line of a process's status ("Uid:\t1000\t1000\t...").
std::vector<unsigned long> numbersOf(const QByteArray& status, const QByteArray& field)
{
    std::vector<unsigned long> out;
    const qsizetype at = status.startsWith(field) ? 0 : status.indexOf('\n' + field);
    if (at < 0)
        return out;
    const qsizetype from = at + (at == 0 ? 0 : 1) + field.size();
    const qsizetype end = status.indexOf('\n', from);
    for (const QByteArray& word : status.mid(from, end < 0 ? -1 : end - from).simplified().split(' ')) {
        bool ok = false;
        const unsigned long n = word.toULong(&ok);
        if (ok)
            out.push_back(n);
    }
    return out;
}

} // namespace

bool runsWith(uid_t uid, gid_t gid)
{
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        // Only a process of the user's own is read: its folder is the user's.
        struct stat st {};
        if (::fstatat(::dirfd(proc), entry->d_name, &st, 0) != 0 || st.st_uid != uid)
            continue;
        QFile file(QStringLiteral("/proc/%1/status").arg(QLatin1String(entry->d_name)));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray status = file.read(8192);
        // A process that has ended and waits only to be reaped (or is going) reaches no file.
        const qsizetype state = status.indexOf("\nState:");
        if (state >= 0) {
            const QByteArray code = status.mid(state + 7, 4).trimmed().left(1);
            if (code == "Z" || code == "X")
                continue;
        }
        const auto uids = numbersOf(status, "Uid:");
        const auto gids = numbersOf(status, "Gid:");
        auto groups = numbersOf(status, "Groups:");
        if (!gids.empty())
            groups.push_back(gids.front());
        if (!uids.empty() && uids.front() == uid && std::find(groups.begin(), groups.end(), gid) != groups.end()) {
            found = true;
            break;
        }
    }
    ::closedir(proc);
    return found;
}

Member ofGroup(uid_t uid, gid_t group)
{
    if (uid == 0)
        return Member::Yes;
    if (uid == ::geteuid())
        return runningIn(group) ? Member::Yes : Member::No;
    const std::optional<bool> listed = listedMember(uid, group);
    if (listed == true || runsWith(uid, group))
        return Member::Yes;
    return listed ? Member::No : Member::CannotTell;
}

uid_t keeperOf(uid_t owner, gid_t group) { return ofGroup(owner, group) == Member::Yes ? owner : 0; }

bool memberAfterLogIn(gid_t gid) { return !runningIn(gid) && listedMember(::geteuid(), gid) == true; }

} // namespace SystemUsers
