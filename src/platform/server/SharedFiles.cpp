#include "platform/server/SharedFiles.h"

#include "base/DbError.h"
#include "base/FilePlace.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace SharedFiles {
namespace {

constexpr const char* kVfsName = "corvanta-shared";
// How long a file beside the database may stand with its maker's group: the moment between its
// making and its change of group, which another workstation may meet.
constexpr int kMakingMs = 1000;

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

// The system's own open, which the system's file layer calls for every file it opens.
using SystemOpen = int (*)(const char*, int, int);
SystemOpen systemOpen = nullptr;
// Set when the last open of this thread was refused below: nothing is waited for then.
thread_local bool besideRefused = false;

// Every file the system's layer opens beside a database, the log's index too (which it opens itself
// when it first maps it), is looked at through the descriptor it opened, before anything is read or
// written through it: what is no regular file, or a file with a second name elsewhere (the server
// would write its log or index into that other file too), is closed and the open fails. A look
// before the open could be answered by one file and the open by another put there meanwhile.
int openBesideAlone(const char* name, int flags, int mode)
{
    if (!isBesideName(name))
        return systemOpen(name, flags, mode);
    // A FIFO would hold the open until someone writes it.
    const int fd = systemOpen(name, flags | O_NONBLOCK | O_NOCTTY, mode);
    if (fd < 0)
        return fd;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1
        && ((flags & O_NONBLOCK) || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0))
        return fd;
    ::close(fd);
    besideRefused = true;
    errno = EPERM;
    return -1;
}

// Makes the file `beside` of the database `database` when it is not there: of the database's group
// and mode (its owner too for the administrator), as the server would make it, so that no other
// member meets it with its maker's group but for the moment between the two calls. A file already
// there is left to the server's own open; one made here is new, so no lock of this process on
// another file of that name is let go by closing it.
void makeBeside(const char* beside, const char* database)
{
    struct stat db {};
    if (::stat(database, &db) != 0)
        return;
    const int fd = ::open(beside, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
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
        makeBeside(index.constData(), file->database);
        file->indexMade = true;
    }
    return openRetrying(index.constData(),
                        [&] { return real->pMethods->xShmMap(real, region, size, extend, mapped); });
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
    [](sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); },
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

// The database a file beside it belongs to: its name without the server's suffix.
QByteArray databaseOfBeside(const char* name)
{
    QByteArray beside(name);
    for (const char* suffix : {"-wal", "-journal"})
        if (beside.endsWith(suffix))
            return beside.chopped(int(std::strlen(suffix)));
    return {};
}

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* file = reinterpret_cast<SharedFile*>(f);
    file->base.pMethods = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->real->pMethods = nullptr;
    file->database = nullptr;
    file->indexMade = false;
    const bool beside = name && (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL));
    int rc;
    if (beside) {
        const QByteArray database = databaseOfBeside(name);
        if (!database.isEmpty() && (flags & SQLITE_OPEN_CREATE))
            makeBeside(name, database.constData());
        rc = openRetrying(name, [&] {
            if (file->real->pMethods)
                file->real->pMethods->xClose(file->real);
            file->real->pMethods = nullptr;
            return baseVfs->xOpen(baseVfs, name, file->real, flags, outFlags);
        });
    } else {
        rc = baseVfs->xOpen(baseVfs, name, file->real, flags, outFlags);
    }
    if (rc != SQLITE_OK) {
        if (file->real->pMethods)
            file->real->pMethods->xClose(file->real);
        file->real->pMethods = nullptr;
        return rc;
    }
    if (name && (flags & SQLITE_OPEN_MAIN_DB))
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
    baseVfs->xSetSystemCall(baseVfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(openBesideAlone));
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

namespace {

// A user's name where the system knows it, else empty.
QString knownUser(uid_t uid)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return {};
}

// A user or group as a command takes it: by name where the system knows it, else by number.
QString userArgument(uid_t uid)
{
    const QString name = knownUser(uid);
    return name.isEmpty() ? QString::number(uid) : name;
}

