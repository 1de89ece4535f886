/*
 * Checks users' access codes against slow salted hashes, and settles which key and starting value
 * a database's codes are enciphered with. procedures() offers the check, which answers with the
 * user's names or with no row. installationCipher compares the values found in a settings file
 * with a hash of them kept in the database, the verifier, and sets up both where no codes exist
 * yet. Where codes exist without a verifier, acceptedWith stores one after a code has been
 * accepted. Values once proved are remembered per database behind a mutex shared by the process.
 */
#include "platform/server/AccessCodes.h"

#include "base/DbError.h"
#include "platform/server/Connection.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/ServerEngine.h"
#include "platform/server/SharedFiles.h"

#include <QFileInfo>
#include <QHash>
#include <mutex>
#include <sodium.h>
#include <stdexcept>

namespace AccessCodes {
namespace {

// The department of the hemodialysis unit's program: only its users may vouch for its entries.
const QString kUnitDepartment = QStringLiteral("9");

// The department's placeholder stands before the user's, so the values must be bound in that
// order. A user who is not active yields no row, just like one without an access code.
constexpr auto kUserWithAccessCode = R"sql(
SELECT u.LastName, u.FirstName, u.MiddleName, a.AccessCodeHash,
       EXISTS (SELECT 1 FROM Password..tbPasswordUserDept d WHERE d.UserID = u.UserID AND d.DeptCode = ?) AS UnitAccess
FROM CLINICAL_AREA..tbUserAccessCode a
JOIN Password..tbPasswordUser u ON u.UserID = a.UserID AND u.Active <> 0
WHERE a.UserID = ?)sql";

void startSodium()
{
    // sodium_init returns 0 at the first start, 1 when already started and -1 on failure. The
    // static keeps the result, so after a failure each later call throws too.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw DbError(QStringLiteral("The password library could not start."));
}

// A real hash for matches to work on when there is no stored one, so that an unknown user costs a
// full verification as well. It is made once, since hashing is slow by design.
const QByteArray& decoyHash()
{
    static const QByteArray decoy = hash(QStringLiteral("decoy access code")).toLatin1();
    return decoy;
}

Recordset checkUserAccess(Connection& connection, const QVariantList& values)
{
    // value() gives an invalid QVariant past the end of the list, so a missing argument becomes an
    // empty text and is checked like any other.
    const QString userId = values.value(0).toString();
    const QString enciphered = values.value(1).toString();
    Recordset user = connection.query(QString::fromLatin1(kUserWithAccessCode), {kUnitDepartment, userId});
    const bool known = !user.eof();
    // Called even when no user was found: the empty hash makes matches do its slow work and still
    // answer false.
    const bool codeMatches = matches(known ? user.text(QStringLiteral("AccessCodeHash")) : QString(), enciphered);
    std::vector<QVariantList> rows;
    // An unknown user, a wrong code and a user without the unit's department all leave the rows
    // empty, so the caller cannot tell which it was.
    if (known && codeMatches && user.Fields(QStringLiteral("UnitAccess")).toInt() != 0)
        rows.push_back({user.Fields(QStringLiteral("LastName")), user.Fields(QStringLiteral("FirstName")),
                        user.Fields(QStringLiteral("MiddleName"))});
    return Recordset::fromRows({QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("MiddleName")},
                               rows);
}

constexpr auto kCipherVerifier = R"sql(SELECT Verifier FROM CLINICAL_AREA..tbAccessCodeCipher)sql";
constexpr auto kKeepVerifier = R"sql(INSERT INTO CLINICAL_AREA..tbAccessCodeCipher (Id, Verifier) VALUES (1, ?))sql";
constexpr auto kHoldsCodes = R"sql(SELECT EXISTS (SELECT 1 FROM CLINICAL_AREA..tbUserAccessCode))sql";

// The text the verifier is a hash of. The colon keeps pairs apart: 1 and 23 give "1:23", 12 and 3
// give "12:3". Changing this form would make the verifiers already stored fail to match.
QString verifierText(const CipherKey& cipher)
{
    return QStringLiteral("%1:%2").arg(cipher.Key).arg(cipher.StartValue);
}

// The cipher each database file has been found to keep, in this process: the verifier's slow hash
// is worked once, not at every access code.
std::mutex verifiedMutex;
QHash<QString, CipherKey> verifiedCiphers;

bool verified(const QString& database, const CipherKey& cipher)
{
    std::lock_guard<std::mutex> lock(verifiedMutex);
    const auto found = verifiedCiphers.constFind(database);
    // The values must be equal too, not just the database known: a settings file changed while the
    // program runs is checked against the verifier again.
    return found != verifiedCiphers.constEnd() && *found == cipher;
}

void rememberVerified(const QString& database, const CipherKey& cipher)
{
    std::lock_guard<std::mutex> lock(verifiedMutex);
    verifiedCiphers.insert(database, cipher);
}

struct FoundCipher
{
    std::optional<CipherKey> cipher;
    QString file;
};

QString storedVerifier(Connection& c);

// The installation's file: beside the database file; for a hospital on a server, which has no file
// beside it, the workstation user's own (readable by that user alone), which the administrator
// copies from the workstation that made it.
QString installationFile(Connection& c)
{
    return c.server() ? userCipherPath() : databaseCipherPath(c.DataSource());
}

CipherReaders installationReaders(Connection& c)
{
    if (c.server())
        return CipherReaders::owner();
    CipherReaders readers = databaseCipherReaders(c.DataSource());
    readers.keptByTheFolder = SharedFiles::keptByItsFolder(c.DataSource());
    return readers;
}

// The values the workstation has for the database: its installation's file, else the user's.
FoundCipher findCipher(Connection& c)
{
    try {
        const QString beside = installationFile(c);
        // The installation's file wins. The user's file is read only when this one yields nothing;
        // an exception here ends the search instead of falling through to it.
        if (std::optional<CipherKey> cipher = readCipherFile(beside, installationReaders(c)))
            return {cipher, beside};
        const QString user = userCipherPath();
        if (std::optional<CipherKey> cipher = readCipherFile(user))
            return {cipher, user};
    } catch (const ForeignCipherFile& e) {
        throw DbError(QString::fromUtf8(e.what())
                      + QStringLiteral(". The administrator must move them aside to a name of their own, %1, where they "
                                       "are kept and never read (%2).")
                            .arg(e.asideName, e.setAside));
    } catch (const std::runtime_error& e) {
        throw DbError(QString::fromUtf8(e.what()) + u'.');
    }
    return {};
}

QString storedVerifier(Connection& c)
{
    Recordset rs = c.query(QString::fromLatin1(kCipherVerifier));
    return rs.eof() ? QString() : rs.text(0);
}

// Makes `cipher` the database's: its verifier stored and the file beside the database written when
// there is none, in one transaction that holds the write lock. False when another workstation came
// first with values of its own.
bool keepCipher(Connection& c, const CipherKey& cipher)
{
    const QString database = c.DataSource();
    const QString beside = installationFile(c);
    const QString verifier = hash(verifierText(cipher));
    bool kept = false;
    c.writeAllOrNothing([&] {
        // Looked up again inside the transaction, because another workstation may have stored a
        // verifier since installationCipher found none.
        if (!storedVerifier(c).isEmpty())
            return;
        try {
            const CipherReaders readers = installationReaders(c);
            const std::optional<CipherKey> there = readCipherFile(beside, readers);
            // A file already there must hold the same values; otherwise one is written. The
            // verifier is stored only past this point, so it is not kept for values that the file
            // contradicts. A rollback does not undo the file, but the next installationCipher
            // finds it and offers the same values.
            if (there ? *there != cipher : !writeCipherFile(beside, cipher, readers))
                return;
        } catch (const std::runtime_error& e) {
            throw DbError(QString::fromUtf8(e.what()) + u'.');
        }
        c.exec(QString::fromLatin1(kKeepVerifier), {verifier});
        kept = true;
    });
    // Remembered only after the transaction has ended without throwing, so values whose verifier
    // was rolled back do not count as proved.
    if (kept)
        rememberVerified(database, cipher);
    return kept;
}

QString missingText(Connection& c, const QString& beside, const QString& database)
{
    if (c.server())
        return QStringLiteral("This workstation cannot check access codes: the access-code settings %1 of the "
                              "hospital on %2 are missing. Copy the installation's file there from a workstation "
                              "of the unit, readable by this workstation's user alone; its access codes only work "
                              "with the key and starting value they were enciphered with.")
            .arg(beside, c.server()->serverName());
    QString text = QStringLiteral("This workstation cannot check access codes: the access-code settings %1 of the "
                                  "hospital database %2 are missing. Put the installation's file back beside the "
                                  "database; its access codes only work with the key and starting value they were "
                                  "enciphered with.")
                       .arg(beside, database);
    // Where the file went when a link named the database: beside the link, not the database file.
    const QString besideTheLink = database + QStringLiteral(".AccessCode.conf");
    if (besideTheLink != beside && QFileInfo(besideTheLink).exists())
        text += QStringLiteral(" The file %1 beside the link %2 is not read: move it to %3.").arg(besideTheLink, database, beside);
    return text;
}

QString otherValuesText(Connection& c, const QString& file, const QString& beside, const QString& database)
{
    if (c.server())
        return QStringLiteral("This workstation cannot check access codes: the access-code settings %1 are not the "
                              "ones the access codes of the hospital on %2 were enciphered with. Copy the "
                              "installation's file there from a workstation of the unit.")
            .arg(file, c.server()->serverName());
    if (file == beside)
        return QStringLiteral("This workstation cannot check access codes: the access-code settings %1 are not the "
                              "ones the access codes of the hospital database %2 were enciphered with. Put the "
                              "installation's own file back in its place.")
            .arg(file, database);
    // Reached when the values came from the user's own file, which findCipher turns to only after
    // finding none beside the database; hence the text can say that file is missing.
    return QStringLiteral("This workstation cannot check access codes: its access-code settings %1 are not the ones "
                          "the access codes of the hospital database %2 were enciphered with, and the installation's "
                          "file %3 is missing beside the database. Put that file back there.")
        .arg(file, database, beside);
}

} // namespace

