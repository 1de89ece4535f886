#include "base/modEncryption.h"

#include "base/FileFix.h"
#include "base/FilePlace.h"
#include "base/LeftoverParts.h"
#include "base/SystemUsers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A character's single-byte code; characters outside that range travel as "?", as a conversion to
// the single-byte character set would give them.
int byteCode(QChar c)
{
    return c.unicode() <= 0xFF ? int(c.unicode()) : int('?');
}

int hexValue(const QString& pair)
{
    bool ok = false;
    const int value = pair.trimmed().toInt(&ok, 16);
    return ok ? value : 0;
}

QString hexPair(int value, QChar fill)
{
    return QStringLiteral("%1").arg(value, 2, 16, fill).toUpper();
}

QString encipher(const CipherKey& key, const QString& text)
{
    int p = key.StartValue & 0xFF;
    QString out = hexPair(p, u'0');
    const qsizetype k = key.Key.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        int v = (byteCode(text.at(i)) + p) % 255;
        v ^= byteCode(key.Key.at(i % k));
        // A value below 16 is right-aligned: a blank, then its one digit.
        out += hexPair(v, u' ');
        p = v;
    }
    return out;
}

QString decipher(const CipherKey& key, const QString& text)
{
    int p = hexValue(text.left(2));
    QString out;
    const qsizetype k = key.Key.size();
    qsizetype position = 0;
    for (qsizetype at = 2; at < text.size(); at += 2, ++position) {
        const int v = hexValue(text.mid(at, 2));
        const int x = v ^ byteCode(key.Key.at(position % k));
        const int code = x <= p ? x + 255 - p : x - p;
        out += QChar(char16_t(code & 0xFF));
        p = v;
    }
    return out;
}

bool validKey(const QString& key)
{
    if (key.size() != 13)
        return false;
    for (QChar c : key)
        if (c < u'A' || c > u'Z')
            return false;
    return true;
}

// A user as whoever sets up the workstation knows them: by name, else by number.
QString userName(uid_t uid)
{
    const QString name = SystemUsers::knownName(uid);
    return name.isEmpty() ? QStringLiteral("user %1").arg(uid) : name;
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// The one text of a refusal to read or to write a settings file, with what stood in the way as the
// system told it (`cause`, an errno): what whoever sets up the workstation has to put right.
std::runtime_error cannot(const char* verb, const QString& path, int cause)
{
    const bool reading = qstrcmp(verb, "read") == 0;
    const QString folder = folderOf(path);
    QString why;
    switch (cause) {
    case EROFS:
        why = QStringLiteral("the folder %1 is on a read-only disk").arg(folder);
        break;
    case ENOSPC:
        why = QStringLiteral("the disk of the folder %1 is full").arg(folder);
        break;
    case EDQUOT:
        why = QStringLiteral("the disk quota of %2 in the folder %1 is used up").arg(folder, userName(::geteuid()));
        break;
    case EACCES:
    case EPERM:
        why = reading ? QStringLiteral("%2 has no permission to read them in the folder %1").arg(folder, userName(::geteuid()))
                      : QStringLiteral("%2 has no permission to write in the folder %1").arg(folder, userName(::geteuid()));
        break;
    default:
        why = QStringLiteral("%2 in the folder %1").arg(folder, QString::fromLocal8Bit(std::strerror(cause)));
        break;
    }
    return std::runtime_error(
        QStringLiteral("Cannot %1 the access-code settings %2: %3").arg(QLatin1String(verb), path, why).toStdString());
}

std::runtime_error refused(const QString& path, const QString& stranger)
{
    return std::runtime_error(QStringLiteral("The access-code settings %1 must be a file of their own, but %2 stands in "
                                             "their place: nothing is read or written through it")
                                  .arg(path, stranger)
                                  .toStdString());
}

// True when a regular file of its own stands at `path`, false when nothing does; anything else is
// refused, and what cannot be looked at is `otherwise`.
bool fileOfItsOwnAt(const QString& path, const char* otherwise)
{
    const QByteArray place = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(place.constData(), &st) != 0) {
        if (errno == ENOENT)
            return false;
        throw cannot(otherwise, path, errno);
    }
    if (const QString stranger = strangerIn(place, st); !stranger.isEmpty())
        throw refused(path, stranger);
    return true;
}

struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Larger than any settings file the program writes by far; a larger file holds no valid values.
constexpr qsizetype kLongestFile = 64 * 1024;

// The name=value lines of the file's [Cipher] section, trimmed, quotes around a value dropped.
QHash<QString, QString> cipherSection(const QByteArray& content)
{
    QHash<QString, QString> values;
    QString section;
    for (const QByteArray& raw : content.split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || section != QLatin1String("Cipher"))
            continue;
        QString value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        values.insert(line.left(equals).trimmed(), value);
    }
    return values;
}

mode_t allowedMode(const CipherReaders& readers, gid_t group)
{
    return readers.group && *readers.group == group ? 0640 : 0600;
}

// True when the owner of the settings file `st` may write the hospital database `database` as one
// of its circle: the workstation's own user and the system's administrator always; else the
// database's owner, or a member of its group by the system's lists where the group may write it. A
// database anyone may write makes no one else of its circle: by the one rule for every file of the
// database, only root and the lists' members keep one.
bool ownerMayWrite(const struct stat& st, const QString& database)
{
    if (st.st_uid == 0 || st.st_uid == ::geteuid())
        return true;
    struct stat db {};
    if (::stat(QFile::encodeName(database).constData(), &db) != 0)
        return false;
    if (st.st_uid == db.st_uid)
        return db.st_mode & S_IWUSR;
    return (db.st_mode & S_IWGRP) && SystemUsers::listedOrRoot(st.st_uid, db.st_gid);
}

