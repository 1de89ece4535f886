/*
 * Tests posting a new diet from the patient's record: the pick by name, the second user's access
 * code, the write to the patient's row and the diet history, and the merge with a diet posted
 * elsewhere meanwhile. The fixture opens the record window first, then the diet window on top of
 * it, and registers the answer to the access-code dialog before the click that raises it. Each
 * test then compares the database, the diet window and the diet shown on the record. A second
 * connection to the same database plays the other workstation.
 */
#include "platform/components/clsCodeLookup.h"
#include "common/frmTransaction_UserValidation.h"
#include "platform/components/clsKeyFilter.h"
#include "record/frmFinal.h"
#include "requests/frmPostDiet.h"
#include "platform/server/Connection.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "base/Forms.h"
#include "support/ProgramComponents.h"
#include "support/ProgramSession.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The patient's own remarks ("no bananas") differ from the standing remarks of his diet ("low
// sodium"), so a test can tell which of the two a box shows. The second patient has no diet, for
// the case where there is nothing to post again.
const char* const kFixture = R"SQL(
INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet, Remarks) VALUES
    ('01', 'REGULAR DIET', NULL), ('02', 'RENAL DIET', 'low sodium'), ('04', 'DIABETIC DIET', '1800 kcal');
INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, DietID, DietRemarks) VALUES ('512001', '02', 'no bananas'), ('512003', NULL, NULL);
)SQL";

class PostDietTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The session comes first: the user, the access code and the components all need its
        // database.
        session = std::make_unique<ProgramSession>(QString::fromUtf8(kFixture));
        ProgramSession::addUser(session->db(), QStringLiteral("JOCAMPO"), QStringLiteral("x"), {QStringLiteral("9")});
        ProgramSession::enrolAccessCode(session->db(), QStringLiteral("JOCAMPO"), QStringLiteral("1357"));
        components = std::make_unique<ProgramComponents>();
        record(QStringLiteral("512001"), QStringLiteral("RENAL DIET"));
    }
    void TearDown() override
    {
        // The diet window holds a pointer to the record window, so it goes first, then the record,
        // then whatever other forms are still loaded.
        window.reset();
        frmFinal::Unload();
        for (QWidget* w : Forms::loaded())
            Forms::unload(w);
        // Deletes at once the widgets waiting on deleteLater(), while the components and the
        // session still exist; no event loop runs here to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        components.reset();
        session.reset();
    }

    // Fills the record's boxes directly, without reading the patient. The diet shown there can
    // therefore differ from the one in the database, which the test with the other workstation
    // relies on.
    void record(const QString& idNum, const QString& diet)
    {
        frmFinal& f = frmFinal::Get();
        f.txtPno->setText(QStringLiteral("100101"));
        f.txtId->setText(idNum);
        f.txtAdiet->setText(diet);
    }
    // The reference holds until the next open() or TearDown, as the fixture keeps one window at a
    // time and replacing it destroys the one before.
    frmPostDiet& open()
    {
        window = std::make_unique<frmPostDiet>(&frmFinal::Get());
        window->Form_Load();
        window->show();
        return *window;
    }
    // The second user answers the access-code dialog, or presses Escape.
    void vouch(bool escape = false)
    {
        // The dialog runs modally inside the click on Save, so this handler must be in place
        // before the click. It types into the dialog's own boxes and returns the result the dialog
        // reached by itself, so a wrong code would not pass as accepted.
        session->boxes().onDialog([escape](QDialog* dialog) {
            auto* validation = qobject_cast<frmTransaction_UserValidation*>(dialog);
            EXPECT_NE(validation, nullptr);
            // Any other dialog is turned away as rejected after the failed expectation, instead of
            // being used through a null pointer.
            if (!validation)
                return int(QDialog::Rejected);
            if (escape) {
                QTest::keyClick(validation->txtUserID, Qt::Key_Escape);
            } else {
                QTest::keyClicks(validation->txtUserID, QStringLiteral("JOCAMPO"));
                QTest::keyClick(validation->txtUserID, Qt::Key_Return);
                QTest::keyClicks(validation->txtAccessCode, QStringLiteral("1357"));
                QTest::keyClick(validation->txtAccessCode, Qt::Key_Return);
            }
            return dialog->result();
        });
    }
    // Reads the row of patient 512001 whatever the record shows, so it says nothing about the
    // patient without a diet.
    QString current(const char* column)
    {
        return session->db().scalar(QStringLiteral("SELECT %1 FROM PATIENT_DATA..tbPatient2 WHERE IDNum = '512001'")
                                        .arg(QLatin1String(column)));
    }
    // Counts the diet history of all patients, posts made through a second connection included.
    int posts() { return session->db().count(QStringLiteral("STATION..tbNurseDiet")); }

    std::unique_ptr<ProgramSession> session;
    std::unique_ptr<ProgramComponents> components;
    std::unique_ptr<frmPostDiet> window;
};

