#include "platform/server/SharedFiles.h"

#include "base/DbError.h"
#include "base/FileFix.h"
#include "base/FilePlace.h"
#include "base/ShellCommand.h"
#include "base/SystemUsers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMultiHash>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <pwd.h>
#include <sqlite3.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace SharedFiles {
namespace {

constexpr const char* kVfsName = "corvanta-shared";
// How long a file beside the database may stand with its maker's group: the moment between its
// making and its change of group, which another workstation may meet.
constexpr int kMakingMs = 1000;
// How far a connection's log may grow before a checkpoint that starts it over cuts it back. Set at
// all, the last connection's end empties the log in place (a log it keeps, whose owner the set-up
// gave it) rather than leaving it full of pages the database already holds.
constexpr int kLogLimitBytes = 16 * 1024 * 1024;

sqlite3_vfs* baseVfs = nullptr;

// The files the server keeps beside a database, by the suffix it gives their names, and what each
// is to the database.
struct Beside
{
    const char* suffix;
    const char* role;
};
constexpr Beside kBeside[] = {
    {"-wal", "the database's log"}, {"-shm", "the index of the database's log"}, {"-journal", "the database's journal"}};

bool isBesideName(const char* name)
{
    const QByteArrayView view(name);
    return std::any_of(std::begin(kBeside), std::end(kBeside), [&](const Beside& b) { return view.endsWith(b.suffix); });
}

// The database a file beside it belongs to: its name without the server's suffix.
QByteArray databaseOfBeside(const char* name)
{
    QByteArray beside(name);
    for (const Beside& b : kBeside)
        if (beside.endsWith(b.suffix))
            return beside.chopped(qsizetype(std::strlen(b.suffix)));
    return {};
}

QByteArray lastName(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

// The system's own open, which the system's file layer calls for every file it opens.
using SystemOpen = int (*)(const char*, int, int);
SystemOpen systemOpen = nullptr;
// Set when the last open of this thread was refused below: nothing is waited for then.
thread_local bool besideRefused = false;

// Whether this program holds a lock on the file looked at as `st`, as the system's table of locks
// shows it (any program's, where `pid` is 0).
bool lockHeld(const struct stat& st, pid_t pid)
{
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return pid != 0;
    const auto hex = [](unsigned n) { return QByteArray::number(n, 16).rightJustified(2, '0'); };
    const QByteArray file = hex(major(st.st_dev)) + ':' + hex(minor(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino));
    const QByteArray holder = QByteArray::number(qint64(pid));
    // "1: POSIX  ADVISORY  READ 4711 fe:00:1234 128 128"; a lock still waited for has "->" after
    // its number and holds nothing yet.
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() == 8 && f[5] == file && (pid == 0 || f[4] == holder))
            return true;
    }
    return false;
}

// Closes a descriptor of a hospital's file the library was not given. Closing any descriptor of a
// file lets go of every lock this program holds on it, its connections' too: where it holds one,
// the descriptor is kept open instead, until the program ends.
void closeKeepingLocks(int fd)
{
    struct stat st {};
    const auto held = [&] {
        if (QFileInfo(QStringLiteral("/proc/locks")).isReadable())
            return lockHeld(st, ::getpid());
        // Where the table cannot be read, the file answers: a lock of this program's own conflicts
        // with one asked for through another open file description.
        struct flock ask {};
        ask.l_type = F_WRLCK;
        ask.l_whence = SEEK_SET;
        return ::fcntl(fd, F_OFD_GETLK, &ask) != 0 || ask.l_type != F_UNLCK;
    };
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && held()) {
        static std::mutex keptMutex;
        static std::vector<int> kept;
        std::lock_guard<std::mutex> lock(keptMutex);
        kept.push_back(fd);
        return;
    }
    if (fd >= 0)
        ::close(fd);
}

// Whether the way to the database `database` (as the server opens it) lets no one but root, its
// folder's owner and the unit's group write there (defined with the checks below).
bool wayClosed(const QByteArray& database);

// Whether the owner of a file opened as the database or beside it may keep it: root, this
// program's user or a member of the database's group by the system's lists; and anyone in a folder
// no one but root, its owner and the unit's group may write, where whatever stands at the
// hospital's names came from root, a member or a former member and holds the unit's work. A file of
// anyone else never takes a save.
bool ownerMayKeep(const char* name, const struct stat& st, bool main)
{
    if (st.st_uid == 0 || st.st_uid == ::geteuid())
        return true;
    const QByteArray database = main ? QByteArray(name) : databaseOfBeside(name);
    struct stat db = st;
    if (!main && ::stat(database.constData(), &db) != 0)
        return false;
    return SystemUsers::listedOrRoot(st.st_uid, db.st_gid) || wayClosed(database);
}

// What the file layer opens next for the library on this thread: the database's file `name` (the
// descriptor the checks judged, `handed`, where they opened one) or a file beside it, each in the
// folder `folder` the database was opened in, so that nothing mounted or moved at the folder's
// path since is opened in its place.
struct Opening
{
    QByteArray name;
    int folder = -1;
    int handed = -1;
};
thread_local Opening* opening = nullptr;

// The opening below for the length of one call of the system's file layer.
struct OpeningNow
{
    Opening now;
    Opening* before;
    explicit OpeningNow(Opening o) : now(std::move(o)), before(opening) { opening = &now; }
    ~OpeningNow() { opening = before; }
    OpeningNow(const OpeningNow&) = delete;
    OpeningNow& operator=(const OpeningNow&) = delete;
};

// Every file the system's layer opens as the database or beside it, the log's index too (which it
// opens itself when it first maps it), is looked at through the descriptor it opened, before
// anything is read or written through it: what is no regular file, or a file with a second name
// elsewhere (the server would write its log or index into that other file too), or a file of
// someone outside the unit, is closed and the open fails. A look before the open could be answered
// by one file and the open by another put there meanwhile.
int openForTheLibrary(const char* name, int flags, int mode)
{
    Opening* o = opening;
    const bool ours = o && o->name == name;
    const bool beside = isBesideName(name);
    if (!ours && !beside)
        return systemOpen(name, flags, mode);
    int fd = -1;
    // The descriptor judged serves where it may do what is asked (a read-only one, no writing).
    if (ours && o->handed >= 0
        && ((flags & O_ACCMODE) == O_RDONLY || (::fcntl(o->handed, F_GETFL) & O_ACCMODE) == O_RDWR)) {
        fd = std::exchange(o->handed, -1);
    } else {
        // A FIFO would hold the open until someone writes it; a link leads where its maker chose.
        const int asked = flags | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;
        fd = ours && o->folder >= 0 ? ::openat(o->folder, lastName(QByteArray(name)).constData(), asked, mode)
                                    : systemOpen(name, asked, mode);
        if (fd < 0)
            return fd;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && ownerMayKeep(name, st, !beside)
        && ((flags & O_NONBLOCK) || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0))
        return fd;
    closeKeepingLocks(fd);
    besideRefused = true;
    errno = EPERM;
    return -1;
}

// Makes the file `beside` of the database `database` in `folder` (by their paths where there is
// none) when it is not there: of the database's group and mode (its owner too for the
// administrator), as the server would make it, so that no other member meets it with its maker's
// group but for the moment between the two calls. A file already there is left to the server's own
// open; one made here is new, so no lock of this process on another file of that name is let go by
// closing it.
void makeBeside(const char* beside, const char* database, int folder)
{
    struct stat db {};
    const QByteArray besideName = lastName(QByteArray(beside));
    if ((folder >= 0 ? ::fstatat(folder, lastName(QByteArray(database)).constData(), &db, AT_SYMLINK_NOFOLLOW)
                     : ::stat(database, &db))
        != 0)
        return;
    const int made = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    const int fd = folder >= 0 ? ::openat(folder, besideName.constData(), made, 0600) : ::open(beside, made, 0600);
    if (fd < 0)
        return;
    // A member may give a file of its own the group; a user outside it keeps its own, and the
    // server's open then says what stands in the way.
    [[maybe_unused]] const int grouped = ::fchown(fd, ::geteuid() == 0 ? db.st_uid : uid_t(-1), db.st_gid);
    [[maybe_unused]] const int moded = ::fchmod(fd, db.st_mode & 0777);
    ::close(fd);
}

// The file the server opens, wrapped: every call goes to the system's file underneath, and the
// first mapping of the log's index makes that file as makeBeside does.
struct SharedFile
{
    sqlite3_file base;
    sqlite3_file* real;
    char* database;   // the database's path, for its main file only
    int folder;       // the folder the database was opened in, for its main file only
    bool indexMade;
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<SharedFile*>(f)->real; }

// Another member's file beside the database, met between its making and its change of group, is
// opened again until it has the database's group.
template <typename Open>
int openRetrying(const char* name, Open&& open)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        besideRefused = false;
        const int rc = open();
        if ((rc & 0xff) != SQLITE_CANTOPEN || besideRefused || waited.elapsed() >= kMakingMs
            || ::access(name, F_OK) != 0)
            return rc;
        QThread::msleep(5);
    }
}

int fileClose(sqlite3_file* f)
{
    auto* file = reinterpret_cast<SharedFile*>(f);
    const int rc = file->real->pMethods ? file->real->pMethods->xClose(file->real) : SQLITE_OK;
    sqlite3_free(file->database);
    file->database = nullptr;
    if (file->folder >= 0)
        ::close(std::exchange(file->folder, -1));
    return rc;
}

int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** mapped)
{
    auto* file = reinterpret_cast<SharedFile*>(f);
    sqlite3_file* real = file->real;
    if (!file->database)
        return real->pMethods->xShmMap(real, region, size, extend, mapped);
    const QByteArray index = QByteArray(file->database) + "-shm";
    if (!file->indexMade) {
        makeBeside(index.constData(), file->database, file->folder);
        file->indexMade = true;
    }
    const OpeningNow now({index, file->folder});
    return openRetrying(index.constData(),
                        [&] { return real->pMethods->xShmMap(real, region, size, extend, mapped); });
}

int fileControl(sqlite3_file* f, int op, void* arg)
{
    // The files beside the database are kept, emptied rather than removed by the last connection's
    // end: the set-up gave them their owner, and no workstation makes them again as its own.
    if (op == SQLITE_FCNTL_PERSIST_WAL && reinterpret_cast<SharedFile*>(f)->database) {
        *static_cast<int*>(arg) = 1;
        return SQLITE_OK;
    }
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}

