/*
 * Turns a failed connection into a sentence about its password file. unreadNote takes the file's
 * path from the connection and hands it to unreadNoteFor, which judges the file's mode; both
 * return an empty string when there is nothing to tell.
 */
#include "platform/server/PasswordFile.h"

#include "base/ShellCommand.h"
#include "platform/server/ClientLibrary.h"

#include <QFile>
#include <sys/stat.h>

namespace PasswordFile {

QString unreadNoteFor(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    // The library's own test: any access at all for the group or the others.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return {};
    // The mask drops the file type and keeps the permission bits, so 0100644 is shown as 0644.
    return QStringLiteral("The password file %1 was not read: its mode is %2, and the server's client library "
                          "reads a password file only when no one but its owner may open it. %3 on this "
                          "workstation mends it.")
        .arg(path, QStringLiteral("%1").arg(uint(st.st_mode & 07777), 4, 8, QChar(u'0')),
             ShellCommand::line({QStringLiteral("chmod"), QStringLiteral("600")}, {path}));
}

QString unreadNote(PGconn* failed)
{
    const ClientLibrary* pq = ClientLibrary::load();
    if (!pq || !failed || !pq->PQconnectionNeedsPassword(failed))
        return {};
    QString path;
    // The option array ends at a null keyword and belongs to the caller, so the path is copied
    // before PQconninfoFree.
    if (PQconninfoOption* options = pq->PQconninfo(failed)) {
        for (PQconninfoOption* o = options; o->keyword; ++o)
            if (qstrcmp(o->keyword, "passfile") == 0 && o->val)
                path = QFile::decodeName(o->val);
        pq->PQconninfoFree(options);
    }
    return unreadNoteFor(path);
}

} // namespace PasswordFile
