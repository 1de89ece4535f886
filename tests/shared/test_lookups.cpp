/*
 * Checks the shared lookup and formatting helpers: text padding, null replacement, catalogue and
 * patient lookups, exam priority, styled text and the storing of patient codes. Tests that need
 * data derive from LookupsTest, whose session loads one common set of rows; the others call the
 * helpers directly. Several lookups return a value and also write to the global ExamChecks, so
 * tests preset that state and compare it after the call. Some steps deliberately build on what the
 * previous call left there, so their order matters.
 */
#include "base/DbError.h"
#include "platform/server/ServerClock.h"
#include "platform/server/ServerTrace.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "shared/modGlobals.h"
#include "shared/modLookups.h"
#include "support/ProgramSession.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// The rows are picked to cover edge cases and the tests below depend on them. CBC has no specimen
// link, FBS has one and K has two; the stat flags are NULL, blank, 'Y', 'N' and a lower-case 'y'.
// Package rates are whole numbers in hundredths, so 120050 stands for 1200.5. Admission R2 has two
// registrations with different accounts and dates, and the account GONE has no company row.
// Changing a row here can change the expected values of several tests.
const char* kFixture = R"sql(
INSERT INTO BUILD_FILE..tbCoLabSpecimen (SpecimenID, Description) VALUES ('S1', 'BLOOD'), ('S2', 'SERUM');
INSERT INTO BUILD_FILE..tbcoLabExam (LabexamID, LabExam, stat) VALUES
    ('CBC', 'COMPLETE BLOOD COUNT', NULL), ('FBS', 'FASTING BLOOD SUGAR', ''), ('K', 'POTASSIUM', 'Y'),
    ('LIP', 'LIPID PROFILE', 'N'), ('NA', 'SODIUM', 'y');
INSERT INTO BUILD_FILE..tbCoLabExamSpecimen (LabexamID, SpecimenID) VALUES ('FBS', 'S2'), ('K', 'S1'), ('K', 'S2');
INSERT INTO STATION..tbARCodes (DeptCode, ModuleCode, EntryKind, ARCode) VALUES ('LB', 'ERM', '1', '1-100'), ('LB', 'ERM', '2', NULL);
INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID) VALUES ('PW-201', 'B'), ('XX-1', NULL);
INSERT INTO INVENTORY..tbInvPackage (packageid, RateA, RateB, RateC, RateD, RateE) VALUES
    ('PK1', 150000, 120050, 80000, 50, -1250), ('PK2', 100, NULL, 0, 0, 0);
INSERT INTO BUILD_FILE..tbExecPackageCode (PackageID, Description) VALUES ('EX1', '  GOLD PLAN  ');
INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, PackageId, transplantID, dialysisID) VALUES
    ('A1', 'EX1', '1', '2'), ('A2', NULL, NULL, '3'), ('A3', 'NOPE', '0', '1');
INSERT INTO PATIENT_DATA..tbMaster (HospNum, OldHospNum, LastName) VALUES ('H1', 'OLD-77', 'SANTOS'), ('H2', NULL, 'REYES');
INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, PatientClass) VALUES ('I1', 'H1', '2026-12-01 08:00:00', 'P');
INSERT INTO PATIENT_DATA..tbOutpatient (IDNum, HospNum, AdmDate, PatientClass) VALUES ('O1', 'H1', '2026-12-10 08:00:00', 'S');
INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company) VALUES ('ACME', 'ACME HEALTH PLAN');
INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, AccountNum, OPDStatus) VALUES
    ('1', 'H1', 'R1', '2026-12-01 08:00:00', 'H1', 'H'),
    ('2', 'H1', 'R2', '2026-12-01 08:00:00', 'ACME', 'H'),
    ('3', 'H1', 'R2', '2026-12-05 08:00:00', 'H1', 'H'),
    ('4', 'H1', 'R3', '2026-12-01 08:00:00', NULL, 'C'),
    ('5', 'H1', 'R4', '2026-12-01 08:00:00', '', 'C'),
    ('6', 'H1', 'R5', '2026-12-01 08:00:00', 'GONE', 'H');
)sql";

// GoogleTest builds a new instance for each test, so changes one test makes to the rows are made
// in its own session. The destructor resets the clock even when a failed ASSERT leaves the test
// body early.
struct LookupsTest : ::testing::Test
{
    ProgramSession session{QString::fromLatin1(kFixture)};
    ~LookupsTest() override { ServerClock::reset(); }
};