TEST_F(PostDietTest, SaveWithoutAPickPostsTheCurrentDietAgain)
{
    frmPostDiet& w = open();
    EXPECT_EQ(w.windowTitle(), "Post New Diet");
    EXPECT_EQ(w.txtOldDiet->text(), "RENAL DIET");
    EXPECT_EQ(w.txtRemarks->toPlainText(), "no bananas");
    vouch();
    w.Command1[0]->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(posts(), 1);
    EXPECT_EQ(current("DietID"), "02");
    // The empty place between the bars is the extra meal of an unticked box. A NULL in any of the
    // three columns would make the whole joined text NULL, so this also shows that none of them
    // is.
    EXPECT_EQ(session->db().scalar("SELECT PostedBy || '|' || ExtraMeal || '|' || Remarks FROM STATION..tbNurseDiet"),
              "JOCAMPO||no bananas");
    EXPECT_EQ(frmFinal::Get().txtAdiet->text(), "") << "the record shows the empty new-diet box until it reads again";
}

TEST_F(PostDietTest, APickedDietWithItsRemarksAndExtraMeal)
{
    frmPostDiet& w = open();
    // "DIAB" begins the name of one diet only, so Enter fills in the full name without opening a
    // list.
    QTest::keyClicks(w.txtNewDiet, QStringLiteral("diab"));
    EXPECT_EQ(w.txtNewDiet->text(), "DIAB") << "typed letters are upper-cased";
    QTest::keyClick(w.txtNewDiet, Qt::Key_Return);
    EXPECT_EQ(w.txtNewDiet->text(), "DIABETIC DIET");
    EXPECT_EQ(w.txtRemarks->toPlainText(), "1800 kcal") << "the diet's standing remarks replace the typed ones";
    w.txtRemarks->setPlainText(QStringLiteral("patient's own snacks"));
    w.chkExtraMeal->setChecked(true);
    vouch();
    w.Command1[0]->click();
    EXPECT_EQ(posts(), 1);
    EXPECT_EQ(current("DietID"), "04");
    // The apostrophe is stored as a backquote, while the box is given the plain one.
    EXPECT_EQ(current("DietRemarks"), "patient`s own snacks");
    EXPECT_EQ(session->db().scalar("SELECT ExtraMeal FROM STATION..tbNurseDiet"), "Y");
    EXPECT_EQ(frmFinal::Get().txtAdiet->text(), "DIABETIC DIET");
}

TEST_F(PostDietTest, EscapeInTheAccessCodePostsNothing)
{
    frmPostDiet& w = open();
    vouch(true);
    w.Command1[0]->click();
    EXPECT_EQ(posts(), 0);
    EXPECT_TRUE(w.isVisible());
    // A dialog's result is 0 both before it closes and after a rejection, so it is the visible
    // window that shows the save left it open.
    EXPECT_EQ(w.result(), 0);
    EXPECT_EQ(current("DietID"), "02");
}

