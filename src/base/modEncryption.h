#pragma once
// The access-code cipher: a symmetric byte-chaining cipher over the single-byte codes of a text,
// written as hexadecimal. The access codes the clinical-area database checks are enciphered with
// it, so the key and starting value must be the installation's own, the ones those codes were
// enciphered with.
#include <QString>
#include <optional>
#include <stdexcept>
#include <string>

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
// the group's to write (workstations signed on to the system as users of one group sharing the
// file). The installation's own file lives beside the hospital database, where every workstation
// reaches it; the user's file is what a workstation falls back on. The folder beside a shared
// database is others' to write too, so a settings file is only ever a regular file of its own:
// anything else in its place (a link, a FIFO, a device, a folder) is refused, never read, written or
// changed through.

// Who may read a settings file besides its owner: nobody (the user's file), or the members of the
// group the hospital database is shared with (the file beside a database its group may write).
struct CipherReaders
{
    std::optional<unsigned> group;   // that group's id
    // The hospital database the file is the settings of, when it is: a file beside it is only the
    // installation's when its owner is one who may write the database (in a folder others may
    // write, anyone else can put one there first).
    QString database;
    // The database's folder is written by no one but root, its owner and the unit's group: whoever
    // owns the file there (a nurse since gone from the group, a user root gave it), it came from
    // root, a member or a former member, and is the installation's.
    bool keptByTheFolder = false;

    static CipherReaders owner() { return {}; }
    static CipherReaders ownerAndGroup(unsigned group) { return {group}; }
};

// The installation's file of the hospital database at `databasePath`: beside the database file
// itself, named after it ("hospital.sqlite.AccessCode.conf"), wherever a link that names the
// database stands, so that every workstation finds the one file however it names the database.
QString databaseCipherPath(const QString& databasePath);
// Who reads that file: the database's group too when that group may write the database, since the
// workstations of such a hospital work on it as different users of that group.
CipherReaders databaseCipherReaders(const QString& databasePath);
// The user's file: $CORVANTA_ACCESS_CODE_FILE, else AccessCode.conf in the user's configuration
// folder for the program (~/.config/Corvanta/).
QString userCipherPath();

// The key and starting value the file at `path` holds, or nothing when there is no file. A file that
// anyone beyond `readers` may read, or anyone but its owner write, is tightened first. Throws
// std::runtime_error, naming the file, when it cannot be read, when something other than a regular
// file of its own stands in its place (naming what), when it is open to others and this user cannot
// tighten it, or when it belongs to a user who may not write `readers.database` (naming the owner),
// or when it holds no valid key (13 capital letters) and starting value (two hexadecimal digits).
// Parts of the file this user's writes left behind (`<path>.part<n>`, a crash between writing one
// and naming it) are removed first, unless a live write holds them.
std::optional<CipherKey> readCipherFile(const QString& path, CipherReaders readers = CipherReaders::owner());
// What readCipherFile throws for a file of a user who may not write the database: nothing was read
// from it, and it is never the installation's, whatever it holds. `setAside` is the administrator's
// command that moves it aside, to `asideName`, where it is kept and never read.
struct ForeignCipherFile : std::runtime_error
{
    ForeignCipherFile(const std::string& said, QString command, QString name)
        : std::runtime_error(said), setAside(std::move(command)), asideName(std::move(name))
    {
    }
    QString setAside;
    QString asideName;
};
// Writes `cipher` as the file at `path`, whole or not at all, readable by `readers` only from its
// first byte: of the readers' group, or its owner's alone when the writer may not give it that
// group. An existing file is never replaced. False when there is a
// file at `path` already. Throws std::runtime_error, naming the file, when it cannot be written
// (naming the folder and why: read-only, full, no permission) or something other than a regular
// file of its own stands in its place.
bool writeCipherFile(const QString& path, const CipherKey& cipher, CipherReaders readers = CipherReaders::owner());
// A key and starting value nobody has: for an installation whose database holds no access code yet.
CipherKey freshCipher();