const sqlite3_io_methods kMethods = {
    3,
    fileClose,
    [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return realOf(f)->pMethods->xRead(realOf(f), b, n, at); },
    [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
        return realOf(f)->pMethods->xWrite(realOf(f), b, n, at);
    },
    [](sqlite3_file* f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); },
    [](sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); },
    [](sqlite3_file* f, int lock) { return realOf(f)->pMethods->xLock(realOf(f), lock); },
    [](sqlite3_file* f, int lock) { return realOf(f)->pMethods->xUnlock(realOf(f), lock); },
    [](sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); },
    fileControl,
    [](sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); },
    [](sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); },
    fileShmMap,
    [](sqlite3_file* f, int at, int n, int flags) { return realOf(f)->pMethods->xShmLock(realOf(f), at, n, flags); },
    [](sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); },
    [](sqlite3_file* f, int remove) { return realOf(f)->pMethods->xShmUnmap(realOf(f), remove); },
    [](sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
        sqlite3_file* real = realOf(f);
        if (real->pMethods->iVersion < 3) {
            *p = nullptr;
            return SQLITE_OK;
        }
        return real->pMethods->xFetch(real, at, n, p);
    },
    [](sqlite3_file* f, sqlite3_int64 at, void* p) {
        sqlite3_file* real = realOf(f);
        return real->pMethods->iVersion < 3 ? SQLITE_OK : real->pMethods->xUnfetch(real, at, p);
    },
};

// The database, as the checks judged it, waiting on this thread to be handed to the library: its
// path as the server names it, its folder and the file, each open.
struct Judged
{
    QByteArray real;
    int folder = -1;
    int fd = -1;
    struct stat folderSt {};
    bool there = false;   // a file stands at its name, `st`, opened as `fd` where this user may
    struct stat st {};

    void release()
    {
        closeKeepingLocks(std::exchange(fd, -1));
        if (folder >= 0)
            ::close(std::exchange(folder, -1));
        real.clear();
    }
};

// The one judged database of this thread; let go of when the thread ends.
struct JudgedSlot
{
    Judged judged;
    ~JudgedSlot() { judged.release(); }
};
thread_local JudgedSlot judgedSlot;

// The folder the database `name` is opened in: the one judged with it, taken over, else its
// folder as it stands now; and the judged file itself.
Judged takeJudged(const char* name)
{
    Judged& slot = judgedSlot.judged;
    if (!slot.real.isEmpty() && slot.real == name) {
        Judged taken = slot;
        slot = Judged{};
        return taken;
    }
    Judged now;
    const QByteArray path(name);
    now.folder = ::open(path.left(std::max<qsizetype>(path.lastIndexOf('/'), 1)).constData(),
                        O_PATH | O_DIRECTORY | O_CLOEXEC);
    return now;
}

// The folder the main file of the database a log or journal `name` belongs to was opened in.
int folderOfTheDatabase(const char* name)
{
    sqlite3_file* main = sqlite3_database_file_object(name);
    return main && main->pMethods == &kMethods ? reinterpret_cast<SharedFile*>(main)->folder : -1;
}

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* file = reinterpret_cast<SharedFile*>(f);
    file->base.pMethods = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->real->pMethods = nullptr;
    file->database = nullptr;
    file->folder = -1;
    file->indexMade = false;
    const bool beside = name && (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL));
    const bool main = name && (flags & SQLITE_OPEN_MAIN_DB);
    int rc;
    if (beside) {
        const int folder = folderOfTheDatabase(name);
        const QByteArray database = databaseOfBeside(name);
        if (!database.isEmpty() && (flags & SQLITE_OPEN_CREATE))
            makeBeside(name, database.constData(), folder);
        const OpeningNow now({QByteArray(name), folder});
        rc = openRetrying(name, [&] {
            if (file->real->pMethods)
                file->real->pMethods->xClose(file->real);
            file->real->pMethods = nullptr;
            return baseVfs->xOpen(baseVfs, name, file->real, flags, outFlags);
        });
    } else if (main) {
        Judged judged = takeJudged(name);
        file->folder = std::exchange(judged.folder, -1);
        OpeningNow now({QByteArray(name), file->folder, std::exchange(judged.fd, -1)});
        rc = baseVfs->xOpen(baseVfs, name, file->real, flags, outFlags);
        // Not taken: the library reused a descriptor of its own for the file.
        closeKeepingLocks(now.now.handed);
    } else {
        rc = baseVfs->xOpen(baseVfs, name, file->real, flags, outFlags);
    }
    if (rc != SQLITE_OK) {
        if (file->real->pMethods)
            file->real->pMethods->xClose(file->real);
        file->real->pMethods = nullptr;
        if (file->folder >= 0)
            ::close(std::exchange(file->folder, -1));
        return rc;
    }
    if (main)
        file->database = sqlite3_mprintf("%s", name);
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
}

sqlite3_vfs sharedVfs;

void registerVfs()
{
    baseVfs = sqlite3_vfs_find(nullptr);
    sharedVfs = *baseVfs;
    sharedVfs.pNext = nullptr;
    sharedVfs.zName = kVfsName;
    sharedVfs.szOsFile = int(sizeof(SharedFile)) + baseVfs->szOsFile;
    sharedVfs.xOpen = vfsOpen;
    // Every other call is the system layer's own, asked of it as itself.
    sharedVfs.pAppData = nullptr;
    sharedVfs.xDelete = [](sqlite3_vfs*, const char* n, int sync) { return baseVfs->xDelete(baseVfs, n, sync); };
    sharedVfs.xAccess = [](sqlite3_vfs*, const char* n, int flags, int* out) {
        return baseVfs->xAccess(baseVfs, n, flags, out);
    };
    sharedVfs.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
        return baseVfs->xFullPathname(baseVfs, n, size, out);
    };
    sharedVfs.xDlOpen = [](sqlite3_vfs*, const char* n) { return baseVfs->xDlOpen(baseVfs, n); };
    sharedVfs.xDlError = [](sqlite3_vfs*, int n, char* out) { baseVfs->xDlError(baseVfs, n, out); };
    sharedVfs.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return baseVfs->xDlSym(baseVfs, h, s); };
    sharedVfs.xDlClose = [](sqlite3_vfs*, void* h) { baseVfs->xDlClose(baseVfs, h); };
    sharedVfs.xRandomness = [](sqlite3_vfs*, int n, char* out) { return baseVfs->xRandomness(baseVfs, n, out); };
    sharedVfs.xSleep = [](sqlite3_vfs*, int us) { return baseVfs->xSleep(baseVfs, us); };
    sharedVfs.xCurrentTime = [](sqlite3_vfs*, double* t) { return baseVfs->xCurrentTime(baseVfs, t); };
    sharedVfs.xGetLastError = [](sqlite3_vfs*, int n, char* out) { return baseVfs->xGetLastError(baseVfs, n, out); };
    sharedVfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) {
        return baseVfs->xCurrentTimeInt64(baseVfs, t);
    };
    sharedVfs.xSetSystemCall = [](sqlite3_vfs*, const char* n, sqlite3_syscall_ptr p) {
        return baseVfs->xSetSystemCall(baseVfs, n, p);
    };
    sharedVfs.xGetSystemCall = [](sqlite3_vfs*, const char* n) { return baseVfs->xGetSystemCall(baseVfs, n); };
    sharedVfs.xNextSystemCall = [](sqlite3_vfs*, const char* n) { return baseVfs->xNextSystemCall(baseVfs, n); };
    systemOpen = reinterpret_cast<SystemOpen>(baseVfs->xGetSystemCall(baseVfs, "open"));
    baseVfs->xSetSystemCall(baseVfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(openForTheLibrary));
    sqlite3_vfs_register(&sharedVfs, 1);
}

QString modeText(mode_t mode) { return QStringLiteral("%1").arg(unsigned(mode & 07777), 4, 8, QChar(u'0')); }

// The mode every file the program keeps beside the database, and the database itself, needs: its
// owner's and its group's to read and write, nobody else's.
constexpr mode_t kSharedMode = 0660;

} // namespace

const char* vfsName()
{
    static std::once_flag once;
    std::call_once(once, registerVfs);
    return kVfsName;
}

QString userText(unsigned uid)
{
    const QString name = SystemUsers::knownName(uid_t(uid));
    return name.isEmpty() ? QStringLiteral("user %1").arg(uid) : name;
}

QString groupText(unsigned gid) { return QStringLiteral("group %1").arg(SystemUsers::groupWord(gid_t(gid))); }

void checkNameIsText(const QByteArray& path, const QString& database)
{
    const auto isText = [](const QByteArray& bytes) { return QFile::encodeName(QFile::decodeName(bytes)) == bytes; };
    if (isText(path))
        return;
    const QList<QByteArray> names = path.split('/');
    qsizetype at = 0;
    while (isText(names[at]))
        ++at;
    const QByteArray within = names.mid(0, at).join('/');
    QStringList bytes;
    for (const char byte : names[at])
        bytes << QStringLiteral("%1").arg(uint(uchar(byte)), 2, 16, QChar(u'0')).toUpper();
    throw DbError(QStringLiteral("%1 cannot be opened: the name of %2 in the folder %3 is not UTF-8 text (in bytes: "
                                 "%4), and the program, which names every file as text, would name another. The "
                                 "administrator must give it a name in UTF-8 and point every workstation at the "
                                 "database there.")
                      .arg(database, at + 1 == names.size() ? QStringLiteral("the file") : QStringLiteral("a folder"),
                           within.isEmpty() ? (path.startsWith('/') ? QStringLiteral("/") : QDir::currentPath())
                                            : QFile::decodeName(within),
                           bytes.join(u' ')));
}

QString realFile(const QString& databasePath)
{
    vfsName();
    const QByteArray name = QFile::encodeName(databasePath);
    std::vector<char> full(size_t(baseVfs->mxPathname) + 1);
    if ((baseVfs->xFullPathname(baseVfs, name.constData(), int(full.size()), full.data()) & 0xff) != SQLITE_OK)
        return QFileInfo(databasePath).absoluteFilePath();
    checkNameIsText(full.data(), QStringLiteral("The hospital database %1").arg(databasePath));
    return QFile::decodeName(full.data());
}

