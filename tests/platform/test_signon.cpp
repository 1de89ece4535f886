#include "platform/components/clsKeyFilter.h"
#include "platform/components/clsSignedOn.h"
#include "platform/components/frmSignOn.h"
#include "base/DbError.h"
#include "platform/server/HospitalServer.h"
#include "platform/server/ServerClock.h"
#include "support/MessageScript.h"
#include "support/ProgramSession.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include "support/TestPaths.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The sign-on dialog, when it shows, is typed into as a user would and OK is clicked.
void typeSignOn(MessageScript& boxes, const QString& user, const QString& password)
{
    boxes.onDialog([user, password](QDialog* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>("txtUserID"), user);
        QTest::keyClicks(dialog->findChild<QLineEdit*>("txtPassword"), password);
        dialog->findChild<QPushButton*>("cmdOK")->click();
        return dialog->result();
    });
}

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
        {"no access to the department, as a wrong password", "BILLING", "right horse", clsSignedOn::kInvalidCredentials},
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
    // The refusals that leave a try ask her to try again; the last says the program closes.
    EXPECT_EQ(boxes.texts().join(u'|').toStdString(),
              QStringList({clsSignedOn::kInvalidCredentials, clsSignedOn::kInvalidCredentials, frmSignOn::kLastTryRefused})
                  .join(u'|')
                  .toStdString());
    EXPECT_FALSE(boxes.last().text.contains("try again")) << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.contains("program will now close")) << boxes.last().text.toStdString();
    EXPECT_FALSE(boxes.texts().join(u' ').contains("guess"));
}

// OK (or Enter) with a box left empty is no try: the dialog asks for what is missing, puts the
// keyboard there, checks nothing and counts nothing; the nurse still has her three tries.
TEST_F(SignOn, AnEmptyBoxIsNoTry)
{
    const struct
    {
        const char* what;
        const char* user;
        const char* password;
        QString asked;
        const char* keyboard;
    } empties[] = {
        {"Enter before the password was typed", "NURSE", "", frmSignOn::kTypePassword, "txtPassword"},
        {"no user name", "", "guess", frmSignOn::kTypeUserName, "txtUserID"},
        {"a user name of blanks", "   ", "guess", frmSignOn::kTypeUserName, "txtUserID"},
    };
    MessageScript boxes;
    clsSignedOn component(db.path());
    component.setPasswordDeptCode("9");
    boxes.onDialog([&](QDialog* dialog) {
        auto* user = dialog->findChild<QLineEdit*>("txtUserID");
        auto* password = dialog->findChild<QLineEdit*>("txtPassword");
        auto* ok = dialog->findChild<QPushButton*>("cmdOK");
        dialog->show();
        for (const auto& empty : empties) {
            SCOPED_TRACE(empty.what);
            boxes.clear();
            user->setText(empty.user);
            password->setText(empty.password);
            ok->click();
            EXPECT_EQ(boxes.texts().join(u'|').toStdString(), empty.asked.toStdString());
            EXPECT_EQ((dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString()).toStdString(),
                      empty.keyboard);
            EXPECT_TRUE(dialog->isVisible()) << "the dialog stays";
        }
        EXPECT_EQ(db.count("Password..tbSignOnFailure"), 0) << "nothing was tried";
        // Her three tries, the last refused with the closing words.
        boxes.clear();
        for (int i = 0; i < frmSignOn::kMaxAttempts; ++i) {
            EXPECT_TRUE(dialog->isVisible()) << "try " << i + 1;
            user->setText("NURSE");
            password->setText("guess");
            ok->click();
        }
        EXPECT_EQ(boxes.texts().join(u'|').toStdString(),
                  QStringList({clsSignedOn::kInvalidCredentials, clsSignedOn::kInvalidCredentials,
                               frmSignOn::kLastTryRefused})
                      .join(u'|')
                      .toStdString());
        return dialog->result();
    });
    component.ShowMain();
    EXPECT_FALSE(component.Connected());
    EXPECT_EQ(db.count("Password..tbSignOnFailure", "UserID = 'NURSE'"), frmSignOn::kMaxAttempts);
}

