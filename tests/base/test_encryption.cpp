/*
 * Tests the access-code cipher and the settings file that keeps its key. Crypt_Text is checked
 * against fixed results and by round trips; the file is checked through writeCipherFile and
 * readCipherFile, for its content, its permissions under different CipherReaders, and the exact
 * words of each refusal. The file tests share a fixture with a temporary folder of their own.
 * Cases needing another user or a killed write run in a forked child, and those needing a full or
 * read-only disk mount a tmpfs, which takes root.
 */
#include "base/modEncryption.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file's number on its disk, as the program's tool takes it.
// The file as the program's tool names it: "--device D --inode N".
QString numbersOf(const QString& path)
{
    // Starts zeroed, so if stat fails the check is recorded and the text still comes out, with
    // both numbers 0.
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return QStringLiteral("--device %1 --inode %2").arg(qulonglong(st.st_dev)).arg(qulonglong(st.st_ino));
}

// Thirteen letters and a starting value of 90; the starting value leads each enciphered text as
// its first two hex digits, here 5A.
const CipherKey kKey{QStringLiteral("QWERTYUIOPASD"), 0x5A};

// The first row can be worked by hand. H is 72, plus the starting value 90 gives 162 (A2), and XOR
// with the key letter Q (51) gives F3. That F3, 243, is carried to the next letter: E is 69, the
// sum 312 modulo 255 is 57 (39), and XOR with W (57) gives 6E.
TEST(Cipher, EnciphersToTheHexFormAndBack)
{
    struct Case { const char* name; CipherKey key; QString text; QString enciphered; };
    const Case cases[] = {
        {"a short text", kKey, QStringLiteral("HELLO"), QStringLiteral("5AF36EFF1E39")},
        // Characters 1 and 14 use the same key letter.
        {"longer than the key", kKey, QStringLiteral("ABCDEFGHIJKLMNO"), QStringLiteral("5ACA5AD84FC05EF070F6111D3AC343C5")},
        {"a value below 16 is a blank and one digit", {QStringLiteral("ABCDEFGHIJKLM"), 0}, QStringLiteral("A"),
         QStringLiteral("00 0")},
        {"a starting value below 16 keeps two digits", {QStringLiteral("ABCDEFGHIJKLM"), 0x0F}, QString(), QStringLiteral("0F")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Crypt_Text(QStringLiteral("E"), c.key, c.text), c.enciphered) << c.name;
        EXPECT_EQ(Crypt_Text(QStringLiteral("D"), c.key, c.enciphered), c.text) << c.name;
    }
}

TEST(Cipher, EveryByteFromOneTo254ComesBackWithAnyStartingValue)
{
    // Codes 0 and 255 are left out because sums are taken modulo 255, where the two cannot be told
    // apart.
    QString all;
    for (int code = 1; code <= 254; ++code)
        all += QChar(char16_t(code));
    // 15 and 16 stand on either side of the step from one hex digit to two, and 0 and 255 are the
    // ends of the range.
    for (int start : {0, 1, 15, 16, 128, 254, 255}) {
        const CipherKey key{QStringLiteral("ZYXWVUTSRQPON"), start};
        const QString enciphered = Crypt_Text(QStringLiteral("E"), key, all);
        // Two places for the starting value and two for each character, 510 for these 254, hold
        // only if small values are padded; deciphering relies on that fixed width.
        ASSERT_EQ(enciphered.size(), 2 + 2 * all.size()) << start;
        EXPECT_EQ(Crypt_Text(QStringLiteral("D"), key, enciphered), all) << start;
    }
    // 0 and 255 encipher alike.
    EXPECT_EQ(Crypt_Text(QStringLiteral("E"), kKey, QString(QChar(char16_t(0)))),
              Crypt_Text(QStringLiteral("E"), kKey, QString(QChar(char16_t(255)))));
}

TEST(Cipher, OnlyUpperCaseModesAndAKeyGiveText)
{
    // A mode that is not known gives an empty text, not an exception, so a caller sees no other
    // sign of it.
    for (const char* mode : {"e", "d", "X", ""})
        EXPECT_TRUE(Crypt_Text(QString::fromLatin1(mode), kKey, QStringLiteral("HELLO")).isEmpty()) << mode;
    // Mode and text are good here, so only the missing key can empty the result.
    EXPECT_TRUE(Crypt_Text(QStringLiteral("E"), CipherKey{QString(), 1}, QStringLiteral("HELLO")).isEmpty());
}

