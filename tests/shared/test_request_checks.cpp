/*
 * Runs the request checks and the profile-grid helpers against a small seeded database, with the
 * clock held at 11:00 on 14 December 2026. The session records message boxes, so a test can read a
 * box's text, title and style, or queue its answer before the call that raises it. The profile
 * tests share one path: setUpProfileList prepares a grid, Load_ProfileList adds a profile's
 * members, and the check and remove calls compare that grid with an orders grid. The caller passes
 * the column of the order's code, because the two kinds of orders grid keep it in different
 * places.
 */
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/ServerClock.h"
#include "record/frmFinal.h"
#include "shared/modGlobals.h"
#include "shared/modRequestChecks.h"
#include "support/ProgramSession.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// The rows are near misses of one another: FBS has status C where CBC has P, XR02 was processed
// one second before the fixed day began, and the clearances hold a date, a null and an empty text.
// LIPID's members stand in both insertion and alphabetical order, so the order the tests expect
// does not tell which of the two the loading follows.
const char* kFixture = R"sql(
INSERT INTO BUILD_FILE..tbcoLabExam (LabexamID, LabExam, AllowQty, IsProfile) VALUES
    ('LIPID', 'LIPID PROFILE', 0, 1), ('CHOL', 'CHOLESTEROL', 1, 0), ('TRIG', 'TRIGLYCERIDES', 0, 0),
    ('HDL', 'HDL', 0, 0), ('LDL', 'LDL', 0, 0), ('RFT', 'RENAL PROFILE', 0, 1), ('CREA', 'CREATININE', 0, 0),
    ('cbc', 'COMPLETE BLOOD COUNT', 0, 0);
INSERT INTO BUILD_FILE..tbCoLabProfile (ProfileID, ExamID) VALUES
    ('LIPID', 'CHOL'), ('LIPID', 'HDL'), ('LIPID', 'LDL'), ('LIPID', 'TRIG'), ('RFT', 'CREA');
INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, RequestDate, RevenueID, Status, ProcessDate) VALUES
    ('H1', 'A1', 'CBC', '2026-12-14 09:30:00', 'LB', 'P', NULL),
    ('H1', 'A1', 'XR01', '2026-12-13 10:00:00', 'XR', 'X', '2026-12-14 08:05:00'),
    ('H1', 'A1', 'XR02', '2026-12-12 10:00:00', 'XR', 'X', '2026-12-13 23:59:59'),
    ('H1', 'A1', 'FBS', '2026-12-14 07:00:00', 'LB', 'C', NULL);
INSERT INTO STATION..tbNurseClearance (IDNum, DeptCode, ClearDate) VALUES
    ('A1', 'LB', '2026-12-14 10:00:00'), ('A1', 'XR', NULL), ('A1', 'US', '');
INSERT INTO HEMODIALYSIS..tbHemoFreeLab (HospNum, IDNum, FreeLabCount) VALUES ('H1', 'A1', 1), ('H1', 'A2', 0);
)sql";

struct ChecksTest : ::testing::Test
{
    // Built before the constructor body runs, so the clock and message texts set there come after
    // anything the session does while it is being built.
    ProgramSession session{QString::fromLatin1(kFixture)};
    ChecksTest()
    {
        ServerClock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(11, 0)));
        ExamChecks.PendingMsgHead = QStringLiteral("The same exam had been requested at...");
        ExamChecks.PendingMsgTail = QStringLiteral("   and it is Pending...");
    }
    // The time was fixed through a static call, not on the session, so it has to be undone here or
    // it could carry over into later tests.
    ~ChecksTest() override { ServerClock::reset(); }
};

// A grid as an owner window keeps it: header row, rows of texts from row 1.
void fill(MSHFlexGrid& grid, int cols, const std::vector<QStringList>& rows)
{
    grid.setCols(cols);
    // Keeps at least one row under the header even for an empty list: no rows give 1 + 1 = 2,
    // three rows give 4.
    grid.setRows(1 + std::max<int>(1, int(rows.size())));
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid.setTextMatrix(int(r) + 1, c, rows[r][c]);
}

// Skips the header row. A grid emptied down to its blank row gives a list of one empty text, not
// an empty list.
QStringList column(const MSHFlexGrid& grid, int col)
{
    QStringList texts;
    for (int r = 1; r < grid.Rows(); ++r)
        texts << grid.TextMatrix(r, col);
    return texts;
}