TEST_F(SignOn, DialogAcceptsTheRightUser)
{
    MessageScript boxes;
    clsSignedOn component(db.path());
    component.setPasswordDeptCode("9");
    typeSignOn(boxes, "NURSE", "right horse");
    component.ShowMain();
    EXPECT_TRUE(component.Connected());
    EXPECT_TRUE(boxes.boxes().empty());
}

// The cost settings of an Argon2id hash: "$argon2id$v=19$m=65536,t=2,p=1".
QByteArray costOf(const QByteArray& hash) { return hash.left(hash.lastIndexOf('$', hash.lastIndexOf('$') - 1)); }

TEST(SignOnWork, TheFirstTryCostsTheSameForAnUnknownAndAKnownUser)
{
    TestDatabase db;
    // A user as the tool stores one: hashed with the program's own settings.
    clsSignedOn::addUser(db.path(), {"NURSE", "E-100", "DELA CRUZ", "MARIA", "", {"9"}}, "right horse");
    struct Try
    {
        const char* name;
        const char* user;
        const char* password;
    };
    const Try tries[] = {{"unknown user", "NOBODY", "right horse"},
                         {"known user, wrong password", "NURSE", "wrong horse"},
                         {"known user, right password", "NURSE", "right horse"}};
    std::vector<QByteArray> costs;
    for (const Try& t : tries) {
        // Each try is the first of a fresh component, as at a program's start.
        clsSignedOn component(db.path());
        component.setPasswordDeptCode("9");
        std::vector<QByteArray> verified;
        clsSignedOn::setVerificationHook([&](const QByteArray& hash) { verified.push_back(hash); });
        component.signOn(t.user, t.password);
        clsSignedOn::setVerificationHook({});
        ASSERT_EQ(verified.size(), 1u) << t.name;
        costs.push_back(costOf(verified[0]));
    }
    EXPECT_EQ(costs[0], costOf(clsSignedOn::hashPassword("anything").toUtf8()));
    EXPECT_EQ(costs[0], costs[1]);
    EXPECT_EQ(costs[1], costs[2]);
}

class LockOut : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgramSession::addUser(db, "NURSE", "right horse", {"9"}, "E-100");
        ServerClock::setFixed(start);
    }
    void TearDown() override { ServerClock::reset(); }
    // A try from a workstation of its own (its own connection to the one file).
    QString tryOn(const QString& user, const QString& password)
    {
        clsSignedOn workstation(db.path());
        workstation.setPasswordDeptCode("9");
        return workstation.signOn(user, password);
    }
    void at(int seconds) { ServerClock::setFixed(start.addSecs(seconds)); }

    TestDatabase db;
    const QDateTime start{QDate(2024, 5, 6), QTime(8, 0)};
};

TEST_F(LockOut, FiveFailuresLockTheNameForFifteenMinutesOnEveryWorkstation)
{
    for (int i = 0; i < clsSignedOn::kLockOutFailures; ++i) {
        at(i * 60);
        EXPECT_EQ(tryOn("nurse", "guess"), clsSignedOn::kInvalidCredentials);
    }
    // The fifth failure was at 08:04; the right password is refused, in the same words, until 08:19.
    at(4 * 60 + 1);
    EXPECT_EQ(tryOn("NURSE", "right horse"), clsSignedOn::kInvalidCredentials);
    at(4 * 60 + 15 * 60 - 1);
    EXPECT_EQ(tryOn("NURSE", "right horse"), clsSignedOn::kInvalidCredentials);
    at(4 * 60 + 15 * 60);
    EXPECT_EQ(tryOn("NURSE", "right horse"), QString());
    // A sign-on clears the count.
    for (int i = 0; i < clsSignedOn::kLockOutFailures - 1; ++i)
        EXPECT_EQ(tryOn("NURSE", "guess"), clsSignedOn::kInvalidCredentials);
    EXPECT_EQ(tryOn("NURSE", "right horse"), QString());
}

TEST_F(LockOut, FailuresSpreadBeyondTheWindowDoNotLock)
{
    for (int i = 0; i < clsSignedOn::kLockOutFailures; ++i) {
        at(i * 4 * 60);  // the first and the fifth are sixteen minutes apart
        EXPECT_EQ(tryOn("NURSE", "guess"), clsSignedOn::kInvalidCredentials);
    }
    EXPECT_EQ(tryOn("NURSE", "right horse"), QString());
}

