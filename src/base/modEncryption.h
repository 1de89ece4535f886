#pragma once
// The access-code cipher: a symmetric byte-chaining cipher over the single-byte codes of a text,
// written as hexadecimal. The access codes the clinical-area database checks are enciphered with
// it, so the key and starting value must be the installation's own, the ones those codes were
// enciphered with; they live in a settings file only the program's user can read.
#include <QString>

struct CipherKey
{
    QString Key;          // 13 upper-case letters, used cyclically from the first
    int StartValue = 0;   // the first chaining value, 0 to 255
};

// Mode "E" enciphers, "D" deciphers; any other mode (lower case included) gives empty text.
QString Crypt_Text(const QString& mode, const CipherKey& key, const QString& text);

// The installation's key and starting value, read from the installation settings file. A missing
// file is created (readable and writable by its owner only) with a fresh key and starting value,
// which from then on are the installation's. Throws std::runtime_error when the file cannot be
// read or written or holds no valid key.
CipherKey InstallationCipher();
// The installation settings file: $CORVANTA_ACCESS_CODE_FILE, else AccessCode.conf in the user's
// configuration folder for the program (~/.config/Corvanta/).
QString InstallationCipherPath();
