#include "base/FileFix.h"
#include "base/modEncryption.h"
#include "common/frmTransaction_UserValidation.h"
#include "platform/server/AccessCodes.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/ServerEngine.h"
#include "platform/server/ServerTrace.h"
#include "shared/modGlobals.h"
#include "support/OwnMounts.h"
#include "support/ProgramSession.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include "support/TestPaths.h"
#include <chrono>
#include <condition_variable>
#include <functional>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

// A nurse of the unit, a clerk of another department, a nurse who left, and a nurse whose code was
// enciphered with another installation's key.
struct AccessCodeTest : ::testing::Test
{
    ProgramSession session;
    std::vector<QVariantList> checks;

    AccessCodeTest()
    {
        TestDatabase& db = session.db();
        ProgramSession::addUser(db, QStringLiteral("JOCAMPO"), QStringLiteral("x"), {QStringLiteral("9")});
        db.exec(QStringLiteral("UPDATE Password..tbPasswordUser SET LastName = 'OCAMPO', FirstName = 'JENNIFER', "
                               "MiddleName = NULL WHERE UserID = 'JOCAMPO'"));
        ProgramSession::addUser(db, QStringLiteral("CLERK"), QStringLiteral("x"), {QStringLiteral("5")});
        ProgramSession::addUser(db, QStringLiteral("LEFT"), QStringLiteral("x"), {QStringLiteral("9")});
        db.exec(QStringLiteral("UPDATE Password..tbPasswordUser SET Active = 0 WHERE UserID = 'LEFT'"));
        ProgramSession::addUser(db, QStringLiteral("OTHERKEY"), QStringLiteral("x"), {QStringLiteral("9")});
        ProgramSession::enrolAccessCode(db, QStringLiteral("JOCAMPO"), QStringLiteral("1357"));
        ProgramSession::enrolAccessCode(db, QStringLiteral("CLERK"), QStringLiteral("1111"));
        ProgramSession::enrolAccessCode(db, QStringLiteral("LEFT"), QStringLiteral("2222"));
        CipherKey other = AccessCodes::installationCipher(db.connection());
        other.StartValue = (other.StartValue + 1) % 256;
        ProgramSession::enrolAccessCode(db, QStringLiteral("OTHERKEY"), QStringLiteral("3333"), other);
        ServerTrace::setHook([this](const TraceEntry& e) {
            if (e.kind == TraceEntry::Kind::Procedure && e.text.contains(QStringLiteral("spCheckRozuzOvivUserAccess")))
                checks.push_back(e.values);
        });
        ValidatedUser.ValidatedUserID = QStringLiteral("EARLIER");
        ValidatedUser.ValidatedUserName = QStringLiteral("EARLIER, ANSWER");
    }
    ~AccessCodeTest() override { ServerTrace::clearHook(); }

    // Types the pair as a user would, each box ended with Enter.
    static void signIn(frmTransaction_UserValidation& dialog, const QString& user, const QString& code)
    {
        QTest::keyClicks(dialog.txtUserID, user);
        QTest::keyClick(dialog.txtUserID, Qt::Key_Return);
        QTest::keyClicks(dialog.txtAccessCode, code);
        QTest::keyClick(dialog.txtAccessCode, Qt::Key_Return);
    }
};

TEST_F(AccessCodeTest, AcceptsAUnitUserAndLeavesTheTrimmedIdAndName)
{
    frmTransaction_UserValidation dialog;
    EXPECT_TRUE(ValidatedUser.ValidatedUserID.isEmpty()) << "emptied when the dialog loads";
    EXPECT_TRUE(ValidatedUser.ValidatedUserName.isEmpty());
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.txtAccessCode->echoMode(), QLineEdit::Password);
    signIn(dialog, QStringLiteral(" JOCAMPO "), QStringLiteral(" 1357 "));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(session.boxes().boxes().empty());
    EXPECT_EQ(ValidatedUser.ValidatedUserID, QStringLiteral("JOCAMPO"));
    EXPECT_EQ(ValidatedUser.ValidatedUserName, QStringLiteral("OCAMPO, JENNIFER ")) << "a Null part counts as empty";
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0], (QVariantList{QStringLiteral("JOCAMPO"),
                                       Crypt_Text(QStringLiteral("E"), AccessCodes::installationCipher(session.db().connection()),
                                                  QStringLiteral("1357"))}));
}

TEST_F(AccessCodeTest, RefusesAnyoneButAnActiveUnitUserWithTheRightCode)
{
    struct Case { const char* name; const char* user; const char* code; };
    const Case cases[] = {
        {"wrong access code", "JOCAMPO", "1358"},
        {"unknown user", "NOBODY", "1357"},
        {"user of another department", "CLERK", "1111"},
        {"user no longer active", "LEFT", "2222"},
        {"code enciphered with another starting value", "OTHERKEY", "3333"},
        {"both boxes empty", "", ""},
    };
    for (const Case& c : cases) {
        session.boxes().clear();
        checks.clear();
        frmTransaction_UserValidation dialog;
        signIn(dialog, QString::fromLatin1(c.user), QString::fromLatin1(c.code));
        ASSERT_EQ(session.boxes().boxes().size(), 1u) << c.name;
        const MessageSeam::Box& box = session.boxes().last();
        EXPECT_EQ(box.text, QStringLiteral("Unauthorized User for this department")) << c.name;
        EXPECT_EQ(box.title, QStringLiteral("Message")) << c.name;
        EXPECT_EQ(box.icon(), int(vbInformation)) << c.name;
        EXPECT_EQ(box.buttons(), int(vbOKOnly)) << c.name;
        EXPECT_EQ(checks.size(), 1u) << c.name << ": the check runs, with empty values too";
        EXPECT_TRUE(ValidatedUser.ValidatedUserID.isEmpty()) << c.name;
        EXPECT_TRUE(ValidatedUser.ValidatedUserName.isEmpty()) << c.name;
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << c.name;
    }
}