TEST_F(LockOut, AnUnknownNameIsCountedAlikeAndOtherNamesAreNotLocked)
{
    for (int i = 0; i < clsSignedOn::kLockOutFailures; ++i)
        EXPECT_EQ(tryOn("NOBODY", "guess"), clsSignedOn::kInvalidCredentials);
    EXPECT_EQ(db.count("Password..tbSignOnFailure", "UserID = 'NOBODY'"), clsSignedOn::kLockOutFailures);
    EXPECT_EQ(tryOn("NURSE", "right horse"), QString());
}

TEST_F(LockOut, ANameOfTenThousandCharactersIsKeptAsFarAsAUserNameReaches)
{
    const QString longName = QStringLiteral("NURSE") + QString(10000, u'X');
    for (int i = 0; i < clsSignedOn::kLockOutFailures; ++i)
        EXPECT_EQ(tryOn(longName, "guess"), clsSignedOn::kInvalidCredentials);
    EXPECT_EQ(db.scalar("SELECT MAX(length(UserID)) FROM Password..tbSignOnFailure").toInt(),
              clsSignedOn::kMaxUserIdLength);
    EXPECT_EQ(tryOn("NURSE", "right horse"), QString()) << "the name it starts with is not locked";
}

// Sign-on tries at the same moment, each from a process of its own (a workstation of its own on the
// one file). Each process waits at a start line with its component made, then tries; its check of
// the password is held for a while, as a slow one would take, so the tries overlap. Each tells
// whether it checked the user's own hash (not the stand-in a refused name costs) and whether it was
// accepted. `killed` tries end their process in the middle of their check.
struct TryAtOnce
{
    QString password;
    bool killed = false;
};
struct TryOutcome
{
    bool checked = false;
    bool accepted = false;
};

std::vector<TryOutcome> triesAtOnce(const QString& path, const std::vector<TryAtOnce>& tries)
{
    const QByteArray userHash = Connection::open(path)
                                    ->query("SELECT PasswordHash FROM Password..tbPasswordUser WHERE UserID = 'NURSE'")
                                    .text(0)
                                    .toUtf8();
    int startLine[2];
    int told[2];
    if (pipe(startLine) != 0 || pipe(told) != 0)
        return {};
    std::vector<pid_t> workstations;
    for (size_t i = 0; i < tries.size(); ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(startLine[1]);
            close(told[0]);
            clsSignedOn workstation(path);
            workstation.setPasswordDeptCode("9");
            unsigned char outcome[3] = {static_cast<unsigned char>(i), 0, 0};
            clsSignedOn::setVerificationHook([&](const QByteArray& hash) {
                outcome[1] = hash == userHash;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                if (tries[i].killed)
                    raise(SIGKILL);
            });
            char go;
            if (read(startLine[0], &go, 1) != 0)
                _exit(1);
            outcome[2] = workstation.signOn("NURSE", tries[i].password).isEmpty();
            _exit(write(told[1], outcome, sizeof outcome) == sizeof outcome ? 0 : 1);
        }
        workstations.push_back(pid);
    }
    close(startLine[0]);
    close(told[1]);
    close(startLine[1]);   // every workstation tries at once
    for (pid_t pid : workstations)
        waitpid(pid, nullptr, 0);
    std::vector<TryOutcome> outcomes(tries.size());
    unsigned char outcome[3];
    while (read(told[0], outcome, sizeof outcome) == sizeof outcome)
        outcomes.at(outcome[0]) = {outcome[1] != 0, outcome[2] != 0};
    close(told[0]);
    return outcomes;
}

int checkedTries(const std::vector<TryOutcome>& outcomes)
{
    return int(std::count_if(outcomes.begin(), outcomes.end(), [](const TryOutcome& o) { return o.checked; }));
}

