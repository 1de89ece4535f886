/*
 * Drives the treatment sheet of the clinical record against a seeded database, and checks the
 * data's way from stored rows into the boxes and from typed boxes through the two save procedures
 * back into rows. A test calls start with the rows it needs, opens the window, presses Edit,
 * types, and presses Save or Refresh. Results are read from the widgets, the session's message
 * boxes, the tables and, where the hook is set, the recorded procedure calls. Typing has to follow
 * Edit, because the sheet opens in a view state. Dialysis 00000011 is the one at work; 00000010
 * and 00000009 are earlier ones of the same patient.
 */
#include "TreatmentFixture.h"

#include "platform/components/frmPickList.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MSHFlexGrid.h"
#include "treatment/TreatmentSheetArea.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Dialyzers and nurses for the pickers; an earlier consultation of the charge patient whose
// figures are the last treatment.
const char* const kSheetRows = R"SQL(
INSERT INTO HEMODIALYSIS..tbHemoDialyzer (DialyzerID, Description) VALUES ('DZ02', 'POLYSULFONE 1.8'), ('DZ01', 'CELLULOSE 1.3');
INSERT INTO Password..tbPasswordMain (EmployeeID, Lastname, Firstname, Middlename, OriginalDepartment) VALUES
    ('16002', 'SANTOS', 'MARIA', NULL, '16'), ('16001', 'ABAD', 'LUZ', 'C.', '16'), ('20001', 'CRUZ', 'PEDRO', 'D.', '20');
INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, OPDStatus, PatientType) VALUES
    ('00000010', '100101', '512001', datetime(GETDATE(), '-2 days'), 'H', 'I'),
    ('00000009', '100101', '512001', datetime(GETDATE(), '-4 days'), 'H', 'I');
INSERT INTO HEMODIALYSIS..tbHemoTreatment (HemoNum, IDNum, Pre8, Pre9, Pre10, Pre11, Pre12, Pre13, Post8, Post9, Post10, Post11, Post12, Post13) VALUES
    ('00000010', '512001', 61.5, 2, 2.5, '150/90', '140/90', 'STABLE', 59, 2.5, 2.4, '130/80', '120/80', 'GOOD'),
    ('00000009', '512001', 99, 9, 9, '9', '9', 'OLDER', 99, 9, 9, '9', '9', 'OLDER');
)SQL";

// This dialysis' sheet, every column telling where it belongs.
const char* const kStoredSheet = R"SQL(
INSERT INTO HEMODIALYSIS..tbHemoTreatment (HemoNum, IDNum, Pre1, Pre2, Pre3, Pre4, Pre5, Pre6, Pre7, Pre8, Pre9, Pre10, Pre11, Pre12, Pre13,
                                           Post1, Post2, Post3, Post4, Post5, Post6, Post7, Post8, Post9, Post10, Post11, Post12, Post13) VALUES
    ('00000011', '512001', 'pre1', 'pre2', 'pre3', 'pre4', 'pre5', 'pre6', NULL, 65.5, 3, 2.5, '160/100', 'pre12', 'pre13',
     'post1', 'post2', 'post3', 'post4', 'post5', 'post6', 'post7', 62, 3.5, 3.4, '130/90', 'post12', 'post13');
INSERT INTO HEMODIALYSIS..tbHemoOtherData (HemoNum, IDNum, AccessID, AccessType, DialyzerId, DialyzerStatus, DialyzerCount, RT, DI, Negative, Correct,
     Heparin1, Heparin2, LMWH, NSS, NurseID, DoctorID, Bath, DialysateID, BF, Duration, SC, MW, Hct, HctDate, KTV, KTVDate, HepaB, HepaC) VALUES
    ('00000011', '512001', 2, '7', 'DZ02', 1, '3', 1, 0, 1, 0, '2000', '1000', 'NONE', '200 ML', '16002', 'D001', NULL, '4',
     '300', '4', 'OK', '55', '32', NULL, '1.3', '2026-11-30', 2, 0);
)SQL";

