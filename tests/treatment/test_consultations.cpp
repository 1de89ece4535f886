/*
 * Checks the list of a patient's earlier consultations at two levels: as the grid on the treatment
 * summary's tab, and as the rows of the stored procedure called directly. The grid tests open a
 * record and read the controls right after the tab changes, with no settle() between, so the list
 * has to be filled within the change itself. The procedure test opens no window and checks the
 * order, the day limit and the first row's figures.
 */
#include "TreatmentFixture.h"

#include "common/DataList.h"
#include "platform/controls/MSHFlexGrid.h"
#include "treatment/TreatmentProcedures.h"
#include "treatment/TreatmentSummaryArea.h"

#include <QPushButton>
#include <QTextEdit>

namespace {

class ConsultationsTest : public TreatmentTest
{
protected:
    // Column 0 is included, so the expected rows begin with its empty text.
    static QStringList row(const MSHFlexGrid& grid, int r)
    {
        QStringList cells;
        for (int c = 0; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c).trimmed();
        return cells;
    }
};

// The list goes by the hospital number: 00000003 belongs to another admission, 512000, and is
// still listed, while 00000008 of patient 100299 and the open record's own 00000011 are not. Three
// consultations and the header give the 4 rows.
TEST_F(ConsultationsTest, ListsThePatientsEarlierConsultationsLatestFirst)
{
    start(QStringLiteral(R"SQL(
INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, OPDStatus, PatientType) VALUES
    ('00000005', '100101', '512001', '2026-12-09 14:05:09', 'H', 'I'),
    ('00000007', '100101', '512001', '2026-12-11 08:30:00', 'H', 'I'),
    ('00000003', '100101', '512000', '2026-12-01 00:00:00', 'H', 'I'),
    ('00000008', '100299', '599999', '2026-12-10 08:00:00', 'H', 'I');
)SQL"));
    ClinicalRecordWindow& w = open(false);
    TreatmentSummaryArea& t = *w.treatmentSummary;
    // Builds the controls before the tab is first shown, so that the text box can hold an old
    // summary for the tab's load to clear.
    t.ensureBuilt();
    t.rtbClinical->setPlainText(QStringLiteral("an earlier summary"));
    w.tabSSTab1->setCurrentIndex(3);

    MSHFlexGrid& grid = *t.mshflexClin;
    EXPECT_EQ(t.rtbClinical->toPlainText(), QString());
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(row(grid, 0), QStringList({"", "Hemo Number", "Admision No.", "Consultation Date/Time"}));
    EXPECT_EQ(row(grid, 1), QStringList({"", "00000007", "512001", "12/11/2026 08:30:00 AM"}));
    EXPECT_EQ(row(grid, 2), QStringList({"", "00000005", "512001", "12/09/2026 02:05:09 PM"}));
    EXPECT_EQ(row(grid, 3), QStringList({"", "00000003", "512000", "12/01/2026 12:00:00 AM"}));
    const std::vector<int> widths = {1, 1400, 1200, kDateTimeColumnWidth};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(grid.ColWidth(c), widths[size_t(c)]);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_TRUE(grid.isEnabled());
    EXPECT_TRUE(t.cmdClinical[0]->isEnabled());

    // Back on the tab: rebuilt, the first row current again.
    grid.setRow(3);
    // The other tab in between is needed, since setting the index that is already current signals
    // no change. Four rows again show that the reload replaces the list instead of adding to it.
    w.tabSSTab1->setCurrentIndex(5);
    w.tabSSTab1->setCurrentIndex(3);
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.Row(), 1);
}