QString groupArgument(gid_t gid)
{
    struct group entry {};
    struct group* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->gr_name);
    return QString::number(gid);
}

} // namespace

QString userText(unsigned uid)
{
    const QString name = knownUser(uid_t(uid));
    return name.isEmpty() ? QStringLiteral("user %1").arg(uid) : name;
}

QString groupText(unsigned gid) { return QStringLiteral("group %1").arg(groupArgument(gid_t(gid))); }

QString realFile(const QString& databasePath)
{
    vfsName();
    const QByteArray name = QFile::encodeName(databasePath);
    std::vector<char> full(size_t(baseVfs->mxPathname) + 1);
    if ((baseVfs->xFullPathname(baseVfs, name.constData(), int(full.size()), full.data()) & 0xff) == SQLITE_OK)
        return QFile::decodeName(full.data());
    return QFileInfo(databasePath).absoluteFilePath();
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

std::vector<Mount> mountTable()
{
    std::vector<Mount> table;
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    // "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw"
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() < 5)
            continue;
        const QList<QByteArray> number = f[2].split(':');
        if (number.size() == 2)
            table.push_back({makedev(number[0].toUInt(), number[1].toUInt()), unescaped(f[3]), unescaped(f[4])});
    }
    return table;
}

bool isFile(const QByteArray& path, const struct stat& file)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == file.st_dev
           && st.st_ino == file.st_ino;
}

// Where the database file is mounted by itself (a bind mount of the file alone), and its own path
// where the table shows it: a path through a mount of a folder of its device that is not such a
// mount. Only mounts of the file's own device are looked at.
struct FileMounts
{
    std::vector<QByteArray> points;
    QByteArray ownPath;
};

FileMounts fileMounts(const QByteArray& real, const struct stat& file)
{
    FileMounts out;
    const std::vector<Mount> table = mountTable();
    std::vector<const Mount*> ofFile;
    for (const Mount& m : table)
        if (m.device == file.st_dev && isFile(m.point, file)) {
            ofFile.push_back(&m);
            out.points.push_back(m.point);
        }
    const auto mountedAt = [&](const QByteArray& path) {
        return std::find(out.points.begin(), out.points.end(), path) != out.points.end();
    };
    if (out.points.empty() || !mountedAt(real)) {
        out.ownPath = real;
        return out;
    }
    for (const Mount* mounted : ofFile)
        for (const Mount& folder : table) {
            if (folder.device != file.st_dev || mountedAt(folder.point))
                continue;
            const bool whole = folder.root == "/";
            if (!mounted->root.startsWith(whole ? QByteArray("/") : folder.root + '/'))
                continue;
            const QByteArray path = QFile::encodeName(
                QDir::cleanPath(QFile::decodeName(folder.point + '/' + mounted->root.mid(whole ? 0 : folder.root.size()))));
            if (!mountedAt(path) && isFile(path, file)) {
                out.ownPath = path;
                return out;
            }
        }
    return out;
}

} // namespace

