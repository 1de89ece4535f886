// One database, many users of one group: what the start and every connection refuse beside the
// database file, the sentences they give the administrator, and what following those sentences
// leaves. Most of it needs root (other users, mounts); each test says so where it is skipped.
#include "base/DbError.h"
#include "base/FileFix.h"
#include "base/ShellCommand.h"
#include "base/SystemUsers.h"
#include "platform/ProgramStart.h"
#include "platform/server/Connection.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/SharedFiles.h"
#include "support/OwnMounts.h"
#include "support/TestPaths.h"
#include "support/TestServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace {

// The system's lists, in mounts of the test's own, naming each of `members` (as "nurse<number>") with
// `group` as her own group: only the lists make a member. The group itself stays known by number.
OwnLists membersOf(gid_t group, std::initializer_list<uid_t> members)
{
    QByteArray users;
    for (const uid_t user : members)
        users += QStringLiteral("nurse%1:x:%1:%2::/nonexistent:/usr/sbin/nologin\n").arg(user).arg(group).toUtf8();
    return OwnLists(users, {});
}

// One database under two paths: a hard link in a second folder, or the file mounted by itself at a
// second path. The server would keep a log beside each, and two workstations writing through the
// two would damage it. The start and every connection refuse it through either path, saying so and
// what to do, and open nothing; with one path left it starts. Its whole folder mounted at a second
// path is one file under one name beside one log: it starts through both.
TEST(ProgramStart, ADatabaseWithTwoNamesIsRefusedThroughEitherAndLeftAsItWas)
{
    SKIP_ON_SERVER();
    QTemporaryDir one, two;
    const QString first = one.path() + QStringLiteral("/hospital.sqlite");
    const QString second = two.path() + QStringLiteral("/hospital.sqlite");
    hospitalWithNurse(first);
    const OwnMounts mounts;
    struct Case
    {
        const char* name;
        std::function<bool()> make;     // gives the database its second path
        std::function<QString(const QString& through)> refusal;   // empty: it starts through both
        std::function<bool()> undo;     // leaves it one path
        bool mounts = true;
    };
    const auto unmount = [](const QString& point) { return ::umount2(QFile::encodeName(point).constData(), 0) == 0; };
    const Case cases[] = {
        {"a hard link in a second folder",
         [&] { return ::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()) == 0; },
         [](const QString& through) {
             return QStringLiteral("The hospital database %1 has 2 names on its disk (hard links): workstations "
                                   "writing through two names would damage it, so nothing was opened. Keep this one "
                                   "name: remove the others (find / -xdev -samefile %1 lists them) and point every "
                                   "workstation at %1.")
                 .arg(through);
         },
         [&] { return QFile::remove(second); }, false},
        {"the file mounted by itself at a second path",
         [&] { return QFile(second).open(QIODevice::WriteOnly) && bindMount(first, second); },
         [&](const QString& through) {
             return QStringLiteral("The hospital database %1 is mounted by itself at %3 (a bind mount of the file "
                                   "alone%4): workstations writing through two paths would each keep a log of their "
                                   "own beside it and damage it, so nothing was opened. The administrator must unmount "
                                   "it there (umount %3), point every workstation at %2, and mount the database's "
                                   "whole folder where a second path is needed.")
                 .arg(through, first, second,
                      through == second ? QStringLiteral("; its own path is %1").arg(first) : QString());
         },
         [&] { return unmount(second) && QFile::remove(second); }},
        {"its whole folder mounted at a second path", [&] { return bindMount(one.path(), two.path()); }, {},
         [&] { return unmount(two.path()); }},
    };
    // Mounting takes root.
    EXPECT_TRUE(mounts.ready || ::geteuid() != 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mounts && !mounts.ready)
            continue;
        ASSERT_TRUE(c.make());
        const QByteArray before = fingerprint(first);
        const std::string besideBefore = folderPrint(one.path()) + folderPrint(two.path());
        for (const QString& name : {first, second}) {
            SCOPED_TRACE(name.toStdString());
            if (!c.refusal) {
                const Start start = startProgram(name);
                EXPECT_TRUE(start.signOnShown()) << ::testing::PrintToString(start);
                continue;
            }
            const QString refusal = c.refusal(name);
            const Start start = startProgram(name);
            EXPECT_EQ(::testing::PrintToString(start), ::testing::PrintToString(Start{1, refusal}));
            try {
                Connection::open(name);
                ADD_FAILURE() << "a connection opened it";
            } catch (const DbError& e) {
                EXPECT_EQ(e.Description(), refusal);
            }
        }
        if (c.refusal) {
            EXPECT_EQ(fingerprint(first), before);
            EXPECT_EQ(folderPrint(one.path()) + folderPrint(two.path()), besideBefore) << "a file made or changed beside it";
        }
        ASSERT_TRUE(c.undo());
        EXPECT_TRUE(startProgram(first).signOnShown());
    }
}

// The program's tool as the start names it for `file` as it stands now.
QString fixCommand(const QString& file, const QString& owner, const QString& group, bool copy = false,
                   const QString& mode = QStringLiteral("0660"))
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0) << file.toStdString();
    return QStringLiteral("%1%2 --device %3 --inode %4 --owner %5 --group %6 --mode %7 %8")
        .arg(testPath(QStringLiteral("fixfile")), copy ? QStringLiteral(" --copy-in-place") : QString(),
             QString::number(qulonglong(st.st_dev)), QString::number(qulonglong(st.st_ino)), owner, group, mode,
             ShellCommand::word(file));
}

// The program's tool as the start names it to move `file` aside, as it stands now; and where it goes.
QString asideCommand(const QString& file)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0) << file.toStdString();
    return QStringLiteral("%1 --set-aside --device %2 --inode %3 %4")
        .arg(testPath(QStringLiteral("fixfile")), QString::number(qulonglong(st.st_dev)),
             QString::number(qulonglong(st.st_ino)), ShellCommand::word(file));
}

QString asideOf(const QString& file)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0) << file.toStdString();
    return file + QStringLiteral(".set-aside-") + QString::number(qulonglong(st.st_ino));
}

// A command as the start prints it, pasted into a POSIX shell as root in `where`: its exit code and
// what it said on its error output.
std::pair<int, QString> pasted(const QString& command, const QString& where = {})
{
    QProcess shell;
    if (!where.isEmpty())
        shell.setWorkingDirectory(where);
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    shell.waitForFinished(120000);
    return {shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1,
            QString::fromUtf8(shell.readAllStandardError()).trimmed()};
}

// The set-up as the README gives it, pasted into a shell as root: the hospital at `database` made the
// unit's group's.
void setUp(const QString& database, const QString& group)
{
    const auto [code, said] = pasted(FileFix::setUpCommand(database, group));
    EXPECT_EQ(code, 0) << said.toStdString();
}

// Runs what a sentence of the start tells the administrator to run, pasted as printed: its commands
// apart by "; ", each `%2` in them the file or folder named as a shell word.
void runTheFix(const QString& commands, const QString& file, const QString& where = {})
{
    for (const QString& command : QString(commands)
                                      .replace(QStringLiteral("%2"), ShellCommand::word(file))
                                      .split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        const auto [code, said] = pasted(command, where);
        EXPECT_EQ(code, 0) << command.toStdString() << ": " << said.toStdString();
    }
}

// The program started as `as` on `database` goes on to its sign-on.
void expectStarts(const QString& database, SignedOnAs as)
{
    const Start start = startProgram(database, QStringLiteral("frmSignOn"), {}, 60, 0, as);
    EXPECT_TRUE(start.signOnShown()) << ::testing::PrintToString(start);
}

// A place's kind, mode, owner, group and number of names, looked at without following a link.
std::tuple<mode_t, uid_t, gid_t, nlink_t> placeState(const QString& place)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(place).constData(), &st) != 0)
        return {};
    return {st.st_mode, st.st_uid, st.st_gid, st.st_nlink};
}

// The saves `saveSlip` stored in the file numbered `first` to `last`.
int slipsSavedOf(const QString& path, int first, int last)
{
    auto c = Connection::open(path);
    return c->query(QStringLiteral("SELECT COUNT(DISTINCT RefNum) FROM BILLING..tbBillCharge WHERE RefNum LIKE 'C%Y' AND "
                                   "CAST(SUBSTR(RefNum, 2, LENGTH(RefNum) - 2) AS INTEGER) BETWEEN ? AND ?"),
                    {first, last})
        .Fields(0)
        .toInt();
}

// The command in a sentence or a tool's answer that begins with `start` and ends before `end`.
QString commandIn(const QString& said, const QString& start, const QString& end)
{
    const qsizetype from = said.indexOf(start);
    if (from < 0)
        return {};
    const qsizetype to = said.indexOf(end, from + start.size());
    return said.mid(from, to < 0 ? -1 : to - from);
}

// Workstations signed on as users of one group, in the unit's folder (root's, the group's to write,
// no one else's): a file beside the database or the database itself that is not root's and the
// group's, mode 0660, whoever made it (a member's with her own group, left by an earlier version, or
// tightened by hand; one root gave a user outside the group, known to the lists or not) stops the
// start with one sentence naming each and the set-up that gives them so; a folder the group may not
// write, a folder above it a member may not enter, or a user not of the group, with what the
// administrator must change. Every file is left as it is, a log with its committed work. A
// workstation naming the database through a link in another folder is told of the files and folder
// beside the file itself, where the server keeps its logs. Once the administrator did what the
// sentence says, every file is root's and the group's alone, and the same user starts with every
// save a killed workstation told committed: nothing an outsider owned was set aside with the
// hospital's work, for in this folder only root and the unit could have put it there.
TEST(ProgramStart, AFileBesideTheDatabaseNoMemberMayUseIsNamedWithItsOwnerAndTheFix)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as other users takes root";
    constexpr gid_t kGroup = 61010;
    constexpr uid_t kMaker = 61011, kNurse = 61012, kOutsider = 61013, kNotOfTheGroup = 61014;
    // The maker and the nurse are of the group by the lists; the outsider is unknown to them.
    const OwnLists lists(QStringLiteral("nurse61011:x:61011:61010::/nonexistent:/usr/sbin/nologin\n"
                                        "nurse61012:x:61012:61010::/nonexistent:/usr/sbin/nologin\n"
                                        "nurse61014:x:61014:61014::/nonexistent:/usr/sbin/nologin\n")
                             .toUtf8(),
                         {});
    ASSERT_TRUE(lists.ready);
    ASSERT_EQ(::getpwuid(kOutsider), nullptr) << "a user unknown to the system";
    const struct passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr) << "a user the system knows";
    const uid_t kKnownOutsider = nobody->pw_uid;
    struct Case
    {
        const char* name;
        // What is changed: a file beside the database ("-wal"), the database itself (""), its folder
        // (".") or the folder above it ("..").
        const char* target;
        uid_t owner;
        gid_t group;
        mode_t mode;
        // %1 the database as the workstation names it, %2 the file or folder; where the file is not
        // kept as the unit's, what the sentence says of it (%K the whole sentence)
        const char* said;
        const char* fix;    // what the administrator runs, %2 as above and %U the set-up, commands apart by "; "
        bool member = true;   // the nurse of the database's group at the first start
        bool throughALink = false;   // the workstation names the database through a link in another folder
    };
    const char* const kFolderOnlyItsOwnerMayWrite =
        "The hospital database %1 cannot be opened: nurse61012 may not write in its folder %2 (owner root, group "
        "root, mode 0755), where the program keeps its log files. The administrator must give the folder the "
        "database's group and let that group write it (chgrp 61010 %2, then chmod g+rwx %2).";
    const char* const kLogOfItsMakersGroup =
        "the file %2 beside it (the database's log) belongs to nurse61011, group 61011 (mode 0660)";
    const Case cases[] = {
        {"a log left with its maker's group", "-wal", kMaker, kMaker, 0660, kLogOfItsMakersGroup, "%U"},
        {"an outsider's log every user may read", "-wal", kOutsider, kOutsider, 0644,
         "the file %2 beside it (the database's log) belongs to user 61013, who is not of the group, group 61013 (mode "
         "0644)",
         "%U"},
        {"an outsider's log open to everyone", "-wal", kOutsider, kOutsider, 0666,
         "the file %2 beside it (the database's log) belongs to user 61013, who is not of the group, group 61013 (mode "
         "0666)",
         "%U"},
        {"an outsider's index open to everyone", "-shm", kOutsider, kGroup, 0666,
         "the file %2 beside it (the index of the database's log) belongs to user 61013, who is not of the group, "
         "group 61010 (mode 0666)",
         "%U"},
        {"the log's index closed to the group", "-shm", kMaker, kGroup, 0600,
         "the file %2 beside it (the index of the database's log) belongs to nurse61011, group 61010 (mode 0600)", "%U"},
        {"a folder only its owner may write", ".", 0, 0, 0755, kFolderOnlyItsOwnerMayWrite,
         "chgrp 61010 %2; chmod g+rwx %2"},
        {"a database its maker kept to himself", "", kMaker, kMaker, 0644,
         "the database belongs to nurse61011, group 61011 (mode 0644)", "%U"},
        // Root may give any user's file the group: the folder says it holds the unit's work.
        {"a database of the group a user unknown to the system keeps to himself", "", kOutsider, kGroup, 0640,
         "the database belongs to user 61013, who is not of the group, group 61010 (mode 0640)", "%U"},
        {"a log a user the system knows outside the group keeps with a group of his own", "-wal", kKnownOutsider,
         kOutsider, 0664,
         "the file %2 beside it (the database's log) belongs to nobody, who is not of the group, group 61013 (mode "
         "0664)",
         "%U"},
        {"a database a user the system knows outside the group keeps with a group of his own", "", kKnownOutsider,
         kOutsider, 0664, "the database belongs to nobody, who is not of the group, group 61013 (mode 0664)", "%U"},
        {"a database open to everyone", "", 0, kGroup, 0666, "the database belongs to root, group 61010 (mode 0666)",
         "%U"},
        {"a database of the group every user may read", "", 0, kGroup, 0644,
         "the database belongs to root, group 61010 (mode 0644)", "%U"},
        // What she may not reach beyond the folder is told once she may write it.
        {"a user not of the group", ".", 0, kGroup, 0775,
         "The hospital database %1 cannot be opened: nurse61014 may not write in its folder %2 (owner root, group "
         "61010, mode 0775), where the program keeps its log files. The administrator must make nurse61014 a member "
         "of group 61010.",
         "", false},
        {"a folder above the database no member may enter", "..", 0, 0, 0700,
         "The hospital database %1 cannot be opened: nurse61012 may not enter the folder %2 above it (owner root, "
         "group root, mode 0700). The administrator must let nurse61012 pass through it (chmod o+x %2).",
         "chmod o+x %2"},
        {"through a link, a log left with its maker's group", "-wal", kMaker, kMaker, 0660, kLogOfItsMakersGroup, "%U",
         true, true},
        {"through a link, a folder only its owner may write", ".", 0, 0, 0755, kFolderOnlyItsOwnerMayWrite,
         "chgrp 61010 %2; chmod g+rwx %2", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir top, links;
        const QString above = top.path();
        const QString folder = above + QStringLiteral("/unit");
        const QString database = folder + QStringLiteral("/hospital.sqlite");
        const QString named = c.throughALink ? links.path() + QStringLiteral("/hospital.sqlite") : database;
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString& open : {above, links.path()})
            ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0755), 0);
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, kGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0775), 0);
        setUp(database, QStringLiteral("61010"));
        hospitalWithNurse(database);
        if (c.throughALink)
            ASSERT_TRUE(QFile::link(database, named));
        const int told = killedInTheMiddleOfSaves(database, 3);
        EXPECT_GT(told, 0);
        const QString target = QByteArrayView(c.target) == "."    ? folder
                               : QByteArrayView(c.target) == ".." ? above
                                                                  : database + QLatin1String(c.target);
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.mode), 0);
        const QByteArray logBefore = fingerprint(database + QStringLiteral("-wal"));
        ASSERT_FALSE(logBefore.isEmpty());
        struct stat placed {};
        ASSERT_EQ(::stat(QFile::encodeName(database).constData(), &placed), 0);
        const QString setUpCommand = FileFix::setUpCommand(database, QStringLiteral("61010"), &placed);

        const SignedOnAs nurse{kNurse, kGroup};
        const Start refused = startProgram(named, QStringLiteral("frmSignOn"), {}, 60, 0,
                                           c.member ? nurse : SignedOnAs{kNotOfTheGroup, kNotOfTheGroup});
        const bool kept = QByteArrayView(c.fix) == "%U";
        const QString said =
            kept ? QStringLiteral("The hospital database %1 cannot be opened: no one but root and group 61010 may write "
                                  "in its folder %3, so what stands there at the hospital's names holds the unit's "
                                  "work, whoever made it, and is kept root's and the group's (mode 0660, its key file "
                                  "0640); but %4. The administrator must give the hospital's files to root and the "
                                  "group with the program's set-up, which keeps what they hold and lets the "
                                  "workstations at work go on (%5).")
                       .arg(named, folder, QString::fromLatin1(c.said), setUpCommand)
                 : QString::fromLatin1(c.said);
        EXPECT_EQ(::testing::PrintToString(refused),
                  ::testing::PrintToString(
                      Start{1, QString(said).replace(QStringLiteral("%1"), named).replace(QStringLiteral("%2"), target)}));
        EXPECT_EQ(fingerprint(database + QStringLiteral("-wal")), logBefore);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_EQ(std::tuple(st.st_uid, st.st_gid, st.st_mode & 07777), std::tuple(c.owner, c.group, c.mode));

        runTheFix(QString::fromLatin1(c.fix).replace(QStringLiteral("%U"), setUpCommand), target);
        if (S_ISREG(st.st_mode))
            for (const char* suffix : {"", "-wal", "-shm"})
                EXPECT_EQ(placeState(database + QLatin1String(suffix)),
                          std::tuple(mode_t(S_IFREG | 0660), uid_t(0), kGroup, nlink_t(1)))
                    << suffix;
        expectStarts(named, nurse);
        EXPECT_GE(slipsSaved(database), told);
    }
}


