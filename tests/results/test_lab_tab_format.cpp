#include "platform/controls/MSHFlexGrid.h"
#include "platform/controls/VbColor.h"
#include "results/clsLabTabFormat.h"
#include "shared/modGlobals.h"
#include "support/ProgramSession.h"

#include <gtest/gtest.h>

namespace {

// Admission 512001: chemistry, hematology and serology results over five days, two potassium
// results on the first day, nothing on the second and fourth. Admission 512009 (another patient)
// has results of its own. 512002 has none. 512003: the same exam name in two sections and a
// result without a date. 512004: only undated results. 512005: a result of New Year's Day 2000.
// 512006: a result carrying the server's blank date, 1 January 1900.
const QString kResults = QStringLiteral(R"sql(
INSERT INTO BUILD_FILE..tbCoLabSection (LabSectionID, SectionName) VALUES
    ('C', 'CLINICAL CHEMISTRY'), ('H', 'HEMATOLOGY'), ('S', 'SEROLOGY'), ('U', 'URINALYSIS');
INSERT INTO BUILD_FILE..tbcoLabExam (LabexamID, LabExam, LabSectionID, NormalValue) VALUES
    ('L010', 'CREATININE', 'C', '53-115 umol/L'), ('L012', 'POTASSIUM', 'C', '3.5-5.1 mmol/L'),
    ('L020', 'GLUCOSE', 'C', '3.9-6.1 mmol/L'), ('L021', 'GLUCOSE', 'U', 'NEGATIVE'),
    ('L002', 'HEMOGLOBIN', 'H', '120-160 g/L'), ('L030', 'HBsAg', 'S', 'NON-REACTIVE');
INSERT INTO LABORATORY..tbLabResult (RequestNum, IDNum, LabExamID, LabSectionID, Resultdate, Result, ResultText) VALUES
    ('R1', '512001', 'L010', 'C', '2026-06-01 08:00:00', 850, NULL),
    ('R1', '512001', 'L012', 'C', '2026-06-01 08:00:00', 5.2, NULL),
    ('R2', '512001', 'L012', 'C', '2026-06-01 17:30:00', 4.8, NULL),
    ('R3', '512001', 'L010', 'C', '2026-06-03 09:00:00', 610.5, NULL),
    ('R3', '512001', 'L002', 'H', '2026-06-03 09:00:00', 98, NULL),
    ('R4', '512001', 'L030', 'S', '2026-06-05 10:00:00', NULL, 'NON-REACTIVE'),
    ('R9', '512009', 'L002', 'H', '2026-05-20 09:00:00', 131, NULL),
    ('R9', '512009', 'L012', 'C', '2026-06-02 09:00:00', 3.9, NULL),
    ('R5', '512003', 'L020', 'C', '2026-06-02 07:00:00', 0.5, NULL),
    ('R5', '512003', 'L010', 'C', NULL, 702, NULL),
    ('R5', '512003', 'L021', 'U', '2026-06-02 07:00:00', NULL, 'TRACE'),
    ('R6', '512004', 'L002', 'H', NULL, 101, NULL),
    ('R7', '512005', 'L002', 'H', '2000-01-01 10:00:00', 118, NULL),
    ('R8', '512006', 'L002', 'H', '1900-01-01 00:00:00', 125, NULL);
)sql");

const QString kExamHeader = QStringLiteral("             EXAMINATION");

class LabTabFormatTest : public ::testing::Test
{
protected:
    ~LabTabFormatTest() override
    {
        delete LabTabFormat;
        LabTabFormat = nullptr;
    }

    // What the record window does when it loads its laboratory tab.
    void load(const QString& admissionBox)
    {
        clsLabTabFormat::Shared().setAdmissionNumber(admissionBox);
        clsLabTabFormat::Shared().Load_Results(grid);
    }

    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 0; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c);
        return cells;
    }

    std::vector<int> widths() const
    {
        std::vector<int> out;
        for (int c = 0; c < grid.Cols(); ++c)
            out.push_back(grid.ColWidth(c));
        return out;
    }

    ProgramSession session{kResults};
    MSHFlexGrid grid;
};