TEST_F(PostDietTest, ADietNameNotFoundIsRefusedNeverPostedAsTheOldDiet)
{
    frmPostDiet& w = open();
    QTest::keyClicks(w.txtNewDiet, QStringLiteral("keto"));
    QTest::keyClick(w.txtNewDiet, Qt::Key_Return);
    ASSERT_FALSE(session->boxes().boxes().empty());
    EXPECT_EQ(session->boxes().last().text, "Diet \"KETO\" does not exist. Pick the new diet from the list.");
    // Forgets the message from Enter, so the check after the click sees only what Save itself
    // says.
    session->boxes().clear();
    // No answer to an access-code dialog is registered: the unknown name has to stop the save
    // before that point.
    w.Command1[0]->click();
    EXPECT_EQ(session->boxes().texts(), QStringList{"Diet \"KETO\" does not exist. Pick the new diet from the list."});
    EXPECT_TRUE(session->boxes().dialogs().isEmpty()) << "no access code is asked";
    EXPECT_EQ(posts(), 0);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(PostDietTest, AFailedPostLeavesTheDietAndTheWindow)
{
    // The trigger fires on updates of the patient's row and not on inserts into the diet history,
    // so the post fails halfway. The database name and its dots are part of the quoted table name.
    session->db().exec(QStringLiteral(R"(CREATE TRIGGER planted BEFORE UPDATE ON "PATIENT_DATA..tbPatient2" )"
                                      "BEGIN SELECT RAISE(ABORT, 'planted failure'); END"));
    frmPostDiet& w = open();
    QTest::keyClicks(w.txtNewDiet, QStringLiteral("regular"));
    QTest::keyClick(w.txtNewDiet, Qt::Key_Return);
    vouch();
    w.Command1[0]->click();
    // The text given to RAISE comes back as the end of the message, which proves that this failure
    // and no other was reported.
    EXPECT_EQ(session->boxes().last().text, "Error While Saving New Diet  planted failure");
    EXPECT_EQ(posts(), 0) << "the diet history is rolled back with the patient's diet";
    EXPECT_EQ(current("DietID"), "02");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(frmFinal::Get().txtAdiet->text(), "RENAL DIET");
}

TEST_F(PostDietTest, WithoutACurrentDietTheFirstSaveOnlyOpensTheList)
{
    // Has to come before open(), because the window takes its patient from the record's boxes.
    record(QStringLiteral("512003"), QString());
    frmPostDiet& w = open();
    EXPECT_EQ(w.txtDietCode->text(), "");
    w.Command1[0]->click();
    EXPECT_EQ(session->boxes().dialogs(), QStringList{"frmPatientIndexPick"}) << "the diet list, no access code";
    EXPECT_EQ(posts(), 0);
}

// The record showed its diet at its opening; another workstation has posted one since. The old diet
// the window shows is the one its post replaces, the file's, and the record shows it too.
TEST_F(PostDietTest, TheOldDietIsTheFilesWhenAnotherWorkstationPostedOneSinceTheRecordShowedIt)
{
    // A connection of its own to the same data source, so the change does not pass through the
    // program's connection.
    const std::unique_ptr<Connection> other = Connection::open(Db().DataSource());
    other->Execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = '04', DietRemarks = '1800 kcal' "
                                  "WHERE IDNum = '512001'"));
    // SetUp left "RENAL DIET" on the record. Opening the window reads the database again and
    // corrects both the old-diet box and the record behind it.
    frmPostDiet& w = open();
    EXPECT_EQ(w.txtOldDiet->text(), "DIABETIC DIET");
    EXPECT_EQ(w.txtRemarks->toPlainText(), "1800 kcal");
    EXPECT_EQ(frmFinal::Get().txtAdiet->text(), "DIABETIC DIET");
}

