#include "support/OwnMounts.h"

#include <QFile>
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

OwnLists::OwnLists(const QByteArray& users, const QByteArray& groups)
{
    if (!mounts.ready)
        return;
    // The lists as an upper layer over the system's /etc, so that the administrator's own commands
    // (`gpasswd -a`, which puts a new list in the old one's place) work on them as on the system's.
    const QString upper = lists.path() + QStringLiteral("/upper"), work = lists.path() + QStringLiteral("/work");
    if (::mkdir(QFile::encodeName(upper).constData(), 0755) != 0 || ::mkdir(QFile::encodeName(work).constData(), 0700) != 0)
        return;
    const auto listWith = [&](const char* name, const QByteArray& more) {
        QFile system(QStringLiteral("/etc/") + QLatin1String(name));
        QFile own(upper + u'/' + QLatin1String(name));
        if (!system.open(QIODevice::ReadOnly) || !own.open(QIODevice::WriteOnly))
            return false;
        const QByteArray lines = system.readAll();
        own.write(lines + (lines.endsWith('\n') || lines.isEmpty() ? "" : "\n") + more);
        own.close();
        return ::chmod(QFile::encodeName(own.fileName()).constData(), 0644) == 0;
    };
    if (!listWith("passwd", users) || !listWith("group", groups))
        return;
    const QByteArray options = "lowerdir=/etc,upperdir=" + QFile::encodeName(upper) + ",workdir=" + QFile::encodeName(work);
    ready = ::mount("overlay", "/etc", "overlay", 0, options.constData()) == 0;
    if (!ready)
        ready = bindMount(upper + QStringLiteral("/passwd"), QStringLiteral("/etc/passwd"))
                && bindMount(upper + QStringLiteral("/group"), QStringLiteral("/etc/group"));
}
