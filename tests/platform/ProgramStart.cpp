/*
 * Starts the real program as a child process on a database file and reports how it ended, and
 * builds and stresses such files for the tests to compare. Both startProgram overloads end in the
 * one taking bytes, which prepares the environment, optionally limits the child or changes its
 * user, and distils its standard error into a Start. The kill test forks a writer that repeats
 * saveSlip and reports each finished slip through a pipe; slipsSaved then counts what the file
 * holds, to set against the number told.
 */
#include "platform/ProgramStart.h"

#include "platform/components/clsSignedOn.h"
#include "platform/server/Connection.h"
#include "support/TestPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// An unreadable file gives an empty array, while a readable empty file still gives a 32-byte
// SHA-256, so the two can be told apart.
QByteArray fingerprint(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}


// One line per file, sorted by name so that two prints of an unchanged folder compare equal as
// strings. Hidden files count, subfolders are not entered, and 16 hex digits (8 bytes) of the hash
// are kept. An unreadable file shows its name with no hash after it.
std::string folderPrint(const QString& folder)
{
    std::string out;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        out += f.fileName().toStdString() + ' ' + fingerprint(f.filePath()).toHex().left(16).toStdString() + '\n';
    return out;
}


Start startProgram(const QString& databasePath, const QString& endAfter, const QString& home, int seconds,
                   rlim_t fileSizeLimit, SignedOnAs as)
{
    return startProgram(QFile::encodeName(databasePath), endAfter, home, seconds, fileSizeLimit, as);
}

Start startProgram(const QByteArray& databasePath, const QString& endAfter, const QString& home, int seconds,
                   rlim_t fileSizeLimit, SignedOnAs as)
{
    // Removed when this function returns, so settings carry over from one start to the next only
    // when the caller passes its own `home`.
    QTemporaryDir fresh;
    const QString folder = home.isEmpty() ? fresh.path() : home;
    if (as.user && ::chown(QFile::encodeName(folder).constData(), as.user, as.user) != 0)
        ADD_FAILURE() << "the home folder cannot be given to user " << as.user;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The environment takes text; a path that is none reaches the program through a shell, written
    // byte for byte as printf's octal escapes.
    const bool text = QFile::encodeName(QFile::decodeName(databasePath)) == databasePath;
    QString escaped;
    // Three padded octal digits keep a following digit of the path out of the escape: byte 0xE9
    // becomes \0351. The cast to uchar stops a negative char from widening into a huge number.
    for (const char byte : databasePath)
        escaped += QStringLiteral("\\0%1").arg(uint(uchar(byte)), 3, 8, QChar(u'0'));
    if (text)
        env.insert(QStringLiteral("CORVANTA_DATABASE"), QFile::decodeName(databasePath));
    env.insert(QStringLiteral("CORVANTA_EXIT_AFTER_PAINT"), endAfter);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    QProcess program;
    program.setProcessEnvironment(env);
    // Runs in the child between fork and exec, so the limit and the user change leave the test
    // process as it was.
    if (fileSizeLimit || as.user)
        program.setChildProcessModifier([fileSizeLimit, as] {
            if (fileSizeLimit) {
                rlimit limit{};
                getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = fileSizeLimit;
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            // Groups go first and the user last, since after setuid the process may no longer
            // change its groups. Any failure ends the child with 126 instead of running the
            // program as the wrong user.
            const gid_t groups[] = {as.group};
            if (as.user && (::setgroups(1, groups) != 0 || ::setgid(as.user) != 0 || ::setuid(as.user) != 0))
                ::_exit(126);
        });
    if (text)
        program.start(testPath(QStringLiteral("program")), {});
    else
        program.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("CORVANTA_DATABASE=\"$(printf '%b' \"$1\")\"; export CORVANTA_DATABASE; exec \"$0\""),
                       testPath(QStringLiteral("program")), escaped});
    Start start;
    if (!program.waitForFinished(seconds * 1000)) {
        program.kill();
        program.waitForFinished();
        return start;
    }
    // A crash leaves exitCode at -1, the same as a start that ran out of time.
    if (program.exitStatus() == QProcess::NormalExit)
        start.exitCode = program.exitCode();
    // The box's sentence, without what Qt itself may have said on the way.
    start.error = QString::fromUtf8(program.readAllStandardError());
    for (const QString& line : start.error.split(u'\n'))
        if (line.startsWith(QStringLiteral("The hospital database"))
            || line.startsWith(QStringLiteral("The folder of the hospital database"))
            || line == QStringLiteral("Program is already Loaded!"))
            start.said += line;
    return start;
}