TEST(PadLeft, RightAlignsTheTrimmedTextOnlyWhenItIsShorter)
{
    // " ab " is trimmed to two characters and gets three blanks in front to reach 5. " abcde "
    // trims to exactly 5, needs no padding and therefore comes back with its own blanks, 7
    // characters long. Text that is too long is not cut. Only alignment 1 pads; 0 and 2 give no
    // text at all.
    const struct { const char* text; int width; int alignment; const char* expected; } cases[] = {
        {" ab ", 5, 1, "   ab"},
        {"abcdef", 5, 1, "abcdef"},
        {" abcde ", 5, 1, " abcde "},
        {"", 3, 1, "   "},
        {"ab", 5, 0, ""},
        {"ab", 5, 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pad_Left(QString::fromLatin1(c.text), c.width, c.alignment), QString::fromLatin1(c.expected))
            << '"' << c.text << "\" width " << c.width << " alignment " << c.alignment;
}

TEST(PadRight, LeftAlignsTheTrimmedTextForFixedWidthCells)
{
    // Same rule as Pad_Left with the blanks on the other side: trimmed only if padding follows,
    // never shortened, so a cell can end up wider than asked for.
    EXPECT_EQ(padRight(QStringLiteral(" ab "), 5), QStringLiteral("ab   "));
    EXPECT_EQ(padRight(QStringLiteral(" abcde "), 5), QStringLiteral(" abcde "));
    EXPECT_EQ(padRight(QStringLiteral("abcdef"), 5), QStringLiteral("abcdef"));
}

TEST(CheckNull, ReplacesTheCallersValue)
{
    // The argument is changed as well as returned: a null variant becomes a single blank, and the
    // number 12 becomes the string "12". A caller that still needs the number must keep a copy.
    QVariant null;
    EXPECT_EQ(Check_Null(null), QStringLiteral(" "));
    EXPECT_EQ(null.toString(), QStringLiteral(" "));
    QVariant twelve(12);
    EXPECT_EQ(Check_Null(twelve), QStringLiteral("12"));
    EXPECT_EQ(twelve.typeId(), QMetaType::QString);
}

TEST(InitProgressBar, SetsTheRangeUnlessThereIsNothingToCount)
{
    QProgressBar bar;
    bar.setRange(5, 9);
    // A maximum of 0 leaves the old range 5 to 9 in place. With 25 the range starts at 0, although
    // 1 is passed as the second argument.
    Init_ProgressBar(&bar, 1, 0);
    EXPECT_EQ(bar.minimum(), 5);
    EXPECT_EQ(bar.maximum(), 9);
    Init_ProgressBar(&bar, 1, 25);
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 25);
}

TEST_F(LookupsTest, LabSpecimenByNumberOfSpecimens)
{
    // The number of linked specimens decides: none gives "None" with code "0", one gives its
    // description and code, and two or more set ManySpecimens and leave the choice open.
    const struct { const char* exam; const char* result; const char* code; bool many; } cases[] = {
        {"CBC", "None", "0", false},
        {" FBS ", "SERUM", "S2", false},
        {"K", "", "", true},
    };
    for (const auto& c : cases) {
        // A leftover value from the previous case could hide a missing write, so the code is
        // spoiled before each call.
        ExamChecks.SpecimenCode = QStringLiteral("stale");
        EXPECT_EQ(Get_LabSpecimen(QString::fromLatin1(c.exam)), QString::fromLatin1(c.result)) << c.exam;
        EXPECT_EQ(ExamChecks.SpecimenCode, QString::fromLatin1(c.code)) << c.exam;
        EXPECT_EQ(ExamChecks.ManySpecimens, c.many) << c.exam;
    }
}

