/*
 * Names what occupies a place from its file mode and link count; the tests run in order and the
 * first match gives the wording.
 */
#include "base/FilePlace.h"

#include <QFile>
#include <climits>
#include <unistd.h>

QString strangerIn(const QByteArray& place, const struct stat& st)
{
    if (S_ISLNK(st.st_mode)) {
        QByteArray target(PATH_MAX, '\0');
        // readlink writes no terminating zero, so only the `size` bytes it reports are decoded; if
        // it fails, the answer is still a link, without its target.
        const ssize_t size = ::readlink(place.constData(), target.data(), size_t(target.size()));
        return size < 0 ? QStringLiteral("a link")
                        : QStringLiteral("a link to %1").arg(QFile::decodeName(target.left(size)));
    }
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("a device");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("a folder");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("a socket");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("something other than a file");
    // Whatever is done to a file with other names is done to it under those names too.
    if (st.st_nlink > 1)
        return QStringLiteral("a second name of another file");
    return {};
}
