#include "base/FileFix.h"

#include "base/FilePlace.h"
#include "base/ShellCommand.h"
#include "base/SystemUsers.h"
#include "base/modEncryption.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <utility>
#include <vector>

namespace FileFix {
namespace {

constexpr const char* kToolName = "corvanta-fixfile";

QString modeText(mode_t mode) { return QStringLiteral("%1").arg(unsigned(mode & 07777), 4, 8, QChar(u'0')); }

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

// A descriptor closed when it goes.
struct Fd
{
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&& other) noexcept
    {
        std::swap(fd, other.fd);
        return *this;
    }
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    explicit operator bool() const { return fd >= 0; }
};

// The folder of the file named, reached from the root one folder at a time without following a
// link (a member who may rename in a folder on the way could put a link there meanwhile, leading
// to a file of the same number on another disk), open to work in; its last name in `name`. The
// start names the file with every link on the way followed, so a link on the way is no place of it.
Fd openFolderOf(const QString& file, QByteArray& name, QString& said)
{
    const QByteArray path = QFile::encodeName(file);
    if (!path.startsWith('/')) {
        said = QStringLiteral("%1 is not named by its whole path, as the start names it").arg(file);
        return {};
    }
    QList<QByteArray> parts = path.split('/');
    parts.removeAll(QByteArray());
    if (parts.isEmpty() || parts.contains("..") || parts.contains(".")) {
        said = QStringLiteral("%1 is not named by its whole path, as the start names it").arg(file);
        return {};
    }
    name = parts.takeLast();
    Fd folder(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    QByteArray reached;
    for (const QByteArray& part : std::as_const(parts)) {
        reached += '/' + part;
        Fd next(::openat(folder.fd, part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next) {
            const int error = errno;
            struct stat st {};
            const bool seen = ::fstatat(folder.fd, part.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
            said = seen && !S_ISDIR(st.st_mode)
                       ? QStringLiteral("%1 stands at %2 on the way to %3, not a folder")
                             .arg(strangerIn(reached, st), QFile::decodeName(reached), file)
                       : QStringLiteral("the folder %1 cannot be opened: %2").arg(QFile::decodeName(reached), systemError(error));
            return {};
        }
        folder = std::move(next);
    }
    return folder;
}

// The file `name` in `folder`, opened to read without following a link or waiting on a FIFO, while
// it is the regular file the program named (its disk and number): looked at first where it stands
// (nothing is opened that is not a regular file), then through what was opened, which must be the
// same file. An empty descriptor with `said` set otherwise.
Fd openNamed(int folder, const QByteArray& name, const QString& file, const Ask& ask, struct stat& st, QString& said)
{
    struct stat placed {};
    if (::fstatat(folder, name.constData(), &placed, AT_SYMLINK_NOFOLLOW) != 0) {
        said = errno == ENOENT ? QStringLiteral("nothing stands at %1 any more").arg(file)
                               : QStringLiteral("%1 cannot be looked at: %2").arg(file, systemError(errno));
        return {};
    }
    if (!S_ISREG(placed.st_mode)) {
        said = QStringLiteral("%1 stands at %2 now, not the file the program named")
                   .arg(strangerIn(QFile::encodeName(file), placed), file);
        return {};
    }
    if (placed.st_dev != ask.device || placed.st_ino != ask.inode) {
        said = QStringLiteral("another file stands at %1 now (number %2 on disk %3, not %4 on disk %5), not the file "
                              "the program named")
                   .arg(file, QString::number(qulonglong(placed.st_ino)), QString::number(qulonglong(placed.st_dev)),
                        QString::number(qulonglong(ask.inode)), QString::number(qulonglong(ask.device)));
        return {};
    }
    Fd fd(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        said = QStringLiteral("%1 cannot be opened: %2").arg(file, systemError(errno));
        return {};
    }
    if (::fstat(fd.fd, &st) != 0 || !sameFile(st, placed)) {
        said = QStringLiteral("%1 was changed while it was opened").arg(file);
        return {};
    }
    return fd;
}

// The database a log or journal beside it belongs to, by its name.
QByteArray databaseOf(const QByteArray& log)
{
    for (const char* suffix : {"-wal", "-journal"})
        if (log.endsWith(suffix) && log.size() > qsizetype(std::strlen(suffix)))
            return log.chopped(qsizetype(std::strlen(suffix)));
    return {};
}

// The database whose locks keep workstations off a file of the hospital's while the tool moves it:
// the file's own database where it is one of the files beside it, the file itself otherwise; none
// for the key file, which no workstation holds.
QByteArray heldDatabaseOf(const QByteArray& name)
{
    if (name.endsWith(".AccessCode.conf"))
        return {};
    if (name.endsWith("-shm"))
        return name.chopped(4);
    const QByteArray database = databaseOf(name);
    return database.isEmpty() ? name : database;
}

// The bytes the server locks in a database file to read it (its pending byte, its reserved byte and
// its readers' range), and in its log's index the bytes of the index's locks and the one every
// connection holds while it is open. A write lock on them is what a writer folding the log in holds:
// a workstation that starts meanwhile waits for it at its first read, before it opens the log, and
// one that has the database open already keeps the lock from being taken.
constexpr off_t kDatabaseLocks = 0x40000000;
constexpr off_t kDatabaseLocksSize = 512;
constexpr off_t kIndexLocks = 120;
constexpr off_t kIndexLocksSize = 9;

enum class Locked { Held, InUse, Failed };

Locked lockWhole(int fd, off_t start, off_t size, int& error)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = size;
    // An open file description's lock, so that nothing else this process opens lets go of it.
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return Locked::Held;
    error = errno;
    return error == EAGAIN || error == EACCES ? Locked::InUse : Locked::Failed;
}

// What a workstation's start meets first, held from the tool's check to its last step: the
// database's locks and its log's index's, so that no workstation opens the database (and writes to
// the log) in between. Taking them is the check that no program has the database open.
struct Hold
{
    Fd database, index;

    bool take(int folder, const QByteArray& name, const QString& databaseText, QString& said)
    {
        const auto inUse = [&] {
            said = QStringLiteral("a program still has the database %1 open; stop every workstation first").arg(databaseText);
            return false;
        };
        const auto unknown = [&](int error) {
            said = QStringLiteral("whether a program still has the database %1 open cannot be told: %2")
                       .arg(databaseText, systemError(error));
            return false;
        };
        database = Fd(::openat(folder, name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat st {};
        if (!database || ::fstat(database.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            said = QStringLiteral("the database %1 is no file the tool can open: %2")
                       .arg(databaseText, database ? QStringLiteral("not a regular file") : systemError(errno));
            return false;
        }
        int error = 0;
        switch (lockWhole(database.fd, kDatabaseLocks, kDatabaseLocksSize, error)) {
        case Locked::Held: break;
        case Locked::InUse: return inUse();
        case Locked::Failed: return unknown(error);
        }
        // The name must still stand for the file locked: the lock on another file holds no one back.
        struct stat named {};
        if (::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(named, st)) {
            said = QStringLiteral("the database %1 was replaced while the tool looked at it").arg(databaseText);
            return false;
        }
        const QByteArray indexName = name + "-shm";
        index = Fd(::openat(folder, indexName.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!index)
            return errno == ENOENT || errno == ELOOP || unknown(errno);
        if (::fstat(index.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            index = Fd();
            return true;
        }
        switch (lockWhole(index.fd, kIndexLocks, kIndexLocksSize, error)) {
        case Locked::Held: return true;
        case Locked::InUse: return inUse();
        case Locked::Failed: return unknown(error);
        }
        return false;
    }
};

// A process that has a file open, or mapped, and the user it runs as.
struct Holder
{
    pid_t pid;
    uid_t uid;
};

// Every other process that has the file looked at as `file` open or mapped, as the system's table of
// processes shows it: a running program goes on reading and writing it through its own handle,
// whatever is done to its name or its owner. (Only root sees every process's.)
std::vector<Holder> holdersOf(const struct stat& file)
{
    std::vector<Holder> out;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return out;
    const QByteArray device = QByteArray::number(major(file.st_dev), 16).rightJustified(2, '0') + ':'
                              + QByteArray::number(minor(file.st_dev), 16).rightJustified(2, '0');
    const QByteArray inode = QByteArray::number(quint64(file.st_ino));
    while (const dirent* entry = ::readdir(proc)) {
        bool number = false;
        const pid_t pid = pid_t(QByteArray(entry->d_name).toInt(&number));
        if (!number || pid == ::getpid())
            continue;
        const QByteArray base = "/proc/" + QByteArray(entry->d_name);
        bool holds = false;
        if (DIR* fds = ::opendir((base + "/fd").constData())) {
            while (const dirent* fd = ::readdir(fds)) {
                struct stat st {};
                if (fd->d_name[0] != '.' && ::stat((base + "/fd/" + fd->d_name).constData(), &st) == 0
                    && sameFile(st, file)) {
                    holds = true;
                    break;
                }
            }
            ::closedir(fds);
        }
        // "7f3c1c000000-7f3c1c008000 rw-s 00000000 fe:01 1234 /srv/unit/hospital.sqlite-shm"
        QFile maps(QFile::decodeName(base + "/maps"));
        if (!holds && maps.open(QIODevice::ReadOnly))
            for (const QByteArray& line : maps.readAll().split('\n')) {
                const QList<QByteArray> f = line.simplified().split(' ');
                if (f.size() >= 5 && f[3] == device && f[4] == inode) {
                    holds = true;
                    break;
                }
            }
        if (!holds)
            continue;
        uid_t uid = uid_t(-1);
        QFile status(QFile::decodeName(base + "/status"));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("Uid:")) {
                    const QList<QByteArray> ids = line.simplified().split(' ');
                    if (ids.size() >= 3)
                        uid = uid_t(ids[2].toUInt());
                }
        out.push_back({pid, uid});
    }
    ::closedir(proc);
    return out;
}

// The programs that hold `file` (looked at as `st`), as the tool's sentence names them, with the
// command that ends them; empty where none does. Only those `counts` picks are named.
QString heldBy(const struct stat& st, const std::function<bool(uid_t)>& counts, QString& ending)
{
    QStringList held, pids;
    for (const Holder& h : holdersOf(st))
        if (counts(h.uid)) {
            held << QStringLiteral("process %1 of %2").arg(h.pid).arg(SystemUsers::userWord(h.uid));
            pids << QString::number(h.pid);
        }
    ending = pids.isEmpty() ? QString() : ShellCommand::line(QStringList{QStringLiteral("kill")} + pids);
    return held.join(QStringLiteral(", "));
}

bool giveTo(int fd, const QString& file, uid_t uid, gid_t gid, mode_t mode, QString& said)
{
    if (::fchown(fd, uid, gid) != 0 || ::fchmod(fd, mode) != 0) {
        said = QStringLiteral("%1 cannot be given: %2").arg(file, systemError(errno));
        return false;
    }
    return true;
}

// Writes the whole of `from` into `to`; 0, else why not.
int copyAll(int from, int to)
{
    std::vector<char> buffer(1 << 16);
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(from, buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        for (ssize_t put = 0; put < got;) {
            const ssize_t n = ::write(to, buffer.data() + put, size_t(got - put));
            if (n > 0)
                put += n;
            else if (n == 0 || errno != EINTR)
                return n < 0 ? errno : EIO;
        }
        at += got;
    }
}

// A folder of the tool's own beside the log, this user's alone (no member may enter it, put anything
// in it or take anything out), where the copy is made and kept until it takes the log's name: no
// one reaches the copy by a name before it is in place. Its name is new each time, so nothing a
// member put beside the log stands in its way. Removed, with what is left in it, when it goes.
struct OwnFolder
{
    int parent = -1;
    QByteArray name;
    Fd fd;
    struct stat st {};
    const char* copyName = "copy";
    // What may be removed with it: the copy, or the old log swapped out (whose other names keep it).
    std::vector<struct stat> ours;

    bool make(int folder, const QByteArray& log, const QString& folderText, QString& said)
    {
        parent = folder;
        int error = 0;
        for (int attempt = 0; attempt < 16; ++attempt) {
            unsigned char random[8] = {};
            if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) {
                error = errno;
                break;
            }
            name = '.' + log + ".corvanta-copy-" + QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex();
            if (::mkdirat(folder, name.constData(), 0700) == 0) {
                error = 0;
                break;
            }
            error = errno;
            if (error != EEXIST)
                break;
        }
        if (error) {
            said = QStringLiteral("no folder for the copy can be made in %1 (%2): %3")
                       .arg(folderText, QFile::decodeName(name), systemError(error));
            name.clear();
            return false;
        }
        fd = Fd(::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        // Between its making and its opening a member may have put a folder of her own at its name.
        // (A folder that gives its group to every new folder gives it its set-group-ID bit too.)
        if (!fd || ::fstat(fd.fd, &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 0777) != 0700) {
            said = QStringLiteral("the folder the tool made for the copy in %1 was replaced").arg(folderText);
            fd = Fd();
            name.clear();
            return false;
        }
        return true;
    }

    // A second copy, of the key file beside a backup restored.
    const char* keyName = "key";

    ~OwnFolder()
    {
        if (!fd)
            return;
        struct stat named {};
        for (const char* left : {copyName, keyName})
            if (::fstatat(fd.fd, left, &named, AT_SYMLINK_NOFOLLOW) == 0
                && std::any_of(ours.begin(), ours.end(), [&](const struct stat& o) { return sameFile(o, named); }))
                ::unlinkat(fd.fd, left, 0);
        if (::fstatat(parent, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(named, st))
            ::unlinkat(parent, name.constData(), AT_REMOVEDIR);
    }
};

// Swaps the copy with what stands at the log's name, in one step; where the filesystem cannot,
// puts the copy there, over what stands there.
bool putInPlace(const OwnFolder& own, int folder, const QByteArray& log, bool& exchanged)
{
    exchanged = ::renameat2(own.fd.fd, own.copyName, folder, log.constData(), RENAME_EXCHANGE) == 0;
    if (exchanged)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    return ::renameat(own.fd.fd, own.copyName, folder, log.constData()) == 0;
}

// A copy of the log open as `from` (looked at as `st`), of one name, put at its name `log` in
// `folder`: written whole, synced and given its owner, group and mode in a folder of the tool's own,
// then swapped with the log, so that the log's name always stands for a whole log, the old one or
// the copy. It goes in only where that name still stands for the log copied and the log was not
// written meanwhile: a member's file put at the name is left there, and the copy taken back.
bool copyInPlace(int from, const struct stat& st, int folder, const QByteArray& log, const QString& file, uid_t uid,
                 gid_t gid, mode_t mode, QString& said, bool& changed)
{
    const QString folderText = QFileInfo(file).absolutePath();
    OwnFolder own;
    if (!own.make(folder, log, folderText, said))
        return false;
    const Fd to(::openat(own.fd.fd, own.copyName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!to) {
        said = QStringLiteral("no copy of %1 can be made: %2").arg(file, systemError(errno));
        return false;
    }
    struct stat copy {}, after {}, named {};
    if (::fstat(to.fd, &copy) == 0)
        own.ours.push_back(copy);
    own.ours.push_back(st);
    int failed = copyAll(from, to.fd);
    if (!failed && (::fchown(to.fd, uid, gid) != 0 || ::fchmod(to.fd, mode) != 0 || ::fsync(to.fd) != 0))
        failed = errno;
    if (failed) {
        said = QStringLiteral("no copy of %1 could be written: %2").arg(file, systemError(failed));
        return false;
    }
    if (::fstat(from, &after) != 0) {
        said = QStringLiteral("the copy of %1 cannot be looked at: %2").arg(file, systemError(errno));
        return false;
    }
    if (after.st_size != st.st_size || after.st_mtim.tv_sec != st.st_mtim.tv_sec
        || after.st_mtim.tv_nsec != st.st_mtim.tv_nsec) {
        said = QStringLiteral("%1 was written while it was copied: a program works on the database; stop every "
                              "workstation first")
                   .arg(file);
        return false;
    }
    const QString replaced = QStringLiteral("another file was put at %1 while it was copied; it was left there").arg(file);
    if (::fstatat(folder, log.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(named, st)) {
        said = replaced;
        return false;
    }
    bool exchanged = false;
    if (!putInPlace(own, folder, log, exchanged)) {
        said = QStringLiteral("the copy of %1 cannot be put in its place: %2").arg(file, systemError(errno));
        return false;
    }
    // What the copy was swapped with must be the log: anything else a member put at its name in the
    // last moment goes back there, and the copy is taken back.
    struct stat out {};
    if (exchanged && (::fstatat(own.fd.fd, own.copyName, &out, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(out, st))) {
        const bool back = ::renameat2(own.fd.fd, own.copyName, folder, log.constData(), RENAME_EXCHANGE) == 0;
        changed = !back;
        said = back ? replaced
                    : QStringLiteral("another file was put at %1 while it was copied, and the copy, put in its place, "
                                     "cannot be taken back: %2")
                          .arg(file, systemError(errno));
        return false;
    }
    changed = true;
    if (::fsync(own.fd.fd) != 0 || ::fsync(folder) != 0) {
        said = QStringLiteral("the copy of %1 was put in its place, but the disk did not confirm it: %2")
                   .arg(file, systemError(errno));
        return false;
    }
    if (::fstatat(folder, log.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(named, copy)) {
        said = QStringLiteral("the copy of %1 was put in its place, but something else stands there now").arg(file);
        return false;
    }
    return true;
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

QString asideName(const QString& file, ino_t inode)
{
    return file + QStringLiteral(".set-aside-") + QString::number(qulonglong(inode));
}

QString command(const Ask& ask)
{
    QStringList words{toolPath()};
    if (ask.aside) {
        words << QStringLiteral("--set-aside") << QStringLiteral("--device") << QString::number(qulonglong(ask.device))
              << QStringLiteral("--inode") << QString::number(qulonglong(ask.inode));
        return ShellCommand::line(words, {ask.file});
    }
    if (ask.setUp) {
        words << QStringLiteral("--set-up") << QStringLiteral("--group") << ask.group;
        if (!ask.restore.isEmpty())
            words << QStringLiteral("--restore") << ask.restore;
        if (ask.inode)
            words << QStringLiteral("--device") << QString::number(qulonglong(ask.device)) << QStringLiteral("--inode")
                  << QString::number(qulonglong(ask.inode));
        return ShellCommand::line(words, {ask.file});
    }
    if (ask.copy)
        words << QStringLiteral("--copy-in-place");
    words << QStringLiteral("--device") << QString::number(qulonglong(ask.device)) << QStringLiteral("--inode")
          << QString::number(qulonglong(ask.inode)) << QStringLiteral("--owner") << ask.owner;
    if (!ask.group.isEmpty())
        words << QStringLiteral("--group") << ask.group;
    words << QStringLiteral("--mode") << modeText(ask.mode);
    return ShellCommand::line(words, {ask.file});
}

QString setUpCommand(const QString& database, const QString& group, const struct stat* st)
{
    Ask ask{database};
    ask.setUp = true;
    ask.group = group;
    if (st) {
        ask.device = st->st_dev;
        ask.inode = st->st_ino;
    }
    return command(ask);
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

namespace {

// Opens the folder of the file asked about and, in it, the file of that one name, as the start
// named it; false with the reason in `said` where either is not what was named.
bool openAsked(const Ask& ask, Fd& folder, QByteArray& name, Fd& fd, struct stat& st, QString& said)
{
    folder = openFolderOf(ask.file, name, said);
    if (!folder)
        return false;
    fd = openNamed(folder.fd, name, ask.file, ask, st, said);
    return bool(fd);
}

// Moves the file named aside to its own name, root's alone; taken back where what was moved is not
// the file named (put at its name in the last moment).
QString setAside(const Ask& ask)
{
    QString said;
    QByteArray name;
    Fd folder, fd;
    struct stat st {};
    if (!openAsked(ask, folder, name, fd, st, said))
        return QStringLiteral("Nothing was done: %1. Start the program again to be told what stands there.").arg(said);
    const QString asideFile = asideName(ask.file, st.st_ino);
    const QByteArray aside = name + ".set-aside-" + QByteArray::number(qulonglong(st.st_ino));
    // A program that has the file open goes on reading and writing it by its own handle: moved, its
    // work would go where no workstation looks for it again. The database's locks are held from the
    // look to the move, so that no workstation opens it meanwhile.
    Hold hold;
    const QByteArray database = heldDatabaseOf(name);
    struct stat databaseSt {};
    if (!database.isEmpty() && ::fstatat(folder.fd, database.constData(), &databaseSt, AT_SYMLINK_NOFOLLOW) == 0
        && !hold.take(folder.fd, database, QFileInfo(ask.file).absolutePath() + u'/' + QFile::decodeName(database), said))
        return QStringLiteral("Nothing was done: %1.").arg(said);
    QString ending;
    if (const QString held = heldBy(st, [](uid_t) { return true; }, ending); !held.isEmpty())
        return QStringLiteral("Nothing was done: %1 is open in a running program (%2); stop it first.").arg(ask.file, held);
    if (!giveTo(fd.fd, ask.file, 0, 0, 0600, said))
        return QStringLiteral("Nothing was done: %1.").arg(said);
    if (::renameat2(folder.fd, name.constData(), folder.fd, aside.constData(), RENAME_NOREPLACE) != 0)
        return QStringLiteral("Not done as asked: %1 was made root's alone, but cannot be moved to %2: %3.")
            .arg(ask.file, asideFile, systemError(errno));
    struct stat moved {};
    if (::fstatat(folder.fd, aside.constData(), &moved, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(moved, st)) {
        ::fsync(folder.fd);
        return {};
    }
    const bool back = ::renameat2(folder.fd, aside.constData(), folder.fd, name.constData(), RENAME_NOREPLACE) == 0;
    return back ? QStringLiteral("Nothing was done: another file was put at %1 while it was moved; it was left there.")
                      .arg(ask.file)
                : QStringLiteral("Not done as asked: another file was put at %1 while it was moved, and it stands at %2 "
                                 "now.")
                      .arg(ask.file, asideFile);
}

// The hospital's files in its folder, by what follows the database's name, and the mode each keeps:
// the set-up makes the database and the files its log is kept in where they are missing, and never
// a journal, which the server makes only for a moment.
struct KeptFile
{
    const char* suffix;
    mode_t mode;
    bool made;
};
constexpr KeptFile kKeptFiles[] = {
    {"", 0660, true}, {"-wal", 0660, true}, {"-shm", 0660, true}, {"-journal", 0660, false}, {".AccessCode.conf", 0640, false}};

// A file of the hospital's as the set-up found it.
struct Found
{
    const KeptFile* kept;
    QByteArray name;
    QString file;
    bool there = false;
    struct stat st {};
};

// Writes a whole copy of `from` as `name` in `folder`, new, synced, given its owner, group and mode.
bool copyInto(int from, int folder, const char* name, uid_t uid, gid_t gid, mode_t mode, struct stat& made, int& error)
{
    const Fd to(::openat(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    error = to ? copyAll(from, to.fd) : errno;
    if (!error && (::fchown(to.fd, uid, gid) != 0 || ::fchmod(to.fd, mode) != 0 || ::fsync(to.fd) != 0))
        error = errno;
    if (!error && ::fstat(to.fd, &made) != 0)
        error = errno;
    return !error;
}

// Puts the backup `ask.restore` (and the key file beside it, where one stands) in the place of the
// hospital's database, with every workstation stopped: the database's locks are held throughout and
// no program may hold any of its files. What stood there (the database, its log, its journal, the
// key file the backup replaces) is moved aside first, root's alone, kept.
QString restoreBackup(const Ask& ask, int folder, const QByteArray& name, std::vector<Found>& found, uid_t keeper,
                      gid_t gid, Hold& hold)
{
    QString said;
    const QString folderText = QFileInfo(ask.file).absolutePath();
    if (found[0].there && !hold.take(folder, name, ask.file, said))
        return QStringLiteral("Nothing was done: %1.").arg(said);
    for (const Found& f : found) {
        QString ending;
        if (const QString held = heldBy(f.st, [](uid_t) { return true; }, ending); f.there && !held.isEmpty())
            return QStringLiteral("Nothing was done: %1 is open in a running program (%2); stop every workstation "
                                  "first.")
                .arg(f.file, held);
    }
    const Fd backup(::open(QFile::encodeName(ask.restore).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat backupSt {};
    char head[16] = {};
    if (!backup || ::fstat(backup.fd, &backupSt) != 0 || !S_ISREG(backupSt.st_mode)
        || ::pread(backup.fd, head, sizeof head, 0) != ssize_t(sizeof head)
        || std::memcmp(head, "SQLite format 3", sizeof head) != 0)
        return QStringLiteral("Nothing was done: %1 is no database the program could restore%2.")
            .arg(ask.restore, backup ? QString() : QStringLiteral(" (%1)").arg(systemError(errno)));
    const Fd backupKey(::open(QFile::encodeName(ask.restore + QStringLiteral(".AccessCode.conf")).constData(),
                              O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    OwnFolder own;
    if (!own.make(folder, name, folderText, said))
        return QStringLiteral("Nothing was done: %1.").arg(said);
    struct stat copy {}, key {};
    int error = 0;
    if (!copyInto(backup.fd, own.fd.fd, own.copyName, keeper, gid, 0660, copy, error)
        || (backupKey && !copyInto(backupKey.fd, own.fd.fd, own.keyName, keeper, gid, 0640, key, error)))
        return QStringLiteral("Nothing was done: no copy of %1 could be written in %2: %3.")
            .arg(ask.restore, folderText, systemError(error));
    own.ours = {copy, key};
    // The log and journal first: a database without them holds its own work whole. Every name set
    // aside is new, so nothing is replaced.
    for (Found& f : found) {
        const bool replaced = qstrcmp(f.kept->suffix, ".AccessCode.conf") == 0 ? bool(backupKey)
                                                                               : qstrcmp(f.kept->suffix, "-shm") != 0;
        if (!f.there || !replaced)
            continue;
        const QByteArray aside = f.name + ".set-aside-" + QByteArray::number(qulonglong(f.st.st_ino));
        const Fd fd(::openat(folder, f.name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened {};
        if (!fd || ::fstat(fd.fd, &opened) != 0 || !sameFile(opened, f.st) || !giveTo(fd.fd, f.file, 0, 0, 0600, said)
            || ::renameat2(folder, f.name.constData(), folder, aside.constData(), RENAME_NOREPLACE) != 0)
            return QStringLiteral("Not done as asked: %1 cannot be moved aside to %2%3; what was moved aside before "
                                  "it is kept there.")
                .arg(f.file, asideName(f.file, f.st.st_ino), said.isEmpty() ? QStringLiteral(": ") + systemError(errno)
                                                                             : QStringLiteral(": ") + said);
        f.there = false;
    }
    if (::renameat2(own.fd.fd, own.copyName, folder, name.constData(), RENAME_NOREPLACE) != 0
        || (backupKey
            && ::renameat2(own.fd.fd, own.keyName, folder, (name + ".AccessCode.conf").constData(), RENAME_NOREPLACE) != 0))
        return QStringLiteral("Not done as asked: the copy of %1 cannot be put in place of %2: %3; what stood there is "
                              "kept beside it, set aside.")
            .arg(ask.restore, ask.file, systemError(errno));
    for (Found& f : found)
        if (f.kept->suffix[0] == '\0' || (backupKey && qstrcmp(f.kept->suffix, ".AccessCode.conf") == 0)) {
            f.there = ::fstatat(folder, f.name.constData(), &f.st, AT_SYMLINK_NOFOLLOW) == 0;
        }
    return {};
}

// Makes the hospital the unit's: see Ask::setUp.
QString setUpHospital(const Ask& ask)
{
    gid_t gid = 0;
    if (!groupId(ask.group, gid))
        return QStringLiteral("Nothing was done: the system knows no group %1. Make the unit's group first (%2) and "
                              "list every nurse's user in it (%3).")
            .arg(ask.group, ShellCommand::line({QStringLiteral("groupadd")}, {ask.group}),
                 ShellCommand::line({QStringLiteral("gpasswd"), QStringLiteral("-a"), QStringLiteral("NURSE")}, {ask.group}));
    if (!SystemUsers::mayBeAUnitsGroup(gid))
        return QStringLiteral("Nothing was done: group %1 is root's or a user's own group, which no unit shares; name "
                              "the unit's group.")
            .arg(ask.group);
    QString said;
    QByteArray name;
    const Fd folder = openFolderOf(ask.file, name, said);
    struct stat dir {};
    if (!folder || ::fstat(folder.fd, &dir) != 0)
        return QStringLiteral("Nothing was done: %1.").arg(said.isEmpty() ? systemError(errno) : said);
    const QString folderText = QFileInfo(ask.file).absolutePath();
    // Where anyone but its owner and the unit's group may write the folder, a file there may be
    // anyone's: nothing there is made the unit's.
    if (dir.st_mode & S_IWOTH)
        return QStringLiteral("Nothing was done: every user of this computer may write in the folder %1, and so put "
                              "files of her own where the hospital's belong. Let others write there no more first (%2).")
            .arg(folderText, ShellCommand::line({QStringLiteral("chmod")}, {QStringLiteral("o-w"), folderText}));
    if ((dir.st_mode & S_IWGRP) && dir.st_gid != gid)
        return QStringLiteral("Nothing was done: the users of group %1 may write in the folder %2, which is not the "
                              "unit's. Give it the unit's group first (%3).")
            .arg(SystemUsers::groupWord(dir.st_gid), folderText,
                 ShellCommand::line({QStringLiteral("chgrp")}, {ask.group, folderText}));
    const uid_t keeper = SystemUsers::keeperOf(dir.st_uid, gid);

    std::vector<Found> found;
    for (const KeptFile& kept : kKeptFiles) {
        Found f{&kept, name + kept.suffix, ask.file + QLatin1String(kept.suffix)};
        f.there = ::fstatat(folder.fd, f.name.constData(), &f.st, AT_SYMLINK_NOFOLLOW) == 0;
        if (f.there && (!S_ISREG(f.st.st_mode) || f.st.st_nlink != 1))
            return QStringLiteral("Nothing was done: %1 stands at %2, where the hospital keeps a file of its own. Start "
                                  "the program to be told what to do with it.")
                .arg(strangerIn(QFile::encodeName(f.file), f.st), f.file);
        found.push_back(f);
    }
    if (ask.inode && (!found[0].there || found[0].st.st_dev != ask.device || found[0].st.st_ino != ask.inode))
        return QStringLiteral("Nothing was done: the database the program named is no longer at %1. Start the program "
                              "again to be told what stands there.")
            .arg(ask.file);
    // A log of a database moved away would be taken for a new one's.
    if (!found[0].there && ask.restore.isEmpty() && found[1].there && found[1].st.st_size > 32)
        return QStringLiteral("Nothing was done: %1 is not there, but its log %2 holds work beside its name. Put the "
                              "database back first; start the program to be told more.")
            .arg(ask.file, found[1].file);
    Hold hold;
    if (!ask.restore.isEmpty())
        if (const QString refused = restoreBackup(ask, folder.fd, name, found, keeper, gid, hold); !refused.isEmpty())
            return refused;
    // What a program of someone outside the group holds open it could go on changing through its own
    // handle, whoever owns the file.
    for (const Found& f : found) {
        QString ending;
        const QString held = f.there ? heldBy(f.st, [gid](uid_t uid) { return !SystemUsers::listedOrRoot(uid, gid); }, ending)
                                     : QString();
        if (!held.isEmpty())
            return QStringLiteral("Nothing was done: %1 is open in a program of a user who is not of group %2 (%3). End "
                                  "it first (%4), so that nothing of that user's can change it afterwards.")
                .arg(f.file, ask.group, held, ending);
    }
    const bool newDatabase = !found[0].there || found[0].st.st_size == 0;
    for (Found& f : found) {
        Fd fd;
        if (f.there) {
            fd = Fd(::openat(folder.fd, f.name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        } else if (f.kept->made) {
            fd = Fd(::openat(folder.fd, f.name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            // A workstation's start made it meanwhile: it is judged as any file there.
            if (!fd && errno == EEXIST)
                fd = Fd(::openat(folder.fd, f.name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        } else if (qstrcmp(f.kept->suffix, ".AccessCode.conf") == 0 && newDatabase) {
            // A new hospital's key and starting value: no access code is enciphered with any yet.
            try {
                writeCipherFile(f.file, freshCipher(), CipherReaders::ownerAndGroup(gid));
            } catch (const std::runtime_error& e) {
                return QStringLiteral("Not done as asked: %1").arg(QString::fromUtf8(e.what()));
            }
            fd = Fd(::openat(folder.fd, f.name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        } else {
            continue;
        }
        struct stat st {};
        if (!fd || ::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1
            || (f.there && !sameFile(st, f.st)))
            return QStringLiteral("Not done as asked: %1 %2; start the program again to be told what stands there.")
                .arg(f.file, fd ? QStringLiteral("was changed while the set-up looked at it")
                                : QStringLiteral("cannot be made or opened: %1").arg(systemError(errno)));
        if (!giveTo(fd.fd, f.file, keeper, gid, f.kept->mode, said))
            return QStringLiteral("Not done as asked: %1.").arg(said);
    }
    ::fsync(folder.fd);
    return {};
}

} // namespace

QString apply(const Ask& ask)
{
    if (ask.aside)
        return setAside(ask);
    if (ask.setUp)
        return setUpHospital(ask);
    uid_t uid = 0;
    gid_t gid = gid_t(-1);
    if (!userId(ask.owner, uid))
        return QStringLiteral("Nothing was done: the system knows no user %1.").arg(ask.owner);
    if (!ask.group.isEmpty() && !groupId(ask.group, gid))
        return QStringLiteral("Nothing was done: the system knows no group %1.").arg(ask.group);
    // A file of the database is its owner's and its group's alone, and its owner's to read and write.
    if (ask.mode & ~mode_t(0660))
        return QStringLiteral("Nothing was done: mode %1 lets others than the file's owner and group read or write it.")
            .arg(modeText(ask.mode));
    if ((ask.mode & 0600) != 0600)
        return QStringLiteral("Nothing was done: mode %1 does not let the file's owner read and write it.")
            .arg(modeText(ask.mode));
    QString said;
    QByteArray name;
    Fd folder, fd;
    struct stat st {};
    if (!openAsked(ask, folder, name, fd, st, said))
        return QStringLiteral("Nothing was done: %1. Start the program again to be told what stands there.").arg(said);
    bool done = false, changed = false;
    if (!ask.copy) {
        if (st.st_nlink != 1)
            said = QStringLiteral("%1 has %2 names on its disk now").arg(ask.file, QString::number(qulonglong(st.st_nlink)));
        else
            done = giveTo(fd.fd, ask.file, uid, gid, ask.mode, said);
    } else {
        const QByteArray database = databaseOf(name);
        const QString databaseText = QFileInfo(ask.file).absolutePath() + u'/' + QFile::decodeName(database);
        Hold hold;
        if (database.isEmpty())
            said = QStringLiteral("%1 is no database's log or journal by its name").arg(ask.file);
        else if (!looksLikeALog(fd.fd))
            said = QStringLiteral("%1 does not begin as a database's log or journal does, so it holds no work of the "
                                  "database; remove this name of it (%2)")
                       .arg(ask.file, ShellCommand::line({QStringLiteral("rm")}, {ask.file}));
        else if (!hold.take(folder.fd, database, databaseText, said))
            ;
        else if (::fstat(fd.fd, &st) != 0)
            said = QStringLiteral("%1 cannot be looked at: %2").arg(ask.file, systemError(errno));
        else if (st.st_nlink == 1)
            done = giveTo(fd.fd, ask.file, uid, gid, ask.mode, said);
        else
            done = copyInPlace(fd.fd, st, folder.fd, name, ask.file, uid, gid, ask.mode, said, changed);
    }
    if (done)
        return {};
    if (changed)
        return QStringLiteral("Not done as asked: %1.").arg(said);
    return QStringLiteral("Nothing was done: %1.").arg(said);
}

} // namespace FileFix
