/*
 * Walks a folder once and unlinks the passing files whose lock can be taken at once. A name must
 * pass the caller's test, then the checks on its metadata, then the lock; a failure at any step
 * leaves that file and moves on to the next.
 */
#include "base/LeftoverParts.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LeftoverParts {
namespace {

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

} // namespace

void removeUnheld(int folder, const std::function<bool(const QByteArray& name)>& isPart, int access)
{
    // Opened anew so that reading does not move the caller's descriptor and closedir does not
    // close it.
    DIR* dir = ::fdopendir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!isPart(name))
            continue;
        struct stat named {};
        if (::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)
            || named.st_uid != ::geteuid() || named.st_nlink != 1)
            continue;
        // Without O_NONBLOCK, a pipe put under the name since the check could hang the open.
        const int fd = ::openat(folder, name.constData(), access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {}, still {};
        // Still the file under that name once it is held: only that is removed.
        if (::fstat(fd, &held) == 0 && sameFile(held, named) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(folder, name.constData(), &still, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(still, held))
            ::unlinkat(folder, name.constData(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace LeftoverParts