// What a member may put, while no workstation runs, where the server keeps a file beside the
// database: a link to another file, a FIFO, a folder, or a second name of another file (the nurse's
// own private notes, which the server would overwrite with its log or index at her own start). The
// start names it, what stands there and what to remove, and reads, writes and changes nothing
// through it; nor does the file layer itself when asked to write the database past the start's
// checks. Once the administrator removed it, the same user starts, her notes as they were.
TEST(ProgramStart, WhatStandsWhereAFileBesideTheDatabaseBelongsIsNamedAndLeftAlone)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as other users takes root";
    constexpr gid_t kGroup = 61030;
    constexpr uid_t kNurse = 61032;
    const OwnLists lists = membersOf(kGroup, {kNurse});
    ASSERT_TRUE(lists.ready);
    struct Case
    {
        const char* name;
        std::function<int(const char* place, const char* other)> plant;
        const char* stands;   // %3 the other file
        const char* fix;      // %2 the place
    };
    const Case cases[] = {
        {"a link to another file", [](const char* place, const char* other) { return ::symlink(other, place); },
         "a link to %3", "rm %2"},
        {"a FIFO", [](const char* place, const char*) { return ::mkfifo(place, 0660); }, "a FIFO", "rm %2"},
        {"a folder holding a file",
         [](const char* place, const char*) {
             return ::mkdir(place, 0770) == 0 && QFile(QFile::decodeName(place) + QStringLiteral("/x")).open(QIODevice::WriteOnly)
                        ? 0
                        : -1;
         },
         "a folder", "rm -r %2"},
        {"a second name of another file", [](const char* place, const char* other) { return ::link(other, place); },
         "a second name of another file", "rm %2"},
    };
    const std::pair<const char*, const char*> places[] = {
        {"-wal", "the database's log"}, {"-shm", "the index of the database's log"}, {"-journal", "the database's journal"}};
    QTemporaryDir shared, home;
    const QByteArray folder = QFile::encodeName(shared.path());
    ASSERT_EQ(::chown(folder.constData(), 0, kGroup), 0);
    ASSERT_EQ(::chmod(folder.constData(), 0775), 0);
    const QString database = shared.path() + QStringLiteral("/hospital.sqlite");
    setUp(database, QStringLiteral("61030"));
    hospitalWithNurse(database);
    struct stat placed {};
    ASSERT_EQ(::stat(QFile::encodeName(database).constData(), &placed), 0);
    const QString other = home.path() + QStringLiteral("/notes");
    {
        QFile notes(other);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write(QByteArray("the nurse's own notes\n").repeated(4000));
    }
    for (const QString& mine : {home.path(), other})
        ASSERT_EQ(::chown(QFile::encodeName(mine).constData(), kNurse, kNurse), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(other).constData(), 0600), 0);
    const QByteArray notesBefore = fingerprint(other);

    for (const Case& c : cases)
        for (const auto& [suffix, role] : places) {
            SCOPED_TRACE(std::string(c.name) + " at " + suffix);
            const QString place = database + QLatin1String(suffix);
            // The hospital's own file, empty with no workstation at work, is removed first, as the
            // group's folder lets a member.
            QFile::remove(place);
            ASSERT_EQ(c.plant(QFile::encodeName(place).constData(), QFile::encodeName(other).constData()), 0);
            const auto planted = placeState(place);
            const auto notesState = placeState(other);
            const QByteArray databaseBefore = fingerprint(database);
            const QString said =
                QStringLiteral("The hospital database %1 cannot be opened: %3 stands at %2, where the program keeps %4; "
                               "nothing was read or written through it. With every workstation stopped, the "
                               "administrator must remove it (%5).%6")
                    .arg(database, place, QString::fromLatin1(c.stands).replace(QStringLiteral("%3"), other),
                         QLatin1String(role), QString::fromLatin1(c.fix).replace(QStringLiteral("%2"), place),
                         S_ISREG(std::get<0>(planted))
                             ? QStringLiteral(" Its other names keep what it holds (find / -xdev -samefile %1 lists "
                                              "them).")
                                   .arg(place)
                             : QString());
            const Start refused = startProgram(database, QStringLiteral("frmSignOn"), {}, 60, 0, {kNurse, kGroup});
            EXPECT_EQ(::testing::PrintToString(refused), ::testing::PrintToString(Start{1, said}));

            sqlite3* layer = nullptr;
            ASSERT_EQ(sqlite3_open_v2(database.toUtf8().constData(), &layer, SQLITE_OPEN_READWRITE,
                                      SharedFiles::vfsName()),
                      SQLITE_OK);
            EXPECT_NE(sqlite3_exec(layer, "PRAGMA user_version = 99", nullptr, nullptr, nullptr), SQLITE_OK)
                << "written past the start's checks";
            sqlite3_close(layer);

            EXPECT_EQ(placeState(place), planted);
            EXPECT_EQ(placeState(other), notesState);
            EXPECT_EQ(fingerprint(other), notesBefore);
            EXPECT_EQ(fingerprint(database), databaseBefore);
            runTheFix(QString::fromLatin1(c.fix), place);
            // The files the log is kept in are the set-up's to make again, root's and the group's.
            if (qstrcmp(suffix, "-journal") != 0) {
                const QString setUpCommand = FileFix::setUpCommand(database, QStringLiteral("61030"), &placed);
                const Start missing = startProgram(database, QStringLiteral("frmSignOn"), {}, 60, 0, {kNurse, kGroup});
                EXPECT_TRUE(missing.said.contains(
                    QStringLiteral("the file %1 beside it (%2) is not there").arg(place, QLatin1String(role))))
                    << missing.said.toStdString();
                EXPECT_TRUE(missing.said.contains(setUpCommand)) << missing.said.toStdString();
                runTheFix(setUpCommand, database);
            }
            expectStarts(database, {kNurse, kGroup});
            EXPECT_EQ(fingerprint(other), notesBefore);
            // Closed by the last connection, the database's log is empty for the next round.
            Connection::open(database).reset();
        }
}

} // namespace

namespace {

// A workstation at work on the database in a process of its own (signed on as `as`): it saves slips
// one after the other, numbered from `firstSlip`, and tells each save committed, until it is killed
// (-9) as a crash or a power cut kills it.
class Writer
{
public:
    explicit Writer(const QString& path, const char* before = nullptr, SignedOnAs as = {}, int firstSlip = 1)
    {
        if (::pipe(m_told) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(m_told[0]);
            const gid_t groups[] = {as.group};
            if (as.user && (::setgroups(1, groups) != 0 || ::setgid(as.user) != 0 || ::setuid(as.user) != 0))
                ::_exit(126);
            try {
                auto c = Connection::open(path);
                if (before)
                    c->query(QString::fromLatin1(before));
                int zero = 0;
                if (::write(m_told[1], &zero, sizeof zero) != sizeof zero)
                    ::_exit(1);
                for (int slip = firstSlip; !before; ++slip) {
                    saveSlip(*c, slip);
                    if (::write(m_told[1], &slip, sizeof slip) != sizeof slip)
                        ::_exit(1);
                }
                ::pause();
            } catch (...) {
            }
            ::_exit(1);
        }
        ::close(m_told[1]);
    }
    ~Writer() { kill(); }

    int told() const { return m_committed; }

    // Waits until it told `saves` saves committed (0: until it is at work).
    bool waitFor(int saves)
    {
        for (int slip = 0; ::read(m_told[0], &slip, sizeof slip) == sizeof slip;) {
            m_committed = slip;
            if (slip >= saves)
                return true;
        }
        return false;
    }

    // Kills it; the saves it told committed.
    int kill()
    {
        if (m_pid <= 0)
            return m_committed;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = 0;
        for (int slip = 0; ::read(m_told[0], &slip, sizeof slip) == sizeof slip;)
            m_committed = slip;
        ::close(m_told[0]);
        return m_committed;
    }

private:
    int m_told[2] = {-1, -1};
    pid_t m_pid = -1;
    int m_committed = 0;
};

// A folder the unit's group shares, as the README sets one up (root's, the group's to write, mode
// 0775, or 2775 to give its group to every new file, in a folder everyone may pass), with a hospital
// database of the group's in it, made by the set-up and given its first nurse by root.
struct SharedFolder
{
    explicit SharedFolder(gid_t group, mode_t mode = 0775)
    {
        EXPECT_EQ(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_EQ(::chown(QFile::encodeName(folder).constData(), 0, group), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(folder).constData(), mode), 0);
        setUp(database, SystemUsers::groupWord(group));
        hospitalWithNurse(database);
    }
    QTemporaryDir top;
    const QString folder = top.path() + QStringLiteral("/unit");
    const QString database = folder + QStringLiteral("/hospital.sqlite");
    const QString log = database + QStringLiteral("-wal");
};

// The tool run as the start names it, pasted into a shell as root: its exit code and what it said.
std::pair<int, QString> runTool(const QString& command) { return pasted(command); }

} // namespace

// A member gives the database's log a second name while a workstation writes (`ln`, which any user
// may where the system lets anyone link another's file), then that workstation is killed with its
// work in the log. Every start refuses it, says that it may hold the latest work and gives the
// command that puts a copy of one name in its place; run as root, that command keeps every save
// the killed workstation told committed, and the same member starts. While the workstation still
// has the database open, the command copies nothing.
TEST(ProgramStart, ALogWithASecondNameLeftByAKilledWorkstationIsCopiedInPlaceWithEveryToldSave)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as other users takes root";
    constexpr gid_t kGroup = 61020;
    constexpr uid_t kNurse = 61022;
    const OwnLists lists = membersOf(kGroup, {kNurse});
    ASSERT_TRUE(lists.ready);
    for (const mode_t mode : {mode_t(0775), mode_t(02775)}) {
        SCOPED_TRACE("a folder of mode " + QString::number(mode, 8).toStdString());
        const SharedFolder unit(kGroup, mode);
        Writer writer(unit.database);
        ASSERT_TRUE(writer.waitFor(150));
        QTemporaryDir elsewhere;
        const QString secondName = elsewhere.path() + QStringLiteral("/x");
        ASSERT_EQ(::link(QFile::encodeName(unit.log).constData(), QFile::encodeName(secondName).constData()), 0);
        ASSERT_TRUE(writer.waitFor(writer.told() + 50));

        const QString copy = fixCommand(unit.log, QStringLiteral("root"), QStringLiteral("61020"), true);
        const QString said =
            QStringLiteral("The hospital database %1 cannot be opened: the database's log %2 has a second name on its disk "
                           "(a hard link), through which it could be changed apart from the database, so nothing was read "
                           "or written through it. It may hold the database's latest work: never delete it. With every "
                           "workstation stopped, the administrator must put a copy of it of one name in its place (%3); "
                           "its other names keep the old file, which no workstation uses.")
                .arg(unit.database, unit.log, copy);
        // While the workstation still writes, the command copies nothing.
        const auto [busyCode, busySaid] = runTool(copy);
        EXPECT_EQ(busyCode, 1);
        EXPECT_EQ(busySaid, QStringLiteral("corvanta-fixfile: Nothing was done: a program still has the database %1 open; "
                                           "stop every workstation first.")
                                .arg(unit.database));
        EXPECT_EQ(std::get<3>(placeState(unit.log)), nlink_t(2));
        const int told = writer.kill();
        const QByteArray logBefore = fingerprint(unit.log);
        const Start refused = startProgram(unit.database, QStringLiteral("frmSignOn"), {}, 60, 0, {kNurse, kGroup});
        EXPECT_EQ(::testing::PrintToString(refused), ::testing::PrintToString(Start{1, said}));
        EXPECT_EQ(fingerprint(unit.log), logBefore);

        const auto [code, toolSaid] = runTool(copy);
        EXPECT_EQ(code, 0) << toolSaid.toStdString();
        EXPECT_EQ(placeState(unit.log), std::tuple(mode_t(S_IFREG | 0660), uid_t(0), kGroup, nlink_t(1)));
        EXPECT_EQ(fingerprint(unit.log), logBefore);
        EXPECT_EQ(fingerprint(secondName), logBefore) << "the other name keeps the old file as it was";
        expectStarts(unit.database, {kNurse, kGroup});
        EXPECT_GE(slipsSaved(unit.database), told);
    }
}

// Between the start's refusal and the administrator's fix, a member (who may rename in the group's
// folder) puts something else where the refused file stood: a link to a file of root's, a FIFO, a
// second name of root's file (where the system lets anyone link another's file), or a file of her
// own. The command the start gave changes nothing then, neither root's file nor what stands there,
// and says why; put back, the file is mended by the same command.
TEST(ProgramStart, NoFixTheStartGivesChangesWhatAMemberPutInTheFilesPlace)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving files to other users takes root";
    constexpr gid_t kGroup = 61040;
    constexpr uid_t kMember = 61041;
    const OwnLists lists = membersOf(kGroup, {kMember});
    ASSERT_TRUE(lists.ready);
    const SharedFolder unit(kGroup);
    ASSERT_GT(killedInTheMiddleOfSaves(unit.database, 3), 0);
    QTemporaryDir roots;
    const QString secret = roots.path() + QStringLiteral("/secret");
    {
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("root's own\n");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0600), 0);
    const QByteArray secretBefore = fingerprint(secret);

    struct Swap
    {
        const char* name;
        std::function<int(const char* place)> put;
    };
    const QByteArray secretName = QFile::encodeName(secret);
    const Swap swaps[] = {
        {"a link to root's file", [&](const char* place) { return ::symlink(secretName.constData(), place); }},
        {"a FIFO", [](const char* place) { return ::mkfifo(place, 0666); }},
        {"a second name of root's file", [&](const char* place) { return ::link(secretName.constData(), place); }},
        {"a file of her own",
         [](const char* place) {
             const int fd = ::open(place, O_WRONLY | O_CREAT | O_EXCL, 0644);
             return fd >= 0 && ::fchown(fd, kMember, kMember) == 0 && ::close(fd) == 0 ? 0 : -1;
         }},
    };
    struct Fix
    {
        const char* name;
        QString file;
        std::function<void()> refuse;   // leaves the file as the start refuses it
        bool copy;
    };
    const QString database = unit.database, log = unit.log;
    const Fix fixes[] = {
        {"the log given to the database's owner", log,
         [&] { ASSERT_EQ(::chown(QFile::encodeName(log).constData(), kMember, kMember), 0); }, false},
        {"the log of a second name copied in place", log,
         [&] {
             ASSERT_EQ(::link(QFile::encodeName(log).constData(), QFile::encodeName(log + QStringLiteral(".2")).constData()), 0);
         },
         true},
        {"the database given to root and the group", database,
         [&] { ASSERT_EQ(::chmod(QFile::encodeName(database).constData(), 0644), 0); }, false},
    };
    for (const Fix& fix : fixes) {
        fix.refuse();
        const QString command = fixCommand(fix.file, QStringLiteral("root"), QStringLiteral("61040"), fix.copy);
        const QString kept = fix.file + QStringLiteral(".kept");
        for (const Swap& swap : swaps) {
            SCOPED_TRACE(std::string(fix.name) + ", " + swap.name);
            ASSERT_EQ(::rename(QFile::encodeName(fix.file).constData(), QFile::encodeName(kept).constData()), 0);
            ASSERT_EQ(swap.put(QFile::encodeName(fix.file).constData()), 0);
            const auto standing = placeState(fix.file);
            const auto [code, said] = runTool(command);
            EXPECT_EQ(code, 1);
            EXPECT_TRUE(said.startsWith(QStringLiteral("corvanta-fixfile: Nothing was done: "))) << said.toStdString();
            const auto [mode, owner, group, names] = placeState(secret);
            EXPECT_EQ(std::tuple(mode, owner, group), std::tuple(mode_t(S_IFREG | 0600), uid_t(0), gid_t(0)));
            EXPECT_EQ(fingerprint(secret), secretBefore);
            EXPECT_EQ(placeState(fix.file), standing);
            ASSERT_EQ(::unlink(QFile::encodeName(fix.file).constData()), 0);
            ASSERT_EQ(::rename(QFile::encodeName(kept).constData(), QFile::encodeName(fix.file).constData()), 0);
        }
        const auto [code, said] = runTool(command);
        EXPECT_EQ(code, 0) << fix.name << ": " << said.toStdString();
        EXPECT_EQ(placeState(fix.file), std::tuple(mode_t(S_IFREG | 0660), uid_t(0), kGroup, nlink_t(1))) << fix.name;
        QFile::remove(log + QStringLiteral(".2"));
    }
    EXPECT_TRUE(startProgram(database, QStringLiteral("frmSignOn"), {}, 60, 0, {kMember, kGroup}).signOnShown());
}