// The folder must be declared before the path, which is built from it. The subfolder "sub" does
// not exist at first: a test makes it, or writeCipherFile does.
struct CipherFile : ::testing::Test
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("sub/hospital.sqlite.AccessCode.conf"));
    // Puts raw content in place without going through writeCipherFile, so invalid settings can be
    // tried. A failed ASSERT in here leaves only this helper; the calling test goes on.
    void write(const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
};

TEST_F(CipherFile, IsWrittenOwnerOnlyReadBackAndNeverReplaced)
{
    // No file is an ordinary answer, nullopt, while a file with bad content throws.
    EXPECT_EQ(readCipherFile(path), std::nullopt);
    const CipherKey fresh = freshCipher();
    ASSERT_TRUE(writeCipherFile(path, fresh));
    // Qt reports the current user's own rights as ReadUser and WriteUser beside the owner's, so
    // these are masked out before comparing.
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readCipherFile(path), fresh);

    // Wraps at 256 to stay a valid starting value: 255 becomes 0.
    const CipherKey other{QStringLiteral("ABCDEFGHIJKLM"), (fresh.StartValue + 1) % 256};
    // An ordinary file already there makes the write return false and keeps the first key, without
    // which texts enciphered with it could not be deciphered.
    EXPECT_FALSE(writeCipherFile(path, other));
    EXPECT_EQ(readCipherFile(path), fresh);
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()})
        << "nothing of the refused write is left beside it";
}

TEST_F(CipherFile, FreshValuesAreAValidKeyAndStartingValueEachTime)
{
    const CipherKey first = freshCipher();
    const CipherKey second = freshCipher();
    // Two even draws would be equal once in 26 to the 13th times 256, so an equal pair means the
    // values are not drawn afresh.
    EXPECT_NE(first, second);
    for (const CipherKey& c : {first, second}) {
        ASSERT_EQ(c.Key.size(), 13);
        for (QChar letter : c.Key)
            EXPECT_TRUE(letter >= u'A' && letter <= u'Z') << c.Key.toStdString();
        EXPECT_TRUE(c.StartValue >= 0 && c.StartValue <= 255);
    }
}

TEST_F(CipherFile, ReadsTheInstallationsValuesAndTightensAReadableFile)
{
    // StartValue is read as hexadecimal: 0F is 15.
    write("[Cipher]\nKey=ABCDEFGHIJKLM\nStartValue=0F\n");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::ReadOther);
    // Reading also changes the file: with no readers given, it takes away the rights of group and
    // others as it returns the key.
    EXPECT_EQ(readCipherFile(path), (CipherKey{QStringLiteral("ABCDEFGHIJKLM"), 0x0F}));
    EXPECT_FALSE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

// The file beside a database shared by a group is the group's to read, never to write, and nobody
// else's: a workstation signed on as another user of the group reads it, and reading it takes no
// right away that the group needs.
TEST_F(CipherFile, TheGroupOfASharedDatabaseKeepsItsReadingAndNothingMore)
{
    using P = QFileDevice;
    const CipherKey ours{QStringLiteral("ABCDEFGHIJKLM"), 0x0F};
    // The process's own group is used because a user without root may give a file only to a group
    // he belongs to.
    ASSERT_TRUE(writeCipherFile(path, ours, CipherReaders::ownerAndGroup(::getegid())));
    // The nine owner, group and other bits; the ReadUser and WriteUser bits Qt adds are left out,
    // so the comparisons see the mode alone.
    const P::Permissions all = P::ReadOwner | P::WriteOwner | P::ReadGroup | P::WriteGroup | P::ExeGroup | P::ReadOther
                               | P::WriteOther | P::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & all, P::ReadOwner | P::WriteOwner | P::ReadGroup);

    // Opened to everyone, 0777, so that the next read has to narrow it to 0640.
    QFile::setPermissions(path, all | P::ReadUser | P::WriteUser);
    EXPECT_EQ(readCipherFile(path, CipherReaders::ownerAndGroup(::getegid())), ours);
    EXPECT_EQ(QFile::permissions(path) & all, P::ReadOwner | P::WriteOwner | P::ReadGroup);
    // The same file read as the owner's alone is narrowed again, from 0640 to 0600.
    EXPECT_EQ(readCipherFile(path), ours);
    EXPECT_EQ(QFile::permissions(path) & all, P::ReadOwner | P::WriteOwner) << "the user's own file is nobody else's";

    // Readable by a group other than the database's is readable by someone else.
    QFile::setPermissions(path, P::ReadOwner | P::WriteOwner | P::ReadGroup);
    // The file still belongs to the process's own group, so a group number one higher makes its
    // group reading a stranger's; the key is returned and that right is taken away.
    EXPECT_EQ(readCipherFile(path, CipherReaders::ownerAndGroup(::getegid() + 1)), ours);
    EXPECT_EQ(QFile::permissions(path) & all, P::ReadOwner | P::WriteOwner);
}

