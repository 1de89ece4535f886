/*
 * Exercises windows built on PatientListWindow against a small table and a procedure registered
 * for the purpose. A minimal list window supplies a loader and a counting double-click handler, so
 * each test can set layout options and watch their effect. In the registration layout, typing
 * enables the search button, a search fills the grid, and the grid's current row then drives both
 * the global patient numbers and the record label. The last test opens three of the program's own
 * windows and compares their headers, two of them again after a search that finds nothing.
 */
#include "platform/components/clsKeyFilter.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/ProcedureCatalog.h"
#include "platform/server/ServerTrace.h"
#include "registration/PatientListWindow.h"
#include "registration/frmCashPatient.h"
#include "registration/frmPreviousPatient.h"
#include "registration/frmSearch.h"
#include "shared/modGlobals.h"
#include "support/ProgramComponents.h"
#include "support/ProgramSession.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A member of the family as the registration search is laid out: one Search button, Enter in a box
// searching nothing, the pick going to the registration's numbers.
class SearchLikeList : public QWidget, public PatientListWindow
{
public:
    using PatientListWindow::FamilyLayout;
    // Counts openings instead of acting on them, so a test can tell whether Enter in the grid
    // reached the double-click handler.
    int opened = 0;
    explicit SearchLikeList(const FamilyLayout& layout)
    {
        buildFamilyLayout(this, layout);
    }
    void runLoader() override
    {
        static const DataList list{.columns = {{"<Hospital #", 960, "HospNum"},
                                               {"<ADM. Num.", 960, "IDNum"},
                                               {"<Name", 2000, "Name"}},
                                   .fill = DataList::Fill::Presized};
        // The single value answers the single @Name parameter that the fixture declares for this
        // procedure; the other search boxes are not passed on.
        loadList(list, QStringLiteral("HEMODIALYSIS..sp_Test_FamilyList"), {txtSearch[0]->text()});
    }
    void MSHFlexList_DblClick() override { ++opened; }
};

struct ListFamilyTest : ::testing::Test
{
    // All three names begin with T, so one typed letter finds every row and two letters can narrow
    // the result to one. The first name holds markup to show that it reaches the grid as plain
    // characters.
    ProgramSession session{QStringLiteral(
        "CREATE TABLE HEMODIALYSIS..tbTestList (HospNum TEXT, IDNum TEXT, Name TEXT);"
        "INSERT INTO HEMODIALYSIS..tbTestList VALUES ('H1', 'A1', 'T<b>ONE</b>'), ('H2', 'A2', 'TWO'), ('H3', 'A3', 'THREE');")};
    ProgramComponents components;
    ListFamilyTest()
    {
        // The trailing wildcard makes this a prefix search, and the order by hospital number fixes
        // H1 as row 1, which the pick checks rely on.
        ProcedureCatalog::registerSql(QStringLiteral("HEMODIALYSIS..sp_Test_FamilyList"), QStringLiteral(
            "-- params: @Name\n"
            "SELECT HospNum, IDNum, Name FROM HEMODIALYSIS..tbTestList WHERE Name LIKE @Name || '%' ORDER BY HospNum;"));
    }
};

TEST_F(ListFamilyTest, RegistrationSearchMemberPicksIntoTheRegistrationNumbersAndIgnoresEnter)
{
    SearchLikeList::FamilyLayout layout;
    layout.title = QStringLiteral("Patient Searching");
    layout.buttons = 1;
    // With Enter switched off and the button disabled at first, typing and then clicking is the
    // way to a search that this test follows.
    layout.enterSearches = false;
    layout.searchStartsEnabled = false;
    layout.registrationPick = true;
    layout.gridEnterOpens = true;
    SearchLikeList list(layout);
    ASSERT_EQ(list.Command1.size(), 1u);
    EXPECT_EQ(list.Command1[0]->objectName(), QStringLiteral("Command1"));
    EXPECT_FALSE(list.Command1[0]->isEnabled());

    int loads = 0;
    // Adding the comparison counts procedure calls and passes over other trace entries. The hook
    // refers to a local variable, so it is cleared before the test ends.
    ServerTrace::setHook([&](const TraceEntry& e) { loads += e.kind == TraceEntry::Kind::Procedure; });
    QTest::keyClick(list.txtSearch[0], Qt::Key_Return);
    EXPECT_EQ(loads, 0) << "Enter in a box does not search here";

    // Both globals get a marker first: a registration pick must overwrite the stale number but
    // leave the admission number alone.
    CurrentPatient.CurrentAdmissionNum = QStringLiteral("kept");
    Registration.RegIDNum = QStringLiteral("stale");
    QTest::keyClicks(list.txtSearch[0], QStringLiteral("t"));
    EXPECT_TRUE(list.Command1[0]->isEnabled());
    list.Command1[0]->click();
    ServerTrace::clearHook();
    EXPECT_EQ(loads, 1);
    // The header counts as a row, so three patients make four rows. Column 0 comes before the
    // loader's columns, which puts the name, the third of them, in column 3.
    EXPECT_EQ(list.MSHFlexList->Rows(), 4);
    EXPECT_EQ(list.MSHFlexList->TextMatrix(1, 3), QStringLiteral("T<b>ONE</b>"));
    // No row has been clicked yet: the load itself makes row 1 current and so picks H1.
    EXPECT_EQ(CurrentPatient.CurrentHospNum, QStringLiteral("H1"));
    EXPECT_EQ(Registration.RegIDNum, QStringLiteral("A1"));
    EXPECT_EQ(CurrentPatient.CurrentAdmissionNum, QStringLiteral("kept"));
    EXPECT_EQ(list.lblRecNum->text(), QStringLiteral("1  out of  3"));
    EXPECT_EQ(list.lblRecNum->textFormat(), Qt::PlainText);

    // Moving the current row from code is a pick too, with no mouse or key event needed.
    list.MSHFlexList->setRow(3);
    EXPECT_EQ(Registration.RegIDNum, QStringLiteral("A3"));
    EXPECT_EQ(list.lblRecNum->text(), QStringLiteral("3  out of  3"));
    QTest::keyClick(list.MSHFlexList->view(), Qt::Key_Return);
    EXPECT_EQ(list.opened, 1);
}

