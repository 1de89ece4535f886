#include "base/FileFix.h"

#include "base/FilePlace.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace FileFix {
namespace {

constexpr const char* kToolName = "corvanta-fixfile";

QString modeText(mode_t mode) { return QStringLiteral("%1").arg(unsigned(mode & 07777), 4, 8, QChar(u'0')); }

// A word as a shell takes it whole.
QString shellWord(const QString& word)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./:@%+=,-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    return u'\'' + QString(word).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A user or group given by name or number.
bool userId(const QString& text, uid_t& uid)
{
    bool number = false;
    const uint n = text.toUInt(&number);
    if (number) {
        uid = uid_t(n);
        return true;
    }
    const struct passwd* entry = ::getpwnam(QFile::encodeName(text).constData());
    if (entry)
        uid = entry->pw_uid;
    return entry != nullptr;
}

bool groupId(const QString& text, gid_t& gid)
{
    bool number = false;
    const uint n = text.toUInt(&number);
    if (number) {
        gid = gid_t(n);
        return true;
    }
    const struct group* entry = ::getgrnam(QFile::encodeName(text).constData());
    if (entry)
        gid = entry->gr_gid;
    return entry != nullptr;
}

// The file named, opened to read without following a link or waiting on a FIFO, while it is the
// regular file the program named: looked at first where it stands (nothing is opened that is not a
// regular file), then through what was opened, which must be the same file. -1 with `said` set
// otherwise.
int openNamed(const QString& file, ino_t inode, struct stat& st, QString& said)
{
    const QByteArray name = QFile::encodeName(file);
    const int place = ::open(name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (place < 0) {
        said = errno == ENOENT ? QStringLiteral("nothing stands at %1 any more").arg(file)
                               : QStringLiteral("%1 cannot be looked at: %2").arg(file, systemError(errno));
        return -1;
    }
    struct stat placed {};
    const bool seen = ::fstat(place, &placed) == 0;
    ::close(place);
    if (!seen) {
        said = QStringLiteral("%1 cannot be looked at: %2").arg(file, systemError(errno));
        return -1;
    }
    if (!S_ISREG(placed.st_mode)) {
        said = QStringLiteral("%1 stands at %2 now, not the file the program named").arg(strangerIn(name, placed), file);
        return -1;
    }
    if (placed.st_ino != inode) {
        said = QStringLiteral("another file stands at %1 now (number %2 on its disk, not %3), not the file the "
                              "program named")
                   .arg(file)
                   .arg(qulonglong(placed.st_ino))
                   .arg(qulonglong(inode));
        return -1;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        said = QStringLiteral("%1 cannot be opened: %2").arg(file, systemError(errno));
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !sameFile(st, placed)) {
        ::close(fd);
        said = QStringLiteral("%1 was changed while it was opened").arg(file);
        return -1;
    }
    return fd;
}

// Whether a program holds a lock anywhere on the file at `path` (every connection to a database
// in write-ahead-log mode holds one on the database and one on its log's index while it is open).
// Asked without taking a lock, on a descriptor of this process's own, which holds none.
bool lockedByAProgram(const QByteArray& path, bool& known)
{
    known = true;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    struct flock ask {};
    ask.l_type = F_WRLCK;
    ask.l_whence = SEEK_SET;
    ask.l_start = 0;
    ask.l_len = 0;
    const bool asked = ::fcntl(fd, F_OFD_GETLK, &ask) == 0;
    ::close(fd);
    if (!asked) {
        known = false;
        return false;
    }
    return ask.l_type != F_UNLCK;
}

// The database a log or journal beside it belongs to.
QByteArray databaseOf(const QByteArray& log)
{
    for (const char* suffix : {"-wal", "-journal"})
        if (log.endsWith(suffix))
            return log.chopped(qsizetype(std::strlen(suffix)));
    return {};
}

bool giveTo(int fd, const QString& file, uid_t uid, gid_t gid, mode_t mode, QString& said)
{
    if (::fchown(fd, uid, gid) != 0 || ::fchmod(fd, mode) != 0) {
        said = QStringLiteral("%1 cannot be given: %2").arg(file, systemError(errno));
        return false;
    }
    return true;
}

// A copy of the log open as `from`, of one name, put where `file` stands: written whole and synced
// under a passing name of its own in the same folder first, so that the log's name always stands for
// a whole log, the old one or the copy.
bool copyInPlace(int from, const QString& file, ino_t inode, uid_t uid, gid_t gid, mode_t mode, QString& said)
{
    const QFileInfo info(file);
    const QByteArray folderName = QFile::encodeName(info.absolutePath());
    const int folder = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        said = QStringLiteral("the folder %1 cannot be opened: %2").arg(info.absolutePath(), systemError(errno));
        return false;
    }
    const QByteArray base = QFile::encodeName(info.fileName());
    const QByteArray part = '.' + base + ".corvanta-copy" + QByteArray::number(qint64(::getpid()));
    const int to = ::openat(folder, part.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (to < 0) {
        said = QStringLiteral("no copy of %1 can be made in %2: %3").arg(file, info.absolutePath(), systemError(errno));
        ::close(folder);
        return false;
    }
    int failed = 0;
    std::vector<char> buffer(1 << 16);
    for (off_t at = 0; !failed;) {
        const ssize_t got = ::pread(from, buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 0)
            break;
        if (got < 0) {
            failed = errno;
            break;
        }
        for (ssize_t put = 0; put < got && !failed;) {
            const ssize_t n = ::write(to, buffer.data() + put, size_t(got - put));
            if (n > 0)
                put += n;
            else if (n == 0 || errno != EINTR)
                failed = n < 0 ? errno : EIO;
        }
        at += got;
    }
    if (!failed && (::fsync(to) != 0 || ::fchown(to, uid, gid) != 0 || ::fchmod(to, mode) != 0))
        failed = errno;
    const bool whole = !failed;
    struct stat still {};
    // The log's name must still stand for the log copied: a file put there meanwhile is left.
    const bool same = ::fstatat(folder, base.constData(), &still, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(still.st_mode)
                      && still.st_ino == inode;
    if (whole && same && ::renameat(folder, part.constData(), folder, base.constData()) == 0) {
        ::fsync(folder);
        ::close(to);
        ::close(folder);
        return true;
    }
    said = !whole  ? QStringLiteral("no copy of %1 could be written: %2").arg(file, systemError(failed))
           : !same ? QStringLiteral("another file was put at %1 while it was copied").arg(file)
                   : QStringLiteral("the copy of %1 cannot be put in its place: %2").arg(file, systemError(errno));
    ::unlinkat(folder, part.constData(), 0);
    ::close(to);
    ::close(folder);
    return false;
}

} // namespace

QString toolPath()
{
    QByteArray self(PATH_MAX, '\0');
    const ssize_t size = ::readlink("/proc/self/exe", self.data(), size_t(self.size()));
    QString folder = size > 0 ? QFileInfo(QFile::decodeName(self.left(size))).absolutePath() : QString();
    if (folder.isEmpty() && QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath();
    const QString beside = folder + u'/' + QLatin1String(kToolName);
    return !folder.isEmpty() && QFileInfo::exists(beside) ? beside : QString::fromLatin1(kToolName);
}

QString command(const Ask& ask)
{
    QStringList words{toolPath()};
    if (ask.copy)
        words << QStringLiteral("--copy-in-place");
    words << QStringLiteral("--inode") << QString::number(qulonglong(ask.inode)) << QStringLiteral("--owner") << ask.owner
          << QStringLiteral("--group") << ask.group << QStringLiteral("--mode") << modeText(ask.mode) << ask.file;
    for (QString& word : words)
        word = shellWord(word);
    return words.join(u' ');
}

bool looksLikeALog(int fd)
{
    unsigned char head[8] = {};
    if (::pread(fd, head, sizeof head, 0) != ssize_t(sizeof head))
        return false;
    static const unsigned char journal[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    const quint32 wal = (quint32(head[0]) << 24) | (quint32(head[1]) << 16) | (quint32(head[2]) << 8) | head[3];
    return (wal & ~1u) == 0x377f0682u || std::memcmp(head, journal, sizeof journal) == 0;
}

QString apply(const Ask& ask)
{
    uid_t uid = 0;
    gid_t gid = 0;
    if (!userId(ask.owner, uid))
        return QStringLiteral("Nothing was done: the system knows no user %1.").arg(ask.owner);
    if (!groupId(ask.group, gid))
        return QStringLiteral("Nothing was done: the system knows no group %1.").arg(ask.group);
    if (ask.mode & ~mode_t(0777))
        return QStringLiteral("Nothing was done: mode %1 gives more than reading and writing.").arg(modeText(ask.mode));
    struct stat st {};
    QString said;
    const int fd = openNamed(ask.file, ask.inode, st, said);
    if (fd < 0)
        return QStringLiteral("Nothing was done: %1. Start the program again to be told what stands there.").arg(said);
    bool done = false;
    if (!ask.copy) {
        if (st.st_nlink != 1)
            said = QStringLiteral("%1 has %2 names on its disk now").arg(ask.file).arg(qulonglong(st.st_nlink));
        else
            done = giveTo(fd, ask.file, uid, gid, ask.mode, said);
    } else {
        const QByteArray file = QFile::encodeName(ask.file);
        const QByteArray database = databaseOf(file);
        bool known = true, knownIndex = true;
        const auto inUse = [&] {
            const bool open = lockedByAProgram(database, known);
            return lockedByAProgram(database + "-shm", knownIndex) || open;
        };
        if (database.isEmpty())
            said = QStringLiteral("%1 is no database's log or journal by its name").arg(ask.file);
        else if (!looksLikeALog(fd))
            said = QStringLiteral("%1 does not begin as a database's log or journal does, so it holds no work of the "
                                  "database; remove this name of it (rm %2)")
                       .arg(ask.file, shellWord(ask.file));
        else if (inUse())
            said = QStringLiteral("a program still has the database %1 open; stop every workstation first")
                       .arg(QFile::decodeName(database));
        else if (!known || !knownIndex)
            said = QStringLiteral("whether a program still has the database %1 open cannot be told")
                       .arg(QFile::decodeName(database));
        else if (st.st_nlink == 1)
            done = giveTo(fd, ask.file, uid, gid, ask.mode, said);
        else
            done = copyInPlace(fd, ask.file, ask.inode, uid, gid, ask.mode, said);
    }
    ::close(fd);
    if (done)
        return {};
    return QStringLiteral("Nothing was done: %1.").arg(said);
}

} // namespace FileFix
