/*
 * Checks the text and formats that the View button composes for one earlier consultation. A test
 * seeds the rows and opens the record through the fixture, sets the hospital's name and address
 * where the heading matters, shows the summary's tab and views a consultation by its hemo number.
 * The order counts: the tab's load fills the list that the view picks from, and the heading's name
 * and address come from the global HospitalInfo. The number formatting has its own test, without
 * database or window.
 */
#include "TreatmentFixture.h"

#include "platform/controls/MSHFlexGrid.h"
#include "treatment/ClinicalSummary.h"
#include "treatment/TreatmentSummaryArea.h"

#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

namespace {

// Two earlier consultations of the charge patient: 00000010 two days ago, with its sheet, a
// medication and a reading; 00000009 before it, whose figures are the last treatment's. A third,
// 00000008, has nothing recorded.
const char* const kSummaryRows = R"SQL(
INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, OPDStatus, PatientType) VALUES
    ('00000010', '100101', '512001', datetime(GETDATE(), 'start of day', '-2 days', '+9 hours'), 'H', 'I'),
    ('00000009', '100101', '512001', datetime(GETDATE(), 'start of day', '-4 days', '+9 hours'), 'H', 'I'),
    ('00000008', '100101', '512001', datetime(GETDATE(), 'start of day', '-6 days', '+9 hours'), 'H', 'I');
INSERT INTO HEMODIALYSIS..tbHemoTreatment (HemoNum, IDNum, Pre1, Pre2, Pre3, Pre4, Pre5, Pre6, Pre7, Pre8, Pre9, Pre10, Pre11, Pre12, Pre13,
                                           Post1, Post2, Post3, Post4, Post5, Post6, Post7, Post8, Post9, Post10, Post11, Post12, Post13) VALUES
    ('00000010', '512001', ' HEADACHE ', 'AWAKE', 'XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX', 'CLEAR', 'NONE', 'AVF', NULL, 65.5, 3, 2.5, '150/90', '140/90', 'STABLE',
     'NONE', 'AWAKE', 'YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY', 'CLEAR', 'NONE', 'AVF', NULL, 62, 3.5, 3.4, '130/80', '120/80', 'GOOD'),
    ('00000009', '512001', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 60, 0.5, 2, '160/100', NULL, 'T',
     NULL, NULL, NULL, NULL, NULL, NULL, NULL, 58.25, NULL, 1.5, '130/90', 'X', 'U');
INSERT INTO HEMODIALYSIS..tbHemoMedication (HemoNum, DateGiven, Description, Dosage, Route, EmployeeCode) VALUES
    ('00000010', '2026-12-12 09:30:00', 'EPREX 4000IU', '4000 IU', 'SC', 'E-0001');
INSERT INTO HEMODIALYSIS..tbHemoVitalSigns (HemoNum, IDNum, DateTaken, BP, PR, BFR, VP, UFR, UFT, Remarks) VALUES
    ('00000010', '512001', '2026-12-12 10:00:00', ' 120/80 ', '80', '300', '150', '500', '1.5', ' STABLE, NO COMPLAINTS ');
)SQL";

QString blanks(int n) { return QString(n, u' '); }