TEST_F(AccessCodeTest, EscapeLeavesNoUserAndChecksNothing)
{
    for (bool inCodeBox : {false, true}) {
        frmTransaction_UserValidation dialog;
        QTest::keyClicks(dialog.txtUserID, QStringLiteral("JOCAMPO"));
        QTest::keyClicks(dialog.txtAccessCode, QStringLiteral("1357"));
        QTest::keyClick(inCodeBox ? dialog.txtAccessCode : dialog.txtUserID, Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(ValidatedUser.ValidatedUserID.isEmpty());
        EXPECT_TRUE(ValidatedUser.ValidatedUserName.isEmpty());
    }
    EXPECT_TRUE(checks.empty());
    EXPECT_TRUE(session.boxes().boxes().empty());
}

TEST_F(AccessCodeTest, ApostrophesAreDroppedAndEnterInTheIdBoxMovesOn)
{
    frmTransaction_UserValidation dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.txtUserID->setFocus();
    QTest::keyClicks(dialog.txtUserID, QStringLiteral("JO'CAMPO"));
    QTest::keyClicks(dialog.txtAccessCode, QStringLiteral("'13'57"));
    EXPECT_EQ(dialog.txtUserID->text(), QStringLiteral("JOCAMPO"));
    EXPECT_EQ(dialog.txtAccessCode->text(), QStringLiteral("1357"));
    QTest::keyClick(dialog.txtUserID, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog.txtAccessCode);
    EXPECT_TRUE(checks.empty()) << "Enter in the ID box checks nothing";
    EXPECT_TRUE(dialog.isVisible());
}

// One hospital database and the two files a workstation may find its access-code values in: the
// installation's beside the database and the user's own. A hospital on a server has no file beside
// it: the user's own is the installation's, and the sentences name the server.
struct Installation
{
    ProgramSession session;
    QTemporaryDir home;
    QByteArray savedUserFile = qgetenv("CORVANTA_ACCESS_CODE_FILE");
    QString database = session.db().path();
    QString userFile = home.filePath(QStringLiteral("AccessCode.conf"));
    QString beside = session.db().onServer() ? userFile : databaseCipherPath(database);
    QString named = session.db().onServer() ? session.db().connection().server()->serverName() : database;
    const CipherKey ours{QStringLiteral("QWERTYUIOPASD"), 0x5A};
    const CipherKey other{QStringLiteral("QWERTYUIOPASD"), 0x5B};

    Installation()
    {
        qputenv("CORVANTA_ACCESS_CODE_FILE", userFile.toUtf8());
        ProgramSession::addUser(session.db(), QStringLiteral("JOCAMPO"), QStringLiteral("x"), {QStringLiteral("9")});
    }
    ~Installation() { qputenv("CORVANTA_ACCESS_CODE_FILE", savedUserFile); }

    // The database as the program keeps it: its values beside it, its verifier, a code enciphered
    // with them.
    void keptByTheProgram()
    {
        ASSERT_TRUE(writeCipherFile(beside, ours));
        ProgramSession::enrolAccessCode(session.db(), QStringLiteral("JOCAMPO"), QStringLiteral("1357"));
    }
    // A database whose code was kept before it kept a verifier, its values on a workstation only.
    void keptBeforeTheVerifier()
    {
        ProgramSession::enrolAccessCode(session.db(), QStringLiteral("JOCAMPO"), QStringLiteral("1357"), ours);
    }
    void replace(const QString& file, std::optional<CipherKey> values)
    {
        QFile::remove(file);
        if (values)
            ASSERT_TRUE(writeCipherFile(file, *values));
    }
    bool verifierKept() { return session.db().count(QStringLiteral("CLINICAL_AREA..tbAccessCodeCipher")) == 1; }
};

// What the workstation finds, what the second user's right code then gives, and what is left.
struct InstallationCase
{
    const char* name;
    std::function<void(Installation&)> arrange;
    // The files the sentence to whoever sets up the workstation names; none: no such sentence.
    std::function<QStringList(Installation&)> told;
    bool accepted;
    std::function<void(Installation&)> after;
    // The case sets the file beside the database and the user's apart, or sets the database file's
    // modes: a hospital on a server has neither.
    bool fileAlone = false;
};

TEST(AccessCodeInstallation, EveryWorkstationUsesTheDatabasesValuesOrSaysWhichFileIsWrong)
{
    const auto nothingMade = [](Installation& i) {
        EXPECT_FALSE(QFile::exists(i.beside));
        EXPECT_FALSE(QFile::exists(i.userFile));
    };
    const auto besideHoldsOurs = [](Installation& i) {
        EXPECT_EQ(readCipherFile(i.beside), i.ours);
        EXPECT_TRUE(i.verifierKept());
    };
    const auto none = [](Installation&) { return QStringList(); };
    const InstallationCase cases[] = {
        {"the values beside the database", [](Installation& i) { i.keptByTheProgram(); }, none, true, besideHoldsOurs},
        {"the file beside the database gone, the user's file holding the values",
         [](Installation& i) {
             i.keptByTheProgram();
             i.replace(i.beside, {});
             i.replace(i.userFile, i.ours);
         },
         none, true, [](Installation& i) { EXPECT_FALSE(QFile::exists(i.beside)); }, true},
        {"the file beside the database gone, no user's file",
         [](Installation& i) {
             i.keptByTheProgram();
             i.replace(i.beside, {});
         },
         [](Installation& i) { return QStringList{i.beside, i.named}; }, false, nothingMade},
        {"other values beside the database",
         [](Installation& i) {
             i.keptByTheProgram();
             i.replace(i.beside, i.other);
         },
         [](Installation& i) { return QStringList{i.beside, i.named}; }, false,
         [](Installation& i) { EXPECT_EQ(readCipherFile(i.beside), i.other); }},
        {"the file beside the database gone, other values in the user's file",
         [](Installation& i) {
             i.keptByTheProgram();
             i.replace(i.beside, {});
             i.replace(i.userFile, i.other);
         },
         [](Installation& i) { return QStringList{i.userFile, i.beside, i.named}; }, false,
         [](Installation& i) { EXPECT_FALSE(QFile::exists(i.beside)); }, true},
        {"a spoiled file beside the database",
         [](Installation& i) {
             i.keptByTheProgram();
             QFile f(i.beside);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("[Cipher]\nKey=QWERTY\n");
         },
         [](Installation& i) { return QStringList{i.beside}; }, false, [](Installation&) {}},
        // A database of an earlier version: the first code accepted makes the values it was
        // enciphered with the database's, for every other workstation to find beside it.
        {"a code kept before the verifier, the values in the user's file",
         [](Installation& i) {
             i.keptBeforeTheVerifier();
             i.replace(i.userFile, i.ours);
         },
         none, true, besideHoldsOurs},
        {"a code kept before the verifier, other values in the user's file",
         [](Installation& i) {
             i.keptBeforeTheVerifier();
             i.replace(i.userFile, i.other);
         },
         none, false,
         [](Installation& i) {
             EXPECT_FALSE(QFile::exists(i.beside));
             EXPECT_FALSE(i.verifierKept());
         },
         true},
        {"a code kept before the verifier, no values anywhere", [](Installation& i) { i.keptBeforeTheVerifier(); },
         [](Installation& i) { return QStringList{i.beside, i.named}; }, false,
         [](Installation& i) {
             EXPECT_FALSE(QFile::exists(i.beside));
             EXPECT_FALSE(QFile::exists(i.userFile));
             EXPECT_FALSE(i.verifierKept());
         }},
        // A database without codes takes the workstation's values, or fresh ones, for good.
        {"a new database, the values in the user's file", [](Installation& i) { i.replace(i.userFile, i.ours); }, none,
         false, besideHoldsOurs},
        {"a new database, no values anywhere", [](Installation&) {}, none, false,
         [](Installation& i) {
             const std::optional<CipherKey> fresh = readCipherFile(i.beside);
             ASSERT_TRUE(fresh.has_value());
             EXPECT_NE(*fresh, i.ours);
             EXPECT_TRUE(i.verifierKept());
             EXPECT_EQ(QFile::permissions(i.beside) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner);
             EXPECT_FALSE(QFile::exists(i.userFile));
         },
         true},
        // Workstations signed on to the system as users of one group, the database the group's to
        // write: each of them must read the values beside it, and nobody outside the group.
        {"a new database its group shares, no values anywhere",
         [](Installation& i) {
             QFile::setPermissions(i.database, QFile::permissions(i.database) | QFileDevice::ReadGroup
                                                   | QFileDevice::WriteGroup);
         },
         none, false,
         [](Installation& i) {
             EXPECT_EQ(QFile::permissions(i.beside) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
             EXPECT_TRUE(readCipherFile(i.beside, databaseCipherReaders(i.database)).has_value());
             EXPECT_TRUE(i.verifierKept());
         },
         true},
        // A database any user may write has no group to share its values with: made anyway, they
        // would be their maker's alone and lock every other workstation out.
        {"a new database any user may write, no values anywhere",
         [](Installation& i) { ASSERT_EQ(::chmod(QFile::encodeName(i.database).constData(), 0666), 0); },
         [](Installation& i) { return QStringList{i.beside, i.database, QStringLiteral("mode 0666")}; }, false,
         [](Installation& i) {
             EXPECT_FALSE(QFile::exists(i.beside));
             EXPECT_FALSE(i.verifierKept());
             EXPECT_TRUE(QDir(QFileInfo(i.beside).absolutePath()).entryList({QStringLiteral("*.part*")}).isEmpty());
         },
         true},
    };
    for (const InstallationCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fileAlone && onServer())
            continue;
        Installation installation;
        c.arrange(installation);
        frmTransaction_UserValidation dialog;
        AccessCodeTest::signIn(dialog, QStringLiteral("JOCAMPO"), QStringLiteral("1357"));
        EXPECT_EQ(ValidatedUser.ValidatedUserID, c.accepted ? QStringLiteral("JOCAMPO") : QString());
        const QStringList told = c.told(installation);
        const QStringList boxes = installation.session.boxes().texts();
        if (c.accepted) {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        } else {
            ASSERT_EQ(boxes.size(), 1);
            if (told.isEmpty()) {
                EXPECT_EQ(boxes[0], QStringLiteral("Unauthorized User for this department"));
            } else {
                EXPECT_NE(boxes[0], QStringLiteral("Unauthorized User for this department"));
                for (const QString& file : told)
                    EXPECT_TRUE(boxes[0].contains(file)) << boxes[0].toStdString() << " names " << file.toStdString();
            }
        }
        c.after(installation);
    }
}

// Runs `check` with a watchdog beside it that lets go of a reader held by a FIFO at `place` after a
// few seconds, so that a check which waits fails instead of hanging. True when it had to.
bool heldUp(const QString& place, const std::function<void()>& check)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool released = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        auto patience = std::chrono::seconds(5);
        while (!finished.wait_for(lock, patience, [&] { return done; })) {
            released = true;
            patience = std::chrono::seconds(1);
            struct stat st {};
            // Opened both ways, a FIFO waits for nobody and gives its reader an end.
            if (::lstat(QFile::encodeName(place).constData(), &st) == 0 && S_ISFIFO(st.st_mode)) {
                const int fd = ::open(QFile::encodeName(place).constData(), O_RDWR | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        }
    });
    check();
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
    return released;
}