TEST_F(LockOut, TenWrongTriesAtOnceAcrossProcessesCheckFiveAndLockTheName)
{
    const std::vector<TryOutcome> outcomes = triesAtOnce(db.path(), std::vector<TryAtOnce>(10, {"guess"}));
    ASSERT_EQ(outcomes.size(), 10u);
    EXPECT_EQ(checkedTries(outcomes), clsSignedOn::kLockOutFailures);
    EXPECT_EQ(db.count("Password..tbSignOnFailure", "UserID = 'NURSE'"), clsSignedOn::kLockOutFailures);
    EXPECT_EQ(db.count("Password..tbSignOnFailure", "Checking <> 0"), 0);
    EXPECT_EQ(tryOn("NURSE", "right horse"), clsSignedOn::kInvalidCredentials);
}

// After four failures one try more is checked before the name is locked or signed on: a wrong one
// locks the name and none of the others is checked; the right one clears the failures, and the
// wrong ones that waited behind it are then counted from none: five of them are checked and lock it.
TEST_F(LockOut, AfterFourFailuresOnlyOneOfEightTriesAtOnceIsCheckedUntilTheNameIsLockedOrSignedOn)
{
    for (int i = 0; i < clsSignedOn::kLockOutFailures - 1; ++i)
        EXPECT_EQ(tryOn("NURSE", "guess"), clsSignedOn::kInvalidCredentials);
    std::vector<TryAtOnce> tries(7, {"guess"});
    tries.push_back({"right horse"});
    const std::vector<TryOutcome> outcomes = triesAtOnce(db.path(), tries);
    ASSERT_EQ(outcomes.size(), 8u);
    const bool rightOneChecked = outcomes.back().checked;
    EXPECT_EQ(outcomes.back().accepted, rightOneChecked);
    for (size_t i = 0; i + 1 < outcomes.size(); ++i)
        EXPECT_FALSE(outcomes[i].accepted) << i;
    // Either way the name ends locked by five failures stored, and the right password is refused.
    EXPECT_EQ(checkedTries(outcomes), rightOneChecked ? 1 + clsSignedOn::kLockOutFailures : 1);
    EXPECT_EQ(db.count("Password..tbSignOnFailure", "UserID = 'NURSE'"), clsSignedOn::kLockOutFailures);
    EXPECT_EQ(db.count("Password..tbSignOnFailure", "Checking <> 0"), 0);
    EXPECT_EQ(tryOn("NURSE", "right horse"), clsSignedOn::kInvalidCredentials);
}

// Many workstations signing on as one user at the same moment with the right password: a try being
// checked elsewhere is no failure, so none of them is refused; the limit only makes them take turns.
TEST_F(LockOut, EveryOneOfManyRightTriesAtOnceSignsOn)
{
    for (const size_t workstations : {size_t(8), size_t(16)}) {
        SCOPED_TRACE(workstations);
        const std::vector<TryOutcome> outcomes = triesAtOnce(db.path(), std::vector<TryAtOnce>(workstations, {"right horse"}));
        ASSERT_EQ(outcomes.size(), workstations);
        for (size_t i = 0; i < outcomes.size(); ++i)
            EXPECT_TRUE(outcomes[i].checked && outcomes[i].accepted) << i;
        EXPECT_EQ(db.count("Password..tbSignOnFailure", "UserID = 'NURSE'"), 0);
    }
}

TEST_F(LockOut, ATryWhoseProgramEndsDuringItsCheckCountsUntilItIsOld)
{
    const std::vector<TryOutcome> outcomes =
        triesAtOnce(db.path(), std::vector<TryAtOnce>(clsSignedOn::kLockOutFailures, {"guess", true}));
    EXPECT_EQ(checkedTries(outcomes), 0) << "none of them told its outcome";
    // Five tries ended without a word: no further try is freed by them...
    EXPECT_EQ(tryOn("NURSE", "right horse"), clsSignedOn::kInvalidCredentials);
    // ...and they lock the name no longer than five failures would.
    at(15 * 60);
    EXPECT_EQ(tryOn("NURSE", "right horse"), QString());
}