// An order line of the record's orders grid: the code in column 2; one picked from the laboratory
// list names it in 9 and keeps its line and index in 10 and 11.
QStringList orderLine(const QString& code, const QString& listText = {}, const QString& listIndex = {},
                      const QString& dept = QStringLiteral("LB"))
{
    const QString list = listText.isEmpty() ? QString() : QStringLiteral("lstListLaboratory");
    // Fills columns 0 to 13, with the department in 1. In a grid of 16 columns, 14 and 15 stay as
    // they were.
    return {QString(), dept, code, QStringLiteral("desc"), QStringLiteral("1"), QStringLiteral("100.00"),
            QString(), QString(), QString(), list, listText, listIndex, QStringLiteral("x"), QStringLiteral("y")};
}

TEST_F(ChecksTest, PendingRequestTellsWhenItWasRequested)
{
    // The padded arguments must still find the stored row.
    EXPECT_TRUE(Check_PendingRequest(QStringLiteral(" A1 "), QStringLiteral("CBC "), QStringLiteral(" LB")));
    ASSERT_EQ(session.boxes().boxes().size(), 1u);
    EXPECT_EQ(session.boxes().last().text,
              QStringLiteral("The same exam had been requested at...12/14/2026 09:30:00 AM   and it is Pending..."));
    EXPECT_EQ(session.boxes().last().title, QStringLiteral("Message "));
    EXPECT_EQ(session.boxes().last().style, int(vbOKOnly));

    EXPECT_FALSE(Check_PendingRequest(QStringLiteral("A1"), QStringLiteral("FBS"), QStringLiteral("LB"))) << "cancelled";
    EXPECT_FALSE(Check_PendingRequest(QStringLiteral("A1"), QStringLiteral("CBC"), QStringLiteral("XR")));
    // Still the one box from the first call: a check that finds nothing pending stays silent.
    EXPECT_EQ(session.boxes().boxes().size(), 1u);
}

TEST_F(ChecksTest, ProcessedTodayAsksWhetherToRepeat)
{
    session.boxes().answer(vbYes);
    // Yes gives false and No, below, gives true, so true means the user declined to repeat the
    // request.
    EXPECT_FALSE(Check_ProcessedRequest(QStringLiteral("A1"), QStringLiteral("XR01"), QStringLiteral("XR")));
    ASSERT_EQ(session.boxes().boxes().size(), 1u);
    EXPECT_EQ(session.boxes().last().text,
              QStringLiteral("This Request has been PROCCESSED TODAY AT 12/14/2026 08:05:00 AM! Do you wish to REPEAT it ?"));
    EXPECT_EQ(session.boxes().last().title, QStringLiteral("Message "));
    EXPECT_EQ(session.boxes().last().style, vbYesNo + vbCritical);

    session.boxes().answer(vbNo);
    EXPECT_TRUE(Check_ProcessedRequest(QStringLiteral("A1"), QStringLiteral("XR01"), QStringLiteral("XR")));

    // XR02 was processed only about eleven hours before the fixed time but on the previous
    // calendar day, so the day decides and not the hours elapsed.
    EXPECT_FALSE(Check_ProcessedRequest(QStringLiteral("A1"), QStringLiteral("XR02"), QStringLiteral("XR")))
        << "processed yesterday";
    EXPECT_EQ(session.boxes().boxes().size(), 2u);
}

TEST_F(ChecksTest, ClearanceQuantityAndFreeLaboratory)
{
    EXPECT_TRUE(Check_ClearedDepartment(QStringLiteral(" A1"), QStringLiteral("LB ")));
    EXPECT_FALSE(Check_ClearedDepartment(QStringLiteral("A1"), QStringLiteral("XR"))) << "null clear date";
    EXPECT_FALSE(Check_ClearedDepartment(QStringLiteral("A1"), QStringLiteral("US"))) << "empty clear date";
    // No clearance row exists for this department, which counts the same as a row without a date.
    EXPECT_FALSE(Check_ClearedDepartment(QStringLiteral("A1"), QStringLiteral("CT")));

    EXPECT_TRUE(Check_AllowQtyEntry(QStringLiteral("CHOL")));
    EXPECT_FALSE(Check_AllowQtyEntry(QStringLiteral("TRIG")));
    EXPECT_FALSE(Check_AllowQtyEntry(QStringLiteral("NOPE")));

    EXPECT_TRUE(Check_FreeLab(QStringLiteral(" H1 "), QStringLiteral(" A1 ")));
    EXPECT_FALSE(Check_FreeLab(QStringLiteral("H1"), QStringLiteral("A2")));
    EXPECT_FALSE(Check_FreeLab(QStringLiteral("H1"), QStringLiteral("A3")));
    EXPECT_TRUE(session.boxes().boxes().empty());
}