// Adds to the base fixture lookups by object name, a recorder of procedure calls and a helper that
// fills a sheet with valid entries, so that a test need spoil only the one box it is about.
class TreatmentSheetTest : public TreatmentTest
{
protected:
    // In the buttons of this sheet cmdAssess[0] is Edit, [1] is Save and [3] is Refresh.
    TreatmentSheetArea& sheet(ClinicalRecordWindow& w) { return *w.treatmentSheet; }

    // Finds a box by its object name, such as "txtTreatment(12)", whichever of the two text
    // widgets it is.
    QString text(ClinicalRecordWindow& w, const QString& name)
    {
        if (auto* line = w.findChild<QLineEdit*>(name))
            return line->text();
        if (auto* memo = w.findChild<QPlainTextEdit*>(name))
            return memo->toPlainText();
        // The failure has to be raised here: the null string returned equals an expected "", so a
        // misspelt name would otherwise pass wherever an empty box is expected.
        ADD_FAILURE() << "no box " << name.toStdString();
        return {};
    }
    // Looks among the radio buttons first and then the check boxes, so one table of names can
    // cover both kinds.
    static bool checked(ClinicalRecordWindow& w, const char* name)
    {
        if (auto* option = w.findChild<QRadioButton*>(QString::fromLatin1(name)))
            return option->isChecked();
        if (auto* box = w.findChild<QCheckBox*>(QString::fromLatin1(name)))
            return box->isChecked();
        // As in text(), the false returned would match a button expected to be off, so a missing
        // name is reported as a failure of its own.
        ADD_FAILURE() << "no button " << name;
        return false;
    }
    // Every procedure call, with its values.
    std::vector<TraceEntry> trace;
    // Records from this call on and does not empty trace. Call it after the window is open, or the
    // procedures that load the record are recorded too.
    void recordCalls()
    {
        // The hook keeps a pointer to this fixture and appends to its trace, so it must not be run
        // once the test object is gone.
        ServerTrace::setHook([this](const TraceEntry& e) {
            if (e.kind == TraceEntry::Kind::Procedure)
                trace.push_back(e);
        });
    }
    // Gives the first recorded call of that name, or null. The pointer leads into the trace
    // vector, so a further recorded call may leave it dangling.
    const TraceEntry* call(const QString& name) const
    {
        for (const TraceEntry& e : trace)
            if (e.text.compare(name, Qt::CaseInsensitive) == 0)
                return &e;
        return nullptr;
    }
    // Fills what a nurse types for a whole sheet.
    void typeSheet(TreatmentSheetArea& s)
    {
        // Even boxes hold the pre-dialysis texts and odd ones the post-dialysis texts. The number
        // in each text tells its box, so a swapped column shows up in what is sent: "a4" belongs
        // to Pre3.
        for (int i = 0; i < 14; ++i)
            s.txtAssessent[size_t(i)]->setPlainText(QStringLiteral("a%1").arg(i));
        // Replaces "a0" with a text holding an apostrophe and a line break, to see both come
        // through the save and the reload unchanged.
        s.txtAssessent[0]->setPlainText(QStringLiteral("PATIENT'S HEADACHE\nMILD"));
        // Pre and post values alternate here as well: "65.5" goes to box 12 as Pre8 and "62" to
        // box 13 as Post8.
        const QStringList weights = {"65.5", "62", "2", "3.5", "2.5", "3.4", "140/90", "130/80", "135/85", "125/80", "T1", "T2"};
        for (int i = 0; i < 12; ++i) {
            // Cleared first because the helper may run again on a sheet already filled, where
            // typed keys would add to the old text. Typing by keys also takes the values through
            // the number filter, which setText does not.
            s.txtTreatment[size_t(12 + i)]->clear();
            QTest::keyClicks(s.txtTreatment[size_t(12 + i)], weights[i]);
        }
    }
};