// A member renames the database while another workstation works on it. A start on the old name
// finds no database but its log and index beside the name: it makes nothing there, says that the
// database is missing while its log is there and what to do. Put back, the database holds every
// save the workstation told committed, however it ended. A log of no work that no program holds is
// no obstacle: the start makes the new database.
TEST(ProgramStart, NoDatabaseIsMadeBesideTheLogOfOneMovedAway)
{
    SKIP_ON_SERVER();
    QTemporaryDir dir;
    const QString database = dir.path() + QStringLiteral("/hospital.sqlite");
    const QString moved = dir.path() + QStringLiteral("/hospital-renamed.sqlite");
    hospitalWithNurse(database);
    const auto rename = [](const QString& from, const QString& to) {
        return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    const QString missing = QStringLiteral(
        "The hospital database %1 is not there, but %2 %3 stands beside its name, %4: the database was moved or "
        "renamed while a workstation worked on it, and a new database made there would take it for its own, so "
        "nothing was made. Put the database file back at %1, or stop the workstation still using it. Where the "
        "database is lost for good, move %3 aside (%5) before starting again.");
    {
        SCOPED_TRACE("renamed while a workstation saves");
        Writer writer(database);
        ASSERT_TRUE(writer.waitFor(40));
        ASSERT_TRUE(rename(database, moved));
        const Start refused = startProgram(database);
        EXPECT_EQ(::testing::PrintToString(refused),
                  ::testing::PrintToString(Start{1, QString(missing)
                                                        .replace(QStringLiteral("%5"), asideCommand(database + QStringLiteral("-wal")))
                                                        .arg(database, QStringLiteral("the database's log"),
                                                             database + QStringLiteral("-wal"),
                                                             QStringLiteral("holding work not yet written into the "
                                                                            "database"))}));
        EXPECT_FALSE(QFileInfo::exists(database)) << "a database was made beside the log";
        const int told = writer.kill();
        ASSERT_TRUE(rename(moved, database));
        EXPECT_TRUE(startProgram(database).signOnShown());
        EXPECT_GE(slipsSaved(database), told);
    }
    {
        SCOPED_TRACE("renamed while a workstation holds it open, its log folded in");
        Writer holder(database, "PRAGMA wal_checkpoint(TRUNCATE)");
        ASSERT_TRUE(holder.waitFor(0));
        ASSERT_EQ(QFileInfo(database + QStringLiteral("-wal")).size(), 0);
        ASSERT_TRUE(rename(database, moved));
        EXPECT_THROW(
            try { HospitalServer::prepare(database); } catch (const DbError& e) {
                EXPECT_EQ(e.Description(),
                          QString(missing)
                              .replace(QStringLiteral("%5"), asideCommand(database + QStringLiteral("-shm")))
                              .arg(database, QStringLiteral("the index of the database's log"),
                                   database + QStringLiteral("-shm"), QStringLiteral("in use by a program running now")));
                throw;
            },
            DbError);
        EXPECT_FALSE(QFileInfo::exists(database));
        holder.kill();
        ASSERT_TRUE(rename(moved, database));
        EXPECT_TRUE(startProgram(database).signOnShown());
    }
    {
        SCOPED_TRACE("an empty log and an index no program holds");
        ASSERT_TRUE(rename(database, moved));
        QFile(database + QStringLiteral("-wal")).open(QIODevice::WriteOnly);
        QFile(database + QStringLiteral("-shm")).open(QIODevice::WriteOnly);
        EXPECT_NO_THROW(HospitalServer::prepare(database));
        EXPECT_EQ(slipsSaved(database), 0);
    }
}

// The database's whole folder mounted read-only at a second path: every connection through it says
// that the disk is read-only, as the start does, never that the member must join a group she is in.
TEST(ProgramStart, AReadOnlyMountOfTheFolderIsToldAsReadOnlyByEveryConnection)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting takes root";
    constexpr gid_t kGroup = 61050;
    constexpr uid_t kNurse = 61052;
    const OwnLists lists = membersOf(kGroup, {kNurse});
    ASSERT_TRUE(lists.ready);
    const SharedFolder unit(kGroup);
    ASSERT_GT(killedInTheMiddleOfSaves(unit.database, 3), 0);
    const OwnMounts mounts;
    ASSERT_TRUE(mounts.ready);
    QTemporaryDir readOnly;
    ASSERT_TRUE(bindMount(unit.folder, readOnly.path()));
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(readOnly.path()).constData(), nullptr,
                      MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr),
              0);
    const QString through = readOnly.path() + QStringLiteral("/hospital.sqlite");
    const QString said =
        QStringLiteral("The folder of the hospital database %1 is read-only; the program needs to write there.").arg(through);
    // The member's own connection, in a process of her own.
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    const pid_t member = ::fork();
    if (member == 0) {
        const gid_t groups[] = {kGroup};
        QByteArray text = "opened";
        if (::setgroups(1, groups) != 0 || ::setgid(kNurse) != 0 || ::setuid(kNurse) != 0)
            ::_exit(126);
        try {
            Connection::open(through);
        } catch (const DbError& e) {
            text = e.Description().toUtf8();
        }
        const ssize_t written = ::write(answer[1], text.constData(), size_t(text.size()));
        ::_exit(written == text.size() ? 0 : 1);
    }
    ::close(answer[1]);
    QByteArray told;
    char buffer[4096];
    for (ssize_t n; (n = ::read(answer[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, n);
    ::close(answer[0]);
    ::waitpid(member, nullptr, 0);
    EXPECT_EQ(QString::fromUtf8(told), said);
    const Start start = startProgram(through, QStringLiteral("frmSignOn"), {}, 60, 0, {kNurse, kGroup});
    EXPECT_EQ(::testing::PrintToString(start), ::testing::PrintToString(Start{1, said}));
    EXPECT_EQ(::umount2(QFile::encodeName(readOnly.path()).constData(), 0), 0);
}

// The database file mounted by itself at a second path is refused whatever the filesystem and
// whether or not the system's table of mounts can be read. On an overlay whose upper layer is on
// another filesystem, the file's device is not the mount's: it is refused through both paths all
// the same. Where the table cannot be read (hidden under a filesystem mounted over /proc), the path
// that is such a mount is refused by what the kernel says of it, and the file's own path, through
// which the program cannot tell, is refused saying why. With one path left, it starts.
TEST(ProgramStart, AFileMountedByItselfIsRefusedOnAnOverlayAndWithoutATableOfMounts)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting takes root";
    const OwnMounts mounts;
    ASSERT_TRUE(mounts.ready);
    QTemporaryDir top;
    // Its mounts go before its folder does.
    const std::shared_ptr<void> unmounted(nullptr, [&](void*) {
        for (const char* folder : {"/elsewhere/hospital.sqlite", "/merged", "/layers"})
            ::umount2(QFile::encodeName(top.path() + QLatin1String(folder)).constData(), MNT_DETACH);
    });
    const QString lower = top.path() + QStringLiteral("/lower"), layers = top.path() + QStringLiteral("/layers"),
                  merged = top.path() + QStringLiteral("/merged"), elsewhere = top.path() + QStringLiteral("/elsewhere");
    for (const QString& folder : {lower, layers, merged, elsewhere})
        ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::mount("layers", QFile::encodeName(layers).constData(), "tmpfs", 0, nullptr), 0);
    ASSERT_TRUE(QDir().mkpath(layers + QStringLiteral("/upper")) && QDir().mkpath(layers + QStringLiteral("/work")));
    const QByteArray options = QFile::encodeName(QStringLiteral("lowerdir=%1,upperdir=%2/upper,workdir=%2/work").arg(lower, layers));
    ASSERT_EQ(::mount("overlay", QFile::encodeName(merged).constData(), "overlay", 0, options.constData()), 0);
    const QString own = merged + QStringLiteral("/hospital.sqlite");
    const QString second = elsewhere + QStringLiteral("/hospital.sqlite");
    hospitalWithNurse(own);
    struct stat file {}, overlay {};
    ASSERT_EQ(::stat(QFile::encodeName(own).constData(), &file), 0);
    ASSERT_EQ(::stat(QFile::encodeName(merged).constData(), &overlay), 0);
    EXPECT_NE(file.st_dev, overlay.st_dev) << "the file's device is its upper layer's, not the overlay's";
    ASSERT_TRUE(QFile(second).open(QIODevice::WriteOnly) && bindMount(own, second));
    const QByteArray before = fingerprint(own);
    // The files the log is kept in, which the database keeps beside its own path.
    std::map<QString, std::pair<std::tuple<mode_t, uid_t, gid_t, nlink_t>, QByteArray>> besideBefore;
    for (const QString& path : {own, second})
        for (const char* beside : {"-wal", "-shm", "-journal"})
            besideBefore[path + QLatin1String(beside)] = {placeState(path + QLatin1String(beside)),
                                                           fingerprint(path + QLatin1String(beside))};

    const auto refusedThrough = [&](const QString& name, const QString& said) {
        SCOPED_TRACE(name.toStdString());
        const Start start = startProgram(name);
        EXPECT_EQ(::testing::PrintToString(start), ::testing::PrintToString(Start{1, said}));
        try {
            Connection::open(name);
            ADD_FAILURE() << "a connection opened it";
        } catch (const DbError& e) {
            EXPECT_EQ(e.Description(), said);
        }
    };
    const QString mountedAlone = QStringLiteral(
        "The hospital database %1 is mounted by itself at %2 (a bind mount of the file alone%3): workstations writing "
        "through two paths would each keep a log of their own beside it and damage it, so nothing was opened. The "
        "administrator must unmount it there (umount %2), point every workstation at %4, and mount the database's "
        "whole folder where a second path is needed.");
    refusedThrough(own, mountedAlone.arg(own, second, QString(), own));
    refusedThrough(second, mountedAlone.arg(second, second, QStringLiteral("; its own path is %1").arg(own), own));
    {
        SCOPED_TRACE("no table of mounts");
        ASSERT_EQ(::mount("hidden", "/proc", "tmpfs", 0, nullptr), 0);
        refusedThrough(second, mountedAlone.arg(second, second, QString(), QStringLiteral("the file's own path")));
        refusedThrough(own, QStringLiteral("The hospital database %1 cannot be opened: the system's table of mounts "
                                           "(/proc/self/mountinfo) cannot be read (No such file or directory), so the "
                                           "program cannot tell whether the file is also mounted by itself at a second "
                                           "path, where workstations would each keep a log of their own beside it and "
                                           "damage it. The administrator must let the program read it (mount /proc "
                                           "where it is hidden).")
                                .arg(own));
        ASSERT_EQ(::umount2("/proc", 0), 0);
    }
    EXPECT_EQ(fingerprint(own), before);
    for (const auto& [place, state] : besideBefore)
        EXPECT_EQ(std::pair(placeState(place), fingerprint(place)), state) << "a file made or changed at " << place.toStdString();
    ASSERT_EQ(::umount2(QFile::encodeName(second).constData(), 0), 0);
    EXPECT_TRUE(startProgram(own).signOnShown());
}

namespace {

// Every entry under `top` and `top` itself, looked at without following a link: its kind and mode,
// owner, group and, for anything but a folder (whose count of names is that of the folders in it),
// its number of names, and for a file what it holds.
std::map<QString, std::string> treeState(const QString& top)
{
    std::map<QString, std::string> out;
    const auto add = [&](const QString& path) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return;
        std::string state = std::to_string(st.st_mode) + ' ' + std::to_string(st.st_uid) + ' ' + std::to_string(st.st_gid);
        if (!S_ISDIR(st.st_mode))
            state += ' ' + std::to_string(st.st_nlink);
        if (S_ISREG(st.st_mode))
            state += ' ' + fingerprint(path).toHex().toStdString();
        out[path] = state;
    };
    add(top);
    QDirIterator it(top, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        add(it.next());
    return out;
}

// What changed between two looks at a tree but the entries `named` (and what lies under them).
std::vector<std::string> changedBut(const std::map<QString, std::string>& before,
                                    const std::map<QString, std::string>& after, const QStringList& named)
{
    std::vector<std::string> changed;
    std::map<QString, std::string> all = before;
    all.insert(after.begin(), after.end());
    for (const auto& [path, state] : all) {
        if (std::any_of(named.begin(), named.end(),
                        [&](const QString& n) { return path == n || path.startsWith(n + u'/'); }))
            continue;
        const auto was = before.find(path), is = after.find(path);
        if (was == before.end() || is == after.end() || was->second != is->second)
            changed.push_back(path.toStdString());
    }
    return changed;
}

} // namespace

