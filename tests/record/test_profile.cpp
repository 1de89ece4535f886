/*
 * Drives the profile tab of the clinical record window with real clicks and key presses, then
 * compares the widgets with what the database holds. A test starts a session, opens the charge or
 * cash window, selects the tab and works through Update, Save and Refresh. The session supplies
 * both the database for direct SQL checks and the list of message boxes shown, which a test clears
 * before it counts afresh. Box indexes and stored codes are different numberings: past illness box
 * 0 is stored as "1", allergy box 0 as "F1".
 */
#include "treatment/TreatmentFixture.h"

#include "base/DateText.h"
#include "record/PatientProfileArea.h"

#include <QApplication>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// A stored profile of the charge patient's admission and the allergies of his master record: a
// code that differs from the table by case, one with a trailing blank, and one code twice.
const char* const kStoredProfile = R"SQL(
UPDATE PATIENT_DATA..tbMaster SET Allergy1 = 'M1', Allergy2 = 'f2', Allergy3 = 'O1 ', Allergy4 = 'M1', Allergy5 = 'F7'
WHERE HospNum = '100101';
INSERT INTO STATION..tbNurseProfile (Hospnum, IDNum, briefhistory, PEskin, PElympnodes, PEneurological,
                                     PH1, PH2, PH3, PH4, PSH1, PSH2, PSH3, FH1, FH2, FH3, FH4) VALUES
    ('100101', '512001', 'ON HD SINCE 2019', 'PALE', 'NOT PALPABLE', NULL, '2', '19', NULL, '18', '3', '', NULL, '8', '1', NULL, NULL);
)SQL";

// The two read helpers are tied to charge patient 100101 and admission 512001, so a test on
// another patient has to write its own queries.
class ProfileTest : public TreatmentTest
{
protected:
    PatientProfileArea& select(ClinicalRecordWindow& w)
    {
        selectTab(w, 2);
        return *w.patientProfile;
    }
    // A click toggles, so naming a box that is already ticked unticks it. Unlike setChecked(),
    // click() also emits clicked(), so handlers on either signal run. Clicks follow the list's
    // order, which lets a case tick backwards.
    static void tick(const std::vector<QCheckBox*>& group, std::initializer_list<int> order)
    {
        // As a click on the box's caption.
        for (int index : order)
            group[size_t(index)]->click();
    }
    // The indexes come back ascending whatever the click order was, so expected lists must be
    // written ascending too.
    static std::vector<int> ticked(const std::vector<QCheckBox*>& group)
    {
        std::vector<int> indexes;
        for (size_t i = 0; i < group.size(); ++i)
            if (group[i]->isChecked())
                indexes.push_back(int(i));
        return indexes;
    }
    // The bars show which slot holds a code: M1 alone in the first slot reads "M1||||". In SQL one
    // NULL operand makes the whole concatenation NULL, so such an expected text also demands empty
    // strings, not NULLs, in the unused slots.
    QString storedAllergies()
    {
        return session->db().scalar(QStringLiteral(
            "SELECT Allergy1 || '|' || Allergy2 || '|' || Allergy3 || '|' || Allergy4 || '|' || Allergy5 "
            "FROM PATIENT_DATA..tbMaster WHERE HospNum = '100101'"));
    }
    // The argument is pasted in as SQL text, not bound as a value, so it may be a whole expression
    // and has to come from a literal in the test.
    QString storedSlots(const char* columns)
    {
        return session->db().scalar(QStringLiteral("SELECT %1 FROM STATION..tbNurseProfile WHERE Hospnum = '100101' AND IDNum = '512001'")
                                        .arg(QString::fromLatin1(columns)));
    }
};