TEST_F(ListFamilyTest, PickerThatIgnoresEnterOnItsGrid)
{
    SearchLikeList::FamilyLayout layout;
    layout.searchBoxes = 2;
    layout.gridEnterOpens = false;
    SearchLikeList list(layout);
    // Visibility is asked relative to the list because the window itself is never shown, and
    // isVisible would be false for every box.
    EXPECT_TRUE(list.txtSearch[1]->isVisibleTo(&list));
    EXPECT_FALSE(list.txtSearch[2]->isVisibleTo(&list));
    QTest::keyClicks(list.txtSearch[0], QStringLiteral("tw"));
    // This layout leaves enterSearches at its default, and Enter in the box runs the search. The
    // prefix matches one name, giving the header and one row.
    QTest::keyClick(list.txtSearch[0], Qt::Key_Return);
    EXPECT_EQ(list.MSHFlexList->Rows(), 2);
    EXPECT_EQ(list.MSHFlexList->TextMatrix(1, 3), QStringLiteral("TWO"));
    QTest::keyClick(list.MSHFlexList->view(), Qt::Key_Return);
    EXPECT_EQ(list.opened, 0);
}

// Each member's header captions and column widths, before its first search and after one that
// found nothing: the captions may stop before the last columns, which the pickers hide at first.
TEST_F(ListFamilyTest, EachMemberShowsItsOwnColumns)
{
    // The first width belongs to the narrow leading column; the other six pair with the captions
    // below.
    const std::vector<int> registration{1, 960, 960, 3840, 2160, 2160, 2160};
    const QStringList registrationCaptions{"  ", "Hospital #", "ADM. Num.", " Patient Name                    ",
                                           "Admission Date     ", "Discharged Date    ", "Billing Date       "};
    auto captionsOf = [](const MSHFlexGrid& grid) {
        QStringList captions;
        for (int c = 0; c < grid.Cols(); ++c)
            captions << grid.TextMatrix(0, c);
        return captions;
    };
    auto widthsOf = [](const MSHFlexGrid& grid) {
        std::vector<int> widths;
        for (int c = 0; c < grid.Cols(); ++c)
            widths.push_back(grid.ColWidth(c));
        return widths;
    };
    auto expectColumns = [&](const MSHFlexGrid& grid, const QStringList& captions, const std::vector<int>& widths) {
        EXPECT_EQ(captionsOf(grid), captions);
        EXPECT_EQ(widthsOf(grid), widths);
        // An empty grid still has two rows, the header and one blank row, so the row count alone
        // does not show whether anything was found. The disabled state is checked along with it.
        EXPECT_EQ(grid.Rows(), 2);
        EXPECT_FALSE(grid.isEnabled());
    };

    {
        SCOPED_TRACE("registration search");
        frmSearch& search = frmSearch::Get();
        expectColumns(*search.MSHFlexList, registrationCaptions, registration);
        QTest::keyClicks(search.txtSearch[0], QStringLiteral("NOBODY"));
        search.Command1[0]->click();
        expectColumns(*search.MSHFlexList, registrationCaptions, registration);
        frmSearch::Unload();
    }
    {
        SCOPED_TRACE("cash patients");
        frmCashPatient cash;
        expectColumns(*cash.MSHFlexList,
                      {"  ", "Hospital #", "LastName          ", "FirstName          ", "MiddleName          "},
                      {1, 960, 2000, 2000, 2000});
    }
    {
        SCOPED_TRACE("previous patients");
        frmPreviousPatient previous;
        std::vector<int> opening = registration;
        // Four more columns exist from the start but have width 0 and no caption, making eleven in
        // all.
        opening.insert(opening.end(), {0, 0, 0, 0});
        expectColumns(*previous.MSHFlexList, registrationCaptions + QStringList{"", "", "", ""}, opening);
        QTest::keyClicks(previous.txtSearch[0], QStringLiteral("NOBODY"));
        previous.Command1[0]->click();
        std::vector<int> full = registration;
        // Even a search without results widens the last four columns, and two of them still have
        // blank captions.
        full.insert(full.end(), {960, 960, 960, 960});
        expectColumns(*previous.MSHFlexList, registrationCaptions + QStringList{"PatientType", "Hemo No.", "", ""},
                      full);
    }
}

} // namespace