// The database in folders whose names hold what a shell reads otherwise: blanks (beside a private
// folder named by the first word, and a file named by the second where the commands are pasted),
// quotes, `$`, a command between backquotes and in `$( )`, `;`, a leading dash, a `%`, letters outside
// ASCII. Every command a refusal prints (the folder's fixes, the removal of what stands where a file
// beside the database belongs, the listing of a file's other names, the move of a log with no
// database, the unmount of a file mounted by itself, the program's own tool and set-up), pasted as printed into
// a shell as root, acts on the named file or folder alone: nothing else under the folders changes,
// nothing is run that the name holds. Once every fix is made, the member starts on the database
// there, its components' connections too, with every save a killed workstation told committed.
TEST(ProgramStart, EveryCommandTheStartPrintsActsOnTheNamedFileAlonePastedIntoAShell)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as other users and mounting take root";
    constexpr gid_t kGroup = 61070;
    constexpr uid_t kNurse = 61072;
    // 61071 made a log with its own group, as an earlier version did; 61079 is no member.
    const OwnLists lists = membersOf(kGroup, {kNurse, 61071});
    ASSERT_TRUE(lists.ready);
    const SignedOnAs nurse{kNurse, kGroup};
    const QString names[] = {
        QStringLiteral("Dialysis Unit"),
        QStringLiteral("Ward $(touch PWNED) `touch PWNED` $HOME; it's \"B\""),
        QString::fromUtf8("-x Unidad de Diálisis %1 %2 \\ ;x"),
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const OwnMounts mounts;
        ASSERT_TRUE(mounts.ready);
        QTemporaryDir top;
        const QString above = top.path() + u'/' + name, folder = above + u'/' + name;
        const QString database = folder + QStringLiteral("/hospital.sqlite");
        const QString shell = top.path() + QStringLiteral("/shell");
        // What a command that split the name at its blanks would reach: a private folder named by its
        // first word beside it, files named by its other words where the commands are pasted.
        const QString firstWord = top.path() + u'/' + name.section(u' ', 0, 0);
        ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(firstWord + QStringLiteral("/private")) && QDir().mkpath(shell));
        for (const QString& word : name.split(u' ', Qt::SkipEmptyParts))
            QFile(shell + u'/' + QString(word).remove(u'/')).open(QIODevice::WriteOnly);
        ASSERT_EQ(::chmod(QFile::encodeName(firstWord).constData(), 0700), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(above).constData(), 0755), 0);
        hospitalWithNurse(database);
        ASSERT_EQ(::chown(QFile::encodeName(database).constData(), 0, kGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(database).constData(), 0660), 0);
        const QString log = database + QStringLiteral("-wal"), index = database + QStringLiteral("-shm"),
                      journal = database + QStringLiteral("-journal");

        // Runs `command`, which the start's sentence `said` must hold as it stands, pasted into a shell
        // where the files named by the name's words are; only `named` may change under the folders.
        // A command that walks the whole disk meets the folders the tests running beside this one
        // make and remove: one gone while it walked is told, and is no fault of the command.
        const auto pasteFrom = [&](const Start& refused, const QString& command, const QStringList& named,
                                   bool walksTheDisk = false) {
            SCOPED_TRACE(command.toStdString());
            EXPECT_EQ(refused.exitCode, 1);
            EXPECT_TRUE(refused.said.contains(command)) << refused.said.toStdString();
            const auto before = treeState(top.path());
            const auto [code, said] = pasted(command, shell);
            if (walksTheDisk) {
                QStringList complaints = said.split(u'\n', Qt::SkipEmptyParts);
                complaints.removeIf([](const QString& line) { return line.endsWith(QStringLiteral(": No such file or directory")); });
                EXPECT_TRUE(code == 0 || (code == 1 && complaints.isEmpty())) << code << ": " << said.toStdString();
            } else {
                EXPECT_EQ(code, 0) << said.toStdString();
            }
            EXPECT_EQ(changedBut(before, treeState(top.path()), named), std::vector<std::string>());
            EXPECT_FALSE(QFileInfo::exists(shell + QStringLiteral("/PWNED"))) << "the name's command ran";
        };
        const auto startAs = [&](SignedOnAs as) {
            return startProgram(database, QStringLiteral("frmSignOn"), {}, 60, 0, as);
        };
        {
            SCOPED_TRACE("a folder above the database a member may not enter");
            ASSERT_EQ(::chmod(QFile::encodeName(above).constData(), 0700), 0);
            pasteFrom(startAs(nurse), ShellCommand::line({QStringLiteral("chmod")}, {QStringLiteral("o+x"), above}),
                      {above});
            EXPECT_EQ(std::get<0>(placeState(above)), mode_t(S_IFDIR | 0701));
        }
        // The program's set-up, giving the hospital's files to root and the group, as the start prints it.
        const auto setUpCommand = [&] {
            struct stat placed {};
            EXPECT_EQ(::stat(QFile::encodeName(database).constData(), &placed), 0);
            return FileFix::setUpCommand(database, QStringLiteral("61070"), &placed);
        };
        {
            SCOPED_TRACE("a folder the group may not write");
            const Start refused = startAs(nurse);
            pasteFrom(refused, ShellCommand::line({QStringLiteral("chgrp")}, {QStringLiteral("61070"), folder}), {folder});
            pasteFrom(refused, ShellCommand::line({QStringLiteral("chmod")}, {QStringLiteral("g+rwx"), folder}), {folder});
            EXPECT_EQ(placeState(folder), std::tuple(mode_t(S_IFDIR | 0775), uid_t(0), kGroup, nlink_t(2)));
        }
        {
            SCOPED_TRACE("the hospital's files, made before the folder was the unit's, given to it by the set-up");
            pasteFrom(startAs(nurse), setUpCommand(), {database, log, index});
            EXPECT_EQ(placeState(log), std::tuple(mode_t(S_IFREG | 0660), uid_t(0), kGroup, nlink_t(1)));
            EXPECT_TRUE(startAs(nurse).signOnShown()) << "the database in this folder, its components' connections too";
        }
        const int told = killedInTheMiddleOfSaves(database, 40);
        ASSERT_GT(told, 0);
        {
            SCOPED_TRACE("a folder holding a file where the log's index belongs");
            ASSERT_EQ(::unlink(QFile::encodeName(index).constData()), 0);
            ASSERT_TRUE(QDir().mkpath(index + QStringLiteral("/inside")));
            pasteFrom(startAs(nurse), ShellCommand::line({QStringLiteral("rm"), QStringLiteral("-r")}, {index}), {index});
            EXPECT_FALSE(QFileInfo::exists(index));
        }
        {
            SCOPED_TRACE("a FIFO where the journal belongs");
            ASSERT_EQ(::mkfifo(QFile::encodeName(journal).constData(), 0660), 0);
            pasteFrom(startAs(nurse), ShellCommand::line({QStringLiteral("rm")}, {journal}), {journal});
            EXPECT_FALSE(QFileInfo::exists(journal));
        }
        {
            SCOPED_TRACE("a second name of a member's file where the journal belongs");
            const QString notes = above + QStringLiteral("/notes");
            QFile(notes).open(QIODevice::WriteOnly);
            ASSERT_EQ(::link(QFile::encodeName(notes).constData(), QFile::encodeName(journal).constData()), 0);
            const Start refused = startAs(nurse);
            const QString find = ShellCommand::line(
                {QStringLiteral("find"), QStringLiteral("/"), QStringLiteral("-xdev"), QStringLiteral("-samefile"), journal});
            EXPECT_TRUE(refused.said.contains(find)) << refused.said.toStdString();
            QProcess listing;
            listing.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), find});
            ASSERT_TRUE(listing.waitForFinished(120000));
            EXPECT_EQ(QString::fromUtf8(listing.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size(), 2)
                << "both names listed";
            // Its other name is the one file's: it keeps what it holds, by one name fewer.
            const QByteArray notesBefore = fingerprint(notes);
            pasteFrom(refused, ShellCommand::line({QStringLiteral("rm")}, {journal}), {journal, notes});
            EXPECT_EQ(std::get<3>(placeState(notes)), nlink_t(1));
            EXPECT_EQ(fingerprint(notes), notesBefore);
        }
        {
            SCOPED_TRACE("a log with a second name, copied in place by the program's tool");
            const QString second = above + QStringLiteral("/log copy");
            ASSERT_EQ(::link(QFile::encodeName(log).constData(), QFile::encodeName(second).constData()), 0);
            const QByteArray logBefore = fingerprint(log);
            pasteFrom(startAs(nurse), fixCommand(log, QStringLiteral("root"), QStringLiteral("61070"), true), {log, second});
            EXPECT_EQ(placeState(log), std::tuple(mode_t(S_IFREG | 0660), uid_t(0), kGroup, nlink_t(1)));
            EXPECT_EQ(fingerprint(log), logBefore);
            EXPECT_EQ(fingerprint(second), logBefore);
        }
        {
            SCOPED_TRACE("a log left with its maker's group and the log's index of a user outside the group, given "
                         "to root and the group by the set-up");
            ASSERT_EQ(::chown(QFile::encodeName(log).constData(), 61071, 61071), 0);
            QFile(index).open(QIODevice::Append);
            ASSERT_EQ(::chown(QFile::encodeName(index).constData(), 61079, kGroup), 0);
            pasteFrom(startAs(nurse), setUpCommand(), {log, index});
            for (const QString& file : {log, index})
                EXPECT_EQ(placeState(file), std::tuple(mode_t(S_IFREG | 0660), uid_t(0), kGroup, nlink_t(1)));
        }
        {
            SCOPED_TRACE("a folder above the database its group may write");
            ASSERT_EQ(::chmod(QFile::encodeName(above).constData(), 0775), 0);
            pasteFrom(startAs(nurse), ShellCommand::line({QStringLiteral("chmod")}, {QStringLiteral("g-w"), above}),
                      {above});
            EXPECT_EQ(std::get<0>(placeState(above)), mode_t(S_IFDIR | 0755));
        }
        {
            SCOPED_TRACE("the database mounted by itself at a second path");
            const QString second = above + QStringLiteral("/mounted here.sqlite");
            ASSERT_TRUE(QFile(second).open(QIODevice::WriteOnly) && bindMount(database, second));
            const Start refused = startProgram(second);
            EXPECT_TRUE(refused.said.contains(QStringLiteral("point every workstation at %1,").arg(database)))
                << refused.said.toStdString();
            pasteFrom(refused, ShellCommand::line({QStringLiteral("umount")}, {second}), {second});
            EXPECT_EQ(QFileInfo(second).size(), 0) << "unmounted";
        }
        {
            SCOPED_TRACE("a database with a second name");
            const QString second = above + QStringLiteral("/hospital copy.sqlite");
            ASSERT_EQ(::link(QFile::encodeName(database).constData(), QFile::encodeName(second).constData()), 0);
            const Start refused = startProgram(database);
            const QString find = ShellCommand::line(
                {QStringLiteral("find"), QStringLiteral("/"), QStringLiteral("-xdev"), QStringLiteral("-samefile"), database});
            pasteFrom(refused, find, {}, true);
            ASSERT_EQ(::unlink(QFile::encodeName(second).constData()), 0);
        }
        {
            SCOPED_TRACE("a log beside the name of a database moved away, moved aside by the program's tool");
            const QString moved = above + QStringLiteral("/moved.sqlite");
            Writer writer(database, nullptr, nurse, 1000);
            ASSERT_TRUE(writer.waitFor(1010));
            ASSERT_EQ(::rename(QFile::encodeName(database).constData(), QFile::encodeName(moved).constData()), 0);
            writer.kill();
            const QString aside = asideOf(log);
            pasteFrom(startAs(nurse), asideCommand(log), {log, aside});
            EXPECT_EQ(placeState(aside), std::tuple(mode_t(S_IFREG | 0600), uid_t(0), gid_t(0), nlink_t(1)));
            // The database found after all: put back with its log, which the set-up gives the unit again.
            ASSERT_EQ(::rename(QFile::encodeName(moved).constData(), QFile::encodeName(database).constData()), 0);
            ASSERT_EQ(::rename(QFile::encodeName(aside).constData(), QFile::encodeName(log).constData()), 0);
            pasteFrom(startAs(nurse), setUpCommand(), {log, index});
        }
        const Start fixed = startAs(nurse);
        EXPECT_TRUE(fixed.signOnShown()) << ::testing::PrintToString(fixed);
        EXPECT_GE(slipsSaved(database), told + 10);
    }
}

namespace {

// The tool run as the start names it, pasted into a shell, while the test goes on.
struct ToolRunning
{
    explicit ToolRunning(const QString& command)
    {
        process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
        process.waitForStarted();
    }
    std::pair<int, QString> result()
    {
        process.waitForFinished(120000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError()).trimmed()};
    }
    QProcess process;
};

// A log of a killed workstation's saves, with a second name in another folder, made long by bytes
// after its last frame (which the server never reads), so that copying it takes a while.
int logWithASecondName(const SharedFolder& unit, const QString& secondName, SignedOnAs as)
{
    Writer writer(unit.database, nullptr, as);
    EXPECT_TRUE(writer.waitFor(60));
    EXPECT_EQ(::link(QFile::encodeName(unit.log).constData(), QFile::encodeName(secondName).constData()), 0);
    EXPECT_TRUE(writer.waitFor(writer.told() + 20));
    const int told = writer.kill();
    QFile log(unit.log);
    EXPECT_TRUE(log.open(QIODevice::Append));
    log.write(QByteArray(48 << 20, '\0'));
    return told;
}

} // namespace

// The copy in place run while a member removes the log's other name and a workstation starts at
// once (which the other name no longer stops): the workstation waits for the tool, or the tool,
// finding it there first, copies nothing and says so; either way every save either told committed
// is in the database. Run while a member takes away every new thing in the folder and puts a file
// of her own, open to all, in its place: the log's name ends with the log's copy, the database's
// group's alone, or with the log as it was and the tool saying why it stopped; never with her file.
TEST(ProgramStart, TheLogsCopyInPlaceRacedByMembersLosesNoToldSaveAndTakesNoMembersFile)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as other users takes root";
    constexpr gid_t kGroup = 61080;
    constexpr uid_t kNurse = 61082, kOther = 61083;
    const OwnLists lists = membersOf(kGroup, {kNurse, kOther});
    ASSERT_TRUE(lists.ready);
    const SignedOnAs nurse{kNurse, kGroup};
    for (const int pause : {0, 5, 40}) {
        SCOPED_TRACE("a workstation starting " + std::to_string(pause) + " ms into the copy");
        const SharedFolder unit(kGroup);
        QTemporaryDir elsewhere;
        const QString secondName = elsewhere.path() + QStringLiteral("/x");
        const int told = logWithASecondName(unit, secondName, nurse);
        ToolRunning tool(fixCommand(unit.log, QStringLiteral("root"), QStringLiteral("61080"), true));
        ::usleep(useconds_t(pause * 1000));
        ASSERT_EQ(::unlink(QFile::encodeName(secondName).constData()), 0);
        Writer next(unit.database, nullptr, {kOther, kGroup}, 100001);
        const bool started = next.waitFor(100010);
        const auto [code, said] = tool.result();
        EXPECT_TRUE(started);
        const int toldNext = next.kill();
        // The workstation there first, or seen writing the log while it was copied.
        const QStringList stops = {
            QStringLiteral("corvanta-fixfile: Nothing was done: a program still has the database %1 open; stop every "
                           "workstation first.")
                .arg(unit.database),
            QStringLiteral("corvanta-fixfile: Nothing was done: %1 was written while it was copied: a program works on "
                           "the database; stop every workstation first.")
                .arg(unit.log)};
        if (code != 0)
            EXPECT_TRUE(stops.contains(said)) << said.toStdString();
        else
            EXPECT_EQ(placeState(unit.log), std::tuple(mode_t(S_IFREG | 0660), uid_t(0), kGroup, nlink_t(1)));
        EXPECT_GE(slipsSaved(unit.database), told + (toldNext >= 100001 ? toldNext - 100000 : 0));
    }
    for (const int pause : {0, 2, 10}) {
        SCOPED_TRACE("a member swapping what the tool makes, from " + std::to_string(pause) + " ms into the copy");
        const SharedFolder unit(kGroup);
        QTemporaryDir elsewhere;
        const QString secondName = elsewhere.path() + QStringLiteral("/x");
        logWithASecondName(unit, secondName, nurse);
        const QByteArray logBefore = fingerprint(unit.log);
        const QStringList known = QDir(unit.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        int stop[2];
        ASSERT_EQ(::pipe(stop), 0);
        ToolRunning tool(fixCommand(unit.log, QStringLiteral("root"), QStringLiteral("61080"), true));
        const pid_t member = ::fork();
        if (member == 0) {
            ::close(stop[1]);
            const gid_t groups[] = {kGroup};
            if (::setgroups(1, groups) != 0 || ::setgid(kOther) != 0 || ::setuid(kOther) != 0)
                ::_exit(126);
            ::usleep(useconds_t(pause * 1000));
            // Whatever new stands in the folder, and now and then the log itself, is renamed and a
            // file of hers, open to all, put at its name.
            const QByteArray folder = QFile::encodeName(unit.folder);
            for (int round = 0;; ++round) {
                pollfd ended{stop[0], POLLIN, 0};
                if (::poll(&ended, 1, 0) != 0)
                    break;
                const bool swapLog = round % 50 == 0;
                const QStringList now =
                    QDir(unit.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                for (const QString& entry : now) {
                    if ((known.contains(entry) && !(swapLog && entry == QLatin1String("hospital.sqlite-wal")))
                        || entry.contains(QLatin1String(".taken")))
                        continue;
                    const QByteArray from = folder + '/' + QFile::encodeName(entry);
                    const QByteArray away = from + ".taken" + QByteArray::number(round);
                    if (::rename(from.constData(), away.constData()) != 0)
                        continue;
                    const int fd = ::open(from.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                    if (fd >= 0) {
                        [[maybe_unused]] const ssize_t n = ::write(fd, "hers", 4);
                        ::fchmod(fd, 0666);
                        ::close(fd);
                    }
                    // Her file is hers to put; the log is put back, so that the tool meets it again.
                    if (entry == QLatin1String("hospital.sqlite-wal")) {
                        ::unlink(from.constData());
                        ::rename(away.constData(), from.constData());
                    }
                }
                ::usleep(200);
            }
            ::_exit(0);
        }
        ::close(stop[0]);
        const auto [code, said] = tool.result();
        ::close(stop[1]);
        ::waitpid(member, nullptr, 0);
        const auto [mode, owner, group, names] = placeState(unit.log);
        if (code == 0) {
            EXPECT_EQ(std::tuple(mode, owner, group, names), std::tuple(mode_t(S_IFREG | 0660), uid_t(0), kGroup, nlink_t(1)));
            EXPECT_EQ(fingerprint(unit.log), logBefore);
        } else {
            // Stopped on her move, or told that she moved the copy once it was in place.
            EXPECT_TRUE(said.startsWith(QStringLiteral("corvanta-fixfile: Nothing was done: "))
                        || said.endsWith(QStringLiteral("was put in its place, but something else stands there now.")))
                << said.toStdString();
            EXPECT_NE(owner, kOther) << "her file in the log's place";
        }
        EXPECT_NE(fingerprint(unit.log), QByteArray("hers"));
        EXPECT_FALSE(QDir(unit.folder).entryList({QStringLiteral("*corvanta-copy*.taken*")}, QDir::AllEntries | QDir::Hidden).isEmpty())
            << "she took nothing the tool made";
    }
}

// The tool gives a file of the database no mode that opens it beyond its owner and its group, nor
// one that keeps its owner from reading and writing it: it says so and changes nothing.
TEST(ProgramStart, TheToolRefusesAModeBeyondTheOwnersAndTheGroups)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving files to other users takes root";
    constexpr gid_t kGroup = 61090;
    const SharedFolder unit(kGroup);
    ASSERT_GT(killedInTheMiddleOfSaves(unit.database, 3), 0);
    ASSERT_EQ(::chown(QFile::encodeName(unit.log).constData(), 61091, 61091), 0);
    const auto before = placeState(unit.log);
    const std::pair<const char*, const char*> refused[] = {
        {"0666", "lets others than the file's owner and group read or write it"},
        {"0777", "lets others than the file's owner and group read or write it"},
        {"0664", "lets others than the file's owner and group read or write it"},
        {"0670", "lets others than the file's owner and group read or write it"},
        {"4660", "lets others than the file's owner and group read or write it"},
        {"0000", "does not let the file's owner read and write it"},
        {"0460", "does not let the file's owner read and write it"},
    };
    for (const auto& [mode, why] : refused) {
        SCOPED_TRACE(mode);
        const auto [code, said] = runTool(fixCommand(unit.log, QStringLiteral("root"), QStringLiteral("61090"), false,
                                                     QLatin1String(mode)));
        EXPECT_EQ(code, 1);
        EXPECT_EQ(said, QStringLiteral("corvanta-fixfile: Nothing was done: mode %1 %2.").arg(QLatin1String(mode), QLatin1String(why)));
        EXPECT_EQ(placeState(unit.log), before);
    }
    for (const char* mode : {"0640", "0660"}) {
        SCOPED_TRACE(mode);
        const auto [code, said] = runTool(fixCommand(unit.log, QStringLiteral("root"), QStringLiteral("61090"), false,
                                                     QLatin1String(mode)));
        EXPECT_EQ(code, 0) << said.toStdString();
        EXPECT_EQ(std::get<0>(placeState(unit.log)), mode_t(S_IFREG | QString::fromLatin1(mode).toUInt(nullptr, 8)));
    }
}

// A log-in session of a user's: a program of that user's that runs with the group `as` gives, as a
// log-in module gives it, until the session ends.
class Session
{
public:
    explicit Session(SignedOnAs as)
    {
        m_pid = ::fork();
        if (m_pid == 0) {
            const gid_t groups[] = {as.group};
            if (::setgroups(1, groups) == 0 && ::setgid(as.user) == 0 && ::setuid(as.user) == 0)
                ::pause();
            ::_exit(126);
        }
    }
    ~Session() { end(); }
    // Killed and not yet reaped by its parent: a process that can no longer reach a file.
    void dieUnreaped()
    {
        ::kill(m_pid, SIGKILL);
        siginfo_t info{};
        ::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOWAIT);
    }
    void end()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

private:
    pid_t m_pid = -1;
};

// A member who may rename in the folder above the database's puts a link where the database's
// folder stood, leading to it under its new name (or anywhere else): the tool, reaching the file
// named one folder at a time, changes nothing through the link and says what stands on the way; with
// the folder back, the same command mends the file.
TEST(ProgramStart, TheToolFollowsNoLinkOnTheWayToTheFile)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving files to other users takes root";
    constexpr gid_t kGroup = 61110;
    const SharedFolder unit(kGroup);
    ASSERT_GT(killedInTheMiddleOfSaves(unit.database, 3), 0);
    ASSERT_EQ(::chown(QFile::encodeName(unit.log).constData(), 61111, 61111), 0);
    const QString command = fixCommand(unit.log, QStringLiteral("root"), QStringLiteral("61110"));
    const auto before = placeState(unit.log);
    const QString moved = unit.folder + QStringLiteral(".moved");
    ASSERT_EQ(::rename(QFile::encodeName(unit.folder).constData(), QFile::encodeName(moved).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(moved).constData(), QFile::encodeName(unit.folder).constData()), 0);
    const auto [code, said] = runTool(command);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(said.toStdString(), QStringLiteral("corvanta-fixfile: Nothing was done: a link to %1 stands at %2 on the "
                                                 "way to %3, not a folder. Start the program again to be told what "
                                                 "stands there.")
                                      .arg(moved, unit.folder, unit.log)
                                      .toStdString());
    EXPECT_EQ(placeState(unit.log), before);
    ASSERT_EQ(::unlink(QFile::encodeName(unit.folder).constData()), 0);
    ASSERT_EQ(::rename(QFile::encodeName(moved).constData(), QFile::encodeName(unit.folder).constData()), 0);
    const auto [mended, mendSaid] = runTool(command);
    EXPECT_EQ(mended, 0) << mendSaid.toStdString();
    EXPECT_EQ(placeState(unit.log), std::tuple(mode_t(S_IFREG | 0660), uid_t(0), kGroup, nlink_t(1)));
}

