#include "base/modEncryption.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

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

// The one text of a refusal to read or to write a settings file.
std::runtime_error cannot(const char* verb, const QString& path)
{
    return std::runtime_error(QStringLiteral("Cannot %1 the access-code settings %2").arg(QLatin1String(verb), path).toStdString());
}

// What stands at a settings file's place when it is not a regular file of its own, as whoever sets
// up the workstation would call it; empty when it is one.
QString strangerIn(const QByteArray& place, const struct stat& st)
{
    if (S_ISLNK(st.st_mode)) {
        QByteArray target(PATH_MAX, '\0');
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
    // Tightening a file with other names would change the file under those names too.
    if (st.st_nlink > 1)
        return QStringLiteral("a second name of another file");
    return {};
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
        throw cannot(otherwise, path);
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
    return databasePath + QStringLiteral(".AccessCode.conf");
}

CipherReaders databaseCipherReaders(const QString& databasePath)
{
    struct stat st {};
    if (::stat(QFile::encodeName(databasePath).constData(), &st) == 0 && (st.st_mode & S_IWGRP))
        return CipherReaders::ownerAndGroup(st.st_gid);
    return CipherReaders::owner();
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
    if (!fileOfItsOwnAt(path, "read"))
        return std::nullopt;
    // Opened without following a link or waiting on a FIFO that may have taken the file's place
    // meanwhile; what is open is looked at again, and only that is tightened and read.
    const QByteArray place = QFile::encodeName(path);
    const Descriptor file{::open(place.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        fileOfItsOwnAt(path, "read");
        throw cannot("read", path);
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0)
        throw cannot("read", path);
    if (const QString stranger = strangerIn(place, st); !stranger.isEmpty())
        throw refused(path, stranger);
    ::fcntl(file.fd, F_SETFL, ::fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);
    // Whoever else can read the file can turn a stored access code's form back into the code; a
    // group other than the database's is as much anyone else as others are.
    const mode_t beyond = (st.st_mode & 077) & ~allowedMode(readers, st.st_gid);
    if (beyond)
        ::fchmod(file.fd, st.st_mode & 07777 & ~beyond);

    QByteArray content;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(file.fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw cannot("read", path);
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
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written whole under a name of its own in the same folder, made afresh and never through a
    // link, then given its name without replacing whatever took that meanwhile.
    const QByteArray place = QFile::encodeName(path);
    QByteArray part;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
        part = place + ".part" + QByteArray::number(QRandomGenerator::system()->generate());
        fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw cannot("write", path);
    const Descriptor file{fd};

    // The group is the database's from the first byte; a writer who may not give the file that group
    // leaves it its owner's alone rather than readable by a group of its own.
    struct stat st {};
    gid_t group = ::fstat(fd, &st) == 0 ? st.st_gid : gid_t(-1);
    if (readers.group && group != *readers.group && ::fchown(fd, uid_t(-1), gid_t(*readers.group)) == 0)
        group = gid_t(*readers.group);
    const QByteArray content =
        QStringLiteral("[Cipher]\nKey=%1\nStartValue=%2\n").arg(cipher.Key, hexPair(cipher.StartValue & 0xFF, u'0')).toLatin1();
    bool written = ::fchmod(fd, allowedMode(readers, group)) == 0;
    for (qsizetype at = 0; written && at < content.size();) {
        const ssize_t put = ::write(fd, content.constData() + at, size_t(content.size() - at));
        if (put < 0 && errno == EINTR)
            continue;
        written = put > 0;
        at += put > 0 ? put : 0;
    }
    // On the disk before it has its name: a crash never leaves an empty file under it.
    written = written && ::fsync(fd) == 0;
    if (written) {
        if (::renameat2(AT_FDCWD, part.constData(), AT_FDCWD, place.constData(), RENAME_NOREPLACE) == 0)
            return true;
        // A file system that cannot rename without replacing: the place is looked at just before.
        struct stat there {};
        if ((errno == EINVAL || errno == ENOSYS) && ::lstat(place.constData(), &there) != 0 && errno == ENOENT
            && ::rename(part.constData(), place.constData()) == 0)
            return true;
    }
    ::unlink(part.constData());
    if (written && fileOfItsOwnAt(path, "write"))
        return false;
    throw cannot("write", path);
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