TEST_F(ConsultationsTest, WithoutConsultationsTheListAndViewCannotBeUsed)
{
    start();
    ClinicalRecordWindow& w = open(true);
    TreatmentSummaryArea& t = *w.treatmentSummary;
    w.tabSSTab1->setCurrentIndex(3);
    // The header and one empty row remain. A single consultation would give 2 rows as well, so the
    // disabled grid and View button are what tell an empty list.
    ASSERT_EQ(t.mshflexClin->Rows(), 2);
    EXPECT_EQ(row(*t.mshflexClin, 1), QStringList(4, QString()));
    EXPECT_EQ(t.mshflexClin->TextMatrix(0, ConsultationCol::HemoNum).trimmed(), QStringLiteral("Hemo Number"));
    EXPECT_FALSE(t.mshflexClin->isEnabled());
    EXPECT_FALSE(t.cmdClinical[0]->isEnabled());
    EXPECT_TRUE(t.cmdClinical[1]->isEnabled());
}

// The consultations before a day, latest first by date and time (not by number), the latest one's
// figures on the first row: the last treatment of the sheet and of the clinical summary.
TEST_F(ConsultationsTest, TheFirstRowIsTheLatestConsultationBeforeTheDayWithItsFigures)
{
    // Number order and date order differ here: 00000005 is the latest by date and must come before
    // 00000020. The two consultations of December 5 share one time, and then the higher number,
    // 00000031, comes first.
    start(QStringLiteral(R"SQL(
INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, OPDStatus, PatientType) VALUES
    ('00000020', '100101', '512001', '2026-12-07 09:00:00', 'H', 'I'),
    ('00000005', '100101', '512001', '2026-12-09 09:00:00', 'H', 'I'),
    ('00000030', '100101', '512001', '2026-12-05 09:00:00', 'H', 'I'),
    ('00000031', '100101', '512001', '2026-12-05 09:00:00', 'H', 'I');
INSERT INTO HEMODIALYSIS..tbHemoTreatment (HemoNum, IDNum, Pre8, Pre13, Post8, Post13) VALUES
    ('00000020', '512001', 60, 'DEC 7', 58, 'DEC 7 POST'),
    ('00000005', '512001', 61, 'DEC 9', 59, 'DEC 9 POST'),
    ('00000030', '512001', 62, 'DEC 5', 60, 'DEC 5 POST'),
    ('00000031', '512001', 63, 'DEC 5 LATER NUMBER', 61, 'DEC 5 LATER NUMBER POST');
)SQL"));
    struct Case
    {
        const char* day;
        QStringList hemoNums;   // in the order returned
        const char* preWeight;  // the first row's
        const char* preTerm;
        const char* postTerm;
    };
    // The day is an exclusive limit, taken at its start: 12/09/2026 leaves out 00000005 of 09:00
    // that day, so 00000020 becomes the first row with its weight of 60.
    const Case cases[] = {
        {"12/10/2026", {"00000005", "00000020", "00000031", "00000030"}, "61", "DEC 9", "DEC 9 POST"},
        {"12/09/2026", {"00000020", "00000031", "00000030"}, "60", "DEC 7", "DEC 7 POST"},
        {"12/07/2026", {"00000031", "00000030"}, "63", "DEC 5 LATER NUMBER", "DEC 5 LATER NUMBER POST"},
        {"12/05/2026", {}, "", "", ""},
    };
    for (const Case& c : cases) {
        Recordset rs = Db().CallProcedure(TreatmentProcedures::Consultations,
                                          {QStringLiteral("100101"), QString::fromLatin1(c.day)});
        QStringList hemoNums;
        for (bool first = true; !rs.eof(); rs.MoveNext(), first = false) {
            hemoNums << rs.text("HemoNum");
            // The last case returns no row, so its empty figures are not compared and only the
            // empty list of numbers counts.
            if (first) {
                EXPECT_EQ(rs.text("PreWeight"), QString::fromLatin1(c.preWeight)) << c.day;
                EXPECT_EQ(rs.text("PreTerm"), QString::fromLatin1(c.preTerm)) << c.day;
                EXPECT_EQ(rs.text("PostTerm"), QString::fromLatin1(c.postTerm)) << c.day;
            }
        }
        EXPECT_EQ(hemoNums, c.hemoNums) << c.day;
    }
}

}  // namespace
