#pragma once
// The access-code cipher: a symmetric byte-chaining cipher over the single-byte codes of a text,
// written as hexadecimal. The access codes the clinical-area database checks are enciphered with
// it, so the key and starting value must be the installation's own, the ones those codes were
// enciphered with.
#include <QString>
#include <optional>

struct CipherKey
{
    QString Key;          // 13 upper-case letters, used cyclically from the first
    int StartValue = 0;   // the first chaining value, 0 to 255

    bool operator==(const CipherKey&) const = default;
};

// Mode "E" enciphers, "D" deciphers; any other mode (lower case included) gives empty text.
QString Crypt_Text(const QString& mode, const CipherKey& key, const QString& text);

// The installation's key and starting value are kept in a small settings file:
//   [Cipher]
//   Key=ABCDEFGHIJKLM
//   StartValue=4F
// readable and writable by its owner only, or read by the group too where the hospital database is
// the group's to write (workstations signed on to the system as users of one group sharing the file). The installation's own
// file lives beside the hospital database, where every workstation reaches it; the user's file is
// what a workstation falls back on.

// Who may read a settings file besides its owner: nobody (the user's file), or the group the
// hospital database is shared with (the file beside a database its group may write).
enum class CipherReaders { Owner, OwnerAndGroup };

// The installation's file of the hospital database at `databasePath`: beside it, named after it
// ("hospital.sqlite.AccessCode.conf").
QString databaseCipherPath(const QString& databasePath);
// The user's file: $CORVANTA_ACCESS_CODE_FILE, else AccessCode.conf in the user's configuration
// folder for the program (~/.config/Corvanta/).
QString userCipherPath();

// The key and starting value the file at `path` holds, or nothing when there is no file. A file that
// anyone beyond `readers` may read, or anyone but its owner write, is tightened first. Throws std::runtime_error, naming the file, when it
// cannot be read or holds no valid key (13 capital letters) and starting value (two hexadecimal
// digits).
std::optional<CipherKey> readCipherFile(const QString& path, CipherReaders readers = CipherReaders::Owner);
// Writes `cipher` as the file at `path`, readable by `readers` only from its first byte and whole or
// not at all;
// an existing file is never replaced. False when there is a file at `path` already. Throws
// std::runtime_error, naming the file, when it cannot be written.
bool writeCipherFile(const QString& path, const CipherKey& cipher, CipherReaders readers = CipherReaders::Owner);
// A key and starting value nobody has: for an installation whose database holds no access code yet.
CipherKey freshCipher();