// Returns the values to encipher codes with, or throws DbError when they are missing or wrong. The
// settings file is read at each call; the slow verifier check is skipped for values already
// proved.
CipherKey installationCipher(Connection& c)
{
    const QString database = c.DataSource();
    for (;;) {
        const FoundCipher found = findCipher(c);
        if (found.cipher && verified(database, *found.cipher))
            return *found.cipher;
        const QString verifier = storedVerifier(c);
        if (!verifier.isEmpty()) {
            if (!found.cipher)
                throw DbError(missingText(c, installationFile(c), database));
            // The verifier is salted, so hashing the values again gives a different text; only
            // matches can compare them.
            if (!matches(verifier, verifierText(*found.cipher)))
                throw DbError(otherValuesText(c, found.file, installationFile(c), database));
            rememberVerified(database, *found.cipher);
            return *found.cipher;
        }
        if (c.query(QString::fromLatin1(kHoldsCodes)).Fields(0).toInt() != 0) {
            // Codes kept before the database kept a verifier: values are never made for them, and
            // the values found become the database's once a code is accepted with them.
            if (!found.cipher)
                throw DbError(missingText(c, installationFile(c), database));
            // Returned unproved and not remembered: nothing shows yet that these values fit the
            // old codes. That waits for acceptedWith.
            return *found.cipher;
        }
        // No verifier and no codes, so nothing depends on earlier values: those in a file are
        // taken over, else new ones are made.
        const CipherKey cipher = found.cipher ? *found.cipher : freshCipher();
        if (keepCipher(c, cipher))
            return cipher;
        // Another workstation gave the database its values meanwhile: they are read again.
    }
}