void PrintTo(const Start& s, std::ostream* os)
{
    *os << "exit " << s.exitCode << ": " << s.said.toStdString();
    // A start that ended without saying why shows what it wrote.
    if (s.exitCode != 0 && s.said.isEmpty())
        *os << "\nstandard error:\n" << s.error.toStdString();
}

extern const QString kNursePassword;
const QString kNursePassword = QStringLiteral("right horse");

void hospitalWithNurse(const QString& path)
{
    clsSignedOn::addUser(path, {"NURSE", "E-100", "DELA CRUZ", "MARIA", "", {"9"}}, kNursePassword);
}

void saveSlip(Connection& c, int slip)
{
    InTransaction(c, [&] {
        c.Execute(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoChargeSlip SET ChargeSlip = ChargeSlip + 1"));
        // The three lines share one RefNum, for example C7Y for slip 7, with items HD01 to HD03.
        for (int line = 1; line <= 3; ++line)
            c.Execute(QStringLiteral("INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Amount, "
                                     "TransDate, RevenueID, RefNum) VALUES ('100101', '512001', ?, ?, 250000, "
                                     "'2026-12-14 09:00:00', 'DI', ?)"),
                      {QStringLiteral("HD0%1").arg(line), QStringLiteral("HEMODIALYSIS SESSION %1").arg(QString(120, u'.')),
                       QStringLiteral("C%1Y").arg(slip)});
    });
}


// Returns the last slip number read, which can exceed `saves`: asked for 5, with 6 and 7 already
// in the pipe at the kill, it returns 7. It is lower if the writer fails early, and -1 if there is
// no pipe.
int killedInTheMiddleOfSaves(const QString& path, int saves)
{
    int told[2];
    if (pipe(told) != 0)
        return -1;
    const pid_t writer = fork();
    if (writer == 0) {
        close(told[0]);
        try {
            auto c = Connection::open(path);
            for (int slip = 1;; ++slip) {
                saveSlip(*c, slip);
                // Told only after saveSlip has returned, so a number in the pipe stands for a
                // finished save.
                if (write(told[1], &slip, sizeof slip) != sizeof slip)
                    _exit(1);
            }
        } catch (...) {
        }
        // _exit keeps the child from returning into the test run or running the parent's exit
        // handlers.
        _exit(1);
    }
    // With the parent's write end open, the draining read below would wait forever instead of
    // seeing the end of the pipe.
    close(told[1]);
    int committed = 0;
    for (int slip = 0; committed < saves && read(told[0], &slip, sizeof slip) == sizeof slip;)
        committed = slip;
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    // Collects the numbers written before the kill but not yet read; without them the count told
    // would be too low.
    for (int slip = 0; read(told[0], &slip, sizeof slip) == sizeof slip;)
        committed = slip;
    close(told[0]);
    return committed;
}

int slipsSaved(const QString& path)
{
    auto c = Connection::open(path);
    // DISTINCT counts the three lines of a slip as one save.
    return c->query(QStringLiteral("SELECT COUNT(DISTINCT RefNum) FROM BILLING..tbBillCharge WHERE RefNum LIKE 'C%Y'"))
        .Fields(0)
        .toInt();
}