// Another workstation posts a diet while this window is open. What the nurse left as the window
// showed it takes the other's post; a diet or remarks both changed to different values are asked
// about, with both. Cancel (the box's Enter) posts nothing and keeps her entry, a key pressed by habit
// after it posts nothing, and asked again her Yes posts hers.
TEST_F(PostDietTest, APostKeepsWhatAnotherWorkstationPostedSinceAndAsksOnlyWhereBothChanged)
{
    // The first case changes different things on each side, so the post combines the other's diet
    // 04 with her remarks. In the second both sides reach the same diet and remarks, so there is
    // nothing to ask. In the third both differ; her "1800 kcal" came with the pick and still
    // counts as her change.
    const struct
    {
        const char* name;
        const char* picked;   // typed into the new-diet box; empty: no pick
        QString remarks;      // typed over the remarks; null: as the window showed or the pick gave them
        QString otherCode, otherRemarks;
        QStringList asked;    // the box's lines; empty: no box
        QString postedCode, postedRemarks, recordDiet;
    } cases[] = {
        {"her remarks, the other's diet", "", QStringLiteral("no bananas, no oranges"), QStringLiteral("04"),
         QStringLiteral("no bananas"), {}, QStringLiteral("04"), QStringLiteral("no bananas, no oranges"),
         QStringLiteral("DIABETIC DIET")},
        {"the same diet picked at both", "diab", QString(), QStringLiteral("04"), QStringLiteral("1800 kcal"), {},
         QStringLiteral("04"), QStringLiteral("1800 kcal"), QStringLiteral("DIABETIC DIET")},
        {"different diets picked", "diab", QString(), QStringLiteral("01"), QStringLiteral("soft"),
         {QStringLiteral("diet: yours \"DIABETIC DIET\", the other workstation's \"REGULAR DIET\""),
          QStringLiteral("remarks: yours \"1800 kcal\", the other workstation's \"soft\"")},
         QStringLiteral("04"), QStringLiteral("1800 kcal"), QStringLiteral("DIABETIC DIET")},
    };
    const std::unique_ptr<Connection> other = Connection::open(Db().DataSource());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the patient back on diet 02 with "no bananas", so each case starts from the same
        // old diet whatever the case before posted.
        other->ExecuteProcedure(QStringLiteral("STATION..Nurse_AppendDiet"),
                                {QStringLiteral("512001"), QStringLiteral("100101"), QStringLiteral("02"),
                                 QStringLiteral("12/17/2026 08:00:00 AM"), QStringLiteral("no bananas"),
                                 QStringLiteral("E-0002"), QString()});
        frmPostDiet& w = open();
        if (*c.picked) {
            QTest::keyClicks(w.txtNewDiet, QString::fromLatin1(c.picked));
            QTest::keyClick(w.txtNewDiet, Qt::Key_Return);
        }
        // Null and empty differ here: a null string leaves the box alone, an empty one would clear
        // it.
        if (!c.remarks.isNull())
            w.txtRemarks->setPlainText(c.remarks);
        // Taken before the save, to prove after Cancel that both boxes still hold her entry.
        const QString picked = w.txtNewDiet->text();
        const QString remarks = w.txtRemarks->toPlainText();
        // Runs after the window has read the old diet and before Save, which is the gap the
        // comparison at saving has to cover.
        other->ExecuteProcedure(QStringLiteral("STATION..Nurse_AppendDiet"),
                                {QStringLiteral("512001"), QStringLiteral("100101"), c.otherCode,
                                 QStringLiteral("12/17/2026 09:00:00 AM"), c.otherRemarks, QStringLiteral("E-0002"),
                                 QString()});
        // The two posts made through the other connection are in the history by now, so only her
        // own post can raise this count.
        const int posted = posts();
        if (!c.asked.isEmpty()) {
            vouch();
            session->boxes().clear();
            session->boxes().answer(vbCancel);
            // A mouse click gives the button the keyboard focus, which click() would not. Only
            // then does the later check that the focus has moved away mean anything.
            QTest::mouseClick(w.Command1[0], Qt::LeftButton);
            const QString asked =
                QStringLiteral("Another workstation saved a diet for this patient after this window showed the old "
                               "one, and changed what you changed too:\n\n") +
                c.asked.join(u'\n') +
                QStringLiteral("\n\nYes keeps yours there, No takes the other workstation's; either way, what only one "
                               "of you changed is kept as that one saved it. Cancel saves nothing, and your entries "
                               "stay.");
            EXPECT_EQ(session->boxes().texts(), QStringList{asked});
            EXPECT_EQ(posts(), posted);
            EXPECT_EQ(current("DietID"), c.otherCode);
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.txtNewDiet->text(), picked);
            EXPECT_EQ(w.txtRemarks->toPlainText(), remarks);
            // Enter by habit after the box: the keyboard has left Save New diet.
            QWidget* keyboard = w.focusWidget();
            ASSERT_NE(keyboard, nullptr);
            // If the focus were still on Save, the Enter sent next would press it and start
            // another post.
            EXPECT_NE(keyboard, w.Command1[0]);
            QTest::keyClick(keyboard, Qt::Key_Return);
            EXPECT_EQ(posts(), posted);
            EXPECT_TRUE(w.isVisible());
            // Set only where a question is expected.
            session->boxes().answer(vbYes);
        }
        vouch();
        // Leaves only the messages of this second save to count: one where both sides changed the
        // same thing, otherwise none.
        session->boxes().clear();
        QTest::mouseClick(w.Command1[0], Qt::LeftButton);
        EXPECT_EQ(session->boxes().texts().size(), c.asked.isEmpty() ? 0 : 1)
            << session->boxes().texts().join(u'|').toStdString();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        // One new row for her save, and none from the cancelled attempt.
        EXPECT_EQ(posts(), posted + 1);
        EXPECT_EQ(current("DietID"), c.postedCode);
        EXPECT_EQ(current("DietRemarks"), c.postedRemarks);
        // In the case without a pick the record ends on the other workstation's "DIABETIC DIET",
        // although her new-diet box stayed empty.
        EXPECT_EQ(frmFinal::Get().txtAdiet->text(), c.recordDiet);
    }
}

} // namespace