namespace {

// The system's lists for the tests below, in mounts of each test's own: two nurses of the unit's
// group, a nurse the group no longer lists (`gpasswd -d`) and a user who was never of it.
constexpr gid_t kUnit = 61120;
constexpr uid_t kUnitNurse = 61121, kSecondNurse = 61122, kFormerNurse = 61123, kIntruder = 61129;
OwnLists unitLists()
{
    return OwnLists("unitnurse:x:61121:61121::/nonexistent:/usr/sbin/nologin\n"
                    "secondnurse:x:61122:61122::/nonexistent:/usr/sbin/nologin\n"
                    "formernurse:x:61123:61123::/nonexistent:/usr/sbin/nologin\n"
                    "intruder:x:61129:61129::/nonexistent:/usr/sbin/nologin\n",
                    "wardunit:x:61120:unitnurse,secondnurse\n"
                    "intruder:x:61129:\n");
}

// Whether `user`, signed on with its own group alone, may read or write the file at `path`.
bool reaches(uid_t user, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t groups[] = {user};
        if (::setgroups(1, groups) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
            ::_exit(126);
        for (const int how : {O_RDONLY, O_WRONLY}) {
            const int fd = ::open(name.constData(), how | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 126);
    return !WIFEXITED(status) || WEXITSTATUS(status) != 0;
}

// Runs `action` as `user` with its own group alone: whether it succeeded.
bool asUser(uid_t user, const std::function<bool()>& action)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t groups[] = {user};
        if (::setgroups(1, groups) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
            ::_exit(126);
        ::_exit(action() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A refusal the start gives and the commands in it, which root pastes as printed.
struct Told
{
    QString said;       // %1 the database, %2 the file or folder named, %3 the commands
    QString target;
    QString commands;   // apart by "; "
};

// Starts the program as `as` on `database`, expecting each refusal of `told` in turn, pasting its
// commands after it; then the start that goes on.
void startAfterEachFix(const QString& database, SignedOnAs as, const std::vector<Told>& told)
{
    for (const Told& t : told) {
        SCOPED_TRACE(t.target.toStdString());
        const Start refused = startProgram(database, QStringLiteral("frmSignOn"), {}, 60, 0, as);
        EXPECT_EQ(::testing::PrintToString(refused),
                  ::testing::PrintToString(Start{1, QString(t.said)
                                                        .replace(QStringLiteral("%1"), database)
                                                        .replace(QStringLiteral("%2"), t.target)
                                                        .replace(QStringLiteral("%3"), t.commands)}));
        runTheFix(t.commands, t.target);
    }
    expectStarts(database, as);
}

} // namespace

// Users the system knows by name: two the unit's group lists, and one it does not, who is given the
// group at log-in (a supplementary group, as a log-in module or a group password and `sg` give it).
// Only the lists make a member: her own start is refused with the command that lists her. While her
// session runs she puts a log of her own beside the database, as any program of hers may in the
// group's folder: given the group, she is of the unit by the administrator's own act, so what she puts
// there is the unit's, not set aside. A listed member's start names it and gives the set-up, which
// makes it root's and the group's, what it holds kept; the members start, save and are killed, every
// save told committed there, and she (her session ended) reaches none of the database's files. Once
// root pasted the command her start gave, she starts and saves beside the others, and they beside
// her files. A listed member whose own session began before she was made one is told to log in again.
TEST(ProgramStart, AUserRunningWithTheGroupWhomTheListsDoNotNameIsRefusedUntilListed)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as other users and mounting take root";
    constexpr gid_t kGroup = 61100;
    constexpr uid_t kFirst = 61101, kSecond = 61102, kByLogIn = 61103;
    // The system's lists, in this test's own mounts: the three users, the group listing two of them.
    const OwnLists lists("wardone:x:61101:61101::/nonexistent:/usr/sbin/nologin\n"
                         "wardtwo:x:61102:61102::/nonexistent:/usr/sbin/nologin\n"
                         "wardlogin:x:61103:61103::/nonexistent:/usr/sbin/nologin\n",
                         "hemounit:x:61100:wardone,wardtwo\n");
    ASSERT_TRUE(lists.ready);
    ASSERT_EQ(SystemUsers::listedMember(kFirst, kGroup), std::optional<bool>(true));
    ASSERT_EQ(SystemUsers::listedMember(kByLogIn, kGroup), std::optional<bool>(false));

    const SharedFolder unit(kGroup);
    Connection::open(unit.database).reset();
    int told = 0, slip = 1;
    const auto startsAndSaves = [&](uid_t user) {
        SCOPED_TRACE(SystemUsers::knownName(user).toStdString());
        const SignedOnAs as{user, kGroup};
        expectStarts(unit.database, as);
        // Its workstation saves and is killed, its files left beside the database for the next.
        Connection::open(unit.database).reset();
        Writer writer(unit.database, nullptr, as, slip);
        EXPECT_TRUE(writer.waitFor(slip + 20));
        told += std::max(0, writer.kill() - slip + 1);
        slip += 1000;
        // Whoever works on it, the log stays the set-up's, root's.
        EXPECT_EQ(std::get<1>(placeState(unit.log)), uid_t(0));
    };
    const QString listHer = QStringLiteral("gpasswd -a wardlogin hemounit");
    {
        Session hers({kByLogIn, kGroup});
        const Start refused = startProgram(unit.database, QStringLiteral("frmSignOn"), {}, 60, 0, {kByLogIn, kGroup});
        EXPECT_EQ(::testing::PrintToString(refused),
                  ::testing::PrintToString(Start{
                      1, QStringLiteral("The hospital database %1 cannot be opened: wardlogin runs with group "
                                        "hemounit, the unit's group, but the system's lists do not make wardlogin a "
                                        "member of it (a group given by a password or at log-in makes no member), so "
                                        "nothing of the unit's is opened for wardlogin. The administrator must put "
                                        "wardlogin in the group's list (%2).")
                             .arg(unit.database, listHer)}));
        startsAndSaves(kFirst);
        // Once no workstation runs, a program of hers puts her own log (and index) in the log's place,
        // the unit's empty ones removed, as the group lets her.
        Connection::open(unit.database).reset();
        for (const char* suffix : {"-wal", "-shm"}) {
            const pid_t child = ::fork();
            if (child == 0) {
                const gid_t groups[] = {kGroup};
                if (::setgroups(1, groups) != 0 || ::setgid(kByLogIn) != 0 || ::setuid(kByLogIn) != 0)
                    ::_exit(126);
                QFile planted(unit.database + QLatin1String(suffix));
                // The unit's group, which her session gives her, so that every member could open it.
                ::_exit(planted.remove() && planted.open(QIODevice::WriteOnly | QIODevice::NewOnly)
                                && ::fchown(planted.handle(), uid_t(-1), kGroup) == 0 && ::fchmod(planted.handle(), 0660) == 0
                            ? 0
                            : 1);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << suffix;
        }
        const QByteArray herLog = fingerprint(unit.log);
        struct stat placed {};
        ASSERT_EQ(::stat(QFile::encodeName(unit.database).constData(), &placed), 0);
        const QString setUpCommand = FileFix::setUpCommand(unit.database, QStringLiteral("hemounit"), &placed);
        const QString said =
            QStringLiteral("The hospital database %1 cannot be opened: no one but root and group hemounit may write in "
                           "its folder %2, so what stands there at the hospital's names holds the unit's work, whoever "
                           "made it, and is kept root's and the group's (mode 0660, its key file 0640); but the file "
                           "%1-wal beside it (the database's log) belongs to wardlogin, who is not of the group, group "
                           "hemounit (mode 0660); the file %1-shm beside it (the index of the database's log) belongs "
                           "to wardlogin, who is not of the group, group hemounit (mode 0660). The administrator must "
                           "give the hospital's files to root and the group with the program's set-up, which keeps "
                           "what they hold and lets the workstations at work go on (%3).")
                .arg(unit.database, unit.folder, setUpCommand);
        const QStringList commands{setUpCommand};
        const Start member = startProgram(unit.database, QStringLiteral("frmSignOn"), {}, 60, 0, {kSecond, kGroup});
        EXPECT_EQ(::testing::PrintToString(member), ::testing::PrintToString(Start{1, said}));
        EXPECT_FALSE(said.contains(QStringLiteral("--owner wardlogin")) || said.contains(QStringLiteral("--group wardlogin")));
        EXPECT_EQ(fingerprint(unit.log), herLog) << "a start wrote into her file";
        for (const QString& command : commands)
            runTheFix(command, unit.log);
        startsAndSaves(kSecond);
        startsAndSaves(kFirst);
    }
    EXPECT_GE(slipsSaved(unit.database), told);
    for (const QString& file : {unit.database, unit.log, unit.database + QStringLiteral("-shm")})
        EXPECT_FALSE(reaches(kByLogIn, file)) << file.toStdString();

    // Listed as her start said, she works beside the others, and they beside her files.
    runTheFix(listHer, unit.folder);
    ASSERT_EQ(SystemUsers::listedMember(kByLogIn, kGroup), std::optional<bool>(true));
    for (const uid_t user : {kByLogIn, kSecond, kByLogIn, kFirst})
        startsAndSaves(user);
    EXPECT_GE(slipsSaved(unit.database), told);

    const Start outOfDate = startProgram(unit.database, QStringLiteral("frmSignOn"), {}, 60, 0, {kFirst, kFirst});
    EXPECT_EQ(::testing::PrintToString(outOfDate),
              ::testing::PrintToString(Start{
                  1, QStringLiteral("The hospital database %1 cannot be opened: wardone may not write in its folder %2 "
                                    "(owner root, group hemounit, mode 0775), where the program keeps its log files. "
                                    "wardone is a member of group hemounit, but this session began before that: "
                                    "wardone must log out and log in again.")
                         .arg(unit.database, unit.folder)}));
}

// The log of a small database of someone's own, with a table of hers, as its bytes: what an outsider
// copies to the hospital's log's name while no workstation runs, so that it is replayed into the
// hospital and leaves her table and an empty schema.
QByteArray logOfADatabaseOfHerOwn()
{
    QTemporaryDir hers;
    const QByteArray path = QFile::encodeName(hers.path() + QStringLiteral("/mine.sqlite"));
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE hers(x); "
                           "INSERT INTO hers VALUES ('mine');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    QFile log(QFile::decodeName(path) + QStringLiteral("-wal"));
    const QByteArray bytes = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    sqlite3_close(db);
    EXPECT_GT(bytes.size(), 32);
    return bytes;
}

// A folder every user may write, sticky or not, root's group or the unit's: once the members'
// workstations have stopped, a user outside the unit's group copies the log of a database of her own
// to the hospital log's name and puts a log's index there, both open to everyone. The first member's
// start tells every fault at once: the folder, which no one but root, its owner and the unit's group
// may write (sticky or not), and each of her files, moved aside by the program's tool, never made the
// database's; where the folder lets her, she moves the database away first, and the start makes no
// new one there. After root pasted every command, no command naming her or her group, she may read or
// write none of the database's files, nothing of hers is in the database, and every save a member's
// workstation told committed is there; members start, save and are killed, every save there.
TEST(ProgramStart, InAFolderEveryUserMayWriteNoFileOfAnOutsidersIsUsed)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as other users and mounting take root";
    const OwnLists lists = unitLists();
    ASSERT_TRUE(lists.ready);
    const QByteArray hers = logOfADatabaseOfHerOwn();
    struct Case
    {
        const char* name;
        mode_t mode;
        gid_t group;
    };
    const Case cases[] = {
        {"every user's", 0777, kUnit},
        {"every user's, sticky", 01777, 0},
        {"every user's, sticky, giving its group to new files", 03777, kUnit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SharedFolder unit(kUnit);
        Writer before(unit.database, nullptr, {kUnitNurse, kUnit});
        EXPECT_TRUE(before.waitFor(30));
        const int told = before.kill();
        // The next workstation's start, and the last connection's end, fold the log into the database
        // and empty it. A hospital of an earlier version had its log and index removed then.
        expectStarts(unit.database, {kSecondNurse, kUnit});
        Connection::open(unit.database).reset();
        ASSERT_EQ(QFileInfo(unit.log).size(), 0);
        for (const QString& kept : {unit.log, unit.database + QStringLiteral("-shm")})
            ASSERT_TRUE(QFile::remove(kept));
        const QByteArray folder = QFile::encodeName(unit.folder);
        ASSERT_EQ(::chown(folder.constData(), 0, c.group), 0);
        ASSERT_EQ(::chmod(folder.constData(), c.mode), 0);
        const bool renames = !(c.mode & S_ISVTX);
        const QString moved = unit.folder + QStringLiteral("/mine.sqlite");
        const auto rename = [](const QString& from, const QString& to) {
            return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
        };
        EXPECT_EQ(asUser(kIntruder, [&] { return rename(unit.database, moved); }), renames);
        const QString folderText =
            QStringLiteral("The hospital database %1 cannot be opened: every user of this computer may write in its "
                           "folder %2 (owner root, group %4, mode %5), and so %6. The administrator must let others "
                           "write there no more (%3).")
                .replace(QStringLiteral("%4"), c.group ? QStringLiteral("wardunit") : QStringLiteral("root"))
                .replace(QStringLiteral("%5"), QStringLiteral("%1").arg(unsigned(c.mode), 4, 8, QChar(u'0')))
                .replace(QStringLiteral("%6"), renames ? QStringLiteral("rename or replace the database and the files "
                                                                        "beside it")
                                                       : QStringLiteral("put files of her own where the program keeps "
                                                                        "the database's"))
                .replace(QStringLiteral("%2"), unit.folder)
                .replace(QStringLiteral("%3"), QStringLiteral("chmod o-w ") + ShellCommand::word(unit.folder));
        if (renames) {
            const Start refused = startProgram(unit.database, QStringLiteral("frmSignOn"), {}, 60, 0, {kUnitNurse, kUnit});
            EXPECT_EQ(::testing::PrintToString(refused),
                      ::testing::PrintToString(Start{1, QString(folderText).replace(QStringLiteral("%1"), unit.database)}));
            EXPECT_FALSE(QFileInfo::exists(unit.database)) << "a new database made in its place";
            ASSERT_TRUE(rename(moved, unit.database));
        }
        for (const char* suffix : {"-wal", "-shm"})
            EXPECT_TRUE(asUser(kIntruder, [&] {
                QFile planted(unit.database + QLatin1String(suffix));
                return planted.open(QIODevice::WriteOnly | QIODevice::NewOnly) && ::fchmod(planted.handle(), 0666) == 0
                       && (qstrcmp(suffix, "-wal") != 0 || planted.write(hers) == hers.size());
            }));
        // Every fault at one start, every command pasted after it.
        QString said = folderText;
        QStringList commands{QStringLiteral("chmod o-w ") + ShellCommand::word(unit.folder)};
        for (const auto& [suffix, role] : {std::pair("-wal", "the database's log"), std::pair("-shm", "the index of the database's log")}) {
            const QString file = unit.database + QLatin1String(suffix);
            said += QStringLiteral("The hospital database %1 cannot be opened: the file %2 beside it belongs to intruder, "
                                   "group %4 (mode 0666), who is not of group wardunit, the database's. Whatever it "
                                   "holds is that user's, so it is never taken for %5. The administrator must move "
                                   "it aside to a name of its own, %6, where it is kept and never read as the "
                                   "database's (%7).")
                        .replace(QStringLiteral("%2"), file)
                        .replace(QStringLiteral("%4"), (c.mode & S_ISGID) ? QStringLiteral("wardunit") : QStringLiteral("intruder"))
                        .replace(QStringLiteral("%5"), QLatin1String(role))
                        .replace(QStringLiteral("%6"), asideOf(file))
                        .replace(QStringLiteral("%7"), asideCommand(file));
            commands << asideCommand(file);
        }
        std::vector<Told> steps{{said, unit.folder, commands.join(QStringLiteral("; "))}};
        // Root's group writes a folder root's group owns: the unit's must, and then alone.
        if (!c.group)
            steps.push_back({QStringLiteral("The hospital database %1 cannot be opened: unitnurse may not write in its "
                                            "folder %2 (owner root, group root, mode 1775), where the program keeps "
                                            "its log files. The administrator must give the folder the database's "
                                            "group and let that group write it (%3)."),
                             unit.folder,
                             QStringLiteral("chgrp wardunit %1, then chmod g+rwx %1").arg(unit.folder)});
        for (const Told& step : steps) {
            EXPECT_FALSE(step.commands.contains(QStringLiteral("--owner intruder"))) << step.commands.toStdString();
            EXPECT_FALSE(step.commands.contains(QStringLiteral("--group intruder"))) << step.commands.toStdString();
        }
        if (!c.group)
            steps.back().commands.replace(QStringLiteral(", then "), QStringLiteral("; "));
        for (const Told& step : steps) {
            const Start refused = startProgram(unit.database, QStringLiteral("frmSignOn"), {}, 60, 0, {kUnitNurse, kUnit});
            const QString commandsSaid = QString(step.commands).replace(QStringLiteral("; "), QStringLiteral(", then "));
            EXPECT_EQ(::testing::PrintToString(refused),
                      ::testing::PrintToString(Start{1, QString(step.said)
                                                            .replace(QStringLiteral("%1"), unit.database)
                                                            .replace(QStringLiteral("%2"), step.target)
                                                            .replace(QStringLiteral("%3"), commandsSaid)}));
            runTheFix(step.commands, step.target);
        }
        // Her files set aside, the set-up makes the hospital's again, root's and the group's.
        const Start missing = startProgram(unit.database, QStringLiteral("frmSignOn"), {}, 60, 0, {kUnitNurse, kUnit});
        const QString setUpCommand = commandIn(missing.said, testPath(QStringLiteral("fixfile")), QStringLiteral(")."));
        EXPECT_TRUE(missing.said.contains(QStringLiteral("the file %1 beside it (the database's log) is not there").arg(unit.log)))
            << missing.said.toStdString();
        EXPECT_TRUE(setUpCommand.contains(QStringLiteral(" --set-up --group wardunit "))) << missing.said.toStdString();
        runTheFix(setUpCommand, unit.database);
        expectStarts(unit.database, {kUnitNurse, kUnit});
        {
            auto c2 = Connection::open(unit.database);
            EXPECT_EQ(c2->query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'hers'")).Fields(0).toInt(), 0)
                << "her table in the hospital";
        }
        EXPECT_GE(slipsSaved(unit.database), told);

        Writer writer(unit.database, nullptr, {kUnitNurse, kUnit}, told + 1);
        EXPECT_TRUE(writer.waitFor(told + 30));
        const int saved = writer.kill();
        for (const QString& file : {unit.database, unit.log, unit.database + QStringLiteral("-shm")})
            EXPECT_FALSE(reaches(kIntruder, file)) << file.toStdString();
        expectStarts(unit.database, {kSecondNurse, kUnit});
        EXPECT_GE(slipsSaved(unit.database), saved);
    }
}

// Before the first start, in a folder every user may write with the sticky bit (the unit's group's,
// 1777), a user outside the group makes the database's own name: an empty file open to everyone, a
// file every user may read, or a link to a file of hers elsewhere open to everyone. The first
// member's start builds nothing into any of them: it tells the folder and her file (set aside) or her
// link (removed) at once; once root pasted every command (and, her file holding no database, removed
// what was set aside, as the next start tells), the next start prints the set-up, which makes the
// database, root's and the unit's group's (0660), and she reaches none of its files; her own file is
// as she left it, nothing of the hospital's in it.
TEST(ProgramStart, NoFileAnOutsiderPutsAtTheDatabasesNameBeforeTheFirstStartBecomesTheHospital)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as other users and mounting take root";
    const OwnLists lists = unitLists();
    ASSERT_TRUE(lists.ready);
    struct Case
    {
        const char* name;
        mode_t mode;   // of her file
        bool link;     // at the database's name a link to her file elsewhere, else her file itself
    };
    const Case cases[] = {
        {"an empty file open to everyone", 0666, false},
        {"an empty file every user may read", 0644, false},
        {"a link to a file of hers elsewhere open to everyone", 0666, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir top, elsewhere;
        ASSERT_EQ(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
        ASSERT_EQ(::chown(QFile::encodeName(elsewhere.path()).constData(), kIntruder, kIntruder), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(elsewhere.path()).constData(), 0755), 0);
        const QString folder = top.path() + QStringLiteral("/unit"), database = folder + QStringLiteral("/hospital.sqlite");
        const QString hers = elsewhere.path() + QStringLiteral("/notes");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, kUnit), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
        const QString planted = c.link ? hers : database;
        ASSERT_TRUE(asUser(kIntruder, [&] {
            const int fd = ::open(QFile::encodeName(planted).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            return fd >= 0 && ::fchmod(fd, c.mode) == 0 && ::close(fd) == 0
                   && (!c.link || ::symlink(QFile::encodeName(hers).constData(), QFile::encodeName(database).constData()) == 0);
        }));
        const auto hersBefore = placeState(planted);
        const QByteArray hersHeld = fingerprint(planted);

        QString said = QStringLiteral("The hospital database %1 cannot be opened: every user of this computer may write "
                                      "in its folder %2 (owner root, group wardunit, mode 1777), and so put files of "
                                      "her own where the program keeps the database's. The administrator must let "
                                      "others write there no more (chmod o-w %2).")
                           .arg(database, folder);
        QStringList commands{QStringLiteral("chmod o-w ") + ShellCommand::word(folder)};
        if (c.link) {
            said += QStringLiteral("The hospital database %1 cannot be opened: its name is a link of intruder's to %2, "
                                   "and intruder is not of the unit's group, so nothing is opened through it. The "
                                   "administrator must remove the link (rm %1).")
                        .arg(database, hers);
            commands << QStringLiteral("rm ") + ShellCommand::word(database);
        } else {
            said += QStringLiteral("The hospital database %1 cannot be opened: it belongs to intruder, who is not of "
                                   "group wardunit, the unit's group (owner intruder, group intruder, mode %2). "
                                   "Whatever it holds is that user's, so it is never taken for the hospital's. The "
                                   "administrator must move it aside to a name of its own, %3, where it is kept and "
                                   "never read as the database's (%4).")
                        .arg(database, QStringLiteral("%1").arg(unsigned(c.mode), 4, 8, QChar(u'0')), asideOf(database),
                             asideCommand(database));
            commands << asideCommand(database);
        }
        const Start first = startProgram(database, QStringLiteral("frmSignOn"), {}, 60, 0, {kUnitNurse, kUnit});
        EXPECT_EQ(::testing::PrintToString(first), ::testing::PrintToString(Start{1, said}));
        EXPECT_EQ(placeState(planted), hersBefore);
        EXPECT_EQ(fingerprint(planted), hersHeld) << "the hospital built into her file";
        EXPECT_FALSE(said.contains(QStringLiteral("--owner intruder")) || said.contains(QStringLiteral("--group intruder")));
        for (const QString& command : commands)
            runTheFix(command, database);
        if (!c.link) {
            const QString aside = folder + QStringLiteral("/") + QDir(folder).entryList({QStringLiteral("*.set-aside-*")}).value(0);
            const Start next = startProgram(database, QStringLiteral("frmSignOn"), {}, 60, 0, {kUnitNurse, kUnit});
            EXPECT_TRUE(next.said.contains(QStringLiteral("rm ") + ShellCommand::word(aside))) << next.said.toStdString();
            EXPECT_FALSE(QFileInfo::exists(database)) << "a database made while one set aside stands beside its name";
            runTheFix(QStringLiteral("rm ") + ShellCommand::word(aside), aside);
        }
        // The hospital is the set-up's to make, which the next start prints; then it asks for its first user.
        const QString setUpCommand = FileFix::setUpCommand(database, QStringLiteral("wardunit"));
        const Start notThere = startProgram(database, QStringLiteral("frmSignOn"), {}, 60, 0, {kUnitNurse, kUnit});
        EXPECT_TRUE(notThere.said.contains(setUpCommand)) << ::testing::PrintToString(notThere);
        EXPECT_FALSE(QFileInfo::exists(database));
        runTheFix(setUpCommand, database);
        for (const uid_t nurse : {kUnitNurse, kSecondNurse}) {
            const Start made = startProgram(database, QStringLiteral("frmSignOn"), {}, 60, 0, {nurse, kUnit});
            EXPECT_TRUE(made.said.contains(QStringLiteral("has no users yet"))) << ::testing::PrintToString(made);
            EXPECT_EQ(placeState(database), std::tuple(mode_t(S_IFREG | 0660), uid_t(0), kUnit, nlink_t(1)));
        }
        for (const QString& file : {database, database + QStringLiteral("-wal"), database + QStringLiteral("-shm")})
            if (QFileInfo::exists(file))
                EXPECT_FALSE(reaches(kIntruder, file)) << file.toStdString();
        if (c.link) {
            EXPECT_EQ(placeState(hers), hersBefore);
            EXPECT_EQ(fingerprint(hers), hersHeld);
        }
    }
}

// A folder above the database's that a user outside the unit may write, through an access list
// naming her or through a group of hers (not sticky): she renames the unit's folder away and makes
// one of her own in its place, with a database of her own in it. A member's start tells both at
// once: the folder above, closed to her by its mend, and her folder, moved aside, nothing in it taken
// for the hospital's, no command giving it to anyone. Once root pasted both, no start makes a new
// database while the unit's folder is away: it says where to put it back; put back, a member starts
// with every save told committed, and she may neither move the folder or the database nor reach its
// files.
TEST(ProgramStart, NoFolderOfAnOutsidersStandsInPlaceOfTheUnitsWhereSheMayWriteTheFolderAbove)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as other users and mounting take root";
    const OwnLists lists = unitLists();
    ASSERT_TRUE(lists.ready);
    struct Case
    {
        const char* name;
        const char* setUp;   // run as root on the folder above, %2 as a shell word
        const char* said;    // %1 the database, %2 the folder above
        const char* mend;
    };
    const Case cases[] = {
        {"an access list naming her", "setfacl -m u:intruder:rwx %2",
         "The hospital database %1 cannot be opened: the folder %2 above it (owner root, group root, mode 0775) carries "
         "an access list (ACL) that lets users beyond its owner write in it, and so rename or replace the folder the "
         "database is in. The administrator must remove it (setfacl -P -b %2).",
         "setfacl -P -b %2"},
        {"a group of hers", "chgrp intruder %2 && chmod 0775 %2",
         "The hospital database %1 cannot be opened: the users of group intruder may write in the folder %2 above it "
         "(owner root, group intruder, mode 0775), and so rename or replace the folder the database is in. The "
         "administrator must let its group write there no more (chmod g-w %2).",
         "chmod g-w %2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SharedFolder unit(kUnit);
        const int told = killedInTheMiddleOfSaves(unit.database, 3);
        ASSERT_GT(told, 0);
        const QString above = QFileInfo(unit.folder).absolutePath();
        const auto [code, setUpSaid] = pasted(QString::fromLatin1(c.setUp).replace(QStringLiteral("%2"), ShellCommand::word(above)));
        ASSERT_EQ(code, 0) << setUpSaid.toStdString();
        const QString away = above + QStringLiteral("/old");
        ASSERT_TRUE(asUser(kIntruder, [&] {
            const QByteArray folder = QFile::encodeName(unit.folder);
            const int made = ::rename(folder.constData(), QFile::encodeName(away).constData()) == 0
                                 && ::mkdir(folder.constData(), 0777) == 0 && ::chmod(folder.constData(), 0777) == 0
                                 ? ::open(QFile::encodeName(unit.database).constData(), O_WRONLY | O_CREAT | O_EXCL, 0666)
                                 : -1;
            return made >= 0 && ::write(made, "mine", 4) == 4 && ::close(made) == 0;
        }));
        const QString aside = asideOf(unit.folder);
        const QString mv = QStringLiteral("mv -n -T %1 %2").arg(ShellCommand::word(unit.folder), ShellCommand::word(aside));
        const QString said =
            QStringLiteral("The hospital database %1 cannot be opened: its folder %2 belongs to intruder, who is neither "
                           "root nor unitnurse; that user may have put it in place of the unit's folder, so nothing in "
                           "it is taken for the hospital's. The administrator must move it aside (%3), then put the "
                           "unit's folder back at %2 where it was moved away; no start makes a new database until a "
                           "folder of root's or a member's stands there.")
                .arg(unit.database, unit.folder, mv)
            + QString::fromLatin1(c.said).replace(QStringLiteral("%1"), unit.database).replace(QStringLiteral("%2"), above);
        const Start refused = startProgram(unit.database, QStringLiteral("frmSignOn"), {}, 60, 0, {kUnitNurse, kUnit});
        EXPECT_EQ(::testing::PrintToString(refused), ::testing::PrintToString(Start{1, said}));
        EXPECT_FALSE(said.contains(QStringLiteral("intruder %")) || said.contains(QStringLiteral("chown")));
        runTheFix(mv, unit.folder);
        runTheFix(QString::fromLatin1(c.mend).replace(QStringLiteral("%2"), ShellCommand::word(above)), above);

        // The unit's folder is away: nothing is made in its place.
        const Start away1 = startProgram(unit.database, QStringLiteral("frmSignOn"), {}, 60, 0, {kUnitNurse, kUnit});
        EXPECT_EQ(::testing::PrintToString(away1),
                  ::testing::PrintToString(Start{
                      1, QStringLiteral("The folder of the hospital database %1, %2, is not there, and the program makes "
                                        "one only in a folder of unitnurse's own: a unit's folder moved away would "
                                        "otherwise be followed by a new, empty hospital. Where the unit's folder was "
                                        "moved or renamed, the administrator must put it back at %2; for a new "
                                        "hospital, make it as the set-up says.")
                             .arg(unit.database, unit.folder)}));
        EXPECT_FALSE(QFileInfo::exists(unit.folder));
        ASSERT_EQ(::rename(QFile::encodeName(away).constData(), QFile::encodeName(unit.folder).constData()), 0);
        expectStarts(unit.database, {kUnitNurse, kUnit});
        EXPECT_GE(slipsSaved(unit.database), told);
        for (const QString& file : {unit.database, unit.log})
            EXPECT_FALSE(reaches(kIntruder, file)) << file.toStdString();
        for (const auto& [from, to] : {std::pair(unit.database, unit.folder + QStringLiteral("/mine")),
                                       std::pair(unit.folder, above + QStringLiteral("/mine"))})
            EXPECT_FALSE(asUser(kIntruder, [&] {
                return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
            })) << from.toStdString();
    }
}

// Root may give anyone's file the unit's group: who is of it, the system's lists say. The database
// root gave a user they keep outside the group, or a log of a nurse since removed from it, stands in
// the unit's folder, which no one but root and the group may write: it holds the unit's work, and the
// set-up the start prints gives it to root and the group, every row and save kept, nothing set aside.
// The database's folder, holding the database of root's, or a folder above it, owned by a user outside
// the group, is given to root (never back to that user); a folder above the database every user may
// write, where anyone may rename the database's folder, is closed to others. After root pasted the
// commands, that user may neither read nor write the database or its log nor move it or its folder,
// and a nurse of the group starts with every save told committed.
TEST(ProgramStart, AFileOrFolderOfAUserTheListsKeepOutsideTheGroupIsRefusedWhateverItsGroup)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as other users and mounting take root";
    const OwnLists lists = unitLists();
    ASSERT_TRUE(lists.ready);
    struct Case
    {
        const char* name;
        const char* target;   // "-wal" beside the database, "" the database, "." its folder, ".." the one above
        uid_t owner;
        gid_t group;
        mode_t mode;
        const char* said;   // %1 the database, %2 the file or folder, %3 the command
        // The command, %2 as above; none: the set-up for a file, `chown -h root` for a folder.
        const char* command = nullptr;
        // What the next start tells once that is pasted, its command `chmod g-w %2`; none: it starts.
        const char* then = nullptr;
    };
    const char* const kFolderOwner = "The hospital database %1 cannot be opened: %4 belongs to intruder, who is "
                                     "not of group wardunit, the database's; as its owner, that user may move the "
                                     "database away or put another in its place. The administrator must give it to "
                                     "root (%3).";
    const char* const kKept = "The hospital database %1 cannot be opened: no one but root and group wardunit may write "
                              "in its folder %5, so what stands there at the hospital's names holds the unit's work, "
                              "whoever made it, and is kept root's and the group's (mode 0660, its key file 0640); but "
                              "%6. The administrator must give the hospital's files to root and the group with the "
                              "program's set-up, which keeps what they hold and lets the workstations at work go on "
                              "(%3).";
    const Case cases[] = {
        {"the database root gave a user outside the group", "", kIntruder, kUnit, 0660, kKept},
        {"the log of a nurse removed from the group", "-wal", kFormerNurse, kUnit, 0660, kKept},
        {"the database's folder of a user outside the group", ".", kIntruder, kUnit, 0775, kFolderOwner},
        {"a folder above the database of a user outside the group", "..", kIntruder, kIntruder, 0755, kFolderOwner},
        // Root's, but anyone may rename the database's folder in it.
        {"a folder above the database every user may write", "..", 0, 0, 0777,
         "The hospital database %1 cannot be opened: every user of this computer may write in the folder %2 above it "
         "(owner root, group root, mode 0777), and so rename or replace the folder the database is in. The "
         "administrator must let others write there no more (%3).",
         "chmod o-w %2",
         // Nor may its group, root's here: no one but its owner writes a folder above the database.
         "The hospital database %1 cannot be opened: the users of group root may write in the folder %2 above it "
         "(owner root, group root, mode 0775), and so rename or replace the folder the database is in. The "
         "administrator must let its group write there no more (%3)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SharedFolder unit(kUnit);
        const int told = killedInTheMiddleOfSaves(unit.database, 3);
        ASSERT_GT(told, 0);
        const QString above = QFileInfo(unit.folder).absolutePath();
        const QString target = QByteArrayView(c.target) == "."    ? unit.folder
                               : QByteArrayView(c.target) == ".." ? above
                                                                  : unit.database + QLatin1String(c.target);
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.mode), 0);
        const bool folder = QFileInfo(target).isDir();
        struct stat placed {};
        ASSERT_EQ(::stat(QFile::encodeName(unit.database).constData(), &placed), 0);
        const QString command = c.command ? QString::fromLatin1(c.command).replace(QStringLiteral("%2"), ShellCommand::word(target))
                                : folder  ? QStringLiteral("chown -h root ") + ShellCommand::word(target)
                                          : FileFix::setUpCommand(unit.database, QStringLiteral("wardunit"), &placed);
        struct stat targetBefore {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &targetBefore), 0);
        const QString said =
            QString::fromLatin1(c.said)
                .replace(QStringLiteral("%4"), target == above ? QStringLiteral("the folder %2 above it")
                                                               : QStringLiteral("its folder %2"))
                .replace(QStringLiteral("%5"), unit.folder)
                .replace(QStringLiteral("%6"), target == unit.database
                                                   ? QStringLiteral("the database belongs to intruder, who is not of the "
                                                                    "group, group wardunit (mode 0660)")
                                                   : QStringLiteral("the file %2 beside it (the database's log) belongs "
                                                                    "to formernurse, who is not of the group, group "
                                                                    "wardunit (mode 0660)"));
        std::vector<Told> steps{{said, target, command}};
        if (c.then)
            steps.push_back({QString::fromLatin1(c.then), target, QStringLiteral("chmod g-w ") + ShellCommand::word(target)});
        startAfterEachFix(unit.database, {kUnitNurse, kUnit}, steps);
        if (!folder) {
            struct stat targetAfter {};
            EXPECT_EQ(::stat(QFile::encodeName(target).constData(), &targetAfter), 0);
            EXPECT_EQ(targetAfter.st_ino, targetBefore.st_ino) << "it left its name";
            EXPECT_EQ(placeState(target), std::tuple(mode_t(S_IFREG | 0660), uid_t(0), kUnit, nlink_t(1)));
            EXPECT_TRUE(QDir(unit.folder).entryList({QStringLiteral("*.set-aside-*")}, QDir::Files).isEmpty());
        }
        const uid_t outsider = c.owner ? c.owner : kIntruder;
        for (const QString& file : {unit.database, unit.log})
            EXPECT_FALSE(reaches(outsider, file)) << file.toStdString();
        for (const auto& [from, to] : {std::pair(unit.database, unit.folder + QStringLiteral("/mine")),
                                       std::pair(unit.folder, above + QStringLiteral("/mine"))})
            EXPECT_FALSE(asUser(outsider, [&] {
                return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
            })) << from.toStdString();
        EXPECT_GE(slipsSaved(unit.database), told);
    }
}

// What reaches a file beyond its mode, and what keeps everyone from changing it: an access list
// (ACL) naming a user or group outside the unit's, on the database, its log, its index or, for
// every file made in it, its folder; a file or folder the system marks immutable or append-only
// (where the filesystem keeps such marks); a database or log whose owner may do less with it than
// its group (mode 0460, whose log would take that mode and refuse the next start), which the set-up
// gives the unit's mode. Each is refused with what it is and the command that mends it, nothing
// else; pasted, the user the list named reaches nothing, and two nurses start one after the other.
TEST(ProgramStart, AnAccessListAMarkOrAnOwnerBelowTheGroupIsToldWithItsOwnMend)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as other users and mounting take root";
    const OwnLists lists = unitLists();
    ASSERT_TRUE(lists.ready);
    const char* const kAccessList = "carries an access list (ACL) that lets users beyond its owner and group reach it";
    struct Case
    {
        const char* name;
        const char* target;   // "-wal", "-shm" beside the database, "" the database, "." its folder
        const char* setUp;    // a command run as root on the target, as a shell word %2
        const char* said;     // %1 the database, %2 the target, %3 the command that mends it
        const char* mend;     // the command, %2 as above; %U the set-up
        bool mark = false;    // a mark the filesystem may not keep
    };
    const QString accessListOnAFile = QStringLiteral(" %1. The administrator must remove it (%3).").arg(QLatin1String(kAccessList));
    const std::string beside = QStringLiteral("The hospital database %1 cannot be opened: the file %2 beside it").toStdString();
    const std::string itself = "The hospital database %1 cannot be opened: it";
    const std::string file = accessListOnAFile.toStdString();
    const std::string database = itself + file, log = beside + file;
    const auto kept = [](const char* off) {
        return QStringLiteral("The hospital database %1 cannot be opened: no one but root and group wardunit may write "
                              "in its folder %4, so what stands there at the hospital's names holds the unit's work, "
                              "whoever made it, and is kept root's and the group's (mode 0660, its key file 0640); but "
                              "%5. The administrator must give the hospital's files to root and the group with the "
                              "program's set-up, which keeps what they hold and lets the workstations at work go on "
                              "(%3).")
            .replace(QStringLiteral("%5"), QLatin1String(off))
            .toStdString();
    };
    const std::string keptDatabase = kept("the database belongs to root, group wardunit (mode 0460)");
    const std::string keptLog = kept("the file %2 beside it (the database's log) belongs to root, group wardunit (mode 0460)");
    const Case cases[] = {
        {"an access list naming a user outside the group on the database", "", "setfacl -m u:intruder:rw %2",
         database.c_str(), "setfacl -P -b %2"},
        {"one on the log", "-wal", "setfacl -m u:intruder:rw %2", log.c_str(), "setfacl -P -b %2"},
        {"one on the log's index", "-shm", "setfacl -m u:intruder:rw %2", log.c_str(), "setfacl -P -b %2"},
        {"one naming a group outside the unit's on the log", "-wal", "setfacl -m g:intruder:rw %2", log.c_str(),
         "setfacl -P -b %2"},
        {"a default list of the folder, given to every file made in it", ".", "setfacl -m d:u:intruder:rw %2",
         "The hospital database %1 cannot be opened: its folder %2 carries an access list (ACL) that lets users "
         "beyond its owner and group reach it and every file made in it. The administrator must remove it (%3).",
         "setfacl -P -b %2"},
        {"an immutable database", "", "chattr +i %2",
         "The hospital database %1 cannot be opened: it is marked immutable (chattr +i), and the system lets no one, "
         "root included, change it, so no workstation could save its work. The administrator must clear the mark "
         "(%3).",
         "chattr -i %2", true},
        {"an append-only log", "-wal", "chattr +a %2",
         "The hospital database %1 cannot be opened: the file %2 beside it is marked append-only (chattr +a), and the "
         "system lets no one, root included, change what it holds, so no workstation could save its work. The "
         "administrator must clear the mark (%3).",
         "chattr -a %2", true},
        {"an immutable folder", ".", "chattr +i %2",
         "The hospital database %1 cannot be opened: its folder %2 is marked immutable (chattr +i), and the system "
         "lets no one, root included, make, rename or remove a file in it, so no workstation could save its work. "
         "The administrator must clear the mark (%3).",
         "chattr -i %2", true},
        // In the unit's folder, a file of the hospital's is root's and the group's, mode 0660: the set-up.
        {"a database its owner may only read and its group write", "", "chmod 0460 %2",
         keptDatabase.c_str(), "%U"},
        {"a log its owner may only read and its group write", "-wal", "chmod 0460 %2",
         keptLog.c_str(), "%U"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SharedFolder unit(kUnit);
        const int told = killedInTheMiddleOfSaves(unit.database, 3);
        ASSERT_GT(told, 0);
        const QString target = QByteArrayView(c.target) == "." ? unit.folder : unit.database + QLatin1String(c.target);
        const auto [code, said] = pasted(QString::fromLatin1(c.setUp).replace(QStringLiteral("%2"), ShellCommand::word(target)));
        if (c.mark && code != 0) {
            std::cout << "[  SKIPPED ] " << c.name << ": the filesystem of " << target.toStdString()
                      << " keeps no such mark (" << said.toStdString() << ")\n";
            continue;
        }
        ASSERT_EQ(code, 0) << said.toStdString();
        const bool accessList = QByteArrayView(c.setUp).startsWith("setfacl");
        if (accessList && QByteArrayView(c.target) != ".")
            EXPECT_TRUE(reaches(kIntruder, target)) << "the list lets him in";
        struct stat placed {};
        ASSERT_EQ(::stat(QFile::encodeName(unit.database).constData(), &placed), 0);
        const QString mend = QString::fromLatin1(c.mend)
                                 .replace(QStringLiteral("%U"), FileFix::setUpCommand(unit.database, QStringLiteral("wardunit"), &placed))
                                 .replace(QStringLiteral("%2"), ShellCommand::word(target));
        startAfterEachFix(unit.database, {kUnitNurse, kUnit},
                          {{QString::fromLatin1(c.said).replace(QStringLiteral("%4"), unit.folder), target, mend}});
        expectStarts(unit.database, {kSecondNurse, kUnit});
        for (const QString& path : {unit.database, unit.log, unit.database + QStringLiteral("-shm")})
            if (QFileInfo::exists(path))
                EXPECT_FALSE(reaches(kIntruder, path)) << path.toStdString();
        EXPECT_GE(slipsSaved(unit.database), told);
    }
}

namespace {

// Every name in the folder `folder` (bytes, which need not be text) with its mode, owner and what
// it holds.
std::map<QByteArray, std::tuple<mode_t, uid_t, QByteArray>> namesIn(const QByteArray& folder)
{
    std::map<QByteArray, std::tuple<mode_t, uid_t, QByteArray>> out;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return out;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray path = folder + '/' + entry->d_name;
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0)
            continue;
        QByteArray content;
        if (S_ISREG(st.st_mode)) {
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            char chunk[65536];
            for (ssize_t got; fd >= 0 && (got = ::read(fd, chunk, sizeof chunk)) > 0;)
                content.append(chunk, got);
            if (fd >= 0)
                ::close(fd);
        }
        out[entry->d_name] = {st.st_mode, st.st_uid, content};
    }
    ::closedir(dir);
    return out;
}

} // namespace