// The folder beside a shared database is others' to write: whatever stands in the file's place is
// named and refused, and nothing is written or changed through it or left beside it.
TEST_F(CipherFile, IsNeverWrittenThroughWhatStandsInItsPlace)
{
    const QString other = dir.filePath(QStringLiteral("other.conf"));
    const QByteArray place = QFile::encodeName(path);
    const QByteArray otherName = QFile::encodeName(other);
    // plant puts the obstacle in the file's place and returns 0 when it succeeded; stranger is how
    // the refusal must name it; otherThere says whether the other file exists beforehand and must
    // stay untouched.
    struct Case { const char* name; std::function<int()> plant; QString stranger; bool otherThere; };
    const Case cases[] = {
        {"a dangling link", [&] { return ::symlink(otherName.constData(), place.constData()); },
         QStringLiteral("a link to ") + other, false},
        {"a link to another file", [&] { return ::symlink(otherName.constData(), place.constData()); },
         QStringLiteral("a link to ") + other, true},
        {"a second name of another file", [&] { return ::link(otherName.constData(), place.constData()); },
         QStringLiteral("a second name of another file"), true},
        {"a FIFO", [&] { return ::mkfifo(place.constData(), 0666); }, QStringLiteral("a FIFO"), true},
        {"a folder", [&] { return ::mkdir(place.constData(), 0755); }, QStringLiteral("a folder"), true},
    };
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Each row starts with the place empty: unlink removes a link, a second name or a FIFO, and
    // rmdir a folder, so the order of the rows does not matter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(place.constData());
        ::rmdir(place.constData());
        QFile::remove(other);
        if (c.otherThere) {
            QFile f(other);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("someone else's\n");
            f.close();
            // Set outright because the umask decides the mode of a new file, and 0644 is what the
            // check after the refusal expects.
            ASSERT_EQ(::chmod(otherName.constData(), 0644), 0);
        }
        ASSERT_EQ(c.plant(), 0);
        // lstat looks at the link itself; stat would follow it and fail on the dangling one.
        struct stat before {};
        ASSERT_EQ(::lstat(place.constData(), &before), 0);
        try {
            // A return of false, as for an ordinary file already there, is not enough here: the
            // write must throw.
            writeCipherFile(path, freshCipher());
            ADD_FAILURE() << "not refused";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("The access-code settings %1 must be a file of their own, but %2 stands in their "
                                     "place: nothing is read or written through it")
                          .arg(path, c.stranger));
        }
        struct stat after {};
        ASSERT_EQ(::lstat(place.constData(), &after), 0);
        // The same mode, which includes the kind of file, and the same inode show that the
        // obstacle was neither changed nor replaced.
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        QFile f(other);
        // For the dangling link this shows that no file was created at the link's far end.
        EXPECT_EQ(f.exists(), c.otherThere);
        if (c.otherThere) {
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("someone else's\n"));
            struct stat kept {};
            ASSERT_EQ(::stat(otherName.constData(), &kept), 0);
            EXPECT_EQ(kept.st_mode & 07777, 0644u);
        }
        // QDir::System is needed for the listing to include the FIFO and the dangling link.
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                  QStringList{QFileInfo(path).fileName()})
            << "nothing of the refused write is left beside it";
    }
}

TEST_F(CipherFile, RefusesAFileWithoutAValidKeyAndStartingValueNamingIt)
{
    // The first four contents each break one rule: lower-case letters, twelve letters in place of
    // thirteen, a starting value that is not hexadecimal, and no starting value.
    for (const char* content : {"[Cipher]\nKey=abcdefghijklm\nStartValue=0F\n", "[Cipher]\nKey=ABCDEFGHIJKL\nStartValue=0F\n",
                                "[Cipher]\nKey=ABCDEFGHIJKLM\nStartValue=G1\n", "[Cipher]\nKey=ABCDEFGHIJKLM\n", ""}) {
        write(content);
        try {
            // Must throw and not return nullopt, which would pass a damaged file off as one that
            // was never made.
            readCipherFile(path);
            ADD_FAILURE() << "accepted: " << content;
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(path)) << e.what();
        }
    }
}


