// One database, many users of one group: what the start and every connection refuse beside the
// database file, the sentences they give the administrator, and what following those sentences
// leaves. Most of it needs root (other users, mounts); each test says so where it is skipped.
#include "base/DbError.h"
#include "platform/ProgramStart.h"
#include "platform/server/Connection.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/SharedFiles.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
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

// The mounts a test makes, in a mount namespace of its own that the programs it starts share: nothing
// outside sees them, and they are gone with it.
struct OwnMounts
{
    int outside = ::open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC);
    bool ready = outside >= 0 && ::unshare(CLONE_NEWNS) == 0
                 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    ~OwnMounts()
    {
        if (outside < 0)
            return;
        EXPECT_EQ(::setns(outside, CLONE_NEWNS), 0);
        ::close(outside);
    }
};

bool bindMount(const QString& from, const QString& to)
{
    return ::mount(QFile::encodeName(from).constData(), QFile::encodeName(to).constData(), nullptr, MS_BIND, nullptr)
           == 0;
}

// One database under two paths: a hard link in a second folder, or the file mounted by itself at a
// second path. The server would keep a log beside each, and two workstations writing through the
// two would damage it. The start and every connection refuse it through either path, saying so and
// what to do, and open nothing; with one path left it starts. Its whole folder mounted at a second
// path is one file under one name beside one log: it starts through both.
TEST(ProgramStart, ADatabaseWithTwoNamesIsRefusedThroughEitherAndLeftAsItWas)
{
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
QString fixCommand(const QString& file, const QString& owner, const QString& group, bool copy = false)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0) << file.toStdString();
    return QStringLiteral("%1%2 --inode %3 --owner %4 --group %5 --mode 0660 %6")
        .arg(testPath(QStringLiteral("fixfile")), copy ? QStringLiteral(" --copy-in-place") : QString())
        .arg(qulonglong(st.st_ino))
        .arg(owner, group, file);
}

// Runs what a sentence of the start tells the administrator to run, as root: its commands apart by
// "; ", each `%2` in them the file or folder named.
void runTheFix(const QString& commands, const QString& file)
{
    for (const QString& command :
         QString(commands).replace(QStringLiteral("%2"), file).split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        const QStringList words = command.split(u' ');
        EXPECT_EQ(QProcess::execute(words[0], words.mid(1)), 0) << command.toStdString();
    }
}