TEST_F(LabTabFormatTest, ResultsOverSeveralDaysAreLaidOutBySectionExamAndDay)
{
    load(QStringLiteral("512009"));   // another patient first: nothing of it may remain
    load(QStringLiteral(" 512001 "));  // the header box's text, untrimmed

    ASSERT_EQ(grid.Rows(), 8);
    ASSERT_EQ(grid.Cols(), 8);
    EXPECT_EQ(grid.FixedCols(), 2);
    EXPECT_EQ(row(0), (QStringList{kExamHeader, "NORMAL VALUES", "06/01/26", "06/02/26", "06/03/26", "06/04/26",
                                   "06/05/26", ""}));
    EXPECT_EQ(row(1), (QStringList{"CLINICAL CHEMISTRY", "", "", "", "", "", "", ""}));
    EXPECT_EQ(row(2), (QStringList{" CREATININE", "53-115 umol/L", "850", "", "610.5", "", "", "L010"}));
    EXPECT_EQ(row(3), (QStringList{" POTASSIUM", "3.5-5.1 mmol/L", "5.2, 4.8", "", "", "", "", "L012"}));
    EXPECT_EQ(row(4), (QStringList{"HEMATOLOGY", "", "", "", "", "", "", ""}));
    EXPECT_EQ(row(5), (QStringList{" HEMOGLOBIN", "120-160 g/L", "", "", "98", "", "", "L002"}));
    EXPECT_EQ(row(6), (QStringList{"SEROLOGY", "", "", "", "", "", "", ""}));
    EXPECT_EQ(row(7), (QStringList{" HBsAg", "NON-REACTIVE", "", "", "", "", "NON-REACTIVE", "L030"}));
    // The days without any result, and the exam code, take no room.
    EXPECT_EQ(widths(), (std::vector<int>{3500, 2000, 800, 0, 800, 0, 800, 0}));
    EXPECT_EQ(grid.BackColor(), vbColor(0x00C0C0FF));
    EXPECT_EQ(LabTabFormat, &clsLabTabFormat::Shared());
    EXPECT_TRUE(session.boxes().boxes().empty());
}

TEST_F(LabTabFormatTest, WithoutResultsOnlyTheEmptyExamAndNormalValueColumnsRemain)
{
    // The admission number is a value, never part of the statement.
    for (const char* admission : {"512002", "512001' OR '1' = '1"}) {
        SCOPED_TRACE(admission);
        load(QStringLiteral("512001"));
        load(QString::fromLatin1(admission));

        EXPECT_EQ(grid.Rows(), 3);
        EXPECT_EQ(grid.Cols(), 3);
        EXPECT_EQ(grid.FixedCols(), 2);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(row(r), (QStringList{"", "", ""})) << r;
        EXPECT_EQ(widths(), (std::vector<int>{3500, 2000, 0}));
        // What the record window tests to offer its tabular view.
        EXPECT_TRUE(grid.TextMatrix(2, 0).isEmpty());
    }
}

TEST_F(LabTabFormatTest, AnExamNamedAsTheLastOfTheSectionBeforeKeepsItsOwnRowUnderItsHeading)
{
    load(QStringLiteral("512003"));

    ASSERT_EQ(grid.Rows(), 6);
    EXPECT_EQ(row(0), (QStringList{kExamHeader, "NORMAL VALUES", "06/02/26", ""}));
    EXPECT_EQ(row(1), (QStringList{"CLINICAL CHEMISTRY", "", "", ""}));
    // A result without a date lands on no day, but its exam is listed.
    EXPECT_EQ(row(2), (QStringList{" CREATININE", "53-115 umol/L", "", "L010"}));
    EXPECT_EQ(row(3), (QStringList{" GLUCOSE", "3.9-6.1 mmol/L", ".5", "L020"}));
    EXPECT_EQ(row(4), (QStringList{"URINALYSIS", "", "", ""}));
    EXPECT_EQ(row(5), (QStringList{" GLUCOSE", "NEGATIVE", "TRACE", "L021"}));
    EXPECT_EQ(widths(), (std::vector<int>{3500, 2000, 800, 0}));
}

TEST_F(LabTabFormatTest, UndatedResultsGiveNoDayColumnsButListTheirExams)
{
    load(QStringLiteral("512004"));

    ASSERT_EQ(grid.Rows(), 3);
    ASSERT_EQ(grid.Cols(), 3);
    EXPECT_EQ(row(0), (QStringList{kExamHeader, "NORMAL VALUES", ""}));
    EXPECT_EQ(row(1), (QStringList{"HEMATOLOGY", "", ""}));
    EXPECT_EQ(row(2), (QStringList{" HEMOGLOBIN", "120-160 g/L", "L002"}));
    EXPECT_EQ(grid.ColWidth(2), 0);
}

TEST_F(LabTabFormatTest, AResultOfNewYearsDay2000IsShownOnItsDay)
{
    load(QStringLiteral("512005"));

    ASSERT_EQ(grid.Cols(), 4);
    EXPECT_EQ(row(0), (QStringList{kExamHeader, "NORMAL VALUES", "01/01/00", ""}));
    EXPECT_EQ(row(2), (QStringList{" HEMOGLOBIN", "120-160 g/L", "118", "L002"}));
    EXPECT_EQ(grid.ColWidth(2), 800);
}

TEST_F(LabTabFormatTest, TheServersBlankDateIsNoFirstDay)
{
    load(QStringLiteral("512006"));

    ASSERT_EQ(grid.Cols(), 4);
    // Undated columns: nothing lands in them and they take no room.
    EXPECT_EQ(row(0), (QStringList{kExamHeader, "NORMAL VALUES", "", ""}));
    EXPECT_EQ(row(2), (QStringList{" HEMOGLOBIN", "120-160 g/L", "", "L002"}));
    EXPECT_EQ(grid.ColWidth(2), 0);
}

} // namespace