TEST_F(TreatmentSheetTest, LoadPutsEveryColumnInItsBoxAndLeavesTheViewState)
{
    // The earlier consultations and this dialysis' own sheet are both stored, so a box filled from
    // the wrong row shows a value that gives it away, such as 99 or "OLDER".
    start(QString::fromUtf8(kSheetRows) + QString::fromUtf8(kStoredSheet));
    ClinicalRecordWindow& w = open(false);
    TreatmentSheetArea& s = sheet(w);
    // Pre n and Post n sit side by side. For the texts, Pre1 is box 0, Post1 box 1 and Pre6 box
    // 10. For the figures, Pre8 is box 12, Post8 box 13 and Pre13 box 22. Boxes 0 to 11 repeat the
    // figures' order for the last treatment, so its Post10 of 2.4 is in box 5.
    const std::vector<std::pair<const char*, const char*>> boxes = {
        {"txtAssessent(0)", "pre1"},   {"txtAssessent(1)", "post1"},  {"txtAssessent(10)", "pre6"},
        {"txtAssessent(11)", "post6"}, {"txtAssessent(12)", ""},       {"txtAssessent(13)", "post7"},
        {"txtTreatment(12)", "65.5"},  {"txtTreatment(13)", "62"},     {"txtTreatment(14)", "3"},
        {"txtTreatment(15)", "3.5"},   {"txtTreatment(16)", "2.5"},    {"txtTreatment(17)", "3.4"},
        {"txtTreatment(18)", "160/100"}, {"txtTreatment(19)", "130/90"}, {"txtTreatment(22)", "pre13"},
        {"txtTreatment(23)", "post13"},
        // The last treatment: the latest earlier consultation only.
        {"txtTreatment(0)", "61.5"},   {"txtTreatment(1)", "59"},      {"txtTreatment(2)", "2"},
        {"txtTreatment(5)", "2.4"},    {"txtTreatment(9)", "120/80"},  {"txtTreatment(10)", "STABLE"},
        {"txtTreatment(11)", "GOOD"},
        {"txtDialyzer(0)", "POLYSULFONE 1.8"}, {"txtDialyzer(1)", "DZ02"}, {"txtDialyzer(2)", "3"},
        {"txtHeparin(0)", "2000"},     {"txtHeparin(1)", "1000"},      {"txtLMWH", "NONE"}, {"txtNSS", "200 ML"},
        {"txtNurse(0)", "SANTOS ,MARIA "}, {"txtNurse(1)", "16002"},   {"txtDoctor(0)", "REYES ,ANA"},
        {"txtDoctor(1)", "D001"},      {"txtBF", "300"}, {"txtDuration", "4"}, {"txtSafety", "OK"}, {"txtMid", "55"},
        {"txtHct", "32"},              {"txtKTV", "1.3"},
    };
    // EXPECT rather than ASSERT, so one run reports every box that is wrong, each by its name.
    for (const auto& [name, expected] : boxes)
        EXPECT_EQ(text(w, QString::fromLatin1(name)), QString::fromUtf8(expected)) << name;

    // Option groups: AccessID 2 is "Left", an unknown access type keeps "AVF", a NULL bath is
    // "Acetate", dialysate "4" is KCL, Hepa B 2 is "+".
    const std::vector<std::pair<const char*, bool>> buttons = {
        {"optAccess(1)", true}, {"optAccessType(0)", true}, {"optBath(0)", true}, {"optDialysate(4)", true},
        {"optHepaB(1)", true},  {"optHepaC(0)", true},      {"optDialyzer(1)", true},
        // Box order: RT 1, DI 0, Negative 1, Correct 0 check "Residual Test" and "Dialyzer ID".
        {"chkAccess(0)", true}, {"chkAccess(1)", false},    {"chkAccess(2)", true}, {"chkAccess(3)", false},
    };
    for (const auto& [name, expected] : buttons)
        EXPECT_EQ(checked(w, name), expected) << name;
    // The caption is not a guide to the column: this box is filled from Negative. Match the check
    // boxes to their columns by index.
    EXPECT_EQ(s.chkAccess[2]->text(), QStringLiteral("Dialyzer ID"));

    // A NULL Hct date: an empty picker; the stored KT/V date as it was.
    EXPECT_TRUE(s.dtpBath[0]->isBlank());
    // A blank picker may still show the slashes of its date mask, so these are taken out before
    // the text is compared with nothing.
    EXPECT_EQ(s.dtpBath[0]->text().remove(u'/').trimmed(), QString());
    EXPECT_EQ(s.dtpBath[1]->date(), QDate(2026, 11, 30));

    // The view state.
    EXPECT_FALSE(s.cmdAssess[1]->isEnabled());
    // The text boxes are read-only in the view state, while the option frame, the Hct box and the
    // date pickers are disabled outright.
    EXPECT_TRUE(s.txtAssessent[0]->isReadOnly());
    EXPECT_TRUE(s.txtTreatment[12]->isReadOnly());
    EXPECT_FALSE(s.Picture3->isEnabled());
    EXPECT_FALSE(s.txtHct->isEnabled());
    EXPECT_FALSE(s.dtpBath[1]->isEnabled());
    EXPECT_TRUE(s.cmdAssess[0]->isEnabled());
    EXPECT_TRUE(s.cmdAssess[3]->isEnabled());

    // The pickers, sorted by their text; a nurse without a middle name keeps the trailing blank.
    ASSERT_EQ(s.mshflexDialyzer->Rows(), 3);
    // Row 0 holds the headings, so three rows are two dialyzers. They were inserted the other way
    // round, which is what makes this a check of the sorting.
    EXPECT_EQ(s.mshflexDialyzer->TextMatrix(1, PickerCol::Name), QStringLiteral("CELLULOSE 1.3"));
    EXPECT_EQ(s.mshflexDialyzer->TextMatrix(0, PickerCol::Code).trimmed(), QStringLiteral("Code"));
    // Heading and two nurses: CRUZ, inserted with department 20 instead of 16, is not offered.
    ASSERT_EQ(s.mshflexNurse->Rows(), 3);
    EXPECT_EQ(s.mshflexNurse->TextMatrix(1, PickerCol::Name), QStringLiteral("ABAD ,LUZ C."));
    EXPECT_EQ(s.mshflexNurse->TextMatrix(2, PickerCol::Name), QStringLiteral("SANTOS ,MARIA "));
    EXPECT_EQ(s.mshflexNurse->ColWidth(PickerCol::Name), 3500);

    // Edit then Refresh: the stored row again, the dry weight kept.
    QTest::mouseClick(s.cmdAssess[0], Qt::LeftButton);
    EXPECT_TRUE(s.cmdAssess[1]->isEnabled());
    EXPECT_TRUE(s.txtDialyzer[2]->isEnabled());
    // The stored DI is 0, so this tick has to be gone after Refresh.
    s.chkAccess[1]->setChecked(true);
    s.txtTreatment[24]->setText(QStringLiteral("58"));
    QTest::mouseClick(s.cmdAssess[3], Qt::LeftButton);
    EXPECT_FALSE(s.chkAccess[1]->isChecked());
    EXPECT_EQ(s.txtTreatment[24]->text(), QStringLiteral("58"));
    EXPECT_FALSE(s.cmdAssess[1]->isEnabled());
}