TEST_F(ProfileTest, TickedBoxesFillTheirSlotsInBoxOrderWhateverOrderTheyWereTicked)
{
    struct Case
    {
        const char* name;
        std::function<void(PatientProfileArea&)> ticks;
        const char* allergies;
        const char* histories;   // PH1-4, PSH1-3, FH1-4
    };
    // Clicks run against box order, so slots filled in click order would fail. Allergy boxes 11
    // then 0 must give "F1|O2|||", and past illness boxes 17 then 0 must give "1|18||". The groups
    // not ticked must stay empty.
    const std::vector<Case> cases = {
        {"nothing ticked", [](PatientProfileArea&) {}, "||||", "|||;||;|||"},
        {"House Dust, then Fish", [](PatientProfileArea& p) { tick(p.chkAllergy, {11, 0}); }, "F1|O2|||", "|||;||;|||"},
        {"five allergies backwards", [](PatientProfileArea& p) { tick(p.chkAllergy, {10, 9, 8, 7, 6}); },
         "F7|M1|M2|M3|O1", "|||;||;|||"},
        {"Syphilis, then Measles", [](PatientProfileArea& p) { tick(p.chkPH, {17, 0}); }, "||||", "1|18||;||;|||"},
        {"Smoking and prohibited drugs", [](PatientProfileArea& p) { tick(p.chkPSH, {2, 0}); }, "||||", "|||;1|3|;|||"},
        {"four family illnesses", [](PatientProfileArea& p) { tick(p.chkFH, {7, 1, 5, 2}); }, "||||", "|||;||;2|3|6|8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own session, because Update loads the stored profile: the five
        // allergies saved by the third case would otherwise come back in the fourth, which expects
        // none.
        start();
        ClinicalRecordWindow& w = open(false);
        PatientProfileArea& p = select(w);
        QTest::mouseClick(p.cmdUpdate, Qt::LeftButton);
        c.ticks(p);
        QTest::mouseClick(p.cmdSaveprofile, Qt::LeftButton);
        EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'\n').toStdString();
        EXPECT_EQ(storedAllergies(), QString::fromLatin1(c.allergies));
        EXPECT_EQ(storedSlots("PH1 || '|' || PH2 || '|' || PH3 || '|' || PH4 || ';' || PSH1 || '|' || PSH2 || '|' || PSH3"
                              " || ';' || FH1 || '|' || FH2 || '|' || FH3 || '|' || FH4"),
                  QString::fromLatin1(c.histories));
        // Ends this case's session before the next start(). GoogleTest calls TearDown() again
        // after the test body, so it has to stand a repeated call.
        TearDown();
    }
}

TEST_F(ProfileTest, EachGroupRefusesATickBeyondItsLimit)
{
    struct Case
    {
        const char* name;
        // A pointer to member names the group before a window exists; it is applied to the open
        // profile inside the loop.
        std::vector<QCheckBox*> PatientProfileArea::*group;
        // The list does not own its numbers. Braces in a plain array of this aggregate keep them
        // alive as long as the array; moving the cases into a std::vector would leave copied lists
        // pointing at numbers already gone.
        std::initializer_list<int> allowed;
        int extra;
        const char* message;
    };
    const Case cases[] = {
        {"a sixth allergy", &PatientProfileArea::chkAllergy, {0, 3, 5, 8, 11}, 1, "Choose only Five"},
        {"a fifth past illness", &PatientProfileArea::chkPH, {0, 4, 9, 17}, 2, "Choose only Four"},
        {"a fifth family illness", &PatientProfileArea::chkFH, {0, 1, 2, 3}, 7, "Choose only Four"},
    };
    start();
    ClinicalRecordWindow& w = open(false);
    PatientProfileArea& p = select(w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window and session, so the refusal of the previous case must not be
        // counted here. Ticks left behind do no harm, as each case uses another group.
        session->boxes().clear();
        const std::vector<QCheckBox*>& group = p.*c.group;
        tick(group, c.allowed);
        EXPECT_TRUE(session->boxes().boxes().empty());
        tick(group, {c.extra});
        // This has to be an ASSERT, since the lines below read the last box and there must be one.
        ASSERT_EQ(session->boxes().boxes().size(), 1u);
        EXPECT_EQ(session->boxes().last().text, QString::fromLatin1(c.message));
        EXPECT_EQ(session->boxes().last().style, vbOKOnly);
        EXPECT_EQ(ticked(group), std::vector<int>(c.allowed)) << "the earlier ticks stay, the new one is undone";
        // Unticking never asks.
        tick(group, {*c.allowed.begin()});
        // Still the one refusal: a box on unticking would make it two.
        EXPECT_EQ(session->boxes().boxes().size(), 1u);
    }
    // Personal and social history has no limit.
    tick(p.chkPSH, {0, 1, 2});
    EXPECT_EQ(ticked(p.chkPSH), (std::vector<int>{0, 1, 2}));
}