// Workstations signed on as users of one group: a file beside the database that no member may read
// and write (left with its maker's own group by an earlier version, an outsider's, or tightened by
// hand), the database itself kept so, a file of the database someone outside the group may read or
// write, a folder the group may not write, a folder above it a member may not enter, or a user not of
// the group, stops the start with a sentence naming the file, its owner and what the administrator
// must change; the file is left as it is, a log with its committed work. A workstation naming the database through a link in another folder is told of the files
// and folder beside the file itself, where the server keeps its logs. Once the administrator did
// what the sentence says, a file is the database's owner's (or root's) and group's alone, no outsider's,
// and the same user starts.
TEST(ProgramStart, AFileBesideTheDatabaseNoMemberMayUseIsNamedWithItsOwnerAndTheFix)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as other users takes root";
    constexpr gid_t kGroup = 61010;
    constexpr uid_t kMaker = 61011, kNurse = 61012, kOutsider = 61013;
    ASSERT_EQ(::getpwuid(kNurse), nullptr) << "a user unknown to the system, as on a network";
    struct Case
    {
        const char* name;
        // What is changed: a file beside the database ("-wal"), the database itself (""), its folder
        // (".") or the folder above it ("..").
        const char* target;
        uid_t owner;
        gid_t group;
        mode_t mode;
        // %1 the database as the workstation names it, %2 the file or folder, %F the program's tool
        // giving the file to root and the group, mode 0660
        const char* said;
        const char* fix;    // what the administrator runs, %2 and %F as above, commands apart by "; "
        bool member = true;   // the nurse of the database's group at the first start
        bool throughALink = false;   // the workstation names the database through a link in another folder
    };
    const char* const kLogOfItsMakersGroup =
        "The hospital database %1 cannot be opened: the file %2 beside it belongs to user 61011, group 61011 (mode "
        "0660), which user 61012 may not read and write. The administrator must make it the database's owner's and "
        "group's alone to read and write (%F). It holds the database's latest work: never delete it.";
    const char* const kFolderOnlyItsOwnerMayWrite =
        "The hospital database %1 cannot be opened: user 61012 may not write in its folder %2 (owner root, group "
        "root, mode 0755), where the program keeps its log files. The administrator must give the folder the "
        "database's group and let that group write it (chgrp 61010 %2, then chmod g+rwx %2).";
    const Case cases[] = {
        {"a log left with its maker's group", "-wal", kMaker, kMaker, 0660, kLogOfItsMakersGroup, "%F"},
        {"an outsider's log every user may read", "-wal", kOutsider, kOutsider, 0644,
         "The hospital database %1 cannot be opened: the file %2 beside it belongs to user 61013, group 61013 (mode "
         "0644), which user 61012 may not read and write. The administrator must make it the database's owner's and "
         "group's alone to read and write (%F). It holds the database's latest work: never delete it.",
         "%F"},
        {"an outsider's log open to everyone", "-wal", kOutsider, kOutsider, 0666,
         "The hospital database %1 cannot be opened: the file %2 beside it belongs to user 61013, group 61013 (mode "
         "0666), which users outside group 61010 may read or write. The administrator must make it the database's "
         "owner's and group's alone to read and write (%F). It holds the database's latest work: never delete it.",
         "%F"},
        {"an outsider's index open to everyone", "-shm", kOutsider, kGroup, 0666,
         "The hospital database %1 cannot be opened: the file %2 beside it belongs to user 61013, group 61010 (mode "
         "0666), which users outside group 61010 may read or write. The administrator must make it the database's "
         "owner's and group's alone to read and write (%F).",
         "%F"},
        {"the log's index closed to the group", "-shm", kMaker, kGroup, 0600,
         "The hospital database %1 cannot be opened: the file %2 beside it belongs to user 61011, group 61010 (mode "
         "0600), which user 61012 may not read and write. The administrator must make it the database's owner's and "
         "group's alone to read and write (%F).",
         "%F"},
        {"a folder only its owner may write", ".", 0, 0, 0755, kFolderOnlyItsOwnerMayWrite,
         "chgrp 61010 %2; chmod g+rwx %2"},
        {"a database its maker kept to himself", "", kMaker, kMaker, 0644,
         "The hospital database %1 cannot be opened: user 61012 may not read and write it (owner user 61011, group "
         "61011, mode 0644). The administrator must let root and the unit's group alone read and write it (%F).",
         "%F"},
        {"a database an outsider keeps", "", kOutsider, kGroup, 0640,
         "The hospital database %1 cannot be opened: user 61012 may not read and write it (owner user 61013, group "
         "61010, mode 0640). The administrator must let root and the unit's group alone read and write it (%F).",
         "%F"},
        {"a database open to everyone", "", 0, kGroup, 0666,
         "The hospital database %1 cannot be opened: users outside group 61010 may read or write it (owner root, "
         "group 61010, mode 0666). The administrator must let its owner and the unit's group alone read and write it "
         "(%F).",
         "%F"},
        {"a database of the group every user may read", "", 0, kGroup, 0644,
         "The hospital database %1 cannot be opened: user 61012 may not read and write it (owner root, group 61010, "
         "mode 0644). The administrator must let its owner and the unit's group alone read and write it (%F).",
         "%F"},
        {"a user not of the group", ".", 0, kGroup, 0775,
         "The hospital database %1 cannot be opened: user 61012 may not write in its folder %2 (owner root, group "
         "61010, mode 0775), where the program keeps its log files. The administrator must make user 61012 a member "
         "of group 61010.",
         "", false},
        {"a folder above the database no member may enter", "..", 0, 0, 0700,
         "The hospital database %1 cannot be opened: user 61012 may not enter the folder %2 above it (owner root, "
         "group root, mode 0700). The administrator must let user 61012 pass through it (chmod o+x %2).",
         "chmod o+x %2"},
        {"through a link, a log left with its maker's group", "-wal", kMaker, kMaker, 0660, kLogOfItsMakersGroup,
         "%F", true, true},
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
        hospitalWithNurse(database);
        if (c.throughALink)
            ASSERT_TRUE(QFile::link(database, named));
        ASSERT_EQ(::chown(QFile::encodeName(database).constData(), 0, kGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(database).constData(), 0660), 0);
        EXPECT_GT(killedInTheMiddleOfSaves(database, 3), 0);
        const QString target = QByteArrayView(c.target) == "."    ? folder
                               : QByteArrayView(c.target) == ".." ? above
                                                                  : database + QLatin1String(c.target);
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.mode), 0);
        const QByteArray logBefore = fingerprint(database + QStringLiteral("-wal"));
        ASSERT_FALSE(logBefore.isEmpty());

        const SignedOnAs nurse{kNurse, kGroup};
        const Start refused =
            startProgram(named, QStringLiteral("frmSignOn"), {}, 60, 0, c.member ? nurse : SignedOnAs{kNurse, kNurse});
        const QString tool = fixCommand(target, QStringLiteral("root"), QStringLiteral("61010"));
        const QString said = QString::fromLatin1(c.said)
                                 .replace(QStringLiteral("%1"), named)
                                 .replace(QStringLiteral("%2"), target)
                                 .replace(QStringLiteral("%F"), tool);
        EXPECT_EQ(::testing::PrintToString(refused), ::testing::PrintToString(Start{1, said}));
        EXPECT_EQ(fingerprint(database + QStringLiteral("-wal")), logBefore);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_EQ(std::tuple(st.st_uid, st.st_gid, st.st_mode & 07777), std::tuple(c.owner, c.group, c.mode));

        runTheFix(QString::fromLatin1(c.fix).replace(QStringLiteral("%F"), tool), target);
        if (S_ISREG(st.st_mode)) {
            struct stat db {};
            ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
            ASSERT_EQ(::stat(QFile::encodeName(database).constData(), &db), 0);
            EXPECT_TRUE(st.st_uid == db.st_uid || st.st_uid == 0) << "owner " << st.st_uid;
            EXPECT_NE(db.st_uid, kOutsider);
            EXPECT_EQ(std::tuple(st.st_gid, st.st_mode & 07777), std::tuple(kGroup, mode_t(0660)));
        }
        const Start fixed = startProgram(named, QStringLiteral("frmSignOn"), {}, 60, 0, nurse);
        EXPECT_TRUE(fixed.signOnShown()) << ::testing::PrintToString(fixed);
    }
}