// What writing the file at `path` is refused with, written as `user` (root: as this process is) in a
// process of its own.
QString writeRefusal(const QString& path, uid_t user)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return QStringLiteral("no pipe");
    // A process that has given up root cannot take it back, so the change of user is made in a
    // child and the parent keeps its rights.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string told = "written";
        // The order matters: once setuid has given up root, the groups can no longer be changed.
        if (user != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0))
            told = "not run as the user";
        else
            try {
                writeCipherFile(path, kKey);
            } catch (const std::runtime_error& e) {
                told = e.what();
            }
        // The child leaves by _exit, so it neither goes on with the parent's tests nor removes the
        // temporary folder the parent still uses.
        const ssize_t put = ::write(pipeEnds[1], told.data(), told.size());
        ::_exit(put == ssize_t(told.size()) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    // The parent has closed its own writing end, without which read would never meet the end of
    // the pipe. It reads before it waits, so a child with a long message cannot block on a full
    // pipe.
    QByteArray told;
    char chunk[512];
    for (ssize_t got; (got = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        told.append(chunk, got);
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    return QString::fromUtf8(told);
}

// A folder the file cannot be written in: the refusal says the folder and why, and nothing of the
// file, whole or in part, is left there.
TEST_F(CipherFile, ThatCannotBeWrittenSaysTheFolderAndWhy)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "disks of their own and another user take root";
    struct Case
    {
        const char* name;
        const char* disk;   // the options of a tmpfs mounted on the folder; none: no disk of its own
        // Whether the disk is filled to its last byte before the write is tried.
        bool filled;
        // 0 stays with the test's own user, root; another number is the user the child becomes,
        // and needs no account since setuid takes a bare number.
        uid_t writer;
        const char* cause;   // %1 the folder
    };
    const Case cases[] = {
        {"a read-only disk", "size=64k,ro", false, 0, "the folder %1 is on a read-only disk"},
        {"a full disk", "size=64k", true, 0, "the disk of the folder %1 is full"},
        {"a folder the user may not write", nullptr, false, 61001, "user 61001 has no permission to write in the folder %1"},
    };
    // QTemporaryDir makes its folder for the owner alone; opened here so that user 61001 can reach
    // the folder inside and is stopped there, not on the way.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QString::fromLatin1(c.name).replace(u' ', u'-'));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QByteArray folderName = QFile::encodeName(folder);
        bool mounted = false;
        if (c.disk) {
            mounted = ::mount("tmpfs", folderName.constData(), "tmpfs", 0, c.disk) == 0;
            if (!mounted) {
                // Recorded without ending the test, so the row that needs no mount still runs.
                ADD_FAILURE() << "no tmpfs can be mounted here";
                continue;
            }
        }
        if (c.filled) {
            QFile filler(folder + QStringLiteral("/filler"));
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
            // Flushing after each kilobyte sends it to the disk; in QFile's buffer alone a write
            // could succeed with the disk already full. The loop ends at the first kilobyte that
            // does not fit.
            while (filler.write(QByteArray(1024, 'x')) > 0 && filler.flush()) {
            }
        }
        const QString path = folder + QStringLiteral("/hospital.sqlite.AccessCode.conf");
        // Taken after the filling, so the filler file counts as already there.
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        // The folder goes into the cause first, and then path and finished cause into the
        // sentence.
        EXPECT_EQ(writeRefusal(path, c.writer),
                  QStringLiteral("Cannot write the access-code settings %1: %2").arg(path, QString::fromLatin1(c.cause).arg(folder)));
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
        // A folder with a disk mounted on it cannot be removed, so the mount must go before the
        // temporary folder is cleared.
        if (mounted)
            ::umount2(folderName.constData(), MNT_DETACH);
    }
}


// A database any user may write has no group to share its key file with: the file is not made, the
// refusal names it, the database, its mode and the fix, and nothing is left beside it. A database
// only its owner and group may write takes it.
TEST_F(CipherFile, IsNotMadeBesideADatabaseAnyUserMayWrite)
{
    const QString database = dir.filePath(QStringLiteral("sub/hospital.sqlite"));
    QDir().mkpath(QFileInfo(database).absolutePath());
    {
        QFile f(database);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case
    {
        mode_t mode;
        bool made;
    };
    // The last digit decides: 6 and 2 let any user write and are refused, 0 and 4 do not. Others
    // reading the database, as with 0644, is no hindrance.
    for (const Case& c : {Case{0666, false}, Case{0662, false}, Case{0660, true}, Case{0644, true}}) {
        SCOPED_TRACE(c.mode);
        // A key file left by an earlier row would make the next write return false.
        QFile::remove(path);
        ASSERT_EQ(::chmod(QFile::encodeName(database).constData(), c.mode), 0);
        // Called outside the try: working out the readers must not throw even for 0666, and the
        // refusal has to come from writeCipherFile.
        CipherReaders readers = databaseCipherReaders(database);
        try {
            EXPECT_TRUE(writeCipherFile(path, kKey, readers));
            EXPECT_TRUE(c.made) << "made beside a database anyone may write";
        } catch (const std::runtime_error& e) {
            EXPECT_FALSE(c.made) << e.what();
            // The mode is put in as octal after a written 0, so 0666 reads as such. Owner and
            // group are the test's own, since it created the database.
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("The access-code settings %1 are not made: the hospital database %2 may be written "
                                     "by any user of this computer (mode 0%3), so it has no group to share them with. "
                                     "The administrator must give the database the unit's group and mode 0660 "
                                     "(%4 %5 --owner %6 --group %7 --mode 0660 %2)")
                          .arg(path, database)
                          .arg(c.mode, 0, 8)
                          .arg(testPath(QStringLiteral("fixfile")))
                          .arg(numbersOf(database))
                          .arg(QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name),
                               QString::fromLocal8Bit(::getgrgid(::getegid())->gr_name)));
        }
        // Two files are the database and its key file; one is the database alone.
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files).size(), c.made ? 2 : 1)
            << "no part, and the key file only where it was made";
    }
}