TEST_F(ProfileTest, RefreshShowsTheStoredProfileAndOnlyExactCodesTickBoxes)
{
    start(QString::fromUtf8(kStoredProfile));
    ClinicalRecordWindow& w = open(false);
    PatientProfileArea& p = select(w);
    // Selecting the tab loads nothing.
    EXPECT_TRUE(ticked(p.chkAllergy).empty());
    EXPECT_EQ(p.txtBriefHistory->toPlainText(), QString());

    QTest::mouseClick(p.cmdProfileRefresh, Qt::LeftButton);
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'\n').toStdString();
    // "f2" and "O1 " tick nothing; "M1" twice ticks Penicillin once.
    EXPECT_EQ(ticked(p.chkAllergy), (std::vector<int>{6, 7}));
    // A code ticks the box one below its number: "2" gives index 1 and "18" gives index 17. The
    // NULL between them does not stop the reading.
    EXPECT_EQ(ticked(p.chkPH), (std::vector<int>{1, 17})) << "19 is no past illness";
    EXPECT_EQ(ticked(p.chkPSH), (std::vector<int>{2}));
    // Stored as "8" then "1", yet listed by box index.
    EXPECT_EQ(ticked(p.chkFH), (std::vector<int>{0, 7}));
    EXPECT_EQ(p.txtBriefHistory->toPlainText(), QStringLiteral("ON HD SINCE 2019"));
    EXPECT_EQ(p.txtLympNodes->toPlainText(), QStringLiteral("NOT PALPABLE"));
    // Stored as NULL, shown as empty text.
    EXPECT_EQ(p.txtNeurological->toPlainText(), QString());
    // Still the view state.
    EXPECT_TRUE(p.txtSkin->isReadOnly());
    EXPECT_FALSE(p.cmdSaveprofile->isEnabled());

    // In the edit state Refresh discards what was typed and keeps the boxes open.
    QTest::mouseClick(p.cmdUpdate, Qt::LeftButton);
    QTest::keyClicks(p.txtSkin, QStringLiteral(" AND DRY"));
    QTest::mouseClick(p.cmdProfileRefresh, Qt::LeftButton);
    EXPECT_EQ(p.txtSkin->toPlainText(), QStringLiteral("PALE"));
    EXPECT_FALSE(p.txtSkin->isReadOnly());
    EXPECT_TRUE(p.cmdSaveprofile->isEnabled());

    // The next save replaces the stored codes by those of the ticked boxes, each once.
    QTest::mouseClick(p.cmdSaveprofile, Qt::LeftButton);
    // F7 is box 6 and M1 box 7, so F7 now comes first. The codes that ticked nothing are dropped,
    // and the repeated M1 takes one slot.
    EXPECT_EQ(storedAllergies(), QStringLiteral("F7|M1|||"));
    // With "19" dropped, "18" moves up from the fourth slot to the second, leaving no gap.
    EXPECT_EQ(storedSlots("PH1 || '|' || PH2 || '|' || PH3 || '|' || PH4"), QStringLiteral("2|18||"));
}

