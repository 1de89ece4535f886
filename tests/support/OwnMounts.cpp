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
    const auto listWith = [&](const char* name, const QByteArray& more) {
        QFile system(QStringLiteral("/etc/") + QLatin1String(name));
        QFile own(lists.path() + u'/' + QLatin1String(name));
        if (!system.open(QIODevice::ReadOnly) || !own.open(QIODevice::WriteOnly))
            return false;
        const QByteArray lines = system.readAll();
        own.write(lines + (lines.endsWith('\n') || lines.isEmpty() ? "" : "\n") + more);
        own.close();
        return ::chmod(QFile::encodeName(own.fileName()).constData(), 0644) == 0
               && bindMount(own.fileName(), QStringLiteral("/etc/") + QLatin1String(name));
    };
    ready = listWith("passwd", users) && listWith("group", groups);
}
