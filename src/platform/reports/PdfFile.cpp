#include "platform/reports/PdfFile.h"

#include "base/LeftoverParts.h"

#include "platform/reports/ReportFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PdfFile {

namespace {

// The file's bytes go to the descriptor in large pieces, and the first error the system gives is
// kept: the writer of the PDF does not look at what its writes answer.
class DescriptorDevice : public QIODevice
{
public:
    explicit DescriptorDevice(int fd) : m_fd(fd) {}
    bool isSequential() const override { return true; }
    int error() const { return m_error; }
    qint64 written() const { return m_written; }

    // Everything handed over so far is written, or the error is known.
    bool drain()
    {
        qsizetype at = 0;
        while (!m_error && at < m_pending.size()) {
            const ssize_t put = ::write(m_fd, m_pending.constData() + at, size_t(m_pending.size() - at));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                m_error = put < 0 ? errno : EIO;
            else
                at += put;
        }
        m_written += at;
        m_pending.clear();
        return !m_error;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_error)
            return -1;
        m_pending.append(data, size);
        if (m_pending.size() >= kPiece && !drain())
            return -1;
        return size;
    }

private:
    static constexpr qsizetype kPiece = qsizetype(1) << 16;
    int m_fd;
    int m_error = 0;
    qint64 m_written = 0;
    QByteArray m_pending;
};