class ClinicalSummaryTest : public TreatmentTest
{
protected:
    TreatmentSummaryArea& select(ClinicalRecordWindow& w)
    {
        selectTab(w, 3);
        return *w.treatmentSummary;
    }
    // Views the summary of the listed consultation of that hemo number.
    QStringList view(TreatmentSummaryArea& t, const QString& hemoNum)
    {
        // Row 0 is the header. A number that is not listed would leave the current row as it was,
        // and the click would then show that row's consultation.
        for (int r = 1; r < t.mshflexClin->Rows(); ++r)
            if (t.mshflexClin->TextMatrix(r, ConsultationCol::HemoNum) == hemoNum)
                t.mshflexClin->setRow(r);
        // View composes for the grid's current row, so the row is set before the click. The split
        // keeps empty lines as empty strings, which the expected lists count.
        QTest::mouseClick(t.cmdClinical[0], Qt::LeftButton);
        return t.rtbClinical->toPlainText().split(u'\n');
    }
    // HospitalInfo is read when a summary is composed, so a change between two views in one window
    // shows in the second; the centring test depends on that.
    void hospital(const QString& name, const QString& address)
    {
        HospitalInfo.HospitalName = name;
        HospitalInfo.HospitalAddress = address;
    }
    // The eight lines that open a summary, blocks 0 to 7 in the format checks. A test must first
    // set HospitalInfo to these two texts; outer blanks do not matter. The indents centre them in
    // 100 columns: the name's 25 characters get 38 blanks, the address's 34 get (100 - 34) / 2 =
    // 33.
    static QStringList heading()
    {
        return {blanks(50), blanks(38) + QStringLiteral("CORVANTA GENERAL HOSPITAL"),
                blanks(33) + QStringLiteral("MAHARLIKA HIGHWAY, CABANATUAN CITY"), blanks(82) + QStringLiteral("Clinical Summary"),
                QString(), QString(), QString(),
                QStringLiteral("  ASSESSMENTS :           PREDIALYSIS               POSTDIALYSIS")};
    }
};

