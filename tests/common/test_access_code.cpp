#include "base/modEncryption.h"
#include "common/frmTransaction_UserValidation.h"
#include "platform/server/ServerTrace.h"
#include "shared/modGlobals.h"
#include "support/ProgramSession.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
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
        CipherKey other = InstallationCipher();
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
                                       Crypt_Text(QStringLiteral("E"), InstallationCipher(), QStringLiteral("1357"))}));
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

} // namespace