// The folder and every folder above it that is missing; 0, or why one could not be made.
int makeFolder(const QByteArray& path)
{
    struct stat st {};
    if (::stat(path.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno;
    const qsizetype slash = path.lastIndexOf('/');
    if (slash > 0)
        if (const int above = makeFolder(path.left(slash)))
            return above;
    if (::mkdir(path.constData(), 0777) == 0 || errno == EEXIST)
        return 0;
    return errno;
}

// The file under its passing name until it has its own: closed, and removed unless placed.
struct PassingFile
{
    int folder = -1;
    int fd = -1;
    QByteArray name;
    bool placed = false;

    ~PassingFile()
    {
        if (!placed && !name.isEmpty())
            ::unlinkat(folder, name.constData(), 0);
        // Closed only once it is gone or named: the lock goes with the descriptor, and a passing
        // file no save holds is anyone's leftover to remove.
        if (fd >= 0)
            ::close(fd);
        if (folder >= 0)
            ::close(folder);
    }
};

// Hidden and short, whatever the name the file is to take (that may be as long as a name can be),
// and told apart from the user's own files by its shape alone.
const QByteArray kPassingPrefix = QByteArrayLiteral(".corvanta-");
const QByteArray kPassingSuffix = QByteArrayLiteral(".part");

QByteArray passingName()
{
    return kPassingPrefix + QByteArray::number(QRandomGenerator::system()->generate64(), 16) + kPassingSuffix;
}

bool isPassingName(const QByteArray& name)
{
    if (!name.startsWith(kPassingPrefix) || !name.endsWith(kPassingSuffix))
        return false;
    const QByteArray number = name.mid(kPassingPrefix.size(), name.size() - kPassingPrefix.size() - kPassingSuffix.size());
    if (number.isEmpty() || number.size() > 16)
        return false;
    for (const char c : number)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// What this user's saves left in the folder when they were killed before naming their file (the
// program ended by the system, a power cut): each holds part of a patient's report, so each that no
// live save holds is removed; another user's file, a link, or a file with a second name never.
void removeLeftovers(int folder) { LeftoverParts::removeUnheld(folder, isPassingName, O_WRONLY); }

// The permissions a file made with `mode` takes: the user's umask read without changing it, as
// another thread may be making a file meanwhile.
mode_t afterUmask(mode_t mode)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        while (!status.atEnd()) {
            const QByteArray line = status.readLine();
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode & ~mode_t(mask) & 0777;
            }
        }
    const mode_t mask = ::umask(0077);
    ::umask(mask);
    return mode & ~mask & 0777;
}

// Gives the checked file `name` unless something holds it: false when taken.
bool placeWithoutReplacing(const PassingFile& file, const QByteArray& name)
{
    if (::renameat2(file.folder, file.name.constData(), file.folder, name.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    // A file system that cannot rename without replacing: a second link cannot be made over
    // anything either, and the passing one goes.
    if (::linkat(file.folder, file.name.constData(), file.folder, name.constData(), 0) != 0)
        return false;
    ::unlinkat(file.folder, file.name.constData(), 0);
    return true;
}

// Why a file could not be made or written in a folder, as said to the user ("the disk is full").
QString cause(int error)
{
    switch (error) {
    case EROFS:
        return QStringLiteral("the disk it is on is read-only");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full");
    case EACCES:
    case EPERM:
        return QStringLiteral("this user has no permission to write there");
    case EFBIG:
        return QStringLiteral("the file is larger than this computer lets a file grow");
    case ENOTDIR:
        return QStringLiteral("a file stands where a folder is named");
    default: {
        QString text = QString::fromLocal8Bit(std::strerror(error));
        if (!text.isEmpty())
            text[0] = text[0].toLower();
        return text;
    }
    }
}

} // namespace

QString save(const QString& folder, const std::function<QString(int attempt)>& names, Naming naming, mode_t mode,
             const std::function<bool(QIODevice& out)>& write)
{
    const QString shownFolder = QDir::toNativeSeparators(folder);
    const auto failed = [&shownFolder](const QString& why) {
        return ReportError(
            QStringLiteral("The report could not be saved as a PDF file in the folder %1: %2.").arg(shownFolder, why));
    };
    const QByteArray folderPath = QFile::encodeName(folder);
    if (const int error = makeFolder(folderPath))
        throw ReportError(QStringLiteral("The folder %1 could not be made: %2.").arg(shownFolder, cause(error)));

    // Every name is taken in the folder opened here, whatever its path comes to lead to meanwhile.
    PassingFile file;
    file.folder = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (file.folder < 0)
        throw failed(cause(errno));
    removeLeftovers(file.folder);
    // Readable by its owner alone from its making: a save cut short leaves part of a patient's
    // report under it. It is held locked until it is named or gone.
    int error = 0;
    for (int attempt = 0; file.fd < 0 && attempt < 8; ++attempt) {
        const QByteArray name = passingName();
        const int fd = ::openat(file.folder, name.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        error = errno;
        if (fd < 0) {
            if (error != EEXIST)
                break;
            continue;
        }
        // Another save took it for a leftover between its making and its locking, and removed it.
        struct stat made {}, named {};
        if ((::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) || ::fstat(fd, &made) != 0
            || ::fstatat(file.folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(made, named)) {
            ::close(fd);
            error = EEXIST;
            continue;
        }
        file.fd = fd;
        file.name = name;
    }
    if (file.fd < 0)
        throw failed(cause(error));

    DescriptorDevice out(file.fd);
    out.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (!write(out))
        return {};
    // On the disk and of its full size before it has a name: a full disk or a crash never leaves
    // an empty or cut PDF under it. Only the whole file is given the permissions it is saved with.
    if (!out.drain())
        throw failed(cause(out.error()));
    struct stat st {};
    if (::fstat(file.fd, &st) != 0)
        throw failed(cause(errno));
    if (out.written() == 0 || st.st_size != out.written())
        throw failed(QStringLiteral("the file was not written whole"));
    if (const mode_t finished = afterUmask(mode); finished != (st.st_mode & 0777) && ::fchmod(file.fd, finished) != 0)
        throw failed(cause(errno));
    if (::fsync(file.fd) != 0)
        throw failed(cause(errno));

    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString name = names(attempt);
        const QByteArray place = QFile::encodeName(name);
        if (naming == Naming::Replace) {
            if (::renameat(file.folder, file.name.constData(), file.folder, place.constData()) != 0)
                throw failed(cause(errno));
        } else if (!placeWithoutReplacing(file, place)) {
            if (errno == EEXIST)
                continue;
            throw failed(cause(errno));
        }
        file.placed = true;
        ::fsync(file.folder);
        return QDir(folder).filePath(name);
    }
    throw failed(QStringLiteral("every name the file could take is taken"));
}

} // namespace PdfFile
