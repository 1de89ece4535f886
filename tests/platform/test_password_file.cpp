// A workstation's password in the server's client library's password file, which the library reads
// only where no one but its owner may open the file: one it passes over for its mode is named at the
// start with its mode and the command that mends it.
#include "base/DbError.h"
#include "platform/ProgramStart.h"
#include "platform/server/Connection.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

#define SKIP_WITHOUT_SERVER()                                                                                   \
    if (!TestDatabase::serverAvailable())                                                                        \
    GTEST_SKIP() << "no PostgreSQL server: " << qPrintable(TestServer::run().unavailable())

// A value of a connection text of the client library, in its quotes.
QString conninfoValue(const QString& value)
{
    return u'\'' + QString(value).replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'")) + u'\'';
}

// The first workstation's place on `db` with its password in the file at `passfile` (written there
// with `mode`; -1 writes none).
QString placeWithPasswordFile(const TestDatabase& db, const QString& passfile, int mode)
{
    if (mode >= 0) {
        QFile file(passfile);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("*:*:*:%1:%2\n")
                       .arg(TestServer::run().roleName(Logon::Workstation), TestServer::run().password(Logon::Workstation))
                       .toUtf8());
        file.close();
        EXPECT_EQ(::chmod(QFile::encodeName(passfile).constData(), mode_t(mode)), 0);
    }
    // The later passfile of a connection text is the one the library takes.
    return db.path() + QStringLiteral(" passfile=") + conninfoValue(passfile);
}

QString openRefusal(const QString& place)
{
    try {
        Connection::open(place);
    } catch (const DbError& e) {
        return e.Description();
    }
    return {};
}

const QString kSaid = QStringLiteral("The password file %1 was not read: its mode is %2");

TEST(PasswordFile, OneTheClientLibraryPassesOverForItsModeIsNamedWithTheMode)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase db({}, false, TestDatabase::Engine::Server);
    QTemporaryDir dir;
    const QString passfile = dir.filePath(QStringLiteral("pgpass"));
    const struct
    {
        int mode;  // -1: no file at all
        bool connects;
        bool told;
    } cases[] = {
        {0600, true, false}, {0400, true, false},                                         // its owner's alone
        {0644, false, true}, {0640, false, true}, {0620, false, true}, {0601, false, true}, // passed over
        {-1, false, false},  // nothing to mend: the server's refusal alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        QFile::remove(passfile);
        const QString refusal = openRefusal(placeWithPasswordFile(db, passfile, c.mode));
        EXPECT_EQ(refusal.isEmpty(), c.connects) << qPrintable(refusal);
        EXPECT_EQ(refusal.contains(kSaid.arg(passfile, QStringLiteral("%1").arg(c.mode, 4, 8, QChar(u'0')))), c.told)
            << qPrintable(refusal);
        EXPECT_EQ(refusal.contains(QStringLiteral("The password file")), c.told) << qPrintable(refusal);
    }
}

// The start as the nurse makes it, on a file of mode 0644 in a folder whose name a shell would read
// otherwise: the sentence's command, pasted into a shell as printed, lets the next start sign on.
TEST(PasswordFile, TheCommandTheStartNamesRunAsPrintedLetsTheWorkstationSignOn)
{
    SKIP_WITHOUT_SERVER();
    TestDatabase db({}, false, TestDatabase::Engine::Server);
    hospitalWithNurse(db.path());
    QTemporaryDir dir;
    const QString passfile = dir.filePath(QStringLiteral("nurse's $HOME pgpass"));
    const QString place = placeWithPasswordFile(db, passfile, 0644);

    const Start refused = startProgram(place);
    EXPECT_NE(refused.exitCode, 0);
    const QString before = kSaid.arg(passfile, QStringLiteral("0644"))
                           + QStringLiteral(", and the server's client library reads a password file only when no one "
                                            "but its owner may open it. ");
    const QString after = QStringLiteral(" on this workstation mends it.");
    const qsizetype from = refused.error.indexOf(before);
    ASSERT_GE(from, 0) << qPrintable(refused.error);
    const qsizetype start = from + before.size();
    const QString command = refused.error.mid(start, refused.error.indexOf(after, start) - start);
    EXPECT_TRUE(command.startsWith(QLatin1String("chmod 600 "))) << qPrintable(command);

    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    ASSERT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    EXPECT_EQ(QFile::permissions(passfile), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                | QFileDevice::WriteUser);
    EXPECT_TRUE(startProgram(place).signOnShown());
}

} // namespace