TEST_F(LookupsTest, ExamPriorityFollowsTheFlagAndTheServerClock)
{
    // A 'Y' or 'N' flag decides alone and disables the other button, so LIP stays Routine on a
    // Saturday. Without a usable flag both buttons are enabled and the clock decides: Stat at the
    // weekend or after 17:00:00 on a weekday, otherwise Routine. Exactly 17:00:00 is still
    // Routine, while half a second later is Stat. An exam that is not in the catalogue changes
    // neither button.
    enum Pick { Routine, Stat, Untouched };
    const struct {
        const char* name;
        const char* exam;
        QDateTime at;
        Pick picked;
        bool routineEnabled;
        bool statEnabled;
    } cases[] = {
        {"no flag, Saturday morning", "CBC", QDateTime(QDate(2026, 12, 12), QTime(9, 0)), Stat, true, true},
        {"empty flag, Wednesday 17:00:00", "FBS", QDateTime(QDate(2026, 12, 16), QTime(17, 0, 0)), Routine, true, true},
        {"empty flag, Wednesday 17:00:01", "FBS", QDateTime(QDate(2026, 12, 16), QTime(17, 0, 1)), Stat, true, true},
        {"empty flag, Wednesday 17:00:00.5", "FBS", QDateTime(QDate(2026, 12, 16), QTime(17, 0, 0, 500)), Stat, true, true},
        {"empty flag, Sunday evening", "CBC", QDateTime(QDate(2026, 12, 13), QTime(20, 0)), Stat, true, true},
        {"flag Y, Monday morning", "K", QDateTime(QDate(2026, 12, 14), QTime(8, 0)), Stat, false, true},
        {"flag N, Saturday", "LIP", QDateTime(QDate(2026, 12, 12), QTime(9, 0)), Routine, true, false},
        {"lower-case y is no flag", "NA", QDateTime(QDate(2026, 12, 14), QTime(8, 0)), Routine, true, true},
        {"exam not in the catalogue", "NOPE", QDateTime(QDate(2026, 12, 12), QTime(9, 0)), Untouched, false, false},
    };
    for (const auto& c : cases) {
        ServerClock::setFixed(c.at);
        QWidget dialog;
        auto* routine = new QRadioButton(QStringLiteral("Routine"), &dialog);
        auto* stat = new QRadioButton(QStringLiteral("Stat"), &dialog);
        // Both buttons start disabled, so an enabled one proves that the call enabled it, and the
        // unknown exam can be seen to leave them alone.
        routine->setEnabled(false);
        stat->setEnabled(false);
        Set_ExamPriority(QString::fromLatin1(c.exam), {routine, stat});
        EXPECT_EQ(routine->isChecked(), c.picked == Routine) << c.name;
        EXPECT_EQ(stat->isChecked(), c.picked == Stat) << c.name;
        EXPECT_EQ(routine->isEnabled(), c.routineEnabled) << c.name;
        EXPECT_EQ(stat->isEnabled(), c.statEnabled) << c.name;
    }
}

TEST_F(LookupsTest, ARCodeAndRoomClass)
{
    EXPECT_EQ(Get_ARCode(QStringLiteral(" LB "), QStringLiteral("ERM"), QStringLiteral("1")), QStringLiteral("1-100"));
    // A row whose ARCode is NULL and a department without a row look the same to the caller.
    EXPECT_EQ(Get_ARCode(QStringLiteral("LB"), QStringLiteral("ERM"), QStringLiteral("2")), QString());
    EXPECT_EQ(Get_ARCode(QStringLiteral("XR"), QStringLiteral("ERM"), QStringLiteral("1")), QString());
    EXPECT_EQ(Get_RoomClass(QStringLiteral(" PW-201")), QStringLiteral("B"));
    EXPECT_EQ(Get_RoomClass(QStringLiteral("NONE")), QString());
    // Room XX-1 exists but its class is NULL. Unlike an unknown room, that is an error and not an
    // empty answer.
    EXPECT_THROW(Get_RoomClass(QStringLiteral("XX-1")), DbError);
}

