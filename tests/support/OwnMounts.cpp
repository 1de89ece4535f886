#include "support/OwnMounts.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

OwnMounts::OwnMounts()
    : outside(::open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC))
    , ready(outside >= 0 && ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
{
}

OwnMounts::~OwnMounts()
{
    if (outside < 0)
        return;
    EXPECT_EQ(::setns(outside, CLONE_NEWNS), 0);
    ::close(outside);
}

bool bindMount(const QString& from, const QString& to)
{
    return ::mount(QFile::encodeName(from).constData(), QFile::encodeName(to).constData(), nullptr, MS_BIND, nullptr)
           == 0;
}

OwnLists::OwnLists(const QByteArray& users, const QByteArray& groups, const QList<QByteArray>& leftOut)
{
    if (!mounts.ready)
        return;
    // The lists as an upper layer over the system's /etc, so that the administrator's own commands
    // (`gpasswd -a`, which puts a new list in the old one's place) work on them as on the system's.
    const QString upper = lists.path() + QStringLiteral("/upper"), work = lists.path() + QStringLiteral("/work");
    if (::mkdir(QFile::encodeName(upper).constData(), 0755) != 0 || ::mkdir(QFile::encodeName(work).constData(), 0700) != 0)
        return;
    // A list keeps the system's file's mode and owners (the shadow lists are not everyone's to read).
    const auto listWith = [&](const char* name, const QByteArray& more) {
        QFile system(QStringLiteral("/etc/") + QLatin1String(name));
        QFile own(upper + u'/' + QLatin1String(name));
        struct stat was;
        if (!system.open(QIODevice::ReadOnly) || ::fstat(system.handle(), &was) != 0 || !own.open(QIODevice::WriteOnly))
            return false;
        QByteArray lines;
        for (const QByteArray& line : system.readAll().split('\n')) {
            const bool named = std::any_of(leftOut.begin(), leftOut.end(),
                                           [&](const QByteArray& left) { return line.startsWith(left + ':'); });
            if (!named && !line.isEmpty())
                lines += line + '\n';
        }
        own.write(lines + more);
        own.close();
        const QByteArray path = QFile::encodeName(own.fileName());
        return ::chown(path.constData(), was.st_uid, was.st_gid) == 0 && ::chmod(path.constData(), was.st_mode & 07777) == 0;
    };
    if (!listWith("passwd", users) || !listWith("group", groups))
        return;
    // A name left out of the lists is left out of their shadows too, where the system keeps them, so
    // that the administrator's commands can make it again.
    QStringList shadows;
    if (!leftOut.isEmpty())
        for (const char* shadow : {"shadow", "gshadow"})
            if (QFileInfo::exists(QStringLiteral("/etc/") + QLatin1String(shadow))) {
                if (!listWith(shadow, {}))
                    return;
                shadows << QLatin1String(shadow);
            }
    const QByteArray options = "lowerdir=/etc,upperdir=" + QFile::encodeName(upper) + ",workdir=" + QFile::encodeName(work);
    ready = ::mount("overlay", "/etc", "overlay", 0, options.constData()) == 0;
    if (!ready)
        ready = bindMount(upper + QStringLiteral("/passwd"), QStringLiteral("/etc/passwd"))
                && bindMount(upper + QStringLiteral("/group"), QStringLiteral("/etc/group"))
                && std::all_of(shadows.begin(), shadows.end(), [&](const QString& shadow) {
                       return bindMount(upper + u'/' + shadow, QStringLiteral("/etc/") + shadow);
                   });
}