// A sign-on clears the failures before it, not a try another workstation is still checking.
TEST_F(LockOut, ASignOnLeavesAnotherWorkstationsTryInItsCheck)
{
    triesAtOnce(db.path(), {{"guess", true}});
    EXPECT_EQ(tryOn("NURSE", "guess"), clsSignedOn::kInvalidCredentials);
    EXPECT_EQ(tryOn("NURSE", "right horse"), QString());
    EXPECT_EQ(db.count("Password..tbSignOnFailure", "UserID = 'NURSE'"), 1);
}

TEST(SignOnStart, ANewDatabaseHasNoUsersAndTheProgramSaysHowToMakeTheFirst)
{
    QTemporaryDir dir;
    // The command it prints holds the path as a shell takes it whole.
    const QString folder = dir.path() + "/Ward 3's $HOME";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/new-hospital.sqlite";
    MessageScript boxes;
    bool dialogShown = false;
    boxes.onDialog([&](QDialog*) { dialogShown = true; return 0; });
    clsSignedOn component(path);
    component.setPasswordDeptCode("9");
    component.ShowMain();
    EXPECT_FALSE(component.Connected());
    EXPECT_FALSE(dialogShown);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_TRUE(boxes.last().text.contains("has no users yet")) << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.contains("corvanta-adduser --database '" + QString(path).replace("'", "'\\''")
                                           + "' --department 9"))
        << boxes.last().text.toStdString();
}

TEST(SignOnStart, TheDemoDatabaseOfRunShSignsOnWithTheReadmesDemoUser)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/demo-hospital.sqlite";
    qputenv("CORVANTA_DEMO", "1");
    MessageScript boxes;
    clsSignedOn component(path);
    component.setPasswordDeptCode("9");
    typeSignOn(boxes, "NURSE", "corvanta");
    component.ShowMain();
    qunsetenv("CORVANTA_DEMO");
    EXPECT_TRUE(component.Connected());
    EXPECT_TRUE(boxes.boxes().empty());
}

// The tool as an administrator runs it, the password typed twice on its input.
int runAddUser(const QStringList& arguments, const QByteArray& input, QString* errors = nullptr)
{
    QProcess tool;
    tool.start(testPath(QStringLiteral("adduser")), arguments);
    tool.write(input);
    tool.closeWriteChannel();
    tool.waitForFinished(60000);
    if (errors)
        *errors = QString::fromUtf8(tool.readAllStandardError());
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

TEST(AddUserTool, MakesTheFirstUserWhoThenSignsOnThroughTheDialog)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/new-hospital.sqlite";
    const QString password = QString(clsSignedOn::kMaxPasswordLength, u'p');
    const QStringList arguments = {"--database", path, "--employee", "16009", "--last-name", "REYES",
                                   "--first-name", "ANA", "AREYES"};
    QString errors;
    EXPECT_EQ(runAddUser(arguments, "one password\nanother one\n", &errors), 1);
    EXPECT_TRUE(errors.contains("The two passwords differ")) << errors.toStdString();
    EXPECT_EQ(runAddUser(arguments, (password + u'x' + '\n' + password + u'x' + '\n').toUtf8(), &errors), 1);
    EXPECT_EQ(runAddUser(arguments, (password + '\n' + password + '\n').toUtf8(), &errors), 0) << errors.toStdString();
    EXPECT_EQ(runAddUser(arguments, (password + '\n' + password + '\n').toUtf8(), &errors), 1);
    EXPECT_TRUE(errors.contains("exists already")) << errors.toStdString();

    auto c = Connection::open(path);
    Recordset rs = c->query("SELECT PasswordHash, EmployeeCode FROM Password..tbPasswordUser WHERE UserID = 'AREYES'");
    ASSERT_FALSE(rs.eof());
    EXPECT_TRUE(rs.text(0).startsWith("$argon2id$"));
    EXPECT_FALSE(rs.text(0).contains(password));
    EXPECT_EQ(rs.text(1), "16009");

    // The longest password the tool takes goes whole through the sign-on box.
    MessageScript boxes;
    clsSignedOn component(path);
    component.setPasswordDeptCode("9");
    typeSignOn(boxes, "AREYES", password);
    component.ShowMain();
    EXPECT_TRUE(component.Connected());
    EXPECT_EQ(component.EmployeeCode(), "16009");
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