TEST_F(LookupsTest, PackageRateByRoomClassPrintedWithASignPosition)
{
    // Rates are divided by 100 and printed with a leading blank where a minus sign would stand:
    // 150000 gives " 1500" and -1250 gives "-12.5". There is no zero before the point, so 50 gives
    // " .5", and trailing zeros are dropped. Package and class are trimmed, but the class letter
    // is case-sensitive: "c" finds nothing.
    const struct { const char* package; const char* roomClass; const char* rate; } cases[] = {
        {"PK1", "A", " 1500"},
        {"PK1", "B", " 1200.5"},
        {"PK1", "C", " 800"},
        {" PK1 ", " D ", " .5"},
        {"PK1", "E", "-12.5"},
        {"PK2", "C", " 0"},
        {"PK1", "c", ""},
        {"PK1", "F", ""},
        {"NONE", "A", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Get_PackageRate(QString::fromLatin1(c.package), QString::fromLatin1(c.roomClass)),
                  QString::fromLatin1(c.rate))
            << c.package << " class " << c.roomClass;
    // PK2 exists but its RateB is NULL, which throws, whereas an unknown package or class does
    // not.
    EXPECT_THROW(Get_PackageRate(QStringLiteral("PK2"), QStringLiteral("B")), DbError);
}

TEST_F(LookupsTest, PatientOtherInfoSetsCodesTextsAndCaption)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("before"));
    ExamChecks.DialysisText = QStringLiteral("earlier");

    Get_PatientOtherInfo(QStringLiteral(" A1 "), &window);
    // The caption starts with 40 blanks, and the blanks stored around GOLD PLAN are trimmed off.
    EXPECT_EQ(window.windowTitle(), QString(40, u' ') + QStringLiteral(" Executive Package Type : GOLD PLAN"));
    EXPECT_EQ(ExamChecks.TransplantID, QStringLiteral("1"));
    EXPECT_EQ(ExamChecks.TransplantText, QStringLiteral("Transplant"));
    EXPECT_EQ(ExamChecks.DialysisText, QStringLiteral("Post-Dialysis"));

    // A2 has no package and a NULL transplant code, which is treated as "0". Its dialysis code 3
    // has no text of its own, so the text set for A1 just before remains; this check depends on
    // the order of the calls.
    Get_PatientOtherInfo(QStringLiteral("A2"), &window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Clinical Procedures"));
    EXPECT_EQ(ExamChecks.TransplantID, QStringLiteral("0"));
    EXPECT_EQ(ExamChecks.TransplantText, QStringLiteral("Non_Transplant"));
    EXPECT_EQ(ExamChecks.DialysisID, QStringLiteral("3"));
    EXPECT_EQ(ExamChecks.DialysisText, QStringLiteral("Post-Dialysis")) << "an unknown code keeps the text";

    Get_PatientOtherInfo(QStringLiteral("A3"), &window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Clinical Procedures")) << "a package code without a catalogue row";
    EXPECT_EQ(ExamChecks.DialysisText, QStringLiteral("Pre-Dialysis"));

    window.setWindowTitle(QStringLiteral("kept"));
    // An unknown patient changes nothing: the window keeps its title and DialysisID is still the
    // "1" read for A3.
    Get_PatientOtherInfo(QStringLiteral("NOPE"), &window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("kept"));
    EXPECT_EQ(ExamChecks.DialysisID, QStringLiteral("1"));
}

TEST_F(LookupsTest, ClassificationAndOldHospitalNumber)
{
    // The last argument selects the table: "I" reads tbPatient and "O" reads tbOutpatient. O1 is
    // therefore not found when asked for as "I".
    EXPECT_EQ(Get_PatientClassification(QStringLiteral(" H1 "), QStringLiteral("I1"), QStringLiteral("I")), QStringLiteral("P"));
    EXPECT_EQ(Get_PatientClassification(QStringLiteral("H1"), QStringLiteral("O1"), QStringLiteral("O")), QStringLiteral("S"));
    EXPECT_EQ(Get_PatientClassification(QStringLiteral("H1"), QStringLiteral("O1"), QStringLiteral("I")), QString());
    EXPECT_EQ(Get_OldHospNum(QStringLiteral(" H1 ")), QStringLiteral("OLD-77"));
    EXPECT_EQ(Get_OldHospNum(QStringLiteral("H2")), QString());
    EXPECT_EQ(Get_OldHospNum(QStringLiteral("H9")), QString());
}

TEST_F(LookupsTest, AccountOfTheLatestRegistration)
{
    // The remark is "Personal" when the account is the patient's own hospital number, as for R1,
    // or is missing, as for R3 and R4. Otherwise it is the company name, which is blank for GONE
    // because no company row matches. The account number itself is returned as stored in either
    // case.
    const struct { const char* admission; const char* remarks; const char* account; } cases[] = {
        {"R1", "Personal", "H1"},
        {"R2", "Personal", "H1"},  // the later of two registrations
        {"R3", "Personal", ""},
        {"R4", "Personal", ""},
        {"R5", "", "GONE"},         // an account without a company row
        {"R9", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Get_AccountRemarks(QStringLiteral(" H1 "), QString::fromLatin1(c.admission)),
                  QString::fromLatin1(c.remarks)) << c.admission;
        EXPECT_EQ(Get_AccountNum(QStringLiteral("H1"), QString::fromLatin1(c.admission)),
                  QString::fromLatin1(c.account)) << c.admission;
    }
    // Moves the ACME registration from 1 to 9 December, past the other one of 5 December. The
    // answer must switch to ACME although its HemoNum 2 is still the lower, so the date decides
    // and not the number.
    session.db().exec(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoMaster SET AdmDate = '2026-12-09 08:00:00' WHERE HemoNum = '2'"));
    EXPECT_EQ(Get_AccountRemarks(QStringLiteral("H1"), QStringLiteral("R2")), QStringLiteral("ACME HEALTH PLAN"));
    EXPECT_EQ(Get_AccountNum(QStringLiteral("H1"), QStringLiteral("R2")), QStringLiteral("ACME"));
}

TEST(ClinicalText, AppendsAStyledRunAfterTheSelection)
{
    QTextEdit box;
    // Colours are given with blue in the high byte and red in the low one: 0xFF0000 is expected as
    // QColor(0, 0, 255). The two flags at the end are italic and underline.
    Put_ClinicalText(&box, QStringLiteral("HEMO "), 14, QStringLiteral("Courier New"), 0xFF0000, false, false);
    Put_ClinicalText(&box, QStringLiteral("<b>note</b>"), 9, QStringLiteral("Arial"), 0x0000FF, true, true);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("HEMO <b>note</b>")) << "text is never taken as markup";

    QTextCursor first(box.document());
    // A cursor reports the format of the character before it. Position 1 lies in the first run;
    // "HEMO " has 5 characters, so position 7 lies in the second.
    first.setPosition(1);
    EXPECT_EQ(first.charFormat().foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(first.charFormat().fontPointSize(), 14);
    EXPECT_TRUE(first.charFormat().fontFamilies().toStringList().contains(QStringLiteral("Courier New")));
    QTextCursor second(box.document());
    second.setPosition(7);
    EXPECT_EQ(second.charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(second.charFormat().fontItalic());
    EXPECT_TRUE(second.charFormat().fontUnderline());
    // The cursor must end up behind the new text, where the next run is to be appended.
    EXPECT_EQ(box.textCursor().position(), box.toPlainText().size());
}

TEST(ClinicalText, KeepsTheBoldTheComposerSetOnTheSelection)
{
    QTextEdit box;
    // Put_ClinicalText has no argument for bold. The weight comes from the box's current format,
    // so the caller sets it before the call and sets it back before the next run.
    box.setFontWeight(QFont::Bold);
    Put_ClinicalText(&box, QStringLiteral("HEMODIALYSIS"), 14, QStringLiteral("Courier New"), 0xFF0000, false, false);
    box.setFontWeight(QFont::Normal);
    Put_ClinicalText(&box, QStringLiteral(" note"), 9, QStringLiteral("Arial"), 0, true, false);

    QTextCursor first(box.document());
    first.setPosition(1);
    EXPECT_EQ(first.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(first.charFormat().fontPointSize(), 14);
    QTextCursor second(box.document());
    // "HEMODIALYSIS" has 12 characters, so position 14 is inside " note".
    second.setPosition(14);
    EXPECT_EQ(second.charFormat().fontWeight(), QFont::Normal);
    EXPECT_TRUE(second.charFormat().fontItalic());
}

TEST_F(LookupsTest, OtherInfoIsStoredForTheAdmissionHandedOver)
{
    std::vector<TraceEntry> calls;
    // Other kinds of trace entries are filtered out, so the size check counts procedure calls
    // alone.
    ServerTrace::setHook([&](const TraceEntry& e) {
        if (e.kind == TraceEntry::Kind::Procedure)
            calls.push_back(e);
    });
    ExamChecks.TransplantID = QStringLiteral("1");
    ExamChecks.DialysisID = QStringLiteral("2");
    // The trailing blank is passed on to the procedure untrimmed, as the first value below shows,
    // and the row for A3 must still be found.
    Update_OtherInfo(QStringLiteral("A3 "));
    ServerTrace::clearHook();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, QStringLiteral("STATION..sp_Nurse_Update_OtherInfo"));
    EXPECT_EQ(calls[0].values, (QVariantList{QStringLiteral("A3 "), QStringLiteral("1"), QStringLiteral("2"),
                                             QStringLiteral("I")}));
    // Joins the two stored codes: transplant "1" and dialysis "2" give "12", where the fixture had
    // '0' and '1'.
    EXPECT_EQ(session.db().scalar(QStringLiteral("SELECT transplantID || dialysisID FROM PATIENT_DATA..tbPatient2 WHERE IDNum = 'A3'")),
              QStringLiteral("12"));
}

} // namespace
