#include "platform/components/clsKeyFilter.h"
#include "platform/components/clsSignedOn.h"
#include "platform/components/frmSignOn.h"
#include "base/DbError.h"
#include "support/MessageScript.h"
#include "support/ProgramSession.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct SignOnCase
{
    const char* name;
    const char* user;
    const char* password;
    QString refusal;  // empty: accepted
};

class SignOn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgramSession::addUser(db, "NURSE", "right horse", {"9", "LB"}, "E-100");
        ProgramSession::addUser(db, "CLERK", "right horse", {"LB"}, "E-200");
        db.exec("UPDATE Password..tbPasswordUser SET Active = 0 WHERE UserID = 'CLERK'");
        ProgramSession::addUser(db, "BILLING", "right horse", {"BI"}, "E-300");
    }
    TestDatabase db;
};

TEST_F(SignOn, AcceptsOnlyAKnownUserWithTheRightPasswordAndTheDepartment)
{
    const SignOnCase cases[] = {
        {"accepted", "NURSE", "right horse", {}},
        {"user name in other case", "nurse", "right horse", {}},
        {"wrong password", "NURSE", "wrong horse", clsSignedOn::kInvalidCredentials},
        {"password in other case", "NURSE", "RIGHT HORSE", clsSignedOn::kInvalidCredentials},
        {"unknown user", "NOBODY", "right horse", clsSignedOn::kInvalidCredentials},
        {"inactive user", "CLERK", "right horse", clsSignedOn::kInvalidCredentials},
        {"no access to the department", "BILLING", "right horse", clsSignedOn::kNoDepartmentAccess},
        {"apostrophe in the user name", "NURSE' --", "right horse", clsSignedOn::kInvalidCredentials},
    };
    for (const auto& c : cases) {
        clsSignedOn component(db.path());
        component.setPasswordDeptCode("9");
        EXPECT_EQ(component.signOn(c.user, c.password), c.refusal) << c.name;
        EXPECT_EQ(component.Connected(), c.refusal.isEmpty()) << c.name;
        if (component.Connected()) {
            EXPECT_EQ(component.EmployeeCode(), "E-100");
            EXPECT_EQ(component.employeename(), "DELA CRUZ, MARIA SANTOS");
            EXPECT_TRUE(component.ServerPassword().isEmpty());
            EXPECT_FALSE(component.SQLConnection().ConnectionString().isEmpty());
        } else {
            EXPECT_THROW(component.SQLConnection(), DbError) << c.name;
        }
    }
}

TEST_F(SignOn, TheConnectionIsTheSameObjectAtEveryRead)
{
    clsSignedOn component(db.path());
    component.setPasswordDeptCode("9");
    ASSERT_TRUE(component.signOn("NURSE", "right horse").isEmpty());
    EXPECT_EQ(&component.SQLConnection(), &component.SQLConnection());
    EXPECT_FALSE(component.SQLConnection().ConnectionString().contains("right horse"));
}

TEST_F(SignOn, DialogRefusesClearsThePasswordAndClosesAfterThreeTries)
{
    MessageScript boxes;
    clsSignedOn component(db.path());
    component.setPasswordDeptCode("9");
    int result = -1;
    boxes.onDialog([&](QDialog* dialog) {
        auto* user = dialog->findChild<QLineEdit*>("txtUserID");
        auto* password = dialog->findChild<QLineEdit*>("txtPassword");
        auto* ok = dialog->findChild<QPushButton*>("cmdOK");
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        for (int i = 0; i < frmSignOn::kMaxAttempts; ++i) {
            QTest::keyClicks(user, "NURSE");
            QTest::keyClicks(password, "guess");
            ok->click();
            EXPECT_TRUE(password->text().isEmpty());
            user->clear();
        }
        result = dialog->result();
        return result;
    });
    component.ShowMain();
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(component.Connected());
    ASSERT_EQ(boxes.boxes().size(), 3u);
    EXPECT_EQ(boxes.last().text, clsSignedOn::kInvalidCredentials);
    EXPECT_FALSE(boxes.last().text.contains("guess"));
}

TEST_F(SignOn, DialogAcceptsTheRightUser)
{
    MessageScript boxes;
    clsSignedOn component(db.path());
    component.setPasswordDeptCode("9");
    boxes.onDialog([&](QDialog* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>("txtUserID"), "NURSE");
        QTest::keyClicks(dialog->findChild<QLineEdit*>("txtPassword"), "right horse");
        dialog->findChild<QPushButton*>("cmdOK")->click();
        return dialog->result();
    });
    component.ShowMain();
    EXPECT_TRUE(component.Connected());
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(KeyFilter, UpperCasesLettersAndTestsDigits)
{
    clsKeyFilter filter;
    EXPECT_EQ(filter.AllUppers('a'), 'A');
    EXPECT_EQ(filter.AllUppers('Z'), 'Z');
    EXPECT_EQ(filter.AllUppers('5'), '5');
    EXPECT_EQ(filter.AllUppers(0xF1), 0xD1);  // n with tilde
    EXPECT_EQ(filter.AllUppers(8), 8);
    EXPECT_TRUE(filter.IsNumber('0'));
    EXPECT_TRUE(filter.IsNumber('9'));
    EXPECT_FALSE(filter.IsNumber('a'));
    EXPECT_FALSE(filter.IsNumber('.'));
}

} // namespace