// A folder named on a system of another encoding (Latin-1's "Unit\xe9") holds the database, beside
// a private folder whose name is the replacement character's bytes ("Unit\uFFFD"), the name such a
// name becomes when read as text. Named byte for byte through CORVANTA_DATABASE, or through a link
// whose own name is text, the start refuses it, naming the folder it stands in and the name's
// bytes: it names no other path, prints no command, and makes or changes nothing in either folder.
TEST(ProgramStart, AFolderNameThatIsNoTextIsRefusedAndNoOtherFolderIsNamedOrTouched)
{
    SKIP_ON_SERVER();
    QTemporaryDir top;
    const QByteArray above = QFile::encodeName(top.path());
    const QByteArray unit = above + "/Unit\xe9";
    const QByteArray decoy = above + "/Unit\xef\xbf\xbd";
    const QString made = top.path() + QStringLiteral("/made");
    ASSERT_TRUE(QDir().mkpath(made));
    hospitalWithNurse(made + QStringLiteral("/hospital.sqlite"));
    ASSERT_EQ(::rename(QFile::encodeName(made).constData(), unit.constData()), 0);
    // Qt removes no file whose name is not text: the folder is named as text again at the end.
    const std::shared_ptr<void> namedBack(nullptr, [&](void*) {
        ::rename(unit.constData(), QFile::encodeName(made).constData());
    });
    ASSERT_EQ(::mkdir(decoy.constData(), 0700), 0);
    ASSERT_EQ(::chmod(decoy.constData(), 0700), 0);
    const QString link = top.path() + QStringLiteral("/hospital.sqlite");
    ASSERT_EQ(::symlink((unit + "/hospital.sqlite").constData(), QFile::encodeName(link).constData()), 0);
    const auto before = std::tuple(namesIn(above), namesIn(unit), namesIn(decoy));
    const QString why = QStringLiteral(" cannot be opened: the name of a folder in the folder %1 is not UTF-8 text (in "
                                       "bytes: 55 6E 69 74 E9), and the program, which names every file as text, "
                                       "would name another. The administrator must give it a name in UTF-8 and "
                                       "point every workstation at the database there.")
                            .arg(top.path());
    const std::pair<QByteArray, QString> namings[] = {
        {unit + "/hospital.sqlite", QStringLiteral("The hospital database named by CORVANTA_DATABASE") + why},
        {QFile::encodeName(link), QStringLiteral("The hospital database %1").arg(link) + why},
    };
    for (const auto& [named, refusal] : namings) {
        SCOPED_TRACE(named.toStdString());
        const Start start = startProgram(named);
        EXPECT_EQ(::testing::PrintToString(start), ::testing::PrintToString(Start{1, refusal}));
        EXPECT_EQ(std::tuple(namesIn(above), namesIn(unit), namesIn(decoy)), before);
    }
}