TEST_F(ProfileTest, EditBeforeAnyRefreshLoadsTheStoredProfileSoSaveKeepsIt)
{
    start(QString::fromUtf8(kStoredProfile));
    ClinicalRecordWindow& w = open(false);
    PatientProfileArea& p = select(w);
    QTest::mouseClick(p.cmdUpdate, Qt::LeftButton);
    EXPECT_EQ(p.txtBriefHistory->toPlainText(), QStringLiteral("ON HD SINCE 2019"));
    EXPECT_FALSE(p.txtBriefHistory->isReadOnly());

    // Texts go byte for byte, apostrophes and line breaks included.
    const QString findings = QStringLiteral("PATIENT'S SKIN \"DRY\"\nNO RASH\n");
    p.txtSkin->setPlainText(findings);
    // Emptied so that a value found after the save can only have been set since this point.
    Session.ServerDate.clear();
    QTest::mouseClick(p.cmdSaveprofile, Qt::LeftButton);
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'\n').toStdString();
    EXPECT_EQ(storedAllergies(), QStringLiteral("F7|M1|||"));
    // Without separators "218" is codes 2 and 18, and "18" is family codes 1 and 8, now in box
    // order.
    EXPECT_EQ(storedSlots("briefhistory || '|' || PH1 || PH2 || '|' || FH1 || FH2 || '|' || PSH1 || '|' || EmployeeCode"),
              QStringLiteral("ON HD SINCE 2019|218|18|3|E-0001"));
    EXPECT_EQ(storedSlots("PEskin"), findings);
    // Stamped with the server's time read for this save.
    EXPECT_FALSE(Session.ServerDate.isEmpty());
    EXPECT_EQ(storedSlots("DateStamp"),
              DateText::parse(Session.ServerDate).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // Back to the view state.
    EXPECT_TRUE(p.txtSkin->isReadOnly());
    EXPECT_FALSE(p.cmdSaveprofile->isEnabled());
}

TEST_F(ProfileTest, AFailedSaveStoresNeitherPartAndStaysInEditMode)
{
    start(QString::fromUtf8(kStoredProfile));
    // Created after start(), so the stored profile itself could still be inserted. SQLite's ABORT
    // undoes just the failing statement and leaves earlier ones of the transaction in place, so
    // unchanged allergies show a real rollback.
    session->db().exec(QStringLiteral(R"sql(CREATE TRIGGER refuseProfile BEFORE INSERT ON "STATION..tbNurseProfile"
                                            BEGIN SELECT RAISE(ABORT, 'profile refused'); END)sql"));
    ClinicalRecordWindow& w = open(false);
    PatientProfileArea& p = select(w);
    QTest::mouseClick(p.cmdUpdate, Qt::LeftButton);
    tick(p.chkAllergy, {0});
    p.txtSkin->setPlainText(QStringLiteral("TYPED"));
    QTest::mouseClick(p.cmdSaveprofile, Qt::LeftButton);
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Error While Saving Patient Profile  profile refused"));
    // Had the allergies been kept, this would read "F1|F7|M1||".
    EXPECT_EQ(storedAllergies(), QStringLiteral("M1|f2|O1 |M1|F7")) << "the allergies were rolled back";
    EXPECT_TRUE(p.cmdSaveprofile->isEnabled());
    EXPECT_FALSE(p.txtSkin->isReadOnly());
    EXPECT_EQ(p.txtSkin->toPlainText(), QStringLiteral("TYPED"));
    EXPECT_TRUE(p.chkAllergy[0]->isChecked());
}

// A commit the server refuses after both procedures ran: nothing stays, the window still edits
// what was typed, and a second Save stores it.
TEST_F(ProfileTest, ACommitThatFailsLeavesTheDatabaseAsItWasAndTheProfileEditable)
{
    start(QString::fromUtf8(kStoredProfile));
    // Whole tables are copied before the save, so a change to any row or column would show, not
    // just to the fields typed here.
    const QString master = session->db().dump(QStringLiteral("PATIENT_DATA..tbMaster"));
    const QString profiles = session->db().dump(QStringLiteral("STATION..tbNurseProfile"));
    session->db().failCommitAfterWriteTo(QStringLiteral("STATION..tbNurseProfile"));
    ClinicalRecordWindow& w = open(false);
    PatientProfileArea& p = select(w);
    QTest::mouseClick(p.cmdUpdate, Qt::LeftButton);
    tick(p.chkAllergy, {0});
    p.txtSkin->setPlainText(QStringLiteral("TYPED"));
    QTest::mouseClick(p.cmdSaveprofile, Qt::LeftButton);
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_TRUE(session->boxes().last().text.startsWith(QStringLiteral("Error While Saving Patient Profile  ")))
        << session->boxes().last().text.toStdString();
    EXPECT_EQ(session->db().dump(QStringLiteral("PATIENT_DATA..tbMaster")), master);
    EXPECT_EQ(session->db().dump(QStringLiteral("STATION..tbNurseProfile")), profiles);
    // A transaction left open would carry over into the second Save below.
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_TRUE(p.cmdSaveprofile->isEnabled());
    EXPECT_FALSE(p.txtSkin->isReadOnly());
    EXPECT_EQ(p.txtSkin->toPlainText(), QStringLiteral("TYPED"));

    // These two statements lift the cause of the refused commit; the window is not touched, so the
    // second Save works from the entries it kept.
    session->db().exec(QStringLiteral(R"sql(DELETE FROM "TEST..tbCommitGate")sql"));
    session->db().exec(QStringLiteral(R"sql(INSERT INTO "TEST..tbCommitTarget" (ID) VALUES (1))sql"));
    session->boxes().clear();
    QTest::mouseClick(p.cmdSaveprofile, Qt::LeftButton);
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'\n').toStdString();
    EXPECT_EQ(storedSlots("PEskin"), QStringLiteral("TYPED"));
    EXPECT_TRUE(p.txtSkin->isReadOnly());
}