void checkSingleName(const QString& databasePath)
{
    const QByteArray real = QFile::encodeName(realFile(databasePath));
    struct stat st {};
    if (::stat(real.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    if (st.st_nlink > 1)
        throw DbError(QStringLiteral("The hospital database %1 has %2 names on its disk (hard links): workstations "
                                     "writing through two names would damage it, so nothing was opened. Keep this one "
                                     "name: remove the others (find / -xdev -samefile %1 lists them) and point every "
                                     "workstation at %1.")
                          .arg(databasePath)
                          .arg(qulonglong(st.st_nlink)));
    const FileMounts mounts = fileMounts(real, st);
    if (mounts.points.empty())
        return;
    QStringList points, unmounts;
    for (const QByteArray& point : mounts.points) {
        points << QFile::decodeName(point);
        unmounts << QStringLiteral("umount %1").arg(points.back());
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

// Anything but a file of its own where the server keeps a file beside the database: nothing is read
// or written through it. Removing it loses nothing of the database's: the server never opened it.
[[noreturn]] void refuseStranger(const QString& databasePath, const QByteArray& place, const struct stat& st,
                                 const Beside& beside, const QString& stranger)
{
    const QString file = QFile::decodeName(place);
    const QString removal = S_ISDIR(st.st_mode) ? QStringLiteral("rmdir %1").arg(file) : QStringLiteral("rm %1").arg(file);
    const QString kept = S_ISREG(st.st_mode) ? QStringLiteral(" Its other names keep what it holds (find / -xdev "
                                                              "-samefile %1 lists them).")
                                                   .arg(file)
                                             : QString();
    throw DbError(QStringLiteral("The hospital database %1 cannot be opened: %2 stands at %3, where the program keeps "
                                 "%4; nothing was read or written through it. With every workstation stopped, the "
                                 "administrator must remove it (%5).%6")
                      .arg(databasePath, stranger, file, QLatin1String(beside.role), removal, kept));
}

// The commands that make a file beside the database the database's and closed to everyone else: its
// owner the database's (or root), its group the database's, mode 0660.
QStringList makeItTheDatabases(const QString& file, const struct stat& st, const struct stat& db)
{
    QStringList fixes;
    if (st.st_uid != db.st_uid && st.st_uid != 0)
        fixes << QStringLiteral("chown %1:%2 %3").arg(userArgument(db.st_uid), groupArgument(db.st_gid), file);
    else if (st.st_gid != db.st_gid)
        fixes << QStringLiteral("chgrp %1 %2").arg(groupArgument(db.st_gid), file);
    if ((st.st_mode & 07777) != kSharedMode)
        fixes << QStringLiteral("chmod %1 %2").arg(modeText(kSharedMode), file);
    return fixes;
}

} // namespace

void checkFilesBeside(const QString& databasePath)
{
    const QByteArray database = QFile::encodeName(realFile(databasePath));
    struct stat db {};
    if (::stat(database.constData(), &db) != 0)
        return;
    for (const Beside& kind : kBeside) {
        const QByteArray beside = database + kind.suffix;
        struct stat st {};
        QElapsedTimer waited;
        waited.start();
        bool usable = false;
        for (;;) {
            if (!lookAt(beside, st)) {
                usable = true;
                break;
            }
            if (const QString stranger = strangerIn(beside, st); !stranger.isEmpty())
                refuseStranger(databasePath, beside, st, kind, stranger);
            if (::access(beside.constData(), R_OK | W_OK) == 0) {
                usable = true;
                break;
            }
            if (waited.elapsed() >= kMakingMs)
                break;
            QThread::msleep(10);
        }
        if (usable)
            continue;
        const QString file = QFile::decodeName(beside);
        const QStringList fixes = makeItTheDatabases(file, st, db);
        // A log holds committed work the database file lacks until it is folded in.
        const QString keep = qstrcmp(kind.suffix, "-shm") == 0 ? QString()
                                                               : QStringLiteral(" It holds the database's latest work: "
                                                                                "never delete it.");
        const QString fix = fixes.isEmpty()
                                ? QStringLiteral("The administrator must add %1 to %2, the database's.")
                                      .arg(userText(::geteuid()), groupText(db.st_gid))
                                : QStringLiteral("The administrator must make it the database's owner's and group's "
                                                 "alone to read and write (%1).")
                                      .arg(fixes.join(QStringLiteral(", then ")));
        throw DbError(QStringLiteral("The hospital database %1 cannot be opened: the file %2 beside it belongs to %3, "
                                     "%4 (mode %5), which %6 may not read and write. %7%8")
                          .arg(databasePath, file, userText(st.st_uid), groupText(st.st_gid), modeText(st.st_mode),
                               userText(::geteuid()), fix, keep));
    }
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
    std::vector<gid_t> groups(size_t(std::max(::getgroups(0, nullptr), 0)));
    const bool member = st.st_gid == ::getegid()
                        || (::getgroups(int(groups.size()), groups.data()) >= 0
                            && std::find(groups.begin(), groups.end(), st.st_gid) != groups.end());
    const QString who = st.st_uid == ::geteuid() ? QStringLiteral("u") : member ? QStringLiteral("g") : QStringLiteral("o");
    throw DbError(QStringLiteral("The hospital database %1 cannot be opened: %2 may not enter the folder %3 above it "
                                 "(owner %4, %5, mode %6). The administrator must let %2 pass through it (chmod %7+x "
                                 "%3).")
                      .arg(databasePath, userText(::geteuid()), closed, userText(st.st_uid), groupText(st.st_gid),
                           modeText(st.st_mode), who));
}

// The folder, where another user may write and this one may not.
void checkFolder(const QString& databasePath, const QString& real)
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
    struct stat db {};
    const bool known = ::stat(QFile::encodeName(real).constData(), &db) == 0;
    const gid_t group = known ? db.st_gid : st.st_gid;
    // The folder is the group's to write already: this user is not of the group.
    if (st.st_gid == group && (st.st_mode & S_IWGRP))
        throw DbError(QStringLiteral("The hospital database %1 cannot be opened: %2 may not write in its folder %3 "
                                     "(owner %4, %5, mode %6), where the program keeps its log files. The "
                                     "administrator must make %2 a member of %5.")
                          .arg(databasePath, userText(::geteuid()), folder, userText(st.st_uid), groupText(st.st_gid),
                               modeText(st.st_mode)));
    throw DbError(QStringLiteral("The hospital database %1 cannot be opened: %2 may not write in its folder %3 "
                                 "(owner %4, %5, mode %6), where the program keeps its log files. The "
                                 "administrator must give the folder the database's group and let that group write "
                                 "it (chgrp %7 %3, then chmod g+rwx %3).")
                      .arg(databasePath, userText(::geteuid()), folder, userText(st.st_uid), groupText(st.st_gid),
                           modeText(st.st_mode), groupArgument(group)));
}

// The database file itself, where another user may write it and this one may not.
void checkDatabaseFile(const QString& databasePath, const QString& real)
{
    const QByteArray name = QFile::encodeName(real);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || !(st.st_mode & 0222)
        || ::access(name.constData(), R_OK | W_OK) == 0 || errno != EACCES)
        return;
    struct stat folder {};
    const gid_t unit = ::stat(QFile::encodeName(QFileInfo(real).absolutePath()).constData(), &folder) == 0
                           ? folder.st_gid
                           : st.st_gid;
    QStringList fixes;
    if (st.st_gid != unit)
        fixes << QStringLiteral("chgrp %1 %2").arg(groupArgument(unit), real);
    if ((st.st_mode & 07777) != kSharedMode)
        fixes << QStringLiteral("chmod %1 %2").arg(modeText(kSharedMode), real);
    const QString fix = fixes.isEmpty()
                            ? QStringLiteral("make %1 a member of %2.").arg(userText(::geteuid()), groupText(st.st_gid))
                            : QStringLiteral("let its owner and the unit's group alone read and write it (%1).")
                                  .arg(fixes.join(QStringLiteral(", then ")));
    throw DbError(QStringLiteral("The hospital database %1 cannot be opened: %2 may not read and write it (owner %3, "
                                 "%4, mode %5). The administrator must %6")
                      .arg(databasePath, userText(::geteuid()), userText(st.st_uid), groupText(st.st_gid),
                           modeText(st.st_mode), fix));
}

} // namespace

void checkFolderWritable(const QString& databasePath)
{
    const QString real = realFile(databasePath);
    checkFolder(databasePath, real);
    checkDatabaseFile(databasePath, real);
}

bool makeDatabaseFile(const QString& databasePath)
{
    const QString real = realFile(databasePath);
    const QByteArray name = QFile::encodeName(real);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST;
    struct stat folder {};
    const bool shared = ::stat(QFile::encodeName(QFileInfo(real).absolutePath()).constData(), &folder) == 0
                        && (folder.st_mode & S_IWGRP) && !(folder.st_mode & S_IWOTH);
    if (shared && ::fchown(fd, uid_t(-1), folder.st_gid) == 0) {
        [[maybe_unused]] const int moded = ::fchmod(fd, kSharedMode);
    }
    ::close(fd);
    return true;
}

} // namespace SharedFiles