namespace {

// The unit's lists of the tests of staff coming and going: three nurses of the unit's group, one of
// whom leaves it, and a user who was never of it; no group of the name the set-up gives the unit's
// group, whatever the machine has.
constexpr uid_t kLeavingNurse = 61124;
OwnLists unitListsWithALeaver()
{
    return OwnLists("unitnurse:x:61121:61121::/nonexistent:/usr/sbin/nologin\n"
                    "secondnurse:x:61122:61122::/nonexistent:/usr/sbin/nologin\n"
                    "formernurse:x:61123:61123::/nonexistent:/usr/sbin/nologin\n"
                    "leavingnurse:x:61124:61124::/nonexistent:/usr/sbin/nologin\n"
                    "intruder:x:61129:61129::/nonexistent:/usr/sbin/nologin\n",
                    "wardunit:x:61120:unitnurse,secondnurse,leavingnurse\n"
                    "intruder:x:61129:\n",
                    {"corvanta"});
}

} // namespace

// A nurse leaves the unit in the middle of a shift: the administrator takes her out of the group
// (`gpasswd -d`, pasted as the README gives it) while another nurse's workstation goes on saving. In
// a hospital set up as the README says none of its files is hers, and the next start goes on at
// once. Where her workstation made the files the log is kept in, or her first start the database
// too (a hospital of an earlier version), the next start names them and prints the set-up: pasted
// while the other workstation saves (her own workstation, still running, named by it and ended
// first), it gives them to root and the group in place. The hospital never leaves its name, every
// save either workstation told committed is there, she reaches none of its files, and no command
// sets anything aside or removes it.
TEST(ProgramStart, ANurseLeavingTheUnitLosesNoSaveWhileTheOthersWorkOn)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as other users and mounting take root";
    const OwnLists lists = unitListsWithALeaver();
    ASSERT_TRUE(lists.ready);
    struct Case
    {
        const char* name;
        std::vector<const char*> hers;   // what of the hospital's files her workstation made
        bool stillWorking;               // her workstation still at work when she is taken out
    };
    const Case cases[] = {
        {"a hospital set up as the README says", {}, true},
        {"the log and its index her workstation made", {"-wal", "-shm"}, true},
        {"the database her first start made, with its log and index", {"", "-wal", "-shm"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (SystemUsers::listedMember(kLeavingNurse, kUnit) != std::optional<bool>(true))
            runTheFix(QStringLiteral("gpasswd -a leavingnurse wardunit"), {});
        const SharedFolder unit(kUnit);
        for (const char* suffix : c.hers)
            ASSERT_EQ(::chown(QFile::encodeName(unit.database + QLatin1String(suffix)).constData(), kLeavingNurse, kUnit), 0);
        struct stat placed {};
        ASSERT_EQ(::stat(QFile::encodeName(unit.database).constData(), &placed), 0);

        Writer hers(unit.database, nullptr, {kLeavingNurse, kUnit}, 1);
        ASSERT_TRUE(hers.waitFor(20));
        if (!c.stillWorking)
            hers.kill();
        Writer second(unit.database, nullptr, {kSecondNurse, kUnit}, 100001);
        ASSERT_TRUE(second.waitFor(100020));
        runTheFix(QStringLiteral("gpasswd -d leavingnurse wardunit"), {});
        ASSERT_EQ(SystemUsers::listedMember(kLeavingNurse, kUnit), std::optional<bool>(false));

        const Start next = startProgram(unit.database, QStringLiteral("frmSignOn"), {}, 60, 0, {kUnitNurse, kUnit});
        if (c.hers.empty()) {
            EXPECT_TRUE(next.signOnShown()) << ::testing::PrintToString(next);
        } else {
            QStringList off;
            for (const char* suffix : c.hers)
                off << (*suffix ? QStringLiteral("the file %1 beside it (%2) belongs to leavingnurse, who is not of the "
                                                 "group, group wardunit (mode 0660)")
                                      .arg(unit.database + QLatin1String(suffix),
                                           qstrcmp(suffix, "-wal") == 0 ? QStringLiteral("the database's log")
                                                                         : QStringLiteral("the index of the database's log"))
                                : QStringLiteral("the database belongs to leavingnurse, who is not of the group, group "
                                                 "wardunit (mode 0660)"));
            const QString setUpCommand = FileFix::setUpCommand(unit.database, QStringLiteral("wardunit"), &placed);
            EXPECT_EQ(::testing::PrintToString(next),
                      ::testing::PrintToString(Start{
                          1, QStringLiteral("The hospital database %1 cannot be opened: no one but root and group "
                                            "wardunit may write in its folder %2, so what stands there at the "
                                            "hospital's names holds the unit's work, whoever made it, and is kept "
                                            "root's and the group's (mode 0660, its key file 0640); but %3. The "
                                            "administrator must give the hospital's files to root and the group with "
                                            "the program's set-up, which keeps what they hold and lets the "
                                            "workstations at work go on (%4).")
                                 .arg(unit.database, unit.folder, off.join(QStringLiteral("; ")), setUpCommand)}));
            if (c.stillWorking) {
                // A program of hers could go on writing through its own handle: ended first.
                const auto [code, said] = pasted(setUpCommand);
                EXPECT_EQ(code, 1);
                const QString end = commandIn(said, QStringLiteral("kill "), QStringLiteral(")"));
                EXPECT_TRUE(said.contains(QStringLiteral("is open in a program of a user who is not of group wardunit "
                                                         "(process ")))
                    << said.toStdString();
                ASSERT_FALSE(end.isEmpty()) << said.toStdString();
                runTheFix(end, {});
                hers.kill();
            }
            ASSERT_TRUE(second.waitFor(second.told() + 10));
            runTheFix(setUpCommand, unit.database);
            EXPECT_FALSE(next.said.contains(QStringLiteral("--set-aside")) || next.said.contains(QStringLiteral("rm ")));
            expectStarts(unit.database, {kUnitNurse, kUnit});
        }
        ASSERT_TRUE(second.waitFor(second.told() + 10)) << "the other workstation went on saving";
        const int toldHers = hers.kill(), toldSecond = second.kill();
        expectStarts(unit.database, {kSecondNurse, kUnit});
        struct stat now {};
        ASSERT_EQ(::stat(QFile::encodeName(unit.database).constData(), &now), 0);
        EXPECT_EQ(std::pair(now.st_dev, now.st_ino), std::pair(placed.st_dev, placed.st_ino)) << "the hospital left its name";
        EXPECT_EQ(slipsSavedOf(unit.database, 1, toldHers), toldHers);
        EXPECT_EQ(slipsSavedOf(unit.database, 100001, toldSecond), toldSecond - 100000);
        for (const char* suffix : {"", "-wal", "-shm", ".AccessCode.conf"}) {
            const QString file = unit.database + QLatin1String(suffix);
            EXPECT_EQ(std::get<1>(placeState(file)), uid_t(0)) << file.toStdString();
            EXPECT_FALSE(reaches(kLeavingNurse, file)) << file.toStdString();
        }
        EXPECT_TRUE(QDir(unit.folder).entryList({QStringLiteral("*.set-aside-*")}, QDir::Files).isEmpty());
    }
}

// What the program prints moves aside nothing a running program holds: with a workstation at work,
// the tool refuses to move the database, its log or its index (the database's locks: a program has it
// open), and a file any other program holds open (named, with its process); each stays at its name,
// and the workstation goes on with every save it told committed.
TEST(ProgramStart, TheToolMovesAsideNothingARunningProgramHolds)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as other users takes root";
    const OwnLists lists = unitListsWithALeaver();
    ASSERT_TRUE(lists.ready);
    const SharedFolder unit(kUnit);
    Writer writer(unit.database, nullptr, {kUnitNurse, kUnit});
    ASSERT_TRUE(writer.waitFor(20));
    const QString key = unit.database + QStringLiteral(".AccessCode.conf");
    QProcess holder;
    holder.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec 3<\"$0\"; exec sleep 60"), key});
    ASSERT_TRUE(holder.waitForStarted());
    QThread::msleep(200);
    struct Case
    {
        QString file;
        QString said;   // what the tool says, %1 the file
    };
    const Case cases[] = {
        {unit.database, QStringLiteral("a program still has the database %1 open; stop every workstation first")},
        {unit.log, QStringLiteral("a program still has the database %1 open; stop every workstation first")},
        {unit.database + QStringLiteral("-shm"),
         QStringLiteral("a program still has the database %1 open; stop every workstation first")},
        {key, QStringLiteral("%2 is open in a running program (process %3 of root); stop it first")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const auto before = placeState(c.file);
        const auto [code, said] = pasted(asideCommand(c.file));
        EXPECT_EQ(code, 1);
        EXPECT_EQ(said, QStringLiteral("corvanta-fixfile: Nothing was done: %1.")
                            .arg(QString(c.said)
                                     .replace(QStringLiteral("%1"), unit.database)
                                     .replace(QStringLiteral("%2"), c.file)
                                     .replace(QStringLiteral("%3"), QString::number(holder.processId()))));
        EXPECT_EQ(placeState(c.file), before);
        EXPECT_FALSE(QFileInfo::exists(asideOf(c.file)));
    }
    holder.kill();
    holder.waitForFinished();
    ASSERT_TRUE(writer.waitFor(writer.told() + 20));
    const int told = writer.kill();
    expectStarts(unit.database, {kSecondNurse, kUnit});
    EXPECT_EQ(slipsSavedOf(unit.database, 1, told), told);
}