TEST_F(TreatmentSheetTest, SaveSendsBothListsInOrderAndReloadsWhatWasStored)
{
    // No sheet is stored for this dialysis, so the save makes its first rows.
    start(QString::fromUtf8(kSheetRows));
    ClinicalRecordWindow& w = open(false);
    TreatmentSheetArea& s = sheet(w);
    QTest::mouseClick(s.cmdAssess[0], Qt::LeftButton);
    typeSheet(s);
    // Each option is clicked away from index 0, and Hepa C is left alone, so the values sent can
    // tell a chosen button from an untouched group.
    s.optAccess[1]->click();
    s.optAccessType[3]->click();
    s.optBath[1]->click();
    s.optDialysate[4]->click();
    s.optHepaB[1]->click();
    s.optDialyzer[1]->click();
    QTest::keyClicks(s.txtDialyzer[2], QStringLiteral("3"));
    s.chkAccess[1]->setChecked(true);
    s.chkAccess[3]->setChecked(true);
    // The dialyzer and nurse picked from their lists.
    QTest::mouseClick(s.cmdDialyzer, Qt::LeftButton);
    EXPECT_TRUE(s.Picture6->isVisible());
    // Row 2 of the sorted list is POLYSULFONE 1.8, code DZ02. The row is set before the click is
    // emitted, since the click carries no row of its own.
    s.mshflexDialyzer->setRow(2);
    emit s.mshflexDialyzer->Click();
    EXPECT_FALSE(s.Picture6->isVisible());
    QTest::mouseClick(s.cmdNurse, Qt::LeftButton);
    // Row 1 of the sorted nurses is ABAD, code 16001.
    s.mshflexNurse->setRow(1);
    emit s.mshflexNurse->Click();
    QTest::keyClicks(s.txtHct, QStringLiteral("32"));
    s.dtpBath[0]->setDate(QDate(2026, 12, 1));
    s.dtpBath[1]->setDate(QDate(2026, 12, 2));
    // The dry weight is in neither expected list below, yet it has to be there still after the
    // reload that follows the save.
    s.txtTreatment[24]->setText(QStringLiteral("58"));
    // A patient list click elsewhere must not move the sheet to another dialysis.
    CurrentPatient.CurrentHemoNum = QStringLiteral("00000099");

    // Started just before Save, so that call() finds the save's procedures and nothing from
    // loading or picking.
    recordCalls();
    QTest::mouseClick(s.cmdAssess[1], Qt::LeftButton);
    // Exactly one box, so no error was shown along with the success message. The texts are printed
    // when the count is off.
    ASSERT_EQ(session->boxes().boxes().size(), 1u) << session->boxes().texts().join(u'\n').toStdString();
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Data Successfully Saved !"));
    EXPECT_EQ(session->boxes().last().style, vbOKOnly);

    const TraceEntry* treatment = call(QStringLiteral("HEMODIALYSIS..sp_Hemo_Save_Treatment"));
    ASSERT_NE(treatment, nullptr);
    // The two identifiers, the whole pre-dialysis half, then the whole post-dialysis half. Each
    // half is seven texts from every second box, three numbers, two blood pressures and a closing
    // term, which makes 2 + 13 + 13 = 28 values.
    const QVariantList expectedTreatment = {
        "00000011", "512001", "PATIENT'S HEADACHE\nMILD", "a2", "a4", "a6", "a8", "a10", "a12", 65.5, 2.0, 2.5,
        "140/90", "135/85", "T1", "a1", "a3", "a5", "a7", "a9", "a11", "a13", 62.0, 3.5, 3.4, "130/80", "125/80", "T2"};
    // Asserted before the loop, which would otherwise index past the end of a shorter list.
    ASSERT_EQ(treatment->values.size(), expectedTreatment.size());
    for (qsizetype i = 0; i < expectedTreatment.size(); ++i)
        EXPECT_EQ(treatment->values[i].toString(), expectedTreatment[i].toString()) << "treatment value " << i + 1;
    // Compared as text, the number 65.5 and the string "65.5" look alike, so the type is checked
    // apart. The positions count from 0: two identifiers and seven texts put the first number at
    // 9, and thirteen further on the post half's at 22.
    for (int number : {9, 10, 11, 22, 23, 24})
        EXPECT_EQ(treatment->values[number].typeId(), QMetaType::Double) << number + 1;

    const TraceEntry* other = call(QStringLiteral("HEMODIALYSIS..sp_Hemo_Save_OtherData"));
    ASSERT_NE(other, nullptr);
    // Options go as the index of the clicked button, check boxes as 0 or 1, and dates as
    // month/day/year. Boxes left empty go as empty texts, the doctor's code among them.
    const QStringList expectedOther = {"00000011", "512001", "1", "3", "DZ02", "1", "3", "0", "1", "0", "1", "", "",
                                       "", "", "16001", "", "1", "4", "", "", "", "", "32", "12/01/2026", "",
                                       "12/02/2026", "1", "0"};
    ASSERT_EQ(other->values.size(), expectedOther.size());
    for (qsizetype i = 0; i < expectedOther.size(); ++i)
        EXPECT_EQ(other->values[i].toString(), expectedOther[i]) << "other-data value " << i + 1;

    // Stored under the column pairing the load reads back: the "Negative" box in DI.
    EXPECT_EQ(session->db().scalar(R"sql(SELECT CAST(DI AS TEXT) || CAST(Negative AS TEXT) || CAST(DialyzerStatus AS TEXT)
                                                || DialyzerCount || HctDate
                                         FROM HEMODIALYSIS..tbHemoOtherData WHERE HemoNum = '00000011')sql"),
              QStringLiteral("1013") + QStringLiteral("2026-12-01 00:00:00"));
    // Reloaded into the view state with the names of the stored codes.
    EXPECT_FALSE(s.cmdAssess[1]->isEnabled());
    // Only the code 16001 was sent, so the name shown after the reload was found again from the
    // code.
    EXPECT_EQ(s.txtNurse[0]->text(), QStringLiteral("ABAD ,LUZ C."));
    EXPECT_EQ(s.txtDialyzer[0]->text(), QStringLiteral("POLYSULFONE 1.8"));
    EXPECT_TRUE(s.chkAccess[1]->isChecked());
    EXPECT_FALSE(s.chkAccess[2]->isChecked());
    EXPECT_EQ(s.txtAssessent[0]->toPlainText(), QStringLiteral("PATIENT'S HEADACHE\nMILD"));
    // Sent as the number 2.0 and shown as typed, with no decimals added.
    EXPECT_EQ(s.txtTreatment[14]->text(), QStringLiteral("2"));
    EXPECT_EQ(s.txtTreatment[24]->text(), QStringLiteral("58"));
}