namespace {

// One line of the system's table of mounts: the device, what of it is mounted (its root, a folder
// or a file of that device) and where.
struct Mount
{
    dev_t device;
    QByteArray root;
    QByteArray point;
};

// The table writes a blank, a tab, a line's end and a backslash in a path as \040, \011, \012, \134.
QByteArray unescaped(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// The command that lists every name of the file `path` on its disk.
QString findOtherNames(const QString& path)
{
    return ShellCommand::line({QStringLiteral("find"), QStringLiteral("/"), QStringLiteral("-xdev"),
                               QStringLiteral("-samefile"), path});
}

// The system's table of mounts of this program's mount namespace, as it stood when last read.
struct MountTableText
{
    int error = 0;   // why the table cannot be read; 0 when it was
    std::vector<Mount> mounts;
    // The mounts of something other than a filesystem's root (a folder or a file bound elsewhere, a
    // file mounted by itself among them), by the last name of what they mount.
    QMultiHash<QByteArray, size_t> byName;

    std::vector<const Mount*> named(const QByteArray& name) const
    {
        std::vector<const Mount*> out;
        for (auto it = byName.constFind(name); it != byName.cend() && it.key() == name; ++it)
            out.push_back(&mounts[it.value()]);
        return out;
    }
};

// The table, read again only when the system says it changed (its file is then ready to be read
// "urgently") or the program moved to another mount namespace: a connection's check costs the same
// with two thousand mounts as with twenty.
class MountTable
{
public:
    std::shared_ptr<const MountTableText> current()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Where the namespace cannot be told, the table is read every time.
        struct stat space {};
        const bool known = ::stat("/proc/self/ns/mnt", &space) == 0;
        if (m_fd >= 0 && known && space.st_ino == m_space) {
            pollfd changed{m_fd, POLLPRI, 0};
            if (::poll(&changed, 1, 0) == 0 || !(changed.revents & (POLLPRI | POLLERR)))
                return m_text;
        } else {
            forget(0);
            m_fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
            if (m_fd < 0)
                return forget(errno);
            m_space = known ? space.st_ino : 0;
        }
        return read();
    }

private:
    std::shared_ptr<const MountTableText> forget(int error)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        auto text = std::make_shared<MountTableText>();
        text->error = error;
        m_text = text;
        return m_text;
    }

    std::shared_ptr<const MountTableText> read()
    {
        QByteArray content;
        char buffer[65536];
        if (::lseek(m_fd, 0, SEEK_SET) != 0)
            return forget(errno);
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return forget(errno);
            if (got == 0)
                break;
            content.append(buffer, got);
        }
        auto text = std::make_shared<MountTableText>();
        // "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw"
        for (const QByteArray& line : content.split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f.size() < 5)
                continue;
            const QList<QByteArray> number = f[2].split(':');
            if (number.size() != 2)
                continue;
            text->mounts.push_back({makedev(number[0].toUInt(), number[1].toUInt()), unescaped(f[3]), unescaped(f[4])});
            if (text->mounts.back().root != "/")
                text->byName.insert(lastName(text->mounts.back().root), text->mounts.size() - 1);
        }
        // Nothing readable is no table: a namespace always has its root mounted.
        if (text->mounts.empty())
            return forget(ENODATA);
        m_text = text;
        return m_text;
    }

    std::mutex m_mutex;
    int m_fd = -1;
    ino_t m_space = 0;
    std::shared_ptr<const MountTableText> m_text;
};

MountTable& mountTable()
{
    static MountTable table;
    return table;
}

bool isFile(const QByteArray& path, const struct stat& file)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == file.st_dev
           && st.st_ino == file.st_ino;
}

// Whether the kernel says `path` is where something is mounted: a file that is, is mounted by
// itself there. Unknown where the kernel does not say.
enum class MountRoot { No, Yes, Unknown };
MountRoot mountRoot(const QByteArray& path)
{
    struct statx st {};
    if (::statx(AT_FDCWD, path.constData(), 0, STATX_TYPE, &st) != 0 || !(st.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT))
        return MountRoot::Unknown;
    return (st.stx_attributes & STATX_ATTR_MOUNT_ROOT) ? MountRoot::Yes : MountRoot::No;
}

// Where the database file is mounted by itself (a bind mount of the file alone), and its own path
// where the table shows it: a path through a mount of a folder of the device the file's mounts are
// of (an overlay's, where the file's own device is that of the layer holding it), which is no such
// mount itself. The kernel tells whether the path the workstation names is such a mount even where
// the table cannot be read; whether the file is mounted elsewhere only the table tells.
struct FileMounts
{
    std::vector<QByteArray> points;
    QByteArray ownPath;
    int unreadable = 0;   // why the table could not be read
};

FileMounts fileMounts(const QByteArray& real, const struct stat& file)
{
    FileMounts out;
    const MountRoot here = mountRoot(real);
    const std::shared_ptr<const MountTableText> table = mountTable().current();
    if (table->error) {
        out.unreadable = table->error;
        if (here == MountRoot::Yes)
            out.points.push_back(real);
        return out;
    }
    // Through its own path, a mount of the file elsewhere mounts the file's own last name; through
    // a path where it is mounted, that mount's does.
    QByteArray name = lastName(real);
    if (here != MountRoot::No)
        for (const Mount& m : table->mounts)
            if (m.point == real && m.root != "/")
                name = lastName(m.root);
    std::vector<const Mount*> ofFile;
    const auto mountedAt = [&](const QByteArray& path) {
        return std::find(out.points.begin(), out.points.end(), path) != out.points.end();
    };
    for (const Mount* m : table->named(name))
        if (!mountedAt(m->point) && isFile(m->point, file)) {
            ofFile.push_back(m);
            out.points.push_back(m->point);
        }
    if (here == MountRoot::Yes && !mountedAt(real))
        out.points.push_back(real);
    if (out.points.empty() || !mountedAt(real)) {
        out.ownPath = real;
        return out;
    }
    for (const Mount* mounted : ofFile)
        for (const Mount& folder : table->mounts) {
            if (folder.device != mounted->device || mountedAt(folder.point))
                continue;
            const bool whole = folder.root == "/";
            if (!mounted->root.startsWith(whole ? QByteArray("/") : folder.root + '/'))
                continue;
            const QByteArray path = QFile::encodeName(QDir::cleanPath(
                QFile::decodeName(folder.point + '/' + mounted->root.mid(whole ? 0 : folder.root.size()))));
            if (!mountedAt(path) && isFile(path, file) && mountRoot(path) != MountRoot::Yes) {
                out.ownPath = path;
                return out;
            }
        }
    return out;
}

// Refuses the database file `real`, looked at as `st`, where it has a second path (checkSingleName).
void refuseSecondPath(const QString& databasePath, const QByteArray& real, const struct stat& st)
{
    if (st.st_nlink > 1)
        throw DbError(QStringLiteral("The hospital database %1 has %2 names on its disk (hard links): workstations "
                                     "writing through two names would damage it, so nothing was opened. Keep this one "
                                     "name: remove the others (%3 lists them) and point every workstation at %1.")
                          .arg(databasePath, QString::number(qulonglong(st.st_nlink)),
                               findOtherNames(QFile::decodeName(real))));
    const FileMounts mounts = fileMounts(real, st);
    if (mounts.points.empty()) {
        if (!mounts.unreadable)
            return;
        throw DbError(QStringLiteral("The hospital database %1 cannot be opened: the system's table of mounts "
                                     "(/proc/self/mountinfo) cannot be read (%2), so the program cannot tell whether "
                                     "the file is also mounted by itself at a second path, where workstations would "
                                     "each keep a log of their own beside it and damage it. The administrator must "
                                     "let the program read it (mount /proc where it is hidden).")
                          .arg(databasePath, QString::fromLocal8Bit(std::strerror(mounts.unreadable))));
    }
    QStringList points, unmounts;
    for (const QByteArray& point : mounts.points) {
        points << QFile::decodeName(point);
        unmounts << ShellCommand::line({QStringLiteral("umount")}, {points.back()});
    }
    const QString own = QFile::decodeName(mounts.ownPath);
    throw DbError(QStringLiteral("The hospital database %1 is mounted by itself at %2 (a bind mount of the file "
                                 "alone%3): workstations writing through two paths would each keep a log of their own "
                                 "beside it and damage it, so nothing was opened. The administrator must unmount it "
                                 "there (%4), point every workstation at %5, and mount the database's whole folder "
                                 "where a second path is needed.")
                      .arg(databasePath, points.join(QStringLiteral(" and ")),
                           own.isEmpty() || mounts.ownPath == real ? QString()
                                                                  : QStringLiteral("; its own path is %1").arg(own),
                           unmounts.join(QStringLiteral(", then ")),
                           own.isEmpty() ? QStringLiteral("the file's own path") : own));
}

} // namespace

void checkSingleName(const QString& databasePath)
{
    const QByteArray real = QFile::encodeName(realFile(databasePath));
    struct stat st {};
    if (::stat(real.constData(), &st) == 0 && S_ISREG(st.st_mode))
        refuseSecondPath(databasePath, real, st);
}

