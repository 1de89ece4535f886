// The commands the program prints, read back by a POSIX shell: each word arrives as it was, and a
// command acts on the files it names and on nothing a name's words or a leading dash would reach.
#include "base/ShellCommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What a shell, in the folder `where`, hands a command for the words `line`: each argument it gets.
QList<QByteArray> argumentsOf(const QString& line, const QString& where)
{
    QProcess shell;
    shell.setWorkingDirectory(where);
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("set -- %1; for a in \"$@\"; do printf '%s\\0' \"$a\"; done").arg(line)});
    shell.waitForFinished(10000);
    QList<QByteArray> out = shell.readAllStandardOutput().split('\0');
    out.removeLast();
    return out;
}

} // namespace

TEST(ShellCommand, EveryWordReachesTheCommandAsItWas)
{
    const QString words[] = {QStringLiteral("plain/path-1.sqlite"),
                             QStringLiteral("Dialysis Unit"),
                             QStringLiteral("it's \"B\""),
                             QStringLiteral("$(touch PWNED) `touch PWNED` $HOME ${x}"),
                             QStringLiteral("a;b|c&d>e<f"),
                             QStringLiteral("*?[a]"),
                             QStringLiteral("~root"),
                             QStringLiteral("x=1"),
                             QStringLiteral("back\\slash"),
                             QStringLiteral("tab\tand\nline"),
                             QString::fromUtf8("Unidad de Diálisis"),
                             QStringLiteral("%1 %2"),
                             QStringLiteral("'"),
                             QString()};
    QTemporaryDir where;
    for (const QString& word : words) {
        SCOPED_TRACE(word.toStdString());
        EXPECT_EQ(argumentsOf(ShellCommand::word(word), where.path()), QList<QByteArray>{word.toUtf8()});
    }
    EXPECT_FALSE(QFileInfo::exists(where.filePath(QStringLiteral("PWNED"))));
}

// A file whose name begins with a dash and holds a blank, beside a folder named by its second word:
// the removal printed for the file removes the file alone.
TEST(ShellCommand, AnOperandBeginningWithADashIsNoOption)
{
    QTemporaryDir where;
    const QString file = QStringLiteral("-rf x");
    ASSERT_TRUE(QDir(where.path()).mkpath(QStringLiteral("x/kept")));
    ASSERT_TRUE(QFile(where.filePath(file)).open(QIODevice::WriteOnly));
    const QString command = ShellCommand::line({QStringLiteral("rm")}, {file});
    EXPECT_EQ(command, QStringLiteral("rm -- '-rf x'"));
    QProcess shell;
    shell.setWorkingDirectory(where.path());
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    ASSERT_TRUE(shell.waitForFinished(10000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(where.filePath(file)));
    EXPECT_TRUE(QFileInfo::exists(where.filePath(QStringLiteral("x/kept"))));
}