// The two procedures have to be stored as one unit. When the second is refused, the treatment row
// already written by the first must go as well.
TEST_F(TreatmentSheetTest, AFailedSaveStoresNeitherHalfAndKeepsTheEntry)
{
    struct Case
    {
        const char* name;
        const char* trigger;   // makes a call fail, or empty
        const char* weight;    // typed as the pre-dialysis weight
        const char* message;   // part of the box shown
    };
    // In the first case every entry is good and the database itself refuses the second insert. In
    // the other two the weight is turned down by the sheet.
    const std::vector<Case> cases = {
        {"the second save fails", R"sql(CREATE TRIGGER refuseOther BEFORE INSERT ON "HEMODIALYSIS..tbHemoOtherData"
                                        BEGIN SELECT RAISE(ABORT, 'other data refused'); END)sql",
         "65.5", "other data refused"},
        {"a weight that is no number", "", "6.5.1", "The pre-dialysis weight \"6.5.1\" is not a number"},
        {"an empty weight", "", "", "The pre-dialysis weight is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(QString::fromUtf8(kSheetRows));
        // Set after start, because a trigger can be created only on a table that exists, and
        // before the save it has to stop.
        if (*c.trigger)
            session->db().exec(QString::fromUtf8(c.trigger));
        ClinicalRecordWindow& w = open(false);
        TreatmentSheetArea& s = sheet(w);
        QTest::mouseClick(s.cmdAssess[0], Qt::LeftButton);
        typeSheet(s);
        // Put in with setText, so the text reaches the save without passing the key filter, and an
        // empty text replaces the weight typeSheet left.
        s.txtTreatment[12]->setText(QString::fromUtf8(c.weight));
        QTest::mouseClick(s.cmdAssess[1], Qt::LeftButton);
        ASSERT_EQ(session->boxes().boxes().size(), 1u);
        EXPECT_TRUE(session->boxes().last().text.contains(QString::fromUtf8(c.message)))
            << session->boxes().last().text.toStdString();
        // Narrowed to this dialysis because the seeded rows already hold two earlier treatments.
        // No other-data row is seeded, so that table is counted whole.
        EXPECT_EQ(session->db().count(QStringLiteral("HEMODIALYSIS..tbHemoTreatment"), QStringLiteral("HemoNum = '00000011'")), 0);
        EXPECT_EQ(session->db().count(QStringLiteral("HEMODIALYSIS..tbHemoOtherData")), 0);
        // Still in the edit state with what was typed.
        EXPECT_TRUE(s.cmdAssess[1]->isEnabled());
        // The neighbouring box shows that the refusal did not reload or clear the sheet.
        EXPECT_EQ(s.txtTreatment[13]->text(), QStringLiteral("62"));
        // Ends this case's session so that the next start begins afresh. The framework calls
        // TearDown once more after the last case, so it has to bear being called twice.
        TearDown();
    }
}

