#pragma once
// Mounts a test makes for itself: the system's lists of users and groups as the test wants them, a
// file or a folder bound at a second path. Mounting takes root.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// A mount namespace of the test's own, which the programs it starts share: nothing outside sees
// the mounts made in it, and they are gone with it.
struct OwnMounts
{
    OwnMounts();
    ~OwnMounts();
    OwnMounts(const OwnMounts&) = delete;
    OwnMounts& operator=(const OwnMounts&) = delete;
    int outside;
    bool ready;
};

// Binds `from` at `to`.
bool bindMount(const QString& from, const QString& to);

// The system's lists as the test wants them: /etc/passwd and /etc/group with the lines `users` and
// `groups` added ("wardone:x:61101:61101::/nonexistent:/usr/sbin/nologin\n"), in mounts of the
// test's own: an overlay on /etc, so that the administrator's commands change them as they would the
// system's. The names in `leftOut` are taken out of them: a test that wants a system without a user or
// group (the one the set-up names) has it even on a machine where an administrator made one.
struct OwnLists
{
    OwnLists(const QByteArray& users, const QByteArray& groups, const QList<QByteArray>& leftOut = {});
    OwnMounts mounts;
    QTemporaryDir lists;
    bool ready = false;
};