// The parts of the file at `path` this user's writes left behind (a write is killed between writing
// its part and naming it): each may hold a key, so each no live write holds is removed. A write holds
// its part locked from its making to its naming.
void removeLeftovers(const QString& path)
{
    const Descriptor folder{::open(QFile::encodeName(folderOf(path)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd < 0)
        return;
    const QByteArray prefix = QFile::encodeName(QFileInfo(path).fileName()) + ".part";
    LeftoverParts::removeUnheld(
        folder.fd,
        [&prefix](const QByteArray& name) {
            if (!name.startsWith(prefix) || name.size() == prefix.size())
                return false;
            for (char c : name.mid(prefix.size()))
                if (c < '0' || c > '9')
                    return false;
            return true;
        },
        O_RDONLY);
}

ForeignCipherFile foreignOwner(const QString& path, const struct stat& st, const CipherReaders& readers)
{
    const QString said = QStringLiteral("The access-code settings %1 belong to %2, who may not write the hospital "
                                        "database %3: nothing is read from them, and they are not the "
                                        "installation's until its own file takes their place")
                             .arg(path, userName(st.st_uid), readers.database);
    FileFix::Ask aside{path, st.st_dev, st.st_ino};
    aside.aside = true;
    return ForeignCipherFile(said.toStdString(), FileFix::command(aside), FileFix::asideName(path, st.st_ino));
}

std::runtime_error tooOpen(const QString& path, const struct stat& st, const CipherReaders& readers, int cause)
{
    const QString owner = userName(st.st_uid);
    const QString readersText = readers.group ? QStringLiteral(" and the database's group") : QString();
    // Nobody can close a file on a read-only disk, its owner included.
    if (cause == EROFS) {
        const mode_t mode = allowedMode(readers, st.st_gid);
        return std::runtime_error(QStringLiteral("The access-code settings %1 are open to others than their owner %2%3, "
                                                 "and the folder %4 is on a read-only disk, where they cannot be "
                                                 "closed: nothing is read from them. Give them mode %5 where the disk "
                                                 "can be written (%6)")
                                      .arg(path, owner, readersText, folderOf(path),
                                           QStringLiteral("%1").arg(unsigned(mode), 4, 8, QChar(u'0')),
                                           FileFix::command({path, st.st_dev, st.st_ino, SystemUsers::userWord(st.st_uid),
                                                             SystemUsers::groupWord(st.st_gid), mode}))
                                      .toStdString());
    }
    return std::runtime_error(QStringLiteral("The access-code settings %1 are open to others than their owner %2%3, "
                                             "and only %2 can close them: nothing is read from them")
                                  .arg(path, owner, readersText)
                                  .toStdString());
}

// A database any user of the computer may write has no group to share its key file with: the file
// would be its writer's alone and lock every other workstation out.
void refuseDatabaseOpenToAll(const QString& path, const CipherReaders& readers)
{
    struct stat db {};
    if (readers.database.isEmpty() || ::stat(QFile::encodeName(readers.database).constData(), &db) != 0
        || !(db.st_mode & S_IWOTH))
        return;
    const QString mode = QStringLiteral("%1").arg(unsigned(db.st_mode & 07777), 4, 8, QChar(u'0'));
    throw std::runtime_error(QStringLiteral("The access-code settings %1 are not made: the hospital database %2 may be "
                                            "written by any user of this computer (mode %3), so it has no group to "
                                            "share them with. The administrator must give the database the unit's "
                                            "group and mode 0660 (%4)")
                                 .arg(path, readers.database, mode,
                                      FileFix::command({readers.database, db.st_dev, db.st_ino,
                                                        SystemUsers::userWord(SystemUsers::keeperOf(db.st_uid, db.st_gid)),
                                                        SystemUsers::groupWord(db.st_gid), 0660}))
                                 .toStdString());
}

} // namespace

QString Crypt_Text(const QString& mode, const CipherKey& key, const QString& text)
{
    if (key.Key.isEmpty())
        return {};
    if (mode == QLatin1String("E"))
        return encipher(key, text);
    if (mode == QLatin1String("D"))
        return decipher(key, text);
    return {};
}

QString databaseCipherPath(const QString& databasePath)
{
    // A database file not there yet has no links to follow: its file goes beside the name given.
    const QString real = QFileInfo(databasePath).canonicalFilePath();
    return (real.isEmpty() ? databasePath : real) + QStringLiteral(".AccessCode.conf");
}

CipherReaders databaseCipherReaders(const QString& databasePath)
{
    CipherReaders readers;
    struct stat st {};
    if (::stat(QFile::encodeName(databasePath).constData(), &st) == 0 && (st.st_mode & S_IWGRP))
        readers = CipherReaders::ownerAndGroup(st.st_gid);
    readers.database = databasePath;
    return readers;
}

QString userCipherPath()
{
    const QString fromEnv = qEnvironmentVariable("CORVANTA_ACCESS_CODE_FILE");
    if (!fromEnv.isEmpty())
        return fromEnv;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.config");
    return folder + QStringLiteral("/Corvanta/AccessCode.conf");
}

std::optional<CipherKey> readCipherFile(const QString& path, CipherReaders readers)
{
    removeLeftovers(path);
    if (!fileOfItsOwnAt(path, "read"))
        return std::nullopt;
    // Opened without following a link or waiting on a FIFO that may have taken the file's place
    // meanwhile; what is open is looked at again, and only that is tightened and read.
    const QByteArray place = QFile::encodeName(path);
    const Descriptor file{::open(place.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        const int cause = errno;
        if (cause == ENOENT)
            return std::nullopt;
        fileOfItsOwnAt(path, "read");
        throw cannot("read", path, cause);
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0)
        throw cannot("read", path, errno);
    if (const QString stranger = strangerIn(place, st); !stranger.isEmpty())
        throw refused(path, stranger);
    // In a folder others may write, anyone can put a file in the installation's place before it
    // is written: only one of a user who may write the database is the installation's.
    if (!readers.database.isEmpty() && !readers.keptByTheFolder && !ownerMayWrite(st, readers.database))
        throw foreignOwner(path, st, readers);
    ::fcntl(file.fd, F_SETFL, ::fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);
    // Whoever else can read the file can turn a stored access code's form back into the code, and
    // whoever else can write it can give the database values of their own; a group other than the
    // database's is as much anyone else as others are. What cannot be closed to them is not read
    // at all, so that no value of it becomes the database's; the database's group, which may write
    // the database itself, may be left writing it by an owner who made it so.
    const mode_t beyond = (st.st_mode & 077) & ~allowedMode(readers, st.st_gid);
    const mode_t groupWriting = allowedMode(readers, st.st_gid) & S_IRGRP ? S_IWGRP : 0;
    if (beyond && ::fchmod(file.fd, st.st_mode & 07777 & ~beyond) != 0 && (beyond & ~groupWriting))
        throw tooOpen(path, st, readers, errno);

    QByteArray content;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(file.fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw cannot("read", path, errno);
        if (got == 0 || content.size() > kLongestFile)
            break;
        content.append(chunk, got);
    }
    const QHash<QString, QString> values = cipherSection(content.size() > kLongestFile ? QByteArray() : content);
    CipherKey cipher;
    cipher.Key = values.value(QStringLiteral("Key"));
    const QString start = values.value(QStringLiteral("StartValue"));
    bool ok = false;
    cipher.StartValue = start.toInt(&ok, 16);
    if (!validKey(cipher.Key) || start.size() != 2 || !ok)
        throw std::runtime_error(
            QStringLiteral("The access-code settings %1 hold no valid key and starting value").arg(path).toStdString());
    return cipher;
}

bool writeCipherFile(const QString& path, const CipherKey& cipher, CipherReaders readers)
{
    if (fileOfItsOwnAt(path, "write"))
        return false;
    refuseDatabaseOpenToAll(path, readers);
    QDir().mkpath(folderOf(path));
    // Written whole under a name of its own in the same folder, made afresh and never through a
    // link, then given its name without replacing whatever took that meanwhile. The part is held
    // locked until then: a later check removes a part no write holds, which a crash left.
    const QByteArray place = QFile::encodeName(path);
    QByteArray part;
    int fd = -1;
    int cause = 0;
    for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
        part = place + ".part" + QByteArray::number(QRandomGenerator::system()->generate());
        fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        cause = errno;
        if (fd < 0 && cause != EEXIST)
            break;
        if (fd < 0)
            continue;
        // Another check took it for a leftover between its making and its locking: it removes it.
        struct stat made {}, named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &made) != 0
            || ::lstat(part.constData(), &named) != 0 || named.st_ino != made.st_ino || named.st_dev != made.st_dev) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0)
        throw cannot("write", path, cause);
    const Descriptor file{fd};

    // The group is the database's from the first byte; a writer who may not give the file that group
    // leaves it its owner's alone rather than readable by a group of its own. The part is its owner's
    // alone until it is named: one a killed write leaves holds a key nobody uses, and stays the
    // owner's to remove.
    struct stat st {};
    gid_t group = ::fstat(fd, &st) == 0 ? st.st_gid : gid_t(-1);
    if (readers.group && group != *readers.group && ::fchown(fd, uid_t(-1), gid_t(*readers.group)) == 0)
        group = gid_t(*readers.group);
    const QByteArray content =
        QStringLiteral("[Cipher]\nKey=%1\nStartValue=%2\n").arg(cipher.Key, hexPair(cipher.StartValue & 0xFF, u'0')).toLatin1();
    bool written = ::fchmod(fd, 0600) == 0;
    cause = written ? 0 : errno;
    for (qsizetype at = 0; written && at < content.size();) {
        const ssize_t put = ::write(fd, content.constData() + at, size_t(content.size() - at));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            written = false;
            cause = put < 0 ? errno : ENOSPC;
            break;
        }
        at += put;
    }
    // On the disk before it has its name: a crash never leaves an empty file under it.
    if (written && ::fsync(fd) != 0) {
        written = false;
        cause = errno;
    }
    if (written && ::fchmod(fd, allowedMode(readers, group)) != 0) {
        written = false;
        cause = errno;
    }
    if (written) {
        if (::renameat2(AT_FDCWD, part.constData(), AT_FDCWD, place.constData(), RENAME_NOREPLACE) == 0)
            return true;
        cause = errno;
        // A file system that cannot rename without replacing: the place is looked at just before.
        struct stat there {};
        if ((cause == EINVAL || cause == ENOSYS) && ::lstat(place.constData(), &there) != 0 && errno == ENOENT) {
            if (::rename(part.constData(), place.constData()) == 0)
                return true;
            cause = errno;
        }
    }
    ::unlink(part.constData());
    if (written && fileOfItsOwnAt(path, "write"))
        return false;
    throw cannot("write", path, cause);
}

CipherKey freshCipher()
{
    QRandomGenerator* random = QRandomGenerator::system();
    CipherKey cipher;
    for (int i = 0; i < 13; ++i)
        cipher.Key += QChar(char16_t(u'A' + random->bounded(26)));
    cipher.StartValue = int(random->bounded(256));
    return cipher;
}