// Every box stored as a number refuses a text that is none before a call reaches the server,
// naming the box, and leaves the sheet in the edit state with the box to correct in focus.
TEST_F(TreatmentSheetTest, ABadNumberIsRefusedByNameBeforeAnythingIsSent)
{
    struct Case
    {
        int box;
        const char* typed;
        const char* message;
    };
    // The first five boxes' bad texts use only characters the number filter lets through, or none,
    // so they can be typed by hand. Two blanks count as empty, not as a bad number.
    const std::vector<Case> cases = {
        {12, "6.5.1", "The pre-dialysis weight \"6.5.1\" is not a number"},
        {13, "", "The post-dialysis weight is empty"},
        {14, "1/2", "The weight gain \"1/2\" is not a number"},
        {15, ".", "The weight removed \".\" is not a number"},
        {16, "2..5", "The UF goal \"2..5\" is not a number"},
        {17, "  ", "The UF achieved is empty"},
    };
    start(QString::fromUtf8(kSheetRows));
    ClinicalRecordWindow& w = open(false);
    TreatmentSheetArea& s = sheet(w);
    w.show();
    // Set once the record is open, so its loading is not recorded and the trace has to stay empty
    // through all the cases.
    recordCalls();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        session->boxes().clear();
        QTest::mouseClick(s.cmdAssess[0], Qt::LeftButton);
        // One window serves all the cases, so the sheet is filled again each time. That repairs
        // the box the last case spoiled and leaves a single bad one for the message to name.
        typeSheet(s);
        s.txtTreatment[size_t(c.box)]->setText(QString::fromUtf8(c.typed));
        QTest::mouseClick(s.cmdAssess[1], Qt::LeftButton);
        ASSERT_EQ(session->boxes().boxes().size(), 1u);
        EXPECT_TRUE(session->boxes().last().text.startsWith(QString::fromUtf8(c.message)))
            << session->boxes().last().text.toStdString();
        EXPECT_FALSE(session->boxes().last().text.contains(QStringLiteral("converting")));
        EXPECT_TRUE(s.cmdAssess[1]->isEnabled());
        EXPECT_FALSE(s.txtTreatment[size_t(c.box)]->isReadOnly());
        EXPECT_EQ(s.txtTreatment[size_t(c.box)]->text(), QString::fromUtf8(c.typed));
        // The window's own focusWidget gives the child that last received the focus, so the check
        // does not depend on the window being the active one.
        EXPECT_EQ(w.focusWidget(), s.txtTreatment[size_t(c.box)]);
    }
    // The front entry is read only when the expectation fails, and then the trace is not empty.
    EXPECT_TRUE(trace.empty()) << trace.front().text.toStdString();
    EXPECT_EQ(session->db().count(QStringLiteral("HEMODIALYSIS..tbHemoTreatment"), QStringLiteral("HemoNum = '00000011'")), 0);
    EXPECT_EQ(session->db().count(QStringLiteral("HEMODIALYSIS..tbHemoOtherData")), 0);

    // Corrected, the same sheet saves.
    s.txtTreatment[17]->setText(QStringLiteral("3.4"));
    QTest::mouseClick(s.cmdAssess[1], Qt::LeftButton);
    EXPECT_EQ(session->boxes().last().text, QStringLiteral("Data Successfully Saved !"));
    EXPECT_EQ(session->db().count(QStringLiteral("HEMODIALYSIS..tbHemoTreatment"), QStringLiteral("HemoNum = '00000011'")), 1);
}