// Something other than a file in a key file's place, in a folder other users may write: the first
// access-code check (on a new database it would write the values there) names the file and what
// stands there, writes, tightens and reads nothing through it, and does not wait on it. A device
// node is made only by root; without root the link to a device points at the system's own.
TEST(AccessCodeInstallation, WhatStandsInAKeyFilesPlaceIsNamedAndLeftAlone)
{
    const bool root = ::geteuid() == 0;
    struct Case
    {
        const char* name;
        bool usersFile;   // the user's file's place, beside a database whose own file is gone
        // Puts it at `place`, `other` being someone else's file and `device` a device; says what it is.
        std::function<QString(const QByteArray& place, const QString& other, const QString& device)> plant;
        bool needsRoot = false;
    };
    const auto linkTo = [](const QByteArray& place, const QString& target) {
        EXPECT_EQ(::symlink(QFile::encodeName(target).constData(), place.constData()), 0);
        return QStringLiteral("a link to ") + target;
    };
    const Case cases[] = {
        {"a dangling link", false,
         [&](const QByteArray& place, const QString& other, const QString&) {
             QFile::remove(other);
             return linkTo(place, other);
         }},
        {"a link to another file holding values", false,
         [&](const QByteArray& place, const QString& other, const QString&) { return linkTo(place, other); }},
        {"a link to a device", false,
         [&](const QByteArray& place, const QString&, const QString& device) { return linkTo(place, device); }},
        {"a device", false,
         [](const QByteArray& place, const QString&, const QString&) {
             EXPECT_EQ(::mknod(place.constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
             return QStringLiteral("a device");
         },
         true},
        {"a FIFO", false,
         [](const QByteArray& place, const QString&, const QString&) {
             EXPECT_EQ(::mkfifo(place.constData(), 0666), 0);
             return QStringLiteral("a FIFO");
         }},
        {"a folder", false,
         [](const QByteArray& place, const QString&, const QString&) {
             EXPECT_EQ(::mkdir(place.constData(), 0777), 0);
             ::chmod(place.constData(), 0777);
             return QStringLiteral("a folder");
         }},
        {"a second name of another file", false,
         [](const QByteArray& place, const QString& other, const QString&) {
             EXPECT_EQ(::link(QFile::encodeName(other).constData(), place.constData()), 0);
             return QStringLiteral("a second name of another file");
         }},
        {"the user's file a link to another file holding values", true,
         [&](const QByteArray& place, const QString& other, const QString&) { return linkTo(place, other); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root)
            continue;
        Installation i;
        if (c.usersFile) {
            i.keptByTheProgram();
            i.replace(i.beside, {});
        }
        const QString place = c.usersFile ? i.userFile : i.beside;
        const QString other = i.home.filePath(QStringLiteral("other.conf"));
        i.replace(other, i.ours);
        ASSERT_EQ(::chmod(QFile::encodeName(other).constData(), 0644), 0);
        QString device = QStringLiteral("/dev/null");
        if (root) {
            device = i.home.filePath(QStringLiteral("device"));
            ASSERT_EQ(::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        }
        const auto look = [](const QString& file) {
            struct stat st {};
            ::lstat(QFile::encodeName(file).constData(), &st);
            QFile f(file);
            const QByteArray content = S_ISREG(st.st_mode) && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            return std::tuple(st.st_mode, st.st_ino, content);
        };
        const QString stranger = c.plant(QFile::encodeName(place), other, device);
        const auto placeBefore = look(place), otherBefore = look(other), deviceBefore = look(device);

        frmTransaction_UserValidation dialog;
        EXPECT_FALSE(heldUp(place, [&] { AccessCodeTest::signIn(dialog, QStringLiteral("JOCAMPO"), QStringLiteral("1357")); }))
            << "the check waited on what stands there";
        EXPECT_EQ(i.session.boxes().texts().join(u'|').toStdString(),
                  QStringLiteral("The access-code settings %1 must be a file of their own, but %2 stands in their place: "
                                 "nothing is read or written through it.")
                      .arg(place, stranger)
                      .toStdString());
        EXPECT_TRUE(ValidatedUser.ValidatedUserID.isEmpty());
        EXPECT_EQ(look(place), placeBefore);
        EXPECT_EQ(look(other), otherBefore) << "another file, its content and mode";
        EXPECT_EQ(look(device), deviceBefore);
        EXPECT_EQ(i.verifierKept(), c.usersFile) << "the database keeps no values it could not keep beside it";
        EXPECT_TRUE(QDir(QFileInfo(i.beside).absolutePath()).entryList({QStringLiteral("*.part*")}, QDir::AllEntries | QDir::System).isEmpty());
    }
}

// A workstation, the program as it starts there with `home` as its home folder, saving a schedule
// sheet and a diet on `database` with JOCAMPO's code: the boxes it showed, one a line. `asUser` runs
// in the workstation's process before the program does (the user it runs as).
std::unique_ptr<QProcess> startWorkstation(const QString& database, const QString& home, std::function<void()> asUser = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("CORVANTA_ACCESS_CODE_FILE"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    auto workstation = std::make_unique<QProcess>();
    workstation->setProcessEnvironment(env);
    if (asUser)
        workstation->setChildProcessModifier(asUser);
    workstation->start(testPath(QStringLiteral("workstation")), {database, QStringLiteral("JOCAMPO"), QStringLiteral("1357")});
    return workstation;
}

// The boxes a workstation started showed, once it has ended by itself.
QString boxesOf(QProcess& workstation)
{
    EXPECT_TRUE(workstation.waitForFinished(180000));
    const QString boxes = QString::fromUtf8(workstation.readAllStandardError());
    EXPECT_EQ(workstation.exitStatus(), QProcess::NormalExit) << boxes.toStdString();
    EXPECT_EQ(workstation.exitCode(), 0) << boxes.toStdString();
    return boxes;
}

QString runWorkstation(const QString& database, const QString& home, std::function<void()> asUser = {})
{
    return boxesOf(*startWorkstation(database, home, std::move(asUser)));
}

// The same, both saves expected through, nothing refused.
void expectSaved(const QString& boxes)
{
    EXPECT_TRUE(boxes.contains(QStringLiteral("Successfully Saved!"))) << boxes.toStdString();
    EXPECT_FALSE(boxes.contains(QStringLiteral("Unauthorized"))) << boxes.toStdString();
    EXPECT_FALSE(boxes.contains(QStringLiteral("access-code settings"))) << boxes.toStdString();
}

void expectWorkstationSaves(const QString& database, const QString& home, std::function<void()> asUser = {})
{
    expectSaved(runWorkstation(database, home, std::move(asUser)));
}

// A workstation whose start is refused: the boxes it showed before it ended.
QString refusedBoxes(const QString& database, const QString& home, std::function<void()> asUser = {})
{
    const std::unique_ptr<QProcess> workstation = startWorkstation(database, home, std::move(asUser));
    EXPECT_TRUE(workstation->waitForFinished(180000));
    const QString boxes = QString::fromUtf8(workstation->readAllStandardError());
    EXPECT_EQ(workstation->exitCode(), 1) << boxes.toStdString();
    return boxes;
}

// Pastes, as root, the program's set-up a start's refusal printed (the command between "(" and ")."):
// the hospital's files given to root and the unit's group.
void pasteTheSetUp(const QString& boxes)
{
    const QString start = testPath(QStringLiteral("fixfile")) + QStringLiteral(" --set-up ");
    const qsizetype from = boxes.indexOf(start);
    ASSERT_GE(from, 0) << boxes.toStdString();
    const QString command = boxes.mid(from, boxes.indexOf(QStringLiteral(")."), from) - from);
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    ASSERT_TRUE(shell.waitForFinished(30000));
    ASSERT_EQ(shell.exitCode(), 0) << command.toStdString() << ": " << shell.readAllStandardError().toStdString();
}

// Runs a workstation as `user`, a member of `group` besides its own.
std::function<void()> asMemberOf(uid_t user, gid_t group)
{
    return [user, group] {
        const gid_t groups[] = {group};
        if (::setgroups(1, groups) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
            ::_exit(126);
    };
}

// The system's lists as the workstations' tests want them (in mounts of the test's own): two nurses,
// 61001 and 61002, members of the unit's group 61000, and 61009, a user outside it.
OwnLists unitLists()
{
    return OwnLists("wardnurse:x:61001:61001::/nonexistent:/usr/sbin/nologin\n"
                    "othernurse:x:61002:61002::/nonexistent:/usr/sbin/nologin\n"
                    "outsider:x:61009:61009::/nonexistent:/usr/sbin/nologin\n",
                    "hemounit:x:61000:wardnurse,othernurse\n");
}

// The demo hospital at `database` as a database of an earlier version leaves it: its codes kept
// before it kept a verifier, no file beside it. The values its codes were enciphered with.
CipherKey keptBeforeTheVerifier(const QString& database)
{
    CipherKey values;
    {
        std::unique_ptr<Connection> c = HospitalServer::prepare(database, true);
        const std::optional<CipherKey> made = readCipherFile(databaseCipherPath(database));
        EXPECT_TRUE(made.has_value());
        values = made.value_or(CipherKey{});
        c->exec(QStringLiteral("DELETE FROM CLINICAL_AREA..tbAccessCodeCipher"));
    }
    EXPECT_TRUE(QFile::remove(databaseCipherPath(database)));
    return values;
}

int savedSheets(const QString& database)
{
    auto c = Connection::open(database);
    return c->query(QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoNurseReport WHERE ValidatedBy = 'JOCAMPO'"))
        .Fields(0)
        .toInt();
}

bool verifierKept(const QString& database)
{
    auto c = Connection::open(database);
    return c->query(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbAccessCodeCipher")).Fields(0).toInt() == 1;
}

// Workstations signed on as two users of a group that is neither one's own, on a database the group
// may write, in a folder that gives a new file its maker's group: the key file the first workstation
// writes is the database's group's to read; the next start gives it to root with the set-up, and
// the second works with it. The database kept its codes before it kept a verifier, so the first code
// accepted writes the file; the values were on the first workstation only.
TEST(AccessCodeInstallation, TheKeyFileIsForTheDatabasesGroupWhateverItsWritersOwnGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "running workstations as other users takes root";
    constexpr gid_t kGroup = 61000;
    constexpr uid_t kUsers[2] = {61001, 61002};
    const OwnLists lists = unitLists();
    ASSERT_TRUE(lists.ready);
    QTemporaryDir shared;
    const QByteArray folder = QFile::encodeName(shared.path());
    ASSERT_EQ(::chown(folder.constData(), 0, kGroup), 0);
    ASSERT_EQ(::chmod(folder.constData(), 0770), 0);
    const QString database = shared.filePath(QStringLiteral("hospital.sqlite"));
    const QString beside = databaseCipherPath(database);
    const CipherKey values = keptBeforeTheVerifier(database);
    ASSERT_EQ(::chown(QFile::encodeName(database).constData(), 0, kGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(database).constData(), 0660), 0);

    QTemporaryDir homes[2];
    const QString firstUsersFile = homes[0].filePath(QStringLiteral(".config/Corvanta/AccessCode.conf"));
    ASSERT_TRUE(writeCipherFile(firstUsersFile, values));
    for (const QString& mine : {homes[0].filePath(QStringLiteral(".config")),
                                homes[0].filePath(QStringLiteral(".config/Corvanta")), firstUsersFile})
        ASSERT_EQ(::chown(QFile::encodeName(mine).constData(), kUsers[0], kUsers[0]), 0);
    for (int k = 0; k < 2; ++k)
        ASSERT_EQ(::chown(QFile::encodeName(homes[k].path()).constData(), kUsers[k], kUsers[k]), 0);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "the first workstation" : "the second workstation");
        if (k == 1) {
            // Written by the first workstation, the file is its user's: the next start prints the set-up,
            // which keeps what it holds and makes it root's, the unit's group's to read.
            const QString boxes = refusedBoxes(database, homes[k].path(), asMemberOf(kUsers[k], kGroup));
            EXPECT_TRUE(boxes.contains(QStringLiteral("its key file %1 belongs to wardnurse, group hemounit (mode 0640)")
                                           .arg(beside)))
                << boxes.toStdString();
            pasteTheSetUp(boxes);
            EXPECT_EQ(readCipherFile(beside, databaseCipherReaders(database)), values);
        }
        expectWorkstationSaves(database, homes[k].path(), asMemberOf(kUsers[k], kGroup));
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(beside).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_uid, k == 0 ? kUsers[0] : 0);
        EXPECT_EQ(st.st_gid, kGroup);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
    auto c = Connection::open(database);
    EXPECT_EQ(c->query(QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoNurseReport WHERE ValidatedBy = 'JOCAMPO'"))
                  .Fields(0).toInt(), 2);
    EXPECT_EQ(c->query(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseDiet WHERE PostedBy = 'JOCAMPO'")).Fields(0).toInt(),
              2);
    EXPECT_EQ(readCipherFile(beside, databaseCipherReaders(database)), values);
}

// Two workstations, each the program as it starts there with a home folder of its own, on one
// database file: the first makes the demo hospital, the second carries a user's file another
// installation left it. The second user's code is accepted on both, for a schedule sheet and a
// diet.
TEST(AccessCodeInstallation, TwoWorkstationsSaveWithTheSecondUsersCodeOnBoth)
{
    QTemporaryDir shared;
    const QString database = shared.filePath(QStringLiteral("hospital.sqlite"));
    QTemporaryDir homes[2];
    ASSERT_TRUE(writeCipherFile(homes[1].filePath(QStringLiteral(".config/Corvanta/AccessCode.conf")),
                                {QStringLiteral("ZZZZZZZZZZZZZ"), 0x11}));
    for (QTemporaryDir& home : homes) {
        SCOPED_TRACE(home.path().toStdString());
        expectWorkstationSaves(database, home.path());
    }
    auto c = Connection::open(database);
    EXPECT_EQ(c->query(QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoNurseReport WHERE ValidatedBy = 'JOCAMPO'"))
                  .Fields(0).toInt(), 2);
    EXPECT_EQ(c->query(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseDiet WHERE PostedBy = 'JOCAMPO'")).Fields(0).toInt(),
              2);
    EXPECT_TRUE(QFile::exists(databaseCipherPath(database)));
    EXPECT_FALSE(QFile::exists(homes[0].filePath(QStringLiteral(".config/Corvanta/AccessCode.conf"))))
        << "no workstation makes values of its own";
}


// A file's owner, group, mode and bytes, looked at without changing it.
struct FileState
{
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    QByteArray content;
    bool operator==(const FileState&) const = default;
};

FileState stateOf(const QString& file)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(file).constData(), &st) != 0)
        return {};
    QFile f(file);
    return {st.st_uid, st.st_gid, mode_t(st.st_mode & 07777), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray()};
}

// The unit's folder, beside a database its group shares (no one but root and the group may write it):
// root (or, where the folder gives its group to every new file, anyone of the group) may have put a
// file of anyone's in the key file's place before a workstation writes one. Whoever owns it, it came
// from root, a member or a former member: the start names it and prints the set-up, and nothing is
// read from it or stored meanwhile; pasted, the file is root's and the group's to read (0640), what it
// holds kept, and the workstation saves with its values. In a nurse's own folder, which no group
// shares, a file of someone else's is no installation's: it is refused, left as it was, the only
// command offered moving it aside. The database kept its codes before its verifier, so the first
// code accepted would make the values found the database's; the file holds those very values.
TEST(AccessCodeInstallation, AKeyFileIsTheInstallationsOnlyFromOneWhoMayWriteTheDatabaseAndKeptFromOthers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "running workstations as other users takes root";
    constexpr gid_t kGroup = 61000;
    constexpr uid_t kNurse = 61001, kOtherNurse = 61002, kOutsider = 61009;
    const OwnLists lists = unitLists();
    ASSERT_TRUE(lists.ready);
    struct Case
    {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
        const char* off;   // what the start says of it, %1 the file; none: refused at the access code
        mode_t folder = 0770;   // the unit's group's; set-group-ID: given to every new file
    };
    const Case cases[] = {
        {"an outsider's file, readable by all", kOutsider, kOutsider, 0644,
         "its key file %1 belongs to outsider, who is not of the group, group 61009 (mode 0644)"},
        {"an outsider's file, given the database's group by a folder that gives it to every new file", kOutsider,
         kGroup, 0640, "its key file %1 belongs to outsider, who is not of the group, group hemounit (mode 0640)", 02770},
        {"another nurse's file, readable by all", kOtherNurse, kGroup, 0644,
         "its key file %1 belongs to othernurse, group hemounit (mode 0644)"},
        {"another nurse's file, writable by all", kOtherNurse, kGroup, 0642,
         "its key file %1 belongs to othernurse, group hemounit (mode 0642)"},
        {"another nurse's file, for the group", kOtherNurse, kGroup, 0640,
         "its key file %1 belongs to othernurse, group hemounit (mode 0640)"},
        {"another nurse's file, writable by the group", kOtherNurse, kGroup, 0660,
         "its key file %1 belongs to othernurse, group hemounit (mode 0660)"},
        {"an outsider's file in the nurse's own folder", kOutsider, kOutsider, 0644, nullptr, 0700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir shared;
        const bool own = c.folder == 0700;
        const QString database = shared.filePath(QStringLiteral("hospital.sqlite"));
        const QString beside = databaseCipherPath(database);
        ASSERT_EQ(::chown(QFile::encodeName(shared.path()).constData(), 0, kGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), own ? 0770 : c.folder), 0);
        const CipherKey values = keptBeforeTheVerifier(database);
        if (own) {
            ASSERT_EQ(::chown(QFile::encodeName(shared.path()).constData(), kNurse, kNurse), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0700), 0);
            for (const char* suffix : {"", "-wal", "-shm"})
                ASSERT_EQ(::chown(QFile::encodeName(database + QLatin1String(suffix)).constData(), kNurse, kNurse), 0);
        }
        ASSERT_TRUE(writeCipherFile(beside, values));
        ASSERT_EQ(::chown(QFile::encodeName(beside).constData(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(beside).constData(), c.mode), 0);
        const FileState planted = stateOf(beside);
        QTemporaryDir home;
        ASSERT_EQ(::chown(QFile::encodeName(home.path()).constData(), kNurse, kNurse), 0);

        if (c.off) {
            const QString boxes = refusedBoxes(database, home.path(), asMemberOf(kNurse, kGroup));
            EXPECT_TRUE(boxes.contains(QString::fromLatin1(c.off).arg(beside))) << boxes.toStdString();
            EXPECT_FALSE(boxes.contains(QStringLiteral("--set-aside"))) << boxes.toStdString();
            EXPECT_EQ(stateOf(beside), planted);
            EXPECT_FALSE(verifierKept(database));
            pasteTheSetUp(boxes);
            const FileState given = stateOf(beside);
            EXPECT_EQ(std::tuple(given.owner, given.group, given.mode, given.content),
                      std::tuple(uid_t(0), kGroup, mode_t(0640), planted.content));
            expectWorkstationSaves(database, home.path(), asMemberOf(kNurse, kGroup));
            EXPECT_TRUE(verifierKept(database));
            EXPECT_EQ(savedSheets(database), 1);
            continue;
        }
        const QString boxes = runWorkstation(database, home.path(), asMemberOf(kNurse, kGroup));
        EXPECT_EQ(stateOf(beside), planted);
        EXPECT_EQ(QDir(shared.path()).entryList({QStringLiteral("*.part*")}, QDir::AllEntries | QDir::System), QStringList());
        EXPECT_TRUE(boxes.contains(QStringLiteral("The access-code settings %1 belong to outsider, who may not write the "
                                                  "hospital database %2: nothing is read from them")
                                       .arg(beside, database)))
            << boxes.toStdString();
        EXPECT_TRUE(boxes.contains(
            QStringLiteral("The administrator must move them aside to a name of their own, %1.set-aside-").arg(beside)))
            << boxes.toStdString();
        EXPECT_FALSE(boxes.contains(QStringLiteral("--owner"))) << boxes.toStdString();
        EXPECT_FALSE(boxes.contains(QStringLiteral("Successfully Saved!"))) << boxes.toStdString();
        EXPECT_FALSE(verifierKept(database));
        EXPECT_EQ(savedSheets(database), 0);
    }
}

// The key file a nurse since removed from the group left in the unit's folder: it came from her
// while she was a member, so the start prints the set-up, which gives it to root with what it holds,
// never sets it aside. With the database's own values the workstation then works with it; with
// another's (what she left was not the installation's), the check says so and nothing is saved.
TEST(AccessCodeInstallation, AKeyFileLeftByAFormerMemberIsGivenToRootWithWhatItHolds)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "running workstations as other users takes root";
    constexpr gid_t kGroup = 61000;
    constexpr uid_t kNurse = 61001, kFormerMember = 61009;
    const OwnLists lists = unitLists();
    ASSERT_TRUE(lists.ready);
    for (const bool databasesValues : {true, false}) {
        SCOPED_TRACE(databasesValues ? "the database's own values" : "values of another's");
        QTemporaryDir shared;
        ASSERT_EQ(::chown(QFile::encodeName(shared.path()).constData(), 0, kGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 02770), 0);
        const QString database = shared.filePath(QStringLiteral("hospital.sqlite"));
        const QString beside = databaseCipherPath(database);
        HospitalServer::prepare(database, true).reset();
        ASSERT_TRUE(verifierKept(database));
        if (!databasesValues) {
            ASSERT_TRUE(QFile::remove(beside));
            ASSERT_TRUE(writeCipherFile(beside, {QStringLiteral("ZZZZZZZZZZZZZ"), 0x11}));
        }
        ASSERT_EQ(::chown(QFile::encodeName(beside).constData(), kFormerMember, kGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(beside).constData(), 0640), 0);
        const FileState left = stateOf(beside);
        QTemporaryDir home;
        ASSERT_EQ(::chown(QFile::encodeName(home.path()).constData(), kNurse, kNurse), 0);

        const QString boxes = refusedBoxes(database, home.path(), asMemberOf(kNurse, kGroup));
        EXPECT_TRUE(boxes.contains(QStringLiteral("its key file %1 belongs to outsider, who is not of the group, group "
                                                  "hemounit (mode 0640)")
                                       .arg(beside)))
            << boxes.toStdString();
        EXPECT_FALSE(boxes.contains(QStringLiteral("--set-aside"))) << boxes.toStdString();
        pasteTheSetUp(boxes);
        const FileState kept = stateOf(beside);
        EXPECT_EQ(std::tuple(kept.owner, kept.group, kept.mode, kept.content), std::tuple(0u, kGroup, 0640u, left.content));
        EXPECT_TRUE(QDir(shared.path()).entryList({QStringLiteral("*.set-aside-*")}, QDir::Files).isEmpty());

        const QString after = runWorkstation(database, home.path(), asMemberOf(kNurse, kGroup));
        if (databasesValues) {
            expectSaved(after);
            EXPECT_EQ(savedSheets(database), 1);
        } else {
            EXPECT_TRUE(after.contains(QStringLiteral("are not the ones the access codes of the hospital database")))
                << after.toStdString();
            EXPECT_EQ(savedSheets(database), 0);
        }
    }
}

// A write killed between writing the key file's part and naming it leaves the part, holding the
// key, beside the database: the next check removes it. A part a live write holds, and another
// user's, are left to them.
TEST(AccessCodeInstallation, TheNextCheckRemovesTheKeyFilePartsAKilledWriteLeft)
{
    Installation i;
    i.keptByTheProgram();
    const QString killed = i.beside + QStringLiteral(".part1234567");
    const QString writing = i.beside + QStringLiteral(".part2345678");
    const QString someoneElses = i.beside + QStringLiteral(".part3456789");
    for (const QString& part : {killed, writing, someoneElses}) {
        QFile f(part);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Cipher]\nKey=QWERTYUIOPASD\nStartValue=5A\n");
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(part).constData(), 0600), 0);
    }
    const bool root = ::geteuid() == 0;
    if (root)
        ASSERT_EQ(::chown(QFile::encodeName(someoneElses).constData(), 61009, 61009), 0);
    QFile held(writing);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);

    frmTransaction_UserValidation dialog;
    AccessCodeTest::signIn(dialog, QStringLiteral("JOCAMPO"), QStringLiteral("1357"));
    EXPECT_EQ(ValidatedUser.ValidatedUserID, QStringLiteral("JOCAMPO"));
    EXPECT_FALSE(QFile::exists(killed));
    EXPECT_TRUE(QFile::exists(writing));
    if (root)
        EXPECT_TRUE(QFile::exists(someoneElses));
    EXPECT_EQ(readCipherFile(i.beside), i.ours);
}

// The database named through a link in one workstation's setting and by its own path in another's:
// both find the one key file, beside the database file itself. The database kept its codes before
// its verifier and the values were on the first workstation only, so the first code accepted
// writes the file. A file an earlier version left beside the link is named where it is told missing.
TEST(AccessCodeInstallation, TheKeyFileIsBesideTheDatabaseFileHoweverAWorkstationNamesIt)
{
    QTemporaryDir real, links;
    const QString database = real.filePath(QStringLiteral("hospital.sqlite"));
    const QString link = links.filePath(QStringLiteral("hospital.sqlite"));
    const CipherKey values = keptBeforeTheVerifier(database);
    ASSERT_TRUE(QFile::link(database, link));
    QTemporaryDir homes[2];
    ASSERT_TRUE(writeCipherFile(homes[0].filePath(QStringLiteral(".config/Corvanta/AccessCode.conf")), values));
    {
        SCOPED_TRACE("the workstation naming the link");
        expectWorkstationSaves(link, homes[0].path());
    }
    const QString beside = database + QStringLiteral(".AccessCode.conf");
    EXPECT_EQ(databaseCipherPath(link), beside);
    EXPECT_EQ(readCipherFile(beside), values);
    EXPECT_FALSE(QFileInfo::exists(link + QStringLiteral(".AccessCode.conf")));
    {
        SCOPED_TRACE("the workstation naming the database file");
        expectWorkstationSaves(database, homes[1].path());
    }
    EXPECT_EQ(savedSheets(database), 2);

    ASSERT_TRUE(QFile::rename(beside, link + QStringLiteral(".AccessCode.conf")));
    const QString boxes = runWorkstation(link, homes[1].path());
    EXPECT_TRUE(boxes.contains(QStringLiteral("The file %1 beside the link %2 is not read: move it to %3.")
                                   .arg(link + QStringLiteral(".AccessCode.conf"), link, beside)))
        << boxes.toStdString();
}


// A tmpfs of its own at `folder`, gone with the test.
struct OwnDisk
{
    QByteArray folder;
    bool mounted;
    OwnDisk(const QString& at, const char* options)
        : folder(QFile::encodeName(at)), mounted(::mount("tmpfs", folder.constData(), "tmpfs", 0, options) == 0)
    {
    }
    ~OwnDisk()
    {
        if (mounted)
            ::umount2(folder.constData(), MNT_DETACH);
    }
};

// Fills the disk under `folder` to its last byte.
void fill(const QString& folder)
{
    QFile filler(folder + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    for (int i = 0; filler.write("x", 1) == 1 && filler.flush() && i < 4096; ++i) {
    }
}

// The first code accepted on a database that kept its codes before its verifier writes the key
// file beside it; on a full disk the workstation says which folder and why, keeps no verifier for
// values it could not put there, and leaves no part behind. The database stays writable: the test
// holds it open, its log grown and started over, so that the workstation's own writes go where the
// log already has room. (A folder the workstation may not write at all stops the program at its
// start, before any access code.)
TEST(AccessCodeInstallation, AKeyFileOnAFullDiskSaysTheFolderIsFull)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a disk of its own takes root";
    QTemporaryDir top;
    const QString folder = top.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Root's alone to write, as a database's folder must be: a new tmpfs is every user's (1777).
    OwnDisk disk(folder, "size=16m,mode=0755");
    if (!disk.mounted)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString database = folder + QStringLiteral("/hospital.sqlite");
    const QString beside = databaseCipherPath(database);
    const CipherKey values = keptBeforeTheVerifier(database);
    std::unique_ptr<Connection> held = Connection::open(database);
    held->exec(QStringLiteral("CREATE TABLE LogRoom (x BLOB)"));
    held->exec(QStringLiteral("INSERT INTO LogRoom VALUES (zeroblob(2000000))"));
    held->exec(QStringLiteral("DROP TABLE LogRoom"));
    held->query(QStringLiteral("PRAGMA wal_checkpoint(RESTART)"));
    fill(folder);
    QTemporaryDir home;
    ASSERT_TRUE(writeCipherFile(home.filePath(QStringLiteral(".config/Corvanta/AccessCode.conf")), values));

    const QString boxes = runWorkstation(database, home.path());
    EXPECT_TRUE(boxes.contains(
        QStringLiteral("Cannot write the access-code settings %1: the disk of the folder %2 is full.").arg(beside, folder)))
        << boxes.toStdString();
    EXPECT_FALSE(QFileInfo::exists(beside));
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.part*")}, QDir::AllEntries | QDir::System), QStringList());
    EXPECT_EQ(held->query(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbAccessCodeCipher")).Fields(0).toInt(), 0);
}

// The shared set-up the README gives: a folder of the unit's group that others may not write, the
// program's set-up making the database, the files its log is kept in and its key file, root's and the
// group's. Two workstations signed on as users the system's lists put in that group (only the lists
// make a member), work on it in turn and at once, the first start filling the new database, and one
// is killed at work: every start after it opens the database and vouches with the key the set-up
// made, whether the folder gives its group to new files or not, and every file of the hospital's
// stays root's and the group's, whoever worked on it.
TEST(AccessCodeInstallation, UsersOfTheDatabasesGroupWorkOnItAtOnceWhoeverOpenedItFirstKilledOrNot)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "running workstations as other users takes root";
    constexpr gid_t kGroup = 61020;
    constexpr uid_t kFirst = 61021, kSecond = 61022;
    const OwnLists lists("firstnurse:x:61021:61020::/nonexistent:/usr/sbin/nologin\n"
                         "secondnurse:x:61022:61020::/nonexistent:/usr/sbin/nologin\n",
                         {});
    ASSERT_TRUE(lists.ready);
    struct Case
    {
        const char* name;
        mode_t folderMode;
    };
    const Case cases[] = {
        {"a folder of the group", 0775},
        {"a folder that gives its group to new files", 02775},
        {"a folder only the group may enter", 0770},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir shared;
        const QByteArray folder = QFile::encodeName(shared.path());
        ASSERT_EQ(::chown(folder.constData(), 0, kGroup), 0);
        ASSERT_EQ(::chmod(folder.constData(), c.folderMode), 0);
        const QString database = shared.filePath(QStringLiteral("hospital.sqlite"));
        const QString beside = databaseCipherPath(database);
        QTemporaryDir homes[2];
        const uid_t users[2] = {kFirst, kSecond};
        for (int k = 0; k < 2; ++k)
            ASSERT_EQ(::chown(QFile::encodeName(homes[k].path()).constData(), users[k], users[k]), 0);
        const auto as = [&](int k) { return asMemberOf(users[k], kGroup); };
        QProcess setUp;
        setUp.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), FileFix::setUpCommand(database, QStringLiteral("61020"))});
        ASSERT_TRUE(setUp.waitForFinished(30000));
        ASSERT_EQ(setUp.exitCode(), 0) << setUp.readAllStandardError().toStdString();
        const FileState keyMade = stateOf(beside);

        expectWorkstationSaves(database, homes[0].path(), as(0));
        const FileState made = stateOf(database);
        EXPECT_EQ(std::tuple(made.owner, made.group, made.mode), std::tuple(uid_t(0), kGroup, mode_t(0660)));
        const FileState key = stateOf(beside);
        EXPECT_EQ(std::tuple(key.owner, key.group, key.mode), std::tuple(uid_t(0), kGroup, mode_t(0640)));
        EXPECT_EQ(key, keyMade) << "the key the set-up made";

        {
            SCOPED_TRACE("the first workstation killed at work");
            const std::unique_ptr<QProcess> killed = startWorkstation(database, homes[0].path(), as(0));
            ASSERT_TRUE(killed->waitForStarted());
            QElapsedTimer waited;
            waited.start();
            while (QFileInfo(database + QStringLiteral("-wal")).size() == 0 && waited.elapsed() < 120000
                   && !killed->waitForFinished(10)) {
            }
            ASSERT_FALSE(killed->waitForFinished(300)) << "it ended before it was killed";
            ::kill(pid_t(killed->processId()), SIGKILL);
            killed->waitForFinished();
        }
        for (const char* left : {"-wal", "-shm"}) {
            const FileState state = stateOf(database + QLatin1String(left));
            EXPECT_EQ(std::tuple(state.owner, state.group, state.mode), std::tuple(uid_t(0), kGroup, mode_t(0660))) << left;
        }

        const std::unique_ptr<QProcess> second = startWorkstation(database, homes[1].path(), as(1));
        const std::unique_ptr<QProcess> first = startWorkstation(database, homes[0].path(), as(0));
        {
            SCOPED_TRACE("the second user's workstation");
            expectSaved(boxesOf(*second));
        }
        {
            SCOPED_TRACE("the first user's again, at the same time");
            expectSaved(boxesOf(*first));
        }
        EXPECT_EQ(stateOf(beside), key) << "the key the set-up made";
        EXPECT_GE(savedSheets(database), 3);
        auto check = Connection::open(database);
        EXPECT_EQ(check->query(QStringLiteral("PRAGMA integrity_check")).text(0), QStringLiteral("ok"));
    }
}

} // namespace