TEST_F(ChecksTest, LoadingProfilesFillsRowOneThenAppends)
{
    MSHFlexGrid profiles;
    setUpProfileList(profiles);
    // CHOL is an exam and not a profile, so nothing is loaded and the grid keeps its header and
    // one blank row.
    EXPECT_FALSE(Load_ProfileList(QStringLiteral("CHOL"), profiles));
    EXPECT_EQ(profiles.Rows(), 2);
    EXPECT_TRUE(profiles.TextMatrix(1, 1).isEmpty());

    EXPECT_TRUE(Load_ProfileList(QStringLiteral(" LIPID "), profiles));
    // The first member takes the blank row 1 and the other three are appended: header + 4 = 5
    // rows.
    EXPECT_EQ(profiles.Rows(), 5);
    EXPECT_EQ(column(profiles, 1), (QStringList{"CHOL", "HDL", "LDL", "TRIG"}));
    EXPECT_EQ(profiles.TextMatrix(1, 2), QStringLiteral("CHOLESTEROL"));
    // Columns 1 and 2 hold the member's code and name, 3 and 4 the code and name of its profile.
    EXPECT_EQ(profiles.TextMatrix(4, 4), QStringLiteral("LIPID PROFILE"));

    EXPECT_TRUE(Load_ProfileList(QStringLiteral("RFT"), profiles));
    EXPECT_EQ(profiles.Rows(), 6);
    EXPECT_EQ(profiles.TextMatrix(5, 3), QStringLiteral("RFT"));
}

TEST_F(ChecksTest, OrderOrPickedExamInAListedProfileIsNamed)
{
    MSHFlexGrid profiles;
    setUpProfileList(profiles);
    Load_ProfileList(QStringLiteral("LIPID"), profiles);

    MSHFlexGrid orders;
    // CREA belongs to RFT, which is not loaded, so the check must pass over row 1 and find the
    // padded HDL in row 2.
    fill(orders, 16, {orderLine(QStringLiteral("CREA")), orderLine(QStringLiteral(" HDL "))});
    EXPECT_TRUE(Check_OrderInProfile(profiles, orders, 2));
    EXPECT_EQ(session.boxes().last().text,
              QStringLiteral("The Exam HDL in the ORDER LIST is included in this Profile(LIPID PROFILE)"));
    EXPECT_EQ(session.boxes().last().title, QStringLiteral("Message"));
    EXPECT_EQ(session.boxes().last().style, vbExclamation + vbOKOnly);

    MSHFlexGrid entry;
    fill(entry, 6, {{QString(), QStringLiteral("hdl")}});
    EXPECT_FALSE(Check_OrderInProfile(profiles, entry, 1)) << "comparisons are exact";

    EXPECT_TRUE(Check_ExamInProfile(QStringLiteral("TRIG"), profiles));
    EXPECT_EQ(session.boxes().last().text, QStringLiteral("This Exam TRIGLYCERIDES is included in this Profile(LIPID PROFILE)"));
    EXPECT_EQ(session.boxes().last().style, vbExclamation + vbOKOnly);
    // Counted beforehand to show that neither miss below raises a box.
    const size_t shown = session.boxes().boxes().size();
    EXPECT_FALSE(Check_ExamInProfile(QStringLiteral("CREA"), profiles));
    EXPECT_FALSE(Check_ExamInProfile(QStringLiteral("trig"), profiles));
    EXPECT_EQ(session.boxes().boxes().size(), shown);
}