// A place's kind, mode, owner, group and number of names, looked at without following a link.
std::tuple<mode_t, uid_t, gid_t, nlink_t> placeState(const QString& place)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(place).constData(), &st) != 0)
        return {};
    return {st.st_mode, st.st_uid, st.st_gid, st.st_nlink};
}

// What a member may put, while no workstation runs, where the server keeps a file beside the
// database: a link to another file, a FIFO, a folder, or a second name of another file (the nurse's
// own private notes, which the server would overwrite with its log or index at her own start). The
// start names it, what stands there and what to remove, and reads, writes and changes nothing
// through it; nor does the file layer itself when asked to write the database past the start's
// checks. Once the administrator removed it, the same user starts, her notes as they were.
TEST(ProgramStart, WhatStandsWhereAFileBesideTheDatabaseBelongsIsNamedAndLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as other users takes root";
    constexpr gid_t kGroup = 61030;
    constexpr uid_t kNurse = 61032;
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
    hospitalWithNurse(database);
    ASSERT_EQ(::chown(QFile::encodeName(database).constData(), 0, kGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(database).constData(), 0660), 0);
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
            const Start fixed = startProgram(database, QStringLiteral("frmSignOn"), {}, 60, 0, {kNurse, kGroup});
            EXPECT_TRUE(fixed.signOnShown()) << ::testing::PrintToString(fixed);
            EXPECT_EQ(fingerprint(other), notesBefore);
            // Closed by the last connection, the database leaves nothing beside it for the next round.
            Connection::open(database).reset();
        }
}

} // namespace