// A write killed on its way (here by the file-size limit, which ends a process that meets it) leaves
// its part behind for its owner's next check to remove: meanwhile it holds a key, so it is its
// owner's alone to read, whatever group it was given for the file it would have become.
TEST_F(CipherFile, APartAKilledWriteLeftIsItsOwnersAlone)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Root can give a file to any group number, so a foreign one is used to show that the part
    // received it; another user is left with his own group.
    const gid_t group = ::getegid() + (::geteuid() == 0 ? 61000 : 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        // The file may grow to one byte, and writing beyond that raises SIGXFSZ. Its default
        // action is restored first, because with the signal ignored the write would merely fail
        // and the process would live on to clean up.
        const rlimit limit{1, 1};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            writeCipherFile(path, kKey, CipherReaders::ownerAndGroup(group));
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells a child ended by the limit from one that finished or caught an exception, both of
    // which leave by _exit(0).
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the write was not killed on its way";
    const QStringList parts =
        QDir(QFileInfo(path).absolutePath()).entryList({QFileInfo(path).fileName() + QStringLiteral(".part*")}, QDir::Files);
    ASSERT_EQ(parts.size(), 1);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(path).absolutePath() + u'/' + parts[0]).constData(), &st), 0);
    // 0600 although the group was among the readers asked for: its right to read must not be there
    // while the file is only a part.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_FALSE(QFile::exists(path));
    // The part is not taken for the file, so the answer is nullopt, and the same call removes it.
    EXPECT_EQ(readCipherFile(path), std::nullopt);
    EXPECT_TRUE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files).isEmpty()) << "its owner's check removed it";
}

// A file open to others on a read-only disk cannot be closed by anyone, its owner included: the
// refusal says the disk is read-only and what mode to give the file, and reads nothing.
TEST_F(CipherFile, OpenToOthersOnAReadOnlyDiskIsRefusedSayingTheDiskIsReadOnly)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a disk of its own takes root";
    const QString folder = dir.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray folderName = QFile::encodeName(folder);
    if (::mount("tmpfs", folderName.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString file = folder + QStringLiteral("/hospital.sqlite.AccessCode.conf");
    {
        // The block closes the file before the remount, which would fail as busy with a file still
        // open for writing.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Cipher]\nKey=ABCDEFGHIJKLM\nStartValue=0F\n");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    // Remounting turns the same disk read-only with the file still on it; a new read-only tmpfs
    // would be empty.
    ASSERT_EQ(::mount("tmpfs", folderName.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
    // 0644 lets others read, which is too open for both kinds of reader; they differ in the mode
    // the refusal asks for, 0600 for the owner alone and 0640 with the group.
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "a group's file" : "the owner's file");
        try {
            readCipherFile(file, shared ? CipherReaders::ownerAndGroup(::getegid()) : CipherReaders::owner());
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            // The owner is written as root because the test gets this far only as root and made
            // the file itself.
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("The access-code settings %1 are open to others than their owner root%2, and the "
                                     "folder %3 is on a read-only disk, where they cannot be closed: nothing is read "
                                     "from them. Give them mode %4 where the disk can be written (%5 %6 --owner root "
                                     "--group root --mode %4 %1)")
                          .arg(file, shared ? QStringLiteral(" and the database's group") : QString(), folder,
                               shared ? QStringLiteral("0640") : QStringLiteral("0600"), testPath(QStringLiteral("fixfile")))
                          .arg(numbersOf(file)));
        }
    }
    ::umount2(folderName.constData(), MNT_DETACH);
}

} // namespace
