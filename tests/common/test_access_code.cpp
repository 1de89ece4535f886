#include "base/modEncryption.h"
#include "common/frmTransaction_UserValidation.h"
#include "platform/server/AccessCodes.h"
#include "platform/server/ServerTrace.h"
#include "shared/modGlobals.h"
#include "support/ProgramSession.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include "support/TestPaths.h"
#include <gtest/gtest.h>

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
// installation's beside the database and the user's own.
struct Installation
{
    ProgramSession session;
    QTemporaryDir home;
    QByteArray savedUserFile = qgetenv("CORVANTA_ACCESS_CODE_FILE");
    QString database = session.db().path();
    QString beside = databaseCipherPath(database);
    QString userFile = home.filePath(QStringLiteral("AccessCode.conf"));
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
         none, true, [](Installation& i) { EXPECT_FALSE(QFile::exists(i.beside)); }},
        {"the file beside the database gone, no user's file",
         [](Installation& i) {
             i.keptByTheProgram();
             i.replace(i.beside, {});
         },
         [](Installation& i) { return QStringList{i.beside, i.database}; }, false, nothingMade},
        {"other values beside the database",
         [](Installation& i) {
             i.keptByTheProgram();
             i.replace(i.beside, i.other);
         },
         [](Installation& i) { return QStringList{i.beside, i.database}; }, false,
         [](Installation& i) { EXPECT_EQ(readCipherFile(i.beside), i.other); }},
        {"the file beside the database gone, other values in the user's file",
         [](Installation& i) {
             i.keptByTheProgram();
             i.replace(i.beside, {});
             i.replace(i.userFile, i.other);
         },
         [](Installation& i) { return QStringList{i.userFile, i.beside, i.database}; }, false,
         [](Installation& i) { EXPECT_FALSE(QFile::exists(i.beside)); }},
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
         }},
        {"a code kept before the verifier, no values anywhere", [](Installation& i) { i.keptBeforeTheVerifier(); },
         [](Installation& i) { return QStringList{i.beside, i.database}; }, false,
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
         }},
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
             EXPECT_TRUE(readCipherFile(i.beside, CipherReaders::OwnerAndGroup).has_value());
             EXPECT_TRUE(i.verifierKept());
         }},
    };
    for (const InstallationCase& c : cases) {
        SCOPED_TRACE(c.name);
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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("CORVANTA_ACCESS_CODE_FILE"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        QProcess workstation;
        workstation.setProcessEnvironment(env);
        workstation.start(testPath(QStringLiteral("workstation")),
                          {database, QStringLiteral("JOCAMPO"), QStringLiteral("1357")});
        ASSERT_TRUE(workstation.waitForFinished(180000));
        const QString boxes = QString::fromUtf8(workstation.readAllStandardError());
        EXPECT_EQ(workstation.exitCode(), 0) << boxes.toStdString();
        EXPECT_TRUE(boxes.contains(QStringLiteral("Successfully Saved!"))) << boxes.toStdString();
        EXPECT_FALSE(boxes.contains(QStringLiteral("Unauthorized"))) << boxes.toStdString();
        EXPECT_FALSE(boxes.contains(QStringLiteral("access-code settings"))) << boxes.toStdString();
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

} // namespace
