#include "base/modEncryption.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <stdexcept>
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

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QFileDevice::Permissions allowed(CipherReaders readers)
{
    return readers == CipherReaders::OwnerAndGroup ? kOwnerOnly | QFileDevice::ReadGroup : kOwnerOnly;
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
    if (!QFileInfo::exists(path))
        return std::nullopt;
    // Whoever else can read the file can turn a stored access code's form back into the code.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions now = QFile::permissions(path);
    if (now & others & ~allowed(readers))
        QFile::setPermissions(path, now & ~(others & ~allowed(readers)));
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError || !QFileInfo(path).isReadable())
        throw std::runtime_error(QStringLiteral("Cannot read the access-code settings %1").arg(path).toStdString());
    CipherKey cipher;
    cipher.Key = settings.value(QStringLiteral("Cipher/Key")).toString();
    const QString start = settings.value(QStringLiteral("Cipher/StartValue")).toString();
    bool ok = false;
    cipher.StartValue = start.toInt(&ok, 16);
    if (!validKey(cipher.Key) || start.size() != 2 || !ok)
        throw std::runtime_error(
            QStringLiteral("The access-code settings %1 hold no valid key and starting value").arg(path).toStdString());
    return cipher;
}

bool writeCipherFile(const QString& path, const CipherKey& cipher, CipherReaders readers)
{
    if (QFileInfo::exists(path))
        return false;
    const auto cannot = [&path] {
        return std::runtime_error(QStringLiteral("Cannot write the access-code settings %1").arg(path).toStdString());
    };
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written whole under a name of its own, then given its name, which an existing file keeps.
    const QString part = path + QStringLiteral(".part%1").arg(QRandomGenerator::system()->generate());
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw cannot();
    file.setPermissions(allowed(readers));
    const QString content = QStringLiteral("[Cipher]\nKey=%1\nStartValue=%2\n").arg(cipher.Key, hexPair(cipher.StartValue & 0xFF, u'0'));
    // On the disk before it has its name: a crash never leaves an empty file under it.
    const bool written = file.write(content.toLatin1()) >= 0 && file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    if (written && QFile::rename(part, path))
        return true;
    QFile::remove(part);
    if (written && QFileInfo::exists(path))
        return false;
    throw cannot();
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