namespace {

// What stands at a place beside the database, looked at without following a link or opening what
// stands there (a FIFO would hold the start, a device answer its opening). False when nothing does.
bool lookAt(const QByteArray& place, struct stat& st)
{
    const int fd = ::open(place.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool seen = ::fstat(fd, &st) == 0;
    ::close(fd);
    return seen;
}

// Whether the regular file looked at as `st` may be the database's log or journal with its work:
// it begins as one does, or this user may not read it to tell.
bool mayHoldWork(const QByteArray& place, const struct stat& st)
{
    const int fd = ::open(place.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return true;
    struct stat opened {};
    const bool log = ::fstat(fd, &opened) != 0 || opened.st_ino != st.st_ino || opened.st_dev != st.st_dev
                     || FileFix::looksLikeALog(fd);
    ::close(fd);
    return log;
}

// Whether the regular file `place` may be a hospital's database: it holds more than nothing and
// begins as a database does, or this user may not read it to tell (a file set aside is root's alone).
bool mayHoldAHospital(const QByteArray& place)
{
    QFile file(QFile::decodeName(place));
    if (file.size() == 0)
        return false;
    if (!file.open(QIODevice::ReadOnly))
        return true;
    return file.read(16) == QByteArray("SQLite format 3", 16);
}

// Whether `uid` may own a file or folder of the database whose group is `unit`: root, a member of
// the group by the system's lists, or this program's own user (whose own start the lists judge
// where the folder is shared). No one else's file is ever taken for the database's.
bool insider(uid_t uid, gid_t unit) { return uid == ::geteuid() || SystemUsers::listedOrRoot(uid, unit); }

// No group the start can take for the unit's: only root and this user are of it.
constexpr gid_t kNoUnit = gid_t(-1);

// The mode of a file of the database where no group shares it: its owner's alone.
constexpr mode_t kOwnMode = 0600;

// The unit's group as the start may take it from what it finds, which a user outside it may have
// made: never root's group or a user's own group, which no unit shares; and only a group no outsider
// could have given what has it: a folder or database of root's or this user's, of a member of that
// group by the lists (only a member gives her file the group), or with a group this user runs with.
// The group of the database's folder where that group writes it and others do not; else the
// database's; else the folder's, where it is root's or this user's. Else none.
gid_t unitOf(const struct stat& folder, const struct stat* db)
{
    const uid_t self = ::geteuid();
    const auto trusted = [self](const struct stat& st) {
        return SystemUsers::mayBeAUnitsGroup(st.st_gid)
               && (st.st_uid == 0 || st.st_uid == self || (self != 0 && SystemUsers::runningIn(st.st_gid))
                   || SystemUsers::listedMember(st.st_uid, st.st_gid) == true);
    };
    if ((folder.st_mode & S_IWGRP) && !(folder.st_mode & S_IWOTH) && trusted(folder))
        return folder.st_gid;
    if (db && trusted(*db))
        return db->st_gid;
    if ((folder.st_uid == 0 || folder.st_uid == self) && SystemUsers::mayBeAUnitsGroup(folder.st_gid))
        return folder.st_gid;
    return kNoUnit;
}

// How the sentence names a user `insider` keeps out.
QString outsideTheGroup(gid_t unit)
{
    if (unit == kNoUnit)
        return QStringLiteral("who is neither root nor %1").arg(userText(::geteuid()));
    return QStringLiteral("who is not of %1, the database's").arg(groupText(unit));
}

// The sentence and the tool's command that move a file of the database's place aside, kept.
QString setAsideText(const QString& file, const struct stat& st, const QString& keptAs)
{
    return QStringLiteral("Whatever it holds is that user's, so it is never taken for %1. The administrator must "
                          "move it aside to a name of its own, %2, where it is kept and never read as the database's "
                          "(%3).")
        .arg(keptAs, FileFix::asideName(file, st.st_ino),
             FileFix::command({file, st.st_dev, st.st_ino, {}, {}, kSharedMode, false, true}));
}

// Whether the owner of a file may do less with it than its group: a file of mode 0460 passes a
// member's start, and what the server makes beside it after its mode then refuses the next.
bool ownerBelowGroup(mode_t mode) { return ((mode >> 3) & 07) & ~((mode >> 6) & 07); }

// The folder a file of the database stands in, looked at.
bool lookAtFolderOf(const QByteArray& real, struct stat& folder)
{
    return ::stat(QFile::encodeName(QFileInfo(QFile::decodeName(real)).absolutePath()).constData(), &folder) == 0;
}

// A database the users of a group share: its folder is the group's to write and no one else's, and
// that group may be a unit's. There no one outside the group but root may read or write the database
// or a file beside it.
bool groupShares(const struct stat& folder)
{
    return (folder.st_mode & S_IWGRP) && !(folder.st_mode & S_IWOTH) && SystemUsers::mayBeAUnitsGroup(folder.st_gid);
}

// The sentence that tells how this user comes to be of `group`: a member by the lists whose session
// began before she was made one logs in again; anyone else is made one by the administrator.
QString joinText(gid_t group)
{
    if (SystemUsers::memberAfterLogIn(group))
        return QStringLiteral("%1 is a member of %2, but this session began before that: %1 must log out and log "
                              "in again.")
            .arg(userText(::geteuid()), groupText(group));
    const QString command = SystemUsers::listingCommand(::geteuid(), group);
    return QStringLiteral("The administrator must make %1 a member of %2%3.")
        .arg(userText(::geteuid()), groupText(group),
             command.isEmpty() ? QString() : QStringLiteral(" (%1); %2 then logs in again").arg(command, userText(::geteuid())));
}

// How a folder with no unit's group comes to have one, as the set-up says: the group made where the
// lists know none of its name, this user listed in it, the folder given it and the group's to write,
// new files taking the group. Commands apart by ", then ".
QString unitsGroupSteps(const QString& folder)
{
    const QString group = QString::fromLatin1(FileFix::kSetUpGroup);
    QStringList steps;
    if (!SystemUsers::groupNamed(group))
        steps << ShellCommand::line({QStringLiteral("groupadd")}, {group});
    const QString self = SystemUsers::knownName(::geteuid());
    if (::geteuid() != 0 && !self.isEmpty())
        steps << ShellCommand::line({QStringLiteral("gpasswd"), QStringLiteral("-a")}, {self, group});
    steps << ShellCommand::line({QStringLiteral("chgrp")}, {group, folder})
          << ShellCommand::line({QStringLiteral("chmod")}, {QStringLiteral("2770"), folder});
    return steps.join(QStringLiteral(", then "));
}

// How this user comes to reach a file of the unit's `unit` in `folder`: as a member of it, or, where
// the folder has no unit's group yet, once it has one.
QString joiningText(gid_t unit, const QString& folder)
{
    if (unit != kNoUnit)
        return joinText(unit);
    return QStringLiteral("The administrator must give its folder the unit's group as the set-up says (%1).")
        .arg(unitsGroupSteps(folder));
}

// What the system's marks on the file or folder `place` keep everyone from, root included: an
// immutable one is changed by no one, an append-only one only grows. Empty where neither.
struct Mark
{
    const char* name;   // as the administrator's `chattr` and `lsattr` know it
    char letter;
};
std::optional<Mark> markOn(const QByteArray& place)
{
    bool immutable = false, append = false;
    struct statx sx {};
    constexpr auto both = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    if (::statx(AT_FDCWD, place.constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE, &sx) == 0
        && (sx.stx_attributes_mask & both) == both) {
        immutable = sx.stx_attributes & STATX_ATTR_IMMUTABLE;
        append = sx.stx_attributes & STATX_ATTR_APPEND;
    } else {
        // An older kernel tells the marks only through the file itself.
        const int fd = ::open(place.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            immutable = flags & FS_IMMUTABLE_FL;
            append = flags & FS_APPEND_FL;
        }
        if (fd >= 0)
            ::close(fd);
    }
    if (immutable)
        return Mark{"immutable", 'i'};
    if (append)
        return Mark{"append-only", 'a'};
    return std::nullopt;
}

// Refuses (DbError) a file or folder of the database the system keeps everyone from changing: the
// server could save nothing there, and no change of owner, group or mode helps. `what` names it
// as the sentence does ("it", "the file ... beside it", "its folder ...").
void refuseMarked(const QString& databasePath, const QByteArray& place, bool folder, const QString& what)
{
    const std::optional<Mark> mark = markOn(place);
    if (!mark)
        return;
    const bool immutable = mark->letter == 'i';
    const QString forbidden = folder ? (immutable ? QStringLiteral("make, rename or remove a file in it")
                                                  : QStringLiteral("rename or remove a file in it"))
                                     : (immutable ? QStringLiteral("change it") : QStringLiteral("change what it holds"));
    throw DbError(QStringLiteral("The hospital database %1 cannot be opened: %2 is marked %3 (chattr +%4), and the "
                                 "system lets no one, root included, %5, so no workstation could save its work. The "
                                 "administrator must clear the mark (%6).")
                      .arg(databasePath, what, QLatin1String(mark->name), QChar::fromLatin1(mark->letter), forbidden,
                           ShellCommand::line({QStringLiteral("chattr"), QLatin1Char('-') + QChar::fromLatin1(mark->letter)},
                                              {QFile::decodeName(place)})));
}

// Whether the access list (ACL) `attribute` of `place` names a user or a group besides the file's
// owner and group: those reach the file whatever its mode shows.
bool namesOthers(const QByteArray& place, const char* attribute)
{
    char list[8192];
    const ssize_t size = ::lgetxattr(place.constData(), attribute, list, sizeof list);
    if (size < 0)
        return errno == ERANGE;
    // Its version (32 bits), then entries of a tag (16 bits), their permissions (16) and the user's
    // or group's number (32); a named user is tag 2, a named group 8.
    for (ssize_t at = 4; at + 8 <= size; at += 8) {
        quint16 tag = 0;
        std::memcpy(&tag, list + at, sizeof tag);
        if (tag == 0x02 || tag == 0x08)
            return true;
    }
    return false;
}

// Refuses (DbError) a file or folder of the database whose access list lets users beyond its owner
// and group reach it (or, for a folder, reach every file made in it): no mode the start looks at
// shows them. The command printed removes every entry beyond the mode's.
void refuseAccessList(const QString& databasePath, const QByteArray& place, bool folder, const QString& what)
{
    if (!namesOthers(place, "system.posix_acl_access") && !(folder && namesOthers(place, "system.posix_acl_default")))
        return;
    throw DbError(QStringLiteral("The hospital database %1 cannot be opened: %2 carries an access list (ACL) that "
                                 "lets users beyond its owner and group reach %3. The administrator must remove it "
                                 "(%4).")
                      .arg(databasePath, what,
                           folder ? QStringLiteral("it and every file made in it") : QStringLiteral("it"),
                           ShellCommand::line({QStringLiteral("setfacl"), QStringLiteral("-P"), QStringLiteral("-b")},
                                              {QFile::decodeName(place)})));
}

// Anything but a file of its own where the server keeps a file beside the database: nothing is read
// or written through it. A log or journal with a second name may hold the database's latest work,
// written there before the name was made: a copy of one name is put in its place, its work kept.
// Anything else the server never opened, and removing it loses nothing of the database's.
[[noreturn]] void refuseStranger(const QString& databasePath, const QByteArray& place, const struct stat& st,
                                 const QString& owner, const QString& group, const Beside& beside,
                                 const QString& stranger)
{
    const QString file = QFile::decodeName(place);
    const bool log = qstrcmp(beside.suffix, "-shm") != 0;
    if (S_ISREG(st.st_mode) && log && mayHoldWork(place, st))
        throw DbError(QStringLiteral("The hospital database %1 cannot be opened: %2 %3 has a second name on its disk "
                                     "(a hard link), through which it could be changed apart from the database, so "
                                     "nothing was read or written through it. It may hold the database's latest "
                                     "work: never delete it. With every workstation stopped, the administrator must "
                                     "put a copy of it of one name in its place (%4); its other names keep the old "
                                     "file, which no workstation uses.")
                          .arg(databasePath, QLatin1String(beside.role), file,
                               FileFix::command({file, st.st_dev, st.st_ino, owner, group,
                                                 group.isEmpty() ? kOwnMode : kSharedMode, true})));
    // A folder put there may hold files of its own.
    const QString removal = S_ISDIR(st.st_mode) ? ShellCommand::line({QStringLiteral("rm"), QStringLiteral("-r")}, {file})
                                                : ShellCommand::line({QStringLiteral("rm")}, {file});
    const QString kept = S_ISREG(st.st_mode)
                             ? QStringLiteral(" Its other names keep what it holds (%1 lists them).").arg(findOtherNames(file))
                             : QString();
    throw DbError(QStringLiteral("The hospital database %1 cannot be opened: %2 stands at %3, where the program keeps "
                                 "%4; nothing was read or written through it. With every workstation stopped, the "
                                 "administrator must remove it (%5).%6")
                      .arg(databasePath, stranger, file, QLatin1String(beside.role), removal, kept));
}

// The fix that makes a file beside the database the database's and closed to everyone else: its
// owner the database's (or root, where it is root's), the unit's group and mode 0660; its owner's
// alone where no group shares the database. Empty where it is so already.
QString makeItTheDatabases(const QString& file, const struct stat& st, const struct stat& db, gid_t unit)
{
    const uid_t owner = st.st_uid == 0 ? 0 : SystemUsers::keeperOf(db.st_uid, unit);
    const mode_t mode = unit == kNoUnit ? kOwnMode : kSharedMode;
    if (owner == st.st_uid && (unit == kNoUnit || st.st_gid == unit) && (st.st_mode & 07777) == mode)
        return {};
    return FileFix::command({file, st.st_dev, st.st_ino, SystemUsers::userWord(owner),
                             unit == kNoUnit ? QString() : SystemUsers::groupWord(unit), mode});
}

// The sentence that keeps the administrator from deleting a log.
QString keepText(const Beside& kind)
{
    // A log holds committed work the database file lacks until it is folded in.
    return qstrcmp(kind.suffix, "-shm") == 0 ? QString()
                                             : QStringLiteral(" It holds the database's latest work: never delete it.");
}

[[noreturn]] void refuseReadOnly(const QString& databasePath)
{
    throw DbError(QStringLiteral("The folder of the hospital database %1 is read-only; the program needs to write there.")
                      .arg(databasePath));
}

// Every fault of a set-up, told together at one start: each check runs, and what each refuses is
// gathered into one refusal.
class Faults
{
public:
    // Whether it refused.
    bool check(const std::function<void()>& look)
    {
        try {
            look();
        } catch (const DbError& e) {
            for (const QString& said : e.Description().split(u'\n'))
                add(said);
            return true;
        }
        return false;
    }
    // A fault met twice (a read-only disk under each file) is told once.
    void add(const QString& said)
    {
        if (!m_said.contains(said))
            m_said << said;
    }
    void tell() const
    {
        if (!m_said.isEmpty())
            throw DbError(m_said.join(u'\n'));
    }
    bool empty() const { return m_said.isEmpty(); }

private:
    QStringList m_said;
};

// What the way to the database says of what stands at the hospital's names.
struct Way
{
    bool found = false;      // the database's folder is there
    struct stat folder {};
    gid_t unit = kNoUnit;
    // Who the hospital's files belong to: the folder's owner where that is root or a member, else root.
    uid_t keeper = 0;
    // The unit's group writes the folder.
    bool shared = false;
    // No one but root, the folder's owner and the unit's group may write the folder, nor rename it
    // away: whatever stands at the hospital's names there came from root, a member or a former
    // member, and holds the unit's work.
    bool closed = false;
    // The folder is told to be moved aside: nothing in it is the hospital's.
    bool setAside = false;

    // The hospital's files there are the keeper's and the unit's group's, whoever made them.
    bool kept() const { return closed && shared; }
};

// Whether the access list (ACL) of the folder `place` lets a user or group besides its owner and
// group write in it.
bool othersMayWriteIn(const QByteArray& place)
{
    char list[8192];
    const ssize_t size = ::lgetxattr(place.constData(), "system.posix_acl_access", list, sizeof list);
    if (size < 0)
        return errno == ERANGE;
    for (ssize_t at = 4; at + 8 <= size; at += 8) {
        quint16 tag = 0, permissions = 0;
        std::memcpy(&tag, list + at, sizeof tag);
        std::memcpy(&permissions, list + at + 2, sizeof permissions);
        if ((tag == 0x02 || tag == 0x08) && (permissions & 02))
            return true;
    }
    return false;
}

// The one rule for the way to the database. Its own folder may be written by no one but root, its
// owner and the unit's group: not by every user, sticky or not (in a sticky folder anyone may still
// put a file of her own at a name the program keeps beside the database), nor by a group that is no
// unit's. Every folder above it is root's or a member's and written by no one else (no group, no
// access list, not every user), but for one of root's that is sticky, as the system's temporary
// folder is, where no one renames another's folder: the next folder down is then judged as its own.
// A folder of anyone else may stand in place of the unit's: the database's own folder is given to
// root only where it holds a database of root's or a member's, which no one else could have put
// there; else it is set aside and nothing in it taken for the hospital's. Each fault is told, with
// its one mend.
// Judges the way to `real` (the database as the server opens it, or the name a workstation gives
// it where that is a link).
Way judgeTheWay(const QString& databasePath, const QString& real, Faults& faults)
{
    Way way;
    const QString folder = QFileInfo(real).absolutePath();
    const QByteArray name = QFile::encodeName(folder);
    if (::stat(name.constData(), &way.folder) != 0)
        return way;
    way.found = true;
    struct stat db {};
    const bool present = ::stat(QFile::encodeName(real).constData(), &db) == 0 && S_ISREG(db.st_mode);
    const gid_t unit = way.unit = unitOf(way.folder, present ? &db : nullptr);
    way.keeper = insider(way.folder.st_uid, unit) ? way.folder.st_uid : 0;
    way.shared = unit != kNoUnit && (way.folder.st_mode & S_IWGRP) && way.folder.st_gid == unit;
    const QString its = QStringLiteral("its folder %1").arg(folder);
    bool open = false;
    for (QString path = folder;; path = QFileInfo(path).absolutePath()) {
        struct stat on {};
        const QByteArray at = QFile::encodeName(path);
        if (::stat(at.constData(), &on) != 0)
            break;
        const bool holding = path == folder;
        if (holding && insider(on.st_uid, unit)) {
            faults.check([&] { refuseMarked(databasePath, name, true, its); });
            open |= faults.check([&] { refuseAccessList(databasePath, name, true, its); });
        }
        const QString named = holding ? its : QStringLiteral("the folder %1 above it").arg(path);
        const QString facts = QStringLiteral("owner %1, %2, mode %3")
                                  .arg(userText(on.st_uid), groupText(on.st_gid), modeText(on.st_mode));
        const QString reach = holding ? QStringLiteral("rename or replace the database and the files beside it")
                                      : QStringLiteral("rename or replace the folder the database is in");
        if (!insider(on.st_uid, unit)) {
            open = true;
            if (!holding || (present && insider(db.st_uid, unit)))
                faults.add(QStringLiteral("The hospital database %1 cannot be opened: %2 belongs to %3, %4; as its "
                                          "owner, that user may move the database away or put another in its place. "
                                          "The administrator must give it to root (%5).")
                               .arg(databasePath, named, userText(on.st_uid), outsideTheGroup(unit),
                                    ShellCommand::line({QStringLiteral("chown"), QStringLiteral("-h"),
                                                        QStringLiteral("root")},
                                                       {path})));
            else {
                way.setAside = true;
                faults.add(
                    QStringLiteral("The hospital database %1 cannot be opened: %2 belongs to %3, %4; that user may "
                                   "have put it in place of the unit's folder, so nothing in it is taken for the "
                                   "hospital's. The administrator must move it aside (%5), then put the unit's "
                                   "folder back at %6 where it was moved away; no start makes a new database until a "
                                   "folder of root's or a member's stands there.")
                        .arg(databasePath, named, userText(on.st_uid), outsideTheGroup(unit),
                             ShellCommand::line({QStringLiteral("mv"), QStringLiteral("-n"), QStringLiteral("-T")},
                                                {path, FileFix::asideName(path, on.st_ino)}),
                             path));
            }
        }
        const bool rootsSticky = !holding && on.st_uid == 0 && (on.st_mode & S_ISVTX);
        // A folder's own group may write it where it is the unit's, or its owner's own group.
        const bool foreignGroup = holding && (on.st_mode & S_IWGRP) && on.st_gid != unit
                                  && SystemUsers::ownGroup(on.st_uid) != std::optional<gid_t>(on.st_gid);
        // What a folder set aside lets others do no longer matters.
        if (rootsSticky || (holding && way.setAside)) {
        } else if (on.st_mode & S_IWOTH) {
            open = true;
            const bool sticky = on.st_mode & S_ISVTX;
            faults.add(QStringLiteral("The hospital database %1 cannot be opened: every user of this computer may write "
                                      "in %2 (%3), and so %4. The administrator must let others write there no more "
                                      "(%5).")
                           .arg(databasePath, named, facts,
                                sticky ? QStringLiteral("put files of her own where the program keeps the "
                                                        "database's")
                                       : reach,
                                ShellCommand::line({QStringLiteral("chmod")}, {QStringLiteral("o-w"), path})));
        } else if (!holding && othersMayWriteIn(at)) {
            open = true;
            faults.add(QStringLiteral("The hospital database %1 cannot be opened: %2 (%3) carries an access list "
                                      "(ACL) that lets users beyond its owner write in it, and so %4. The "
                                      "administrator must remove it (%5).")
                           .arg(databasePath, named, facts, reach,
                                ShellCommand::line({QStringLiteral("setfacl"), QStringLiteral("-P"),
                                                    QStringLiteral("-b")},
                                                   {path})));
        } else if (!holding && (on.st_mode & S_IWGRP)) {
            open = true;
            faults.add(QStringLiteral("The hospital database %1 cannot be opened: the users of %2 may write in %3 "
                                      "(%4), and so %5. The administrator must let its group write there no more "
                                      "(%6).")
                           .arg(databasePath, groupText(on.st_gid), named, facts, reach,
                                ShellCommand::line({QStringLiteral("chmod")}, {QStringLiteral("g-w"), path})));
        } else if (foreignGroup) {
            open = true;
            faults.add(QStringLiteral("The hospital database %1 cannot be opened: the users of %2 may write in %3 "
                                      "(%4), a group that is not the unit's, and so %5. The administrator must give "
                                      "the folder the unit's group (%6).")
                           .arg(databasePath, groupText(on.st_gid), named, facts, reach,
                                unit == kNoUnit ? unitsGroupSteps(path)
                                                : ShellCommand::line({QStringLiteral("chgrp")},
                                                                     {SystemUsers::groupWord(unit), path})));
        }
        if (path == QLatin1String("/"))
            break;
    }
    way.closed = !open;
    return way;
}

// The way to the database the server opens as `real`, judged without telling it.
Way lookAtTheWay(const QString& real)
{
    Faults quiet;
    return judgeTheWay(QString(), real, quiet);
}

bool wayClosed(const QByteArray& database) { return lookAtTheWay(QFile::decodeName(database)).closed; }

// The hospital's files, by what follows the database's name, and the mode each is kept with.
struct KeptFile
{
    const char* suffix;
    mode_t mode;
    const char* what;   // as the sentence names it, %1 the file
};
constexpr KeptFile kKeptFiles[] = {
    {"", kSharedMode, "the database"},
    {"-wal", kSharedMode, "the file %1 beside it (the database's log)"},
    {"-shm", kSharedMode, "the file %1 beside it (the index of the database's log)"},
    {"-journal", kSharedMode, "the file %1 beside it (the database's journal)"},
    {".AccessCode.conf", 0640, "its key file %1"},
};

// The keeper's rule, told with the set-up that mends it: in a folder no one but root, its owner and
// the unit's group may write, the hospital's files are the keeper's and the group's, however they
// came there, so that no member's leaving ever leaves one of them to someone outside the unit. The
// set-up gives them so in place, keeping what they hold, while workstations go on. `only`, where
// given, names the one file told (one this user may not read and write); else every file that is not
// so is told.
void checkKept(const QString& databasePath, const QString& real, const Way& way, Faults& faults,
               const char* only = nullptr)
{
    const QByteArray database = QFile::encodeName(real);
    QStringList off;
    struct stat db {};
    const bool there = lookAt(database, db) && S_ISREG(db.st_mode);
    for (const KeptFile& kept : kKeptFiles) {
        if (only && qstrcmp(only, kept.suffix) != 0)
            continue;
        const QByteArray place = database + kept.suffix;
        struct stat st {};
        // The files the log is kept in are the set-up's to make: one a workstation made would be its
        // user's.
        const bool logsFile = qstrcmp(kept.suffix, "-wal") == 0 || qstrcmp(kept.suffix, "-shm") == 0;
        if (!lookAt(place, st)) {
            // Root's own connection makes them root's.
            if (logsFile && there && !only && ::geteuid() != 0)
                off << QStringLiteral("%1 is not there").arg(QString::fromLatin1(kept.what).arg(QFile::decodeName(place)));
            continue;
        }
        // What is no file of its own the checks beside name with its own mend.
        if (!S_ISREG(st.st_mode) || st.st_nlink != 1)
            continue;
        const bool right = (st.st_uid == 0 || st.st_uid == way.keeper) && st.st_gid == way.unit
                           && (st.st_mode & 07777) == kept.mode;
        if (right && !only)
            continue;
        off << QStringLiteral("%1 belongs to %2%3, %4 (mode %5)")
                   .arg(QString::fromLatin1(kept.what).arg(QFile::decodeName(place)), userText(st.st_uid),
                        SystemUsers::listedOrRoot(st.st_uid, way.unit) ? QString()
                                                                       : QStringLiteral(", who is not of the group"),
                        groupText(st.st_gid), modeText(st.st_mode));
    }
    if (off.isEmpty())
        return;
    const QString keeper = userText(way.keeper);
    faults.add(QStringLiteral("The hospital database %1 cannot be opened: no one but %2 and %3 may write in its "
                              "folder %4, so what stands there at the hospital's names holds the unit's work, whoever "
                              "made it, and is kept %2's and the group's (mode 0660, its key file 0640); but %5. The "
                              "administrator must give the hospital's files to %2 and the group with the program's "
                              "set-up, which keeps what they hold and lets the workstations at work go on (%6).")
                   .arg(databasePath, keeper, groupText(way.unit), QFileInfo(real).absolutePath(),
                        off.join(QStringLiteral("; ")),
                        FileFix::setUpCommand(real, SystemUsers::groupWord(way.unit), there ? &db : nullptr)));
}

// The file the server keeps beside the database as `kind`: refused (DbError) as checkFilesBeside
// says. Where the way keeps the hospital's files (Way::kept), who owns a file there says nothing of
// whether it is the unit's: its owner, group and mode are the keeper's rule's, told at the start
// (`keptTold`), and a connection tells a file it may not read and write with that rule's mend.
void checkBeside(const QString& databasePath, const QByteArray& database, const struct stat& db, const Way& way,
                 const Beside& kind, bool keptTold)
{
    const QByteArray beside = database + kind.suffix;
    const QString file = QFile::decodeName(beside);
    const QString what = QStringLiteral("the file %1 beside it").arg(file);
    const gid_t unit = way.unit;
    struct stat st {};
    QElapsedTimer waited;
    waited.start();
    bool usable = false;
    for (;;) {
        if (!lookAt(beside, st))
            return;
        if (const QString stranger = strangerIn(beside, st); !stranger.isEmpty()) {
            const bool kept = way.kept();
            refuseStranger(databasePath, beside, st,
                           SystemUsers::userWord(kept ? way.keeper : SystemUsers::keeperOf(db.st_uid, unit)),
                           unit == kNoUnit ? QString() : SystemUsers::groupWord(unit), kind, stranger);
        }
        refuseMarked(databasePath, beside, false, what);
        if (::access(beside.constData(), R_OK | W_OK) == 0) {
            usable = true;
            break;
        }
        if (errno == EROFS)
            refuseReadOnly(databasePath);
        if (waited.elapsed() >= kMakingMs)
            break;
        QThread::msleep(10);
    }
    if (way.kept()) {
        if (!usable) {
            Faults told;
            checkKept(databasePath, QFile::decodeName(database), way, told, kind.suffix);
            const bool right = (st.st_uid == 0 || st.st_uid == way.keeper) && st.st_gid == unit
                               && (st.st_mode & 07777) == kSharedMode;
            if (right)
                throw DbError(QStringLiteral("The hospital database %1 cannot be opened: %2 may not read and write "
                                             "the file %3 beside it. %4")
                                  .arg(databasePath, userText(::geteuid()), file, joinText(unit)));
            if (!keptTold)
                told.tell();
        }
        refuseAccessList(databasePath, beside, false, what);
        return;
    }
    // A file of anyone but root or a member is never the database's, whatever it holds: the log of a
    // database of her own would replace the hospital's latest work with hers.
    if (!insider(st.st_uid, unit))
        throw DbError(QStringLiteral("The hospital database %1 cannot be opened: the file %2 beside it belongs to %3, "
                                     "%4 (mode %5), %6. %7")
                          .arg(databasePath, file, userText(st.st_uid), groupText(st.st_gid), modeText(st.st_mode),
                               outsideTheGroup(unit),
                               setAsideText(file, st, QLatin1String(kind.role))));
    if (!usable) {
        const QString fix = makeItTheDatabases(file, st, db, unit);
        throw DbError(
            QStringLiteral("The hospital database %1 cannot be opened: the file %2 beside it belongs to %3, %4 "
                           "(mode %5), which %6 may not read and write. %7%8")
                .arg(databasePath, file, userText(st.st_uid), groupText(st.st_gid), modeText(st.st_mode),
                     userText(::geteuid()),
                     fix.isEmpty() ? joiningText(unit, QFileInfo(file).absolutePath())
                                   : QStringLiteral("The administrator must make it the database's owner's and "
                                                    "group's alone to read and write (%1).")
                                         .arg(fix),
                     keepText(kind)));
    }
    refuseAccessList(databasePath, beside, false, what);
    // Whatever the folder lets others do, the files beside the database reach nobody it does not.
    const bool open = st.st_mode & 0007 & ~db.st_mode;
    if (!open && !ownerBelowGroup(st.st_mode))
        return;
    const QString why = open ? QStringLiteral("which users outside %1 may read or write").arg(groupText(db.st_gid))
                             : QStringLiteral("whose owner may not do with it what its group may");
    throw DbError(QStringLiteral("The hospital database %1 cannot be opened: the file %2 beside it belongs to %3, "
                                 "%4 (mode %5), %6. The administrator must make it the database's owner's and "
                                 "group's alone to read and write (%7).%8")
                      .arg(databasePath, file, userText(st.st_uid), groupText(st.st_gid), modeText(st.st_mode), why,
                           makeItTheDatabases(file, st, db, unit), keepText(kind)));
}

// Every file beside the database, judged on the way `way`; the keeper's rule told already where
// `keptTold`.
void checkEveryFileBeside(const QString& databasePath, const Way& way, bool keptTold, Faults& faults)
{
    const QByteArray database = QFile::encodeName(realFile(databasePath));
    struct stat db {};
    if (::stat(database.constData(), &db) != 0)
        return;
    for (const Beside& kind : kBeside)
        faults.check([&] { checkBeside(databasePath, database, db, way, kind, keptTold); });
}

} // namespace

void checkFilesBeside(const QString& databasePath)
{
    Faults faults;
    checkEveryFileBeside(databasePath, lookAtTheWay(realFile(databasePath)), false, faults);
    faults.tell();
}

namespace {

// A folder on the way to the database that this user may not enter (search): the first from the
// top. Empty when there is none.
QString folderNotEntered(const QString& folder)
{
    const QStringList parts = folder.split(u'/', Qt::SkipEmptyParts);
    QString path;
    for (const QString& part : parts) {
        path += u'/' + part;
        if (::access(QFile::encodeName(path).constData(), X_OK) != 0 && errno == EACCES)
            return path;
    }
    return {};
}

// A folder above the database this user may not enter: the server cannot reach the file.
void checkEntered(const QString& databasePath, const QString& folder)
{
    const QString closed = folderNotEntered(folder);
    struct stat st {};
    if (closed.isEmpty() || ::stat(QFile::encodeName(closed).constData(), &st) != 0)
        return;
    // The bits the system looks at for this user: its owner's, its group's, or everyone else's.
    const QString who = st.st_uid == ::geteuid() ? QStringLiteral("u")
                        : SystemUsers::runningIn(st.st_gid) ? QStringLiteral("g")
                                                 : QStringLiteral("o");
    throw DbError(QStringLiteral("The hospital database %1 cannot be opened: %2 may not enter the folder %3 above it "
                                 "(owner %4, %5, mode %6). The administrator must let %2 pass through it (%7).")
                      .arg(databasePath, userText(::geteuid()), closed, userText(st.st_uid), groupText(st.st_gid),
                           modeText(st.st_mode), ShellCommand::line({QStringLiteral("chmod")}, {who + QStringLiteral("+x"), closed})));
}

// The folder, where another user may write and this one may not.
void checkFolder(const QString& databasePath, const QString& real, gid_t unit)
{
    const QString folder = QFileInfo(real).absolutePath();
    const QByteArray name = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        if (errno == EACCES)
            checkEntered(databasePath, folder);
        return;
    }
    if (::access(name.constData(), W_OK | X_OK) == 0 || errno != EACCES)
        return;
    // Nobody may write it: the folder is read-only, which the caller tells as such.
    if (!(st.st_mode & 0222))
        return;
    const QString head = QStringLiteral("The hospital database %1 cannot be opened: %2 may not write in its folder %3 "
                                        "(owner %4, %5, mode %6), where the program keeps its log files")
                             .arg(databasePath, userText(::geteuid()), folder, userText(st.st_uid), groupText(st.st_gid),
                                  modeText(st.st_mode));
    // The folder is the group's to write already: this user is not of the group.
    if (unit != kNoUnit && st.st_gid == unit && (st.st_mode & S_IWGRP))
        throw DbError(QStringLiteral("%1. %2").arg(head, joinText(unit)));
    if (unit == kNoUnit)
        throw DbError(QStringLiteral("%1, and the folder has no unit's group yet (neither root's group nor a user's own "
                                     "group is one). The administrator must give it the unit's group as the set-up "
                                     "says (%2).")
                          .arg(head, unitsGroupSteps(folder)));
    throw DbError(QStringLiteral("%1. The administrator must give the folder the database's group and let that group "
                                 "write it (%2, then %3).")
                      .arg(head, ShellCommand::line({QStringLiteral("chgrp")}, {SystemUsers::groupWord(unit), folder}),
                           ShellCommand::line({QStringLiteral("chmod")}, {QStringLiteral("g+rwx"), folder})));
}

// The sentence that refuses a database of anyone but root or a member of the unit's group, whatever
// it holds, where the way does not keep the hospital's files: it is set aside.
QString outsidersDatabaseText(const QString& databasePath, const QString& real, const struct stat& st, gid_t unit)
{
    return QStringLiteral("The hospital database %1 cannot be opened: it belongs to %2, who is not of %3, the unit's "
                          "group (owner %2, %4, mode %5). %6")
        .arg(databasePath, userText(st.st_uid), unit == kNoUnit ? QStringLiteral("root's") : groupText(unit),
             groupText(st.st_gid), modeText(st.st_mode), setAsideText(real, st, QStringLiteral("the hospital's")));
}

// The database file itself: where the way keeps the hospital's files, its owner, group and mode are
// the keeper's rule's; elsewhere one of anyone but root or a member of the unit's group is set
// aside, whatever it holds; else where another user may write it and this one may not; where the
// unit's group shares it, where someone outside the group may read or write it; where its owner may
// do less with it than its group. Its fix gives it to its owner where that user is root or a member
// by the lists, else to root, with the unit's group and mode 0660 (its owner's alone, 0600, where no
// group shares it).
void checkDatabaseFile(const QString& databasePath, const QString& real, const Way& way)
{
    const QByteArray name = QFile::encodeName(real);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const gid_t unit = way.unit;
    if (!way.kept() && !insider(st.st_uid, unit))
        throw DbError(outsidersDatabaseText(databasePath, real, st, unit));
    refuseMarked(databasePath, name, false, QStringLiteral("it"));
    refuseAccessList(databasePath, name, false, QStringLiteral("it"));
    const bool usable = ::access(name.constData(), R_OK | W_OK) == 0;
    // What nobody may write, or a read-only disk, the start tells as read-only.
    if (!usable && (errno != EACCES || !(st.st_mode & 0222)))
        return;
    if (way.kept()) {
        if (!usable && (st.st_uid == 0 || st.st_uid == way.keeper) && st.st_gid == unit
            && (st.st_mode & 07777) == kSharedMode)
            throw DbError(QStringLiteral("The hospital database %1 cannot be opened: %2 may not read and write it "
                                         "(owner %3, %4, mode %5). %6")
                              .arg(databasePath, userText(::geteuid()), userText(st.st_uid), groupText(st.st_gid),
                                   modeText(st.st_mode), joinText(unit)));
        return;
    }
    const bool open = way.shared && (st.st_mode & 0007);
    const bool lopsided = ownerBelowGroup(st.st_mode);
    if (usable && !open && !lopsided)
        return;
    const uid_t owner = insider(st.st_uid, unit) ? st.st_uid : 0;
    const mode_t mode = unit == kNoUnit ? kOwnMode : kSharedMode;
    const bool right = owner == st.st_uid && (unit == kNoUnit || st.st_gid == unit) && (st.st_mode & 07777) == mode;
    const QString whose = owner == st.st_uid ? QStringLiteral("its owner") : userText(owner);
    const QString fix =
        right ? joiningText(unit, QFileInfo(real).absolutePath())
        : unit == kNoUnit
            ? QStringLiteral("The administrator must let %1 alone read and write it (%2).")
                  .arg(whose, FileFix::command({real, st.st_dev, st.st_ino, SystemUsers::userWord(owner), {}, mode}))
            : QStringLiteral("The administrator must let %1 and the unit's group alone read and write it (%2).")
                  .arg(whose, FileFix::command({real, st.st_dev, st.st_ino, SystemUsers::userWord(owner),
                                                SystemUsers::groupWord(unit), mode}));
    const QString why = !usable ? QStringLiteral("%1 may not read and write it").arg(userText(::geteuid()))
                        : open  ? QStringLiteral("users outside %1 may read or write it").arg(groupText(unit))
                                : QStringLiteral("its owner may not do with it what its group may");
    throw DbError(QStringLiteral("The hospital database %1 cannot be opened: %2 (owner %3, %4, mode %5). %6")
                      .arg(databasePath, why, userText(st.st_uid), groupText(st.st_gid), modeText(st.st_mode), fix));
}

// A user who runs with the group of a folder the group shares, whom the system's lists do not put in
// it (a group password and `sg`, a log-in module): the lists alone make a member, so she opens
// nothing of the unit's until the administrator lists her.
void checkListed(const QString& databasePath, const QString& real, Faults& faults)
{
    struct stat folder {};
    const uid_t self = ::geteuid();
    if (self == 0 || !lookAtFolderOf(QFile::encodeName(real), folder) || !groupShares(folder)
        || !SystemUsers::runningIn(folder.st_gid) || SystemUsers::listedMember(self, folder.st_gid) == true)
        return;
    const QString command = SystemUsers::listingCommand(self, folder.st_gid);
    faults.add(QStringLiteral("The hospital database %1 cannot be opened: %2 runs with %3, the unit's group, but the "
                              "system's lists do not make %2 a member of it (a group given by a password or at log-in "
                              "makes no member), so nothing of the unit's is opened for %2. The administrator must %4.")
                   .arg(databasePath, userText(self), groupText(folder.st_gid),
                        command.isEmpty()
                            ? QStringLiteral("give %1 a name in the system's lists and put it in the group's list")
                                  .arg(userText(self))
                            : QStringLiteral("put %1 in the group's list (%2)").arg(userText(self), command)));
}

// The logs set aside from beside the database `database` that may hold work, newest first.
QStringList logsSetAside(const QByteArray& database)
{
    const QFileInfo named(QFile::decodeName(database));
    QFileInfoList found;
    for (const char* suffix : {"-wal", "-journal"})
        found << QDir(named.absolutePath())
                     .entryInfoList({named.fileName() + QLatin1String(suffix) + QStringLiteral(".set-aside-*")},
                                    QDir::Files | QDir::Hidden | QDir::System, QDir::Time);
    QStringList logs;
    for (const QFileInfo& log : std::as_const(found)) {
        struct stat st {};
        const QByteArray place = QFile::encodeName(log.filePath());
        if (lookAt(place, st) && S_ISREG(st.st_mode) && st.st_size > 0 && mayHoldWork(place, st))
            logs << log.filePath();
    }
    return logs;
}

// The commands that put the log set aside `log` back in its place beside `database`, with a log
// standing there now set aside first (the program's tool, which moves nothing a running program
// holds).
QString putLogBack(const QByteArray& database, const QString& log)
{
    const QString place = QFile::decodeName(database)
                          + (log.contains(QStringLiteral("-journal.set-aside-")) ? QStringLiteral("-journal")
                                                                                  : QStringLiteral("-wal"));
    QStringList steps;
    struct stat st {};
    if (lookAt(QFile::encodeName(place), st) && S_ISREG(st.st_mode))
        steps << FileFix::command({place, st.st_dev, st.st_ino, {}, {}, kSharedMode, false, true});
    steps << ShellCommand::line({QStringLiteral("mv"), QStringLiteral("-n"), QStringLiteral("-T")}, {log, place});
    return steps.join(QStringLiteral(", then "));
}

// A database put back by hand from where it was set aside (root's alone, mode 0600, as the tool
// leaves it) while the log set aside with it still stands aside: opened without that log, it would
// lose the work the log holds. True where that is told.
bool checkNothingLeftAside(const QString& databasePath, const QString& real, Faults& faults)
{
    const QByteArray database = QFile::encodeName(real);
    struct stat st {};
    if (!lookAt(database, st) || !S_ISREG(st.st_mode) || st.st_uid != 0 || st.st_gid != 0
        || (st.st_mode & 07777) != 0600)
        return false;
    const QStringList logs = logsSetAside(database);
    if (logs.isEmpty())
        return false;
    faults.add(QStringLiteral("The hospital database %1 stands as it was set aside (root's alone, mode 0600), and %2, "
                              "its log set aside with it, stands beside it and may hold its latest work: nothing was "
                              "opened without it. With every workstation stopped, the administrator must put the log "
                              "back (%3) before anything else is done to the database.")
                   .arg(databasePath, logs.first(), putLogBack(database, logs.first())));
    return true;
}

// The start's judgement of the database, opened before the checks look at its path and handed to
// the library after them, so that nothing mounted or moved at the path meanwhile is opened.
Judged openJudged(const QByteArray& real)
{
    Judged judged;
    judged.real = real;
    judged.folder = ::open(real.left(std::max<qsizetype>(real.lastIndexOf('/'), 1)).constData(),
                           O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (judged.folder < 0 || ::fstat(judged.folder, &judged.folderSt) != 0)
        return judged;
    const QByteArray file = lastName(real);
    // What stands at the name, opened or not (this user may not open a file the checks refuse).
    judged.there = ::fstatat(judged.folder, file.constData(), &judged.st, AT_SYMLINK_NOFOLLOW) == 0;
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    judged.fd = ::openat(judged.folder, file.constData(), O_RDWR | flags);
    if (judged.fd < 0 && (errno == EACCES || errno == EROFS))
        judged.fd = ::openat(judged.folder, file.constData(), O_RDONLY | flags);
    if (judged.fd >= 0
        && (::fstat(judged.fd, &judged.st) != 0 || !S_ISREG(judged.st.st_mode)
            || ::fcntl(judged.fd, F_SETFL, ::fcntl(judged.fd, F_GETFL) & ~O_NONBLOCK) != 0))
        closeKeepingLocks(std::exchange(judged.fd, -1));
    return judged;
}

// Whether the path of the judged database still names its folder and file.
bool stillNamed(const Judged& judged)
{
    struct stat folder {}, file {};
    const bool folderSame =
        judged.folder >= 0
        && ::stat(judged.real.left(std::max<qsizetype>(judged.real.lastIndexOf('/'), 1)).constData(), &folder) == 0
        && folder.st_dev == judged.folderSt.st_dev && folder.st_ino == judged.folderSt.st_ino;
    // A file made since (another workstation's first start) is judged by the start that made it.
    return folderSame
           && (!judged.there
               || (::lstat(judged.real.constData(), &file) == 0 && file.st_dev == judged.st.st_dev
                   && file.st_ino == judged.st.st_ino));
}

// Puts the judged database in this thread's place for the library's next open of it.
void handOver(Judged judged)
{
    judgedSlot.judged.release();
    judgedSlot.judged = judged;
}

std::function<void()>& beforeOpen()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void checkFolderWritable(const QString& databasePath)
{
    const QString real = realFile(databasePath);
    Judged judged = openJudged(QFile::encodeName(real));
    Faults faults;
    checkListed(databasePath, real, faults);
    // A link at the name the workstation gives leads where its owner chose: the way to the link is
    // judged too, and a link of anyone but root, this user or a member leads nowhere.
    const QString named = QFileInfo(databasePath).absoluteFilePath();
    struct stat link {};
    if (named != real && ::lstat(QFile::encodeName(named).constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        judgeTheWay(databasePath, named, faults);
        struct stat folder {};
        if (lookAtFolderOf(QFile::encodeName(named), folder) && !insider(link.st_uid, unitOf(folder, nullptr))) {
            faults.add(QStringLiteral("The hospital database %1 cannot be opened: its name is a link of %2's to %3, and "
                                      "%2 is not of the unit's group, so nothing is opened through it. The "
                                      "administrator must remove the link (%4).")
                           .arg(databasePath, userText(link.st_uid), real,
                                ShellCommand::line({QStringLiteral("rm")}, {named})));
            judged.release();
            faults.tell();
        }
    }
    const Way way = judgeTheWay(databasePath, real, faults);
    bool reaches = true;
    try {
        checkFolder(databasePath, real, way.unit);
    } catch (const DbError& e) {
        faults.add(e.Description());
        reaches = false;
    }
    // What this user may not reach beyond a folder she may not write is told once she may; nothing in
    // a folder set aside is the hospital's; a database back from its set-aside waits for its log.
    if (reaches && !way.setAside && !checkNothingLeftAside(databasePath, real, faults)) {
        faults.check([&] { checkDatabaseFile(databasePath, real, way); });
        if (way.kept())
            checkKept(databasePath, real, way, faults);
        checkEveryFileBeside(databasePath, way, way.kept(), faults);
    }
    if (judged.folder >= 0 && !stillNamed(judged))
        faults.add(QStringLiteral("The hospital database %1 or its folder was moved, or something was mounted in its "
                                  "place, while the program judged it: nothing was opened. Start again.")
                       .arg(databasePath));
    if (faults.empty()) {
        handOver(judged);
        return;
    }
    judged.release();
    faults.tell();
}

namespace {

// Whether a program (this one too) holds a lock on the file looked at as `st`: every connection to a
// database in write-ahead-log mode holds one on the log's index while it is open, and the system lets
// go of it when its program ends, however it ends. Read from the system's table of locks, so that no
// lock of this program's own connections is let go by opening the file to ask; where that table
// cannot be read, asked of the file itself.
bool lockedByAProgram(const QByteArray& place, const struct stat& st)
{
    if (QFileInfo(QStringLiteral("/proc/locks")).isReadable())
        return lockHeld(st, 0);
    const int fd = ::open(place.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock ask {};
    ask.l_type = F_WRLCK;
    ask.l_whence = SEEK_SET;
    const bool locked = ::fcntl(fd, F_OFD_GETLK, &ask) != 0 || ask.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

} // namespace

void checkNoLogWithoutDatabase(const QString& databasePath)
{
    const QByteArray database = QFile::encodeName(realFile(databasePath));
    struct stat st {};
    if (lookAt(database, st) || errno != ENOENT)
        return;
    // A database set aside may be the hospital's, given by mistake to a user who is not of the unit.
    const QFileInfo named(QFile::decodeName(database));
    QStringList aside, hospitals;
    for (const QFileInfo& entry : QDir(named.absolutePath())
                                      .entryInfoList({named.fileName() + QStringLiteral(".set-aside-*")},
                                                     QDir::Files | QDir::Hidden | QDir::System, QDir::Time)) {
        aside << entry.filePath();
        if (mayHoldAHospital(QFile::encodeName(entry.filePath())))
            hospitals << entry.filePath();
    }
    // What holds no database holds no hospital's work: only that is ever removed.
    if (!aside.isEmpty() && hospitals.isEmpty())
        throw DbError(QStringLiteral("The hospital database %1 is not there, but %2 stands beside its name, set aside "
                                     "from its place; it holds no database, so nothing of a hospital's is in it. Where "
                                     "no hospital was ever there, the administrator must remove it (%3) before "
                                     "starting again; nothing was made meanwhile.")
                          .arg(databasePath, aside.join(QStringLiteral(" and ")),
                               ShellCommand::line({QStringLiteral("rm")}, aside)));
    if (!hospitals.isEmpty()) {
        const QStringList logs = logsSetAside(database);
        QStringList steps{ShellCommand::line({QStringLiteral("mv"), QStringLiteral("-n"), QStringLiteral("-T")},
                                             {hospitals.first(), QFile::decodeName(database)})};
        if (!logs.isEmpty())
            steps << putLogBack(database, logs.first());
        throw DbError(QStringLiteral("The hospital database %1 is not there, but %2 stands beside its name, set aside "
                                     "from its place: it may be the hospital's, so nothing was made. Where it is, the "
                                     "administrator must check what it holds and put it back%3 (%4); where it is not, "
                                     "move it out of this folder. Never remove it: it may hold the hospital's work.")
                          .arg(databasePath, hospitals.join(QStringLiteral(" and ")),
                               logs.isEmpty() ? QString()
                                              : QStringLiteral(" with %1, the log set aside beside it").arg(logs.first()),
                               hospitals.size() == 1 ? steps.join(QStringLiteral(", then "))
                                                     : QStringLiteral("the newest: ") + steps.join(QStringLiteral(", then "))));
    }
    for (const Beside& kind : kBeside) {
        const QByteArray beside = database + kind.suffix;
        if (!lookAt(beside, st) || !S_ISREG(st.st_mode))
            continue;
        const bool index = qstrcmp(kind.suffix, "-shm") == 0;
        // A log's header alone holds no work; a journal holds pages to put back from its first byte.
        const bool work = !index && st.st_size > (qstrcmp(kind.suffix, "-wal") == 0 ? 32 : 0);
        if (!work && !lockedByAProgram(beside, st))
            continue;
        // Another workstation's first start may have made the database, and begun to fill it,
        // since it was looked for: its journal then stands beside a database that is there.
        struct stat now {};
        if (lookAt(database, now))
            return;
        const QString file = QFile::decodeName(beside);
        throw DbError(QStringLiteral("The hospital database %1 is not there, but %2 %3 stands beside its name, %4: the "
                                     "database was moved or renamed while a workstation worked on it, and a new "
                                     "database made there would take it for its own, so nothing was made. Put the "
                                     "database file back at %1, or stop the workstation still using it. Where the "
                                     "database is lost for good, move %3 aside (%5) before starting again.")
                          .arg(databasePath, QLatin1String(kind.role), file,
                               work ? QStringLiteral("holding work not yet written into the database")
                                    : QStringLiteral("in use by a program running now"),
                               // The tool moves nothing a running program holds, and puts it at a new name.
                               FileFix::command({file, st.st_dev, st.st_ino, {}, {}, kSharedMode, false, true})));
    }
}

void makeFolder(const QString& databasePath)
{
    const QString folder = QFileInfo(databasePath).absolutePath();
    struct stat st {};
    // What stands in the way of looking (a folder above this user may not enter) is told by the checks.
    if (::stat(QFile::encodeName(folder).constData(), &st) == 0 || errno != ENOENT)
        return;
    QString above = folder;
    while (::lstat(QFile::encodeName(above).constData(), &st) != 0 && errno == ENOENT && above != QLatin1String("/"))
        above = QFileInfo(above).absolutePath();
    if (::geteuid() == 0 || (::stat(QFile::encodeName(above).constData(), &st) == 0 && st.st_uid == ::geteuid())) {
        QDir().mkpath(folder);
        return;
    }
    throw DbError(QStringLiteral("The folder of the hospital database %1, %2, is not there, and the program makes one "
                                 "only in a folder of %3's own: a unit's folder moved away would otherwise be followed "
                                 "by a new, empty hospital. Where the unit's folder was moved or renamed, the "
                                 "administrator must put it back at %2; for a new hospital, make it as the set-up "
                                 "says.")
                      .arg(databasePath, folder, userText(::geteuid())));
}

bool makeDatabaseFile(const QString& databasePath)
{
    const QString real = realFile(databasePath);
    const QByteArray name = QFile::encodeName(real);
    struct stat folder {};
    const bool shared = lookAtFolderOf(name, folder) && groupShares(folder);
    // A unit's hospital is the unit's from its set-up: a nurse's start would make it her own.
    if (shared && ::geteuid() != 0)
        throw DbError(QStringLiteral("The hospital database %1 is not there. In its folder %2, which %3 shares, the "
                                     "administrator makes the hospital with the program's set-up, root's and the "
                                     "group's, never a workstation's start, which would make it its own (%4); then "
                                     "start again.")
                          .arg(databasePath, QFileInfo(real).absolutePath(), groupText(folder.st_gid),
                               FileFix::setUpCommand(real, SystemUsers::groupWord(folder.st_gid))));
    // Made new and this start's alone: never a file someone put at its name, nor through a link.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST;
    if (shared && ::fchown(fd, uid_t(-1), folder.st_gid) == 0) {
        [[maybe_unused]] const int moded = ::fchmod(fd, kSharedMode);
    }
    ::close(fd);
    return true;
}

int openDatabase(const QString& databasePath, sqlite3** db, int flags)
{
    vfsName();
    const QByteArray real = QFile::encodeName(realFile(databasePath));
    Judged judged = judgedSlot.judged.real == real ? std::exchange(judgedSlot.judged, Judged{}) : openJudged(real);
    judgedSlot.judged.release();
    try {
        if (judged.fd >= 0) {
            refuseSecondPath(databasePath, real, judged.st);
            const Way way = lookAtTheWay(QFile::decodeName(real));
            if (!way.kept() && !insider(judged.st.st_uid, way.unit))
                throw DbError(outsidersDatabaseText(databasePath, QFile::decodeName(real), judged.st, way.unit));
            Faults faults;
            checkEveryFileBeside(databasePath, way, false, faults);
            faults.tell();
        } else {
            checkSingleName(databasePath);
            checkFilesBeside(databasePath);
        }
        if (judged.folder >= 0 && !stillNamed(judged))
            throw DbError(QStringLiteral("The hospital database %1 or its folder was moved, or something was mounted in "
                                         "its place, while the program judged it: nothing was opened. Start again.")
                              .arg(databasePath));
    } catch (const DbError&) {
        judged.release();
        throw;
    }
    if (beforeOpen())
        beforeOpen()();
    handOver(judged);
    const int rc = sqlite3_open_v2(databasePath.toUtf8().constData(), db, flags, kVfsName);
    // Not taken by the library (it refused the name first): let go of.
    judgedSlot.judged.release();
    if (rc == SQLITE_OK)
        sqlite3_exec(*db, QByteArray("PRAGMA journal_size_limit=" + QByteArray::number(kLogLimitBytes)).constData(),
                     nullptr, nullptr, nullptr);
    return rc;
}

void setBeforeOpen(std::function<void()> hook) { beforeOpen() = std::move(hook); }

bool keptByItsFolder(const QString& databasePath) { return lookAtTheWay(realFile(databasePath)).kept(); }

} // namespace SharedFiles