// To be called only after a code was accepted with `cipher`, since that is the proof on which the
// verifier gets stored. A false from keepCipher is ignored: the next installationCipher checks
// against whatever the database then holds.
void acceptedWith(Connection& c, const CipherKey& cipher)
{
    if (!verified(c.DataSource(), cipher))
        keepCipher(c, cipher);
}

QString hash(const QString& enciphered)
{
    startSodium();
    const QByteArray code = enciphered.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The salt and both limits are written into the resulting text, so the limits can be changed
    // later and older hashes still verify. It fails when the memory it needs cannot be had.
    if (crypto_pwhash_str(out, code.constData(), static_cast<unsigned long long>(code.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw DbError(QStringLiteral("Out of memory while hashing an access code."));
    return QString::fromLatin1(out);
}

bool matches(const QString& storedHash, const QString& enciphered)
{
    startSodium();
    const QByteArray code = enciphered.toUtf8();
    const QByteArray stored = storedHash.isEmpty() ? decoyHash() : storedHash.toLatin1();
    const bool verified = crypto_pwhash_str_verify(stored.constData(), code.constData(),
                                                   static_cast<unsigned long long>(code.size())) == 0;
    // The second condition turns away a match against the decoy, which belongs to no user.
    return verified && !storedHash.isEmpty();
}

std::vector<Procedure> procedures()
{
    Procedure check;
    check.name = QStringLiteral("CLINICAL_AREA..spCheckRozuzOvivUserAccess");
    // The order matters: checkUserAccess reads its values by position, the user first and the
    // enciphered code second.
    check.parameters = {QStringLiteral("@UserID"), QStringLiteral("@AccessCode")};
    check.writes = false;
    check.native = checkUserAccess;
    return {check};
}

} // namespace AccessCodes