TEST_F(TreatmentSheetTest, NumberBoxesTakeDigitsPointSlashAndBackspaceOnly)
{
    start();
    ClinicalRecordWindow& w = open(false);
    TreatmentSheetArea& s = sheet(w);
    // In the view state the boxes do not take keys, and the cases would fail for that reason
    // instead of the filter's.
    QTest::mouseClick(s.cmdAssess[0], Qt::LeftButton);
    s.optDialyzer[1]->click();
    struct Case
    {
        const char* box;
        QString typed;
        QString result;
    };
    // The filter judges each key alone, not the number as a whole. "12a.5" loses its letter and
    // becomes "12.5", while "1.3." stays as typed, which is why the save checks the numbers again.
    // A minus is dropped, so "-2" becomes "2".
    const std::vector<Case> cases = {
        {"txtBF", "12a.5", "12.5"},
        {"txtDuration", "4 -,h/", "4/"},
        {"txtHct", "3x2", "32"},
        {"txtKTV", "1.3.", "1.3."},
        {"txtHeparin(0)", "2000 IU", "2000"},
        {"txtHeparin(1)", "1,000", "1000"},
        {"txtDialyzer(2)", "3rd", "3"},
        {"txtTreatment(12)", "65.5kg", "65.5"},
        {"txtTreatment(17)", "-2", "2"},
        // Not filtered: the dialyzer name, BP and term, the dry weight.
        {"txtDialyzer(0)", "Fx-80", "Fx-80"},
        {"txtTreatment(18)", "140/90 a", "140/90 a"},
        {"txtTreatment(23)", "Good", "Good"},
        {"txtTreatment(24)", "58 kg", "58 kg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        auto* box = w.findChild<QLineEdit*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        box->clear();
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(box->text(), c.result);
    }
    // Enter, Ctrl+V and Backspace in a number box.
    s.txtBF->setText(QStringLiteral("300"));
    // Setting the text leaves the cursor at the end. Enter and Ctrl+V must leave 300 as it is, and
    // Backspace then takes the last 0, giving 30.
    QTest::keyClick(s.txtBF, Qt::Key_Return);
    QTest::keyClick(s.txtBF, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(s.txtBF, Qt::Key_Backspace);
    EXPECT_EQ(s.txtBF->text(), QStringLiteral("30"));
}

TEST_F(TreatmentSheetTest, TheDoctorSearchFillsTrimmedNameAndCodeAndTheSaveSendsTheCode)
{
    // Blanks round the names as the doctors' file may hold them; a retired doctor is not offered.
    start(QString::fromUtf8(kSheetRows) + QStringLiteral(R"SQL(
INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Status) VALUES
    ('D002', ' SANTOS ', ' MARIA ', '', 'A'), ('D003', 'OCAMPO', 'JOSE', '', 'I');
)SQL"));
    ClinicalRecordWindow& w = open(false);
    TreatmentSheetArea& s = sheet(w);
    QTest::mouseClick(s.cmdAssess[0], Qt::LeftButton);

    // Left without a pick: nothing changes.
    s.txtDoctor[0]->setText(QStringLiteral("TYPED BY HAND"));
    // No dialog handler is set yet, so the search closes without a choice, and the hand-typed name
    // and the empty code must both stay.
    QTest::mouseClick(s.cmdDoctor, Qt::LeftButton);
    ASSERT_EQ(session->boxes().dialogs().size(), 1);
    EXPECT_EQ(s.txtDoctor[0]->text(), QStringLiteral("TYPED BY HAND"));
    EXPECT_EQ(s.txtDoctor[1]->text(), QString());

    // Starts at 0, so a handler that never ran fails the check for two doctors.
    int offered = 0;
    // Plays the user inside the open dialog. It runs during the click on the search button below,
    // while the captured counter is still in scope.
    session->boxes().onDialog([&offered](QDialog* d) {
        auto* pick = qobject_cast<frmPickList*>(d);
        offered = pick->mshflexList->Rows() - 1;
        // The row is found by its code in column 0, so the test does not depend on how the list is
        // sorted.
        for (int r = 1; r < pick->mshflexList->Rows(); ++r)
            if (pick->mshflexList->TextMatrix(r, 0) == QLatin1String("D002"))
                pick->mshflexList->setRow(r);
        pick->cmdOK->click();
        return d->result();
    });
    QTest::mouseClick(s.cmdDoctor, Qt::LeftButton);
    // The heading row is already taken off. D003, whose status is I, is not among the two.
    EXPECT_EQ(offered, 2);
    // The blanks round both names are gone, and the empty middle name leaves no trailing blank,
    // unlike the nurse's name in the load test.
    EXPECT_EQ(s.txtDoctor[0]->text(), QStringLiteral("SANTOS ,MARIA"));
    EXPECT_EQ(s.txtDoctor[1]->text(), QStringLiteral("D002"));

    // The save refuses an empty weight, so the sheet has to be filled before the doctor's code can
    // be stored.
    typeSheet(s);
    QTest::mouseClick(s.cmdAssess[1], Qt::LeftButton);
    EXPECT_EQ(session->db().scalar(QStringLiteral("SELECT DoctorID FROM HEMODIALYSIS..tbHemoOtherData WHERE HemoNum = '00000011'")),
              QStringLiteral("D002"));
}

}  // namespace