// Consultation 00000010 fills "This Treatment" and 00000009, two days before it, fills "Last
// Treatment". A missing text differs from a missing number: the null Pre12 of 00000009 leaves its
// cell blank.
TEST_F(ClinicalSummaryTest, ATreatmentWithItsSheetMedicationsAndReadings)
{
    start(QString::fromUtf8(kSummaryRows));
    hospital(QStringLiteral("  CORVANTA GENERAL HOSPITAL "), QStringLiteral("MAHARLIKA HIGHWAY, CABANATUAN CITY"));
    ClinicalRecordWindow& w = open(false);
    TreatmentSummaryArea& t = select(w);
    const QStringList lines = view(t, QStringLiteral("00000010"));
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'\n').toStdString();

    QStringList expected = heading();
    expected << QStringLiteral("     Complaint/s  :  HEADACHE                                NONE                               ")
             << QStringLiteral("     Mental Status:  AWAKE                                   AWAKE                              ")
             // A value as long as its cell leaves no blank; a longer one pushes the line on.
             << QStringLiteral("     Heart        :  XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX     YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY")
             << QStringLiteral("     Lungs        :  CLEAR                                   CLEAR                              ")
             << QStringLiteral("     Edema        :  NONE                                    NONE                               ")
             << QStringLiteral("     Access       :  AVF                                     AVF                                ")
             << QStringLiteral("     Others       :                                                                             ")
             << QStringLiteral("     Signature    :  MD ________________")
             << QStringLiteral("                     Nurse ________________") << QString()
             << QStringLiteral("     Dry Weight:                Last Treatment             This Treatment")
             << QStringLiteral("            kg.                PRE         POST           PRE         POST")
             // The last treatment's numbers in their short form, a missing one as 0.
             << QStringLiteral("     Weight                  60          58.25          65.5        62     ")
             << QStringLiteral("     Wt. gain/removed        .5          0              3           3.5    ")
             << QStringLiteral("     UF goal/achieved        2           1.5            2.5         3.4    ")
             << QStringLiteral("     BP: sitting             160/100     130/90         150/90      130/80 ")
             << QStringLiteral("     standing                            X              140/90      120/80 ")
             << QStringLiteral("     Term                    T           U              STABLE      GOOD   ") << QString()
             << blanks(30) + QStringLiteral("MEDICATIONS") + blanks(30) + QStringLiteral("PHYSICIAN ORDER/S")
             << QStringLiteral("    Date/Time      Description          Dosage         Route         Initial")
             << QStringLiteral("12/12/2026 09:30:00 AM  EPREX 4000IU          4000 IU               SC               MD ")
             << QString() << blanks(30) + QStringLiteral("VITAL SIGNS")
             << QStringLiteral("    Date/Time      BP     PR   BFR  VP   UFR  UFT        REMARKS/INITIAL")
             // Readings are trimmed, so an overlong remark is written trimmed and whole.
             << QStringLiteral("12/12/2026 10:00:00 AM  120/80   80    300   150   500   1.5      STABLE, NO COMPLAINTS")
             << QString() << QString();
    ASSERT_EQ(lines.size(), expected.size()) << lines.join(u'\n').toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;

    // The styles: the title, a bold heading, the small table, the blue first line.
    QTextDocument* doc = t.rtbClinical->document();
    // Reads the first fragment of a block. An empty line has no fragment, so the block asked for
    // must hold text; block 0 does, being 50 blanks and not an empty line.
    auto format = [doc](int block) { return doc->findBlockByNumber(block).begin().fragment().charFormat(); };
    EXPECT_EQ(format(3).fontFamilies().toStringList().value(0), QStringLiteral("Monotype Corsiva"));
    EXPECT_EQ(format(3).fontPointSize(), 14);
    EXPECT_EQ(format(0).foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(format(7).fontWeight(), QFont::Bold);
    EXPECT_EQ(format(8).fontWeight(), QFont::Normal);
    EXPECT_EQ(format(8).fontPointSize(), 8);
    EXPECT_EQ(format(8).fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
    // Block 27 comes after 8 heading lines, 10 of the assessments and 9 of the weight table, the
    // last two groups counted with their closing empty line. A line added above shifts it.
    EXPECT_EQ(format(27).fontWeight(), QFont::Bold) << "MEDICATIONS";

    // A second View composes anew, never after the first.
    EXPECT_EQ(view(t, QStringLiteral("00000010")), lines);
}

// Consultation 00000008 has its tbHemoMaster row and nothing in the sheet, medication or reading
// tables, so those sections must be left out whole, not printed with empty cells.
TEST_F(ClinicalSummaryTest, ATreatmentWithNothingRecordedKeepsTheHeadingAndTheClosingLines)
{
    start(QString::fromUtf8(kSummaryRows));
    hospital(QStringLiteral("CORVANTA GENERAL HOSPITAL"), QStringLiteral(" MAHARLIKA HIGHWAY, CABANATUAN CITY "));
    ClinicalRecordWindow& w = open(false);
    TreatmentSummaryArea& t = select(w);
    // No sheet, no medication, no reading: the heading, then the two closing empty lines.
    const QStringList lines = view(t, QStringLiteral("00000008"));
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(lines, (heading() + QStringList{QString(), QString(), QString()})) << lines.join(u'\n').toStdString();
}

// The indent is half of what the trimmed name leaves of 100 columns. 25 characters leave 75, and
// 37.5 goes to the even 38; 27 leave 73, and 36.5 goes to 36, where rounding up would give 37. At
// 99 the half goes to 0, and a longer name gets no indent.
TEST_F(ClinicalSummaryTest, HospitalNamesAreCentredRoundingHalvesToEven)
{
    start(QString::fromUtf8(kSummaryRows));
    ClinicalRecordWindow& w = open(false);
    TreatmentSummaryArea& t = select(w);
    const struct
    {
        int length;
        int blanks;
    } cases[] = {{25, 38}, {27, 36}, {1, 50}, {98, 1}, {99, 0}, {120, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const QString name(c.length, u'H');
        // The three outer blanks must be trimmed before the centring: counted in, a name of 25
        // would pass for 28 and be indented by 36 instead of 38.
        hospital(QStringLiteral("  ") + name + QStringLiteral(" "), QStringLiteral("ADDRESS"));
        const QStringList lines = view(t, QStringLiteral("00000008"));
        EXPECT_EQ(lines.value(1), blanks(c.blanks) + name);
    }
}

// The first place is for the sign, blank for zero and positive numbers, and the zero before the
// decimal point is dropped, so 0.5 gives " .5" and -0.5 gives "-.5". The value 1234567.5 shows
// that larger numbers keep their digits and do not turn to an exponent.
TEST(ClinicalSummaryNumbers, ShortDecimalForm)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {{60, " 60"}, {0.5, " .5"}, {0, " 0"}, {-0.5, "-.5"}, {58.25, " 58.25"}, {-12, "-12"}, {1234567.5, " 1234567.5"}};
    for (const auto& c : cases)
        EXPECT_EQ(shortNumberText(c.value), QString::fromLatin1(c.text)) << c.value;
}

}  // namespace