TEST_F(ChecksTest, RemovingTheOnlyOrderBlanksItAndUnticksItsLaboratoryLine)
{
    QListWidget* lab = frmFinal::Get().sendRequests->lstListLaboratory;
    // Emptied first so that the HDL line lands at index 2, the index the order line carries in
    // column 11.
    lab->clear();
    for (const QString& line : {QStringLiteral("CHOLESTEROL   LB  CHOL"), QStringLiteral("CREATININE    LB  CREA"),
                                QStringLiteral("HDL           LB  HDL")}) {
        auto* item = new QListWidgetItem(line, lab);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    lab->item(2)->setCheckState(Qt::Checked);

    MSHFlexGrid profiles;
    setUpProfileList(profiles);
    Load_ProfileList(QStringLiteral("LIPID"), profiles);
    MSHFlexGrid orders;
    fill(orders, 16, {orderLine(QStringLiteral("HDL"), QStringLiteral("HDL           LB  HDL"), QStringLiteral("2"))});

    // The order is the last one left, so its row is blanked and not deleted. The list is passed in
    // so that the matching line can be unticked.
    Remove_ProfileOrders(profiles, orders, 2, lab);
    EXPECT_EQ(orders.Rows(), 2);
    for (int c = 1; c <= 15; ++c)
        EXPECT_TRUE(orders.TextMatrix(1, c).isEmpty()) << "column " << c;
    EXPECT_TRUE(orders.isEmptyGrid());
    // The line itself must stay in the list with its text unchanged; only its tick goes.
    ASSERT_EQ(lab->count(), 3);
    EXPECT_EQ(lab->item(2)->text(), QStringLiteral("HDL           LB  HDL"));
    EXPECT_EQ(lab->item(2)->checkState(), Qt::Unchecked);
    frmFinal::Unload();
}

TEST_F(ChecksTest, RemovingMemberOrdersRestartsAfterEachRemoval)
{
    MSHFlexGrid profiles;
    setUpProfileList(profiles);
    Load_ProfileList(QStringLiteral("LIPID"), profiles);

    MSHFlexGrid orders;
    // CHOL and LDL are neighbours on purpose. Once CHOL's row is gone, LDL moves up into row 1,
    // and a scan that simply went on to row 2 would miss it.
    fill(orders, 16, {orderLine(QStringLiteral("CHOL")), orderLine(QStringLiteral("LDL")), orderLine(QStringLiteral("CREA"))});
    Remove_ProfileOrders(profiles, orders, 2);
    EXPECT_EQ(column(orders, 2), QStringList{QStringLiteral("CREA")});

    // Another department's exam that shares a member's code is no member: never named, never taken.
    MSHFlexGrid others;
    // CREA has the laboratory's department but is not in LIPID, and HDL has the code but the wrong
    // department, so both rows must survive.
    fill(others, 16, {orderLine(QStringLiteral("HDL"), {}, {}, QStringLiteral("XR")), orderLine(QStringLiteral("CREA"))});
    const size_t shown = session.boxes().boxes().size();
    EXPECT_FALSE(Check_OrderInProfile(profiles, others, 2));
    EXPECT_EQ(session.boxes().boxes().size(), shown);
    Remove_ProfileOrders(profiles, others, 2);
    EXPECT_EQ(column(others, 2), (QStringList{QStringLiteral("HDL"), QStringLiteral("CREA")}));

    // The request entry grid keeps its code in column 1 and has no laboratory list behind it.
    MSHFlexGrid entry;
    fill(entry, 6, {{QString(), QStringLiteral("TRIG"), QStringLiteral("TRIGLYCERIDES")},
                    {QString(), QStringLiteral("HDL"), QStringLiteral("HDL")}});
    Remove_ProfileOrders(profiles, entry, 1);
    // Both orders are members: one row is deleted, 3 rows to 2, and the last is blanked in place.
    EXPECT_EQ(entry.Rows(), 2);
    EXPECT_TRUE(entry.TextMatrix(1, 1).isEmpty());
    EXPECT_TRUE(entry.TextMatrix(1, 2).isEmpty());
}

TEST_F(ChecksTest, RemovingAProfileKeepsTheOthersAndBlanksTheLastRow)
{
    MSHFlexGrid profiles;
    setUpProfileList(profiles);
    Load_ProfileList(QStringLiteral("RFT"), profiles);
    Load_ProfileList(QStringLiteral("LIPID"), profiles);
    // RFT's row stands first, so the four LIPID rows must move up and fill rows 1 to 4.
    Remove_ProfileRows(QStringLiteral(" RFT "), profiles);
    EXPECT_EQ(column(profiles, 1), (QStringList{"CHOL", "HDL", "LDL", "TRIG"}));

    Remove_ProfileRows(QStringLiteral("LIPID"), profiles);
    EXPECT_EQ(profiles.Rows(), 2);
    for (int c = 1; c <= 4; ++c)
        EXPECT_TRUE(profiles.TextMatrix(1, c).isEmpty());
    // CHOL was listed until the removal, and the blank row left behind must not match it.
    EXPECT_FALSE(Check_ExamInProfile(QStringLiteral("CHOL"), profiles));
}

} // namespace