// A folder with no unit's group yet: made with `mkdir` alone (root's group), root's group or an
// outsider's own group let write it. The start names no group but the unit's, as the set-up names
// it: no command gives anything root's group or a user's own. Pasted as printed (the group made,
// the nurse listed in it, the folder given it), then the set-up the next start prints, the unit's
// nurse starts on a hospital of the group's.
TEST(ProgramStart, AFolderWithNoUnitsGroupIsToldTheSetUpsGroupByName)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as other users and mounting take root";
    struct Case
    {
        const char* name;
        gid_t group;
        mode_t mode;
    };
    const Case cases[] = {
        {"made with mkdir alone", 0, 0755},
        {"root's group may write it", 0, 0775},
        {"an outsider's own group may write it", 61129, 0775},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OwnLists lists = unitListsWithALeaver();
        ASSERT_TRUE(lists.ready);
        ASSERT_FALSE(SystemUsers::groupNamed(QStringLiteral("corvanta")));
        QTemporaryDir top;
        ASSERT_EQ(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
        const QString folder = top.path() + QStringLiteral("/unit"), database = folder + QStringLiteral("/hospital.sqlite");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, c.group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.mode), 0);
        const Start refused = startProgram(database, QStringLiteral("frmSignOn"), {}, 60, 0, {kUnitNurse, kUnit});
        EXPECT_EQ(refused.exitCode, 1);
        const QString steps = QStringLiteral("groupadd corvanta, then gpasswd -a unitnurse corvanta, then chgrp corvanta "
                                             "%1, then chmod 2770 %1")
                                  .arg(folder);
        EXPECT_TRUE(refused.said.contains(
            QStringLiteral("The hospital database %1 cannot be opened: unitnurse may not write in its folder %2 (owner "
                           "root, group %3, mode %4), where the program keeps its log files, and the folder has no unit's "
                           "group yet (neither root's group nor a user's own group is one). The administrator must give "
                           "it the unit's group as the set-up says (%5).")
                .arg(database, folder, c.group ? QStringLiteral("intruder") : QStringLiteral("root"),
                     QStringLiteral("%1").arg(unsigned(c.mode), 4, 8, QChar(u'0')), steps)))
            << refused.said.toStdString();
        for (const char* named : {"chgrp root", "chgrp intruder", "--group root", "--group intruder", "member of group root",
                                  "member of group intruder", "chgrp 0 "})
            EXPECT_FALSE(refused.said.contains(QLatin1String(named))) << named << ": " << refused.said.toStdString();
        runTheFix(QString(steps).replace(QStringLiteral(", then "), QStringLiteral("; ")), folder);
        const struct group* made = ::getgrnam("corvanta");
        ASSERT_NE(made, nullptr);
        const gid_t corvanta = made->gr_gid;
        const SignedOnAs nurse{kUnitNurse, corvanta};
        const QString setUpCommand = FileFix::setUpCommand(database, QStringLiteral("corvanta"));
        const Start notThere = startProgram(database, QStringLiteral("frmSignOn"), {}, 60, 0, nurse);
        EXPECT_EQ(::testing::PrintToString(notThere),
                  ::testing::PrintToString(Start{
                      1, QStringLiteral("The hospital database %1 is not there. In its folder %2, which group corvanta "
                                        "shares, the administrator makes the hospital with the program's set-up, root's "
                                        "and the group's, never a workstation's start, which would make it its own (%3); "
                                        "then start again.")
                             .arg(database, folder, setUpCommand)}));
        runTheFix(setUpCommand, database);
        hospitalWithNurse(database);
        expectStarts(database, nurse);
        for (const char* suffix : {"", "-wal", "-shm"})
            EXPECT_EQ(placeState(database + QLatin1String(suffix)), std::tuple(mode_t(S_IFREG | 0660), uid_t(0), corvanta, nlink_t(1)))
                << suffix;
    }
}

// Root binds another hospital's folder over the unit's between the checks of a start, or of a
// connection, and the open. What is opened is what the checks judged: the save goes into the unit's
// database, its log and index the unit's, never into the mounted hospital.
TEST(ProgramStart, AFolderMountedBetweenTheChecksAndTheOpenTakesNoSave)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting takes root";
    const OwnLists lists = unitListsWithALeaver();
    ASSERT_TRUE(lists.ready);
    const QString opens[] = {QStringLiteral("the start"), QStringLiteral("a connection")};
    for (const QString& how : opens) {
        SCOPED_TRACE(how.toStdString());
        const SharedFolder unit(kUnit), other(kUnit);
        bool mounted = false;
        SharedFiles::setBeforeOpen([&] { mounted = bindMount(other.folder, unit.folder); });
        std::unique_ptr<Connection> c;
        try {
            c = how == opens[0] ? HospitalServer::prepare(unit.database) : Connection::open(unit.database);
        } catch (const DbError& e) {
            ADD_FAILURE() << "refused: " << e.Description().toStdString();
        }
        SharedFiles::setBeforeOpen({});
        ASSERT_TRUE(mounted);
        const bool saved = c != nullptr;
        if (saved) {
            saveSlip(*c, 4242);
            c.reset();
        }
        ASSERT_EQ(::umount2(QFile::encodeName(unit.folder).constData(), 0), 0);
        EXPECT_EQ(slipsSavedOf(other.database, 4242, 4242), 0) << "a save in the mounted hospital";
        EXPECT_EQ(slipsSavedOf(unit.database, 4242, 4242), saved ? 1 : 0);
    }
}

// A backup restored as the README says: the database and its key file copied once the last
// workstation closed it, later put back with the program's set-up while the log beside the database
// holds work a killed workstation left. With a workstation at work nothing is done; with every one
// stopped, the database holds the backup's rows and nothing of that log, which is kept aside with the
// database it belonged to; the hospital's files are root's and the group's, and its nurse starts.
TEST(ProgramStart, ABackupRestoredAsTheReadmeSaysHoldsItsRowsAndNothingOfTheLogBesideIt)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as other users takes root";
    const OwnLists lists = unitListsWithALeaver();
    ASSERT_TRUE(lists.ready);
    const SharedFolder unit(kUnit);
    const SignedOnAs nurse{kUnitNurse, kUnit};
    Writer before(unit.database, nullptr, nurse, 1);
    ASSERT_TRUE(before.waitFor(20));
    const int inBackup = before.kill();
    // The last connection's end folds the log into the database and empties it.
    Connection::open(unit.database).reset();
    ASSERT_EQ(QFileInfo(unit.log).size(), 0);
    QTemporaryDir backups;
    const QString backup = backups.path() + QStringLiteral("/hospital.sqlite");
    const QString key = unit.database + QStringLiteral(".AccessCode.conf");
    ASSERT_TRUE(QFile::copy(unit.database, backup) && QFile::copy(key, backup + QStringLiteral(".AccessCode.conf")));
    const QByteArray keyBefore = fingerprint(key);

    Writer after(unit.database, nullptr, nurse, 1001);
    ASSERT_TRUE(after.waitFor(1020));
    FileFix::Ask restore{unit.database};
    restore.setUp = true;
    restore.group = QStringLiteral("wardunit");
    restore.restore = backup;
    const QString command = FileFix::command(restore);
    EXPECT_EQ(command, QStringLiteral("%1 --set-up --group wardunit --restore %2 %3")
                           .arg(testPath(QStringLiteral("fixfile")), backup, unit.database));
    {
        const auto [code, said] = pasted(command);
        EXPECT_EQ(code, 1);
        EXPECT_EQ(said, QStringLiteral("corvanta-fixfile: Nothing was done: a program still has the database %1 open; "
                                       "stop every workstation first.")
                            .arg(unit.database));
        EXPECT_TRUE(QDir(unit.folder).entryList({QStringLiteral("*.set-aside-*")}, QDir::Files).isEmpty());
    }
    const int toldAfter = after.kill();
    ASSERT_GT(QFileInfo(unit.log).size(), 32) << "the killed workstation's work in the log";
    const QByteArray logLeft = fingerprint(unit.log);
    runTheFix(command, unit.database);
    expectStarts(unit.database, nurse);
    EXPECT_EQ(slipsSavedOf(unit.database, 1, inBackup), inBackup);
    EXPECT_EQ(slipsSavedOf(unit.database, 1001, toldAfter), 0) << "the log beside it replayed into the backup";
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_EQ(placeState(unit.database + QLatin1String(suffix)), std::tuple(mode_t(S_IFREG | 0660), uid_t(0), kUnit, nlink_t(1)))
            << suffix;
    EXPECT_EQ(placeState(key), std::tuple(mode_t(S_IFREG | 0640), uid_t(0), kUnit, nlink_t(1)));
    EXPECT_EQ(fingerprint(key), keyBefore);
    // What stood there is kept aside, the log with the work it held.
    QStringList logsAside;
    for (const QString& name : QDir(unit.folder).entryList({QStringLiteral("hospital.sqlite-wal.set-aside-*")}, QDir::Files))
        logsAside << fingerprint(unit.folder + u'/' + name);
    EXPECT_EQ(logsAside, QStringList{logLeft});
    EXPECT_EQ(QDir(unit.folder).entryList({QStringLiteral("hospital.sqlite.set-aside-*")}, QDir::Files).size(), 1);
}

// In a folder every user may write, the database and the files beside it belong to a nurse no longer
// of the group (an earlier version's first start made them): the start sets them aside with the
// folder's fix, as a stranger's. Which was the hospital the administrator decides: the next start
// makes no new database beside the one set aside and prints how to put it back with the log set
// aside with it, never `rm`; put back as printed, or the database alone by hand (then the start
// names its log, and opens nothing without it), every save a workstation told committed is there.
TEST(ProgramStart, ADatabaseSetAsideIsPutBackWithItsLogAndNeverRemoved)
{
    SKIP_ON_SERVER();
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as other users takes root";
    const OwnLists lists = unitListsWithALeaver();
    ASSERT_TRUE(lists.ready);
    const SignedOnAs nurse{kUnitNurse, kUnit};
    for (const bool byHand : {false, true}) {
        SCOPED_TRACE(byHand ? "the database alone put back by hand" : "put back as printed");
        const SharedFolder unit(kUnit);
        const int told = killedInTheMiddleOfSaves(unit.database, 30);
        ASSERT_GT(told, 0);
        const QString index = unit.database + QStringLiteral("-shm");
        for (const QString& file : {unit.database, unit.log, index})
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), kFormerNurse, kUnit), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(unit.folder).constData(), 0777), 0);
        const QString databaseAside = asideOf(unit.database), logAside = asideOf(unit.log);
        const Start first = startProgram(unit.database, QStringLiteral("frmSignOn"), {}, 60, 0, nurse);
        ASSERT_EQ(first.exitCode, 1);
        const QStringList firstFixes{QStringLiteral("chmod o-w ") + ShellCommand::word(unit.folder),
                                     asideCommand(unit.database), asideCommand(unit.log), asideCommand(index)};
        for (const QString& fix : firstFixes)
            EXPECT_TRUE(first.said.contains(fix)) << fix.toStdString() << "\n" << first.said.toStdString();
        for (const QString& fix : firstFixes)
            runTheFix(fix, unit.folder);

        const QString putBackDatabase = QStringLiteral("mv -n -T %1 %2").arg(databaseAside, unit.database);
        const QString putBackLog = QStringLiteral("mv -n -T %1 %2").arg(logAside, unit.log);
        const Start aside = startProgram(unit.database, QStringLiteral("frmSignOn"), {}, 60, 0, nurse);
        EXPECT_EQ(::testing::PrintToString(aside),
                  ::testing::PrintToString(Start{
                      1, QStringLiteral("The hospital database %1 is not there, but %2 stands beside its name, set "
                                        "aside from its place: it may be the hospital's, so nothing was made. Where it "
                                        "is, the administrator must check what it holds and put it back with %3, the "
                                        "log set aside beside it (%4, then %5); where it is not, move it out of this "
                                        "folder. Never remove it: it may hold the hospital's work.")
                             .arg(unit.database, databaseAside, logAside, putBackDatabase, putBackLog)}));
        EXPECT_FALSE(QFileInfo::exists(unit.database));
        if (byHand) {
            runTheFix(putBackDatabase, unit.database);
            const Start withoutItsLog = startProgram(unit.database, QStringLiteral("frmSignOn"), {}, 60, 0, nurse);
            EXPECT_EQ(::testing::PrintToString(withoutItsLog),
                      ::testing::PrintToString(Start{
                          1, QStringLiteral("The hospital database %1 stands as it was set aside (root's alone, mode "
                                            "0600), and %2, its log set aside with it, stands beside it and may hold "
                                            "its latest work: nothing was opened without it. With every workstation "
                                            "stopped, the administrator must put the log back (%3) before anything "
                                            "else is done to the database.")
                                 .arg(unit.database, logAside, putBackLog)}));
            runTheFix(putBackLog, unit.database);
        } else {
            runTheFix(putBackDatabase + QStringLiteral("; ") + putBackLog, unit.database);
        }
        // Back in the unit's folder, whoever set them aside, the files are the unit's: the set-up
        // gives them so and makes the log's index again.
        const Start back = startProgram(unit.database, QStringLiteral("frmSignOn"), {}, 60, 0, nurse);
        const QString setUpCommand = commandIn(back.said, testPath(QStringLiteral("fixfile")), QStringLiteral(")."));
        EXPECT_TRUE(setUpCommand.contains(QStringLiteral(" --set-up "))) << back.said.toStdString();
        EXPECT_TRUE(back.said.contains(QStringLiteral("the file %1 beside it (the index of the database's log) is not there")
                                           .arg(index)))
            << back.said.toStdString();
        runTheFix(setUpCommand, unit.database);
        expectStarts(unit.database, nurse);
        EXPECT_EQ(slipsSavedOf(unit.database, 1, told), told);
        for (const Start& s : {first, aside, back})
            EXPECT_FALSE(s.said.contains(QStringLiteral("rm "))) << s.said.toStdString();
    }
}