// A cash patient the master file does not hold keeps her allergies on the unit's own record of her,
// and a profile saved here twice is saved twice without a word of another workstation.
TEST_F(ProfileTest, ACashPatientsAllergiesAreKeptOnHerOwnRecordAndASecondSaveAsksNothing)
{
    start();
    ClinicalRecordWindow& w = open(true);
    PatientProfileArea& p = select(w);
    for (const char* finding : {"PALE", "PALE, DRY"}) {
        SCOPED_TRACE(finding);
        QTest::mouseClick(p.cmdUpdate, Qt::LeftButton);
        // On the second pass Update has the saved allergies ticked already, and clicking them
        // again would untick them.
        if (!p.chkAllergy[0]->isChecked())
            tick(p.chkAllergy, {11, 0});
        p.txtSkin->setPlainText(QString::fromLatin1(finding));
        QTest::mouseClick(p.cmdSaveprofile, Qt::LeftButton);
        EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'\n').toStdString();
        EXPECT_EQ(session->db().scalar(QStringLiteral(
                      "SELECT PEskin FROM STATION..tbNurseProfile WHERE Hospnum = 'C0000004' AND IDNum = '00000006B'")),
                  QString::fromLatin1(finding));
        EXPECT_EQ(session->db().scalar(QStringLiteral(
                      "SELECT Allergy1 || '|' || Allergy2 || '|' || Allergy3 FROM HEMODIALYSIS..tbHemoCashPatient "
                      "WHERE HospNum = 'C0000004'")),
                  QStringLiteral("F1|O2|"));
        EXPECT_TRUE(p.txtSkin->isReadOnly());
        EXPECT_EQ(ticked(p.chkAllergy), (std::vector<int>{0, 11}));
    }
    // Saving must not create a master record for her.
    EXPECT_EQ(session->db().scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster WHERE HospNum = 'C0000004'")),
              QStringLiteral("0"));
}

TEST_F(ProfileTest, EnterMovesOnFromTheLymphNodesBoxOnlyAndBothWindowsCarryTheTab)
{
    start();
    for (bool cash : {false, true}) {
        SCOPED_TRACE(cash ? "cash window" : "charge window");
        ClinicalRecordWindow& w = open(cash);
        PatientProfileArea& p = select(w);
        QTest::mouseClick(p.cmdUpdate, Qt::LeftButton);
        // Keyboard focus belongs to the active window, so the window is activated before focus is
        // set and checked.
        w.activateWindow();
        p.txtSkin->setFocus();
        QTest::keyClicks(p.txtSkin, QStringLiteral("A"));
        QTest::keyClick(p.txtSkin, Qt::Key_Return);
        EXPECT_EQ(p.txtSkin->toPlainText(), QStringLiteral("A\n"));
        p.txtLympNodes->setFocus();
        QTest::keyClicks(p.txtLympNodes, QStringLiteral("B"));
        QTest::keyClick(p.txtLympNodes, Qt::Key_Return);
        EXPECT_EQ(p.txtLympNodes->toPlainText(), QStringLiteral("B"));
        // Just leaving the box is required; which widget comes next is left open.
        EXPECT_NE(QApplication::focusWidget(), p.txtLympNodes);
    }
}

}  // namespace
