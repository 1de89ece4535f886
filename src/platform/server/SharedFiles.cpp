#include "platform/server/SharedFiles.h"

#include "base/DbError.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace SharedFiles {
namespace {

constexpr const char* kVfsName = "corvanta-shared";
// How long a file beside the database may stand with its maker's group: the moment between its
// making and its change of group, which another workstation may meet.
constexpr int kMakingMs = 1000;

sqlite3_vfs* baseVfs = nullptr;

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
        const int rc = open();
        if ((rc & 0xff) != SQLITE_CANTOPEN || waited.elapsed() >= kMakingMs || ::access(name, F_OK) != 0)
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
    sqlite3_vfs_register(&sharedVfs, 1);
}

QString modeText(mode_t mode) { return QStringLiteral("%1").arg(unsigned(mode & 07777), 4, 8, QChar(u'0')); }

} // namespace

const char* vfsName()
{
    static std::once_flag once;
    std::call_once(once, registerVfs);
    return kVfsName;
}

QString userText(unsigned uid)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid_t(uid), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QStringLiteral("user %1").arg(uid);
}

namespace {

// A group as a command takes it: by name where the system knows it, else by number.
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

QString groupText(unsigned gid) { return QStringLiteral("group %1").arg(groupArgument(gid_t(gid))); }

void checkSingleName(const QString& databasePath)
{
    struct stat st {};
    if (::stat(QFile::encodeName(databasePath).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink <= 1)
        return;
    throw DbError(QStringLiteral("The hospital database %1 has %2 names on its disk (hard links): workstations "
                                 "writing through two names would damage it, so nothing was opened. Keep this one "
                                 "name: remove the others (find / -xdev -samefile %1 lists them) and point every "
                                 "workstation at %1.")
                      .arg(databasePath)
                      .arg(qulonglong(st.st_nlink)));
}

void checkFilesBeside(const QString& databasePath)
{
    const QByteArray database = QFile::encodeName(databasePath);
    struct stat db {};
    if (::stat(database.constData(), &db) != 0)
        return;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const QByteArray beside = database + suffix;
        struct stat st {};
        QElapsedTimer waited;
        waited.start();
        bool usable = false;
        for (;;) {
            if (::lstat(beside.constData(), &st) != 0 || !S_ISREG(st.st_mode)
                || ::access(beside.constData(), R_OK | W_OK) == 0) {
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
        QStringList fixes;
        if (st.st_gid != db.st_gid)
            fixes << QStringLiteral("chgrp %1 %2").arg(groupArgument(db.st_gid), file);
        if ((st.st_mode & 060) != 060)
            fixes << QStringLiteral("chmod g+rw %1").arg(file);
        // A log holds committed work the database file lacks until it is folded in.
        const QString keep = qstrcmp(suffix, "-shm") == 0 ? QString()
                                                          : QStringLiteral(" It holds the database's latest work: "
                                                                           "never delete it.");
        const QString fix = fixes.isEmpty()
                                ? QStringLiteral("The administrator must add %1 to %2, the database's.")
                                      .arg(userText(::geteuid()), groupText(db.st_gid))
                                : QStringLiteral("The administrator must give it the database's group and let that "
                                                 "group read and write it (%1).")
                                      .arg(fixes.join(QStringLiteral(", then ")));
        throw DbError(QStringLiteral("The hospital database %1 cannot be opened: the file %2 beside it belongs to %3, "
                                     "%4 (mode %5), which %6 may not read and write. %7%8")
                          .arg(databasePath, file, userText(st.st_uid), groupText(st.st_gid), modeText(st.st_mode),
                               userText(::geteuid()), fix, keep));
    }
}

namespace {

// The folder, where another user may write and this one may not.
void checkFolder(const QString& databasePath)
{
    const QString folder = QFileInfo(databasePath).absolutePath();
    const QByteArray name = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || ::access(name.constData(), W_OK | X_OK) == 0 || errno != EACCES)
        return;
    // Nobody may write it: the folder is read-only, which the caller tells as such.
    if (!(st.st_mode & 0222))
        return;
    struct stat db {};
    const bool known = ::stat(QFile::encodeName(databasePath).constData(), &db) == 0;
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
void checkDatabaseFile(const QString& databasePath)
{
    const QByteArray name = QFile::encodeName(databasePath);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || !(st.st_mode & 0222)
        || ::access(name.constData(), R_OK | W_OK) == 0 || errno != EACCES)
        return;
    struct stat folder {};
    const gid_t unit = ::stat(QFile::encodeName(QFileInfo(databasePath).absolutePath()).constData(), &folder) == 0
                           ? folder.st_gid
                           : st.st_gid;
    const QString fix = st.st_gid == unit && (st.st_mode & 060) == 060
                            ? QStringLiteral("make %1 a member of %2.").arg(userText(::geteuid()), groupText(st.st_gid))
                            : QStringLiteral("give it the unit's group and let that group read and write it (chgrp "
                                             "%1 %2, then chmod g+rw %2).")
                                  .arg(groupArgument(unit), databasePath);
    throw DbError(QStringLiteral("The hospital database %1 cannot be opened: %2 may not read and write it (owner %3, "
                                 "%4, mode %5). The administrator must %6")
                      .arg(databasePath, userText(::geteuid()), userText(st.st_uid), groupText(st.st_gid),
                           modeText(st.st_mode), fix));
}

} // namespace

void checkFolderWritable(const QString& databasePath)
{
    checkFolder(databasePath);
    checkDatabaseFile(databasePath);
}

bool makeDatabaseFile(const QString& databasePath)
{
    const QByteArray name = QFile::encodeName(databasePath);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST;
    struct stat folder {};
    const bool shared = ::stat(QFile::encodeName(QFileInfo(databasePath).absolutePath()).constData(), &folder) == 0
                        && (folder.st_mode & S_IWGRP) && !(folder.st_mode & S_IWOTH);
    if (shared && ::fchown(fd, uid_t(-1), folder.st_gid) == 0) {
        [[maybe_unused]] const int moded = ::fchmod(fd, 0660);
    }
    ::close(fd);
    return true;
}

} // namespace SharedFiles
