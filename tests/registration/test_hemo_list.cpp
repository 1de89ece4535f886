/*
 * Drives the patient list window as a nurse would, with real mouse and key events, against an
 * in-memory program session seeded with SQL. A test opens the list, acts on its grid, search
 * boxes, links or menus, and then checks three things: the grid's text, the shared globals such as
 * CurrentPatient, and which record window is loaded. The grid fills from a stored procedure, a
 * click copies the row into CurrentPatient, and opening the row takes it on to the charge or the
 * cash record. Windows and globals outlive a single test, so teardown order matters and state is
 * reset between cases. Procedure calls are observed through a trace hook, and message boxes and
 * dialogs through the session's recorder.
 */
#include "platform/components/clsKeyFilter.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/ServerClock.h"
#include "platform/server/ServerTrace.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "registration/frmHemoList.h"
#include "registration/frmHemoLocation.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modReport.h"
#include "shell/mdiHemoMenu.h"
#include "treatment/TreatmentSheetArea.h"
#include "support/ProgramComponents.h"
#include "support/ProgramSession.h"

#include <QAction>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabWidget>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The unit's patients of every kind, registered this morning (newest first), and one registration
// of an earlier month that only a search finds.
const char* kFixture = R"sql(
INSERT INTO BUILD_FILE..tbCoAddress (ZipCode, Town, Province) VALUES ('3100', 'CABANATUAN CITY', 'NUEVA ECIJA');
INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company) VALUES ('ACME', 'ACME HEALTH PLAN');
INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, RoomRate) VALUES ('PW-201', 'B', 150000);
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, Age, HouseStreet, Barangay, ZipCode, AccountNum) VALUES
    ('H100', 'SANTOS', 'ROGELIO', 'MAGBANUA', 'M', '65', '123 Burgos St.', 'Kapitan Pepe', '3100', 'ACME'),
    ('H200', 'REYES', 'LUZ', 'CORPUZ', 'F', '68', '45 Rizal Ave.', 'Bantug', '3100', 'H200'),
    ('H300', 'GARCIA', 'EDUARDO', 'PANGILINAN', 'M', '56', '', '', '3100', 'H300'),
    ('H500', 'MENDOZA', 'ROSARIO', 'VALDEZ', 'F', '60', '', '', '3100', 'H500'),
    ('H600', 'TORRES', 'BENJAMIN', 'ESGUERRA', 'M', '51', '', '', '3100', 'H600');
INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, RoomID, AccountNum, PatientClass) VALUES
    ('I100', 'H100', '2026-12-10 10:30:00', 'PW-201', 'ACME', 'S');
INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, PatientClass) VALUES ('I100', 'S');
INSERT INTO PATIENT_DATA..tbOutpatient (IDNum, HospNum, AdmDate, AccountNum) VALUES
    ('O200', 'H200', '2026-12-14 07:10:00', 'H200');
INSERT INTO HEMODIALYSIS..tbHemoCashPatient (HospNum, LastName, FirstName, MiddleName, HouseStreet, Barangay, ZipCode, Age, Sex, AdmDate) VALUES
    ('C001', 'PANGANIBAN', 'LORENZO', 'DAVID', 'Purok 2', 'Santo Cristo', '3100', '64', 'M', '2026-06-01 07:30:00');
INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, AccountNum, OPDStatus, PatientType, Classification, HemoLocation) VALUES
    ('00000001', 'H100', 'I100', '2026-12-14 09:00:00', 'ACME', 'H', 'I', 'P', 'M'),
    ('00000002', 'H200', 'O200', '2026-12-14 08:50:00', 'H200', 'H', 'O', 'P', 'O'),
    ('00000003', 'H300', 'O300', '2026-12-14 08:40:00', 'H300', 'H', 'O', 'S', NULL),
    ('00000004', 'C001', '00000001B', '2026-12-14 08:30:00', '', 'C', 'O', 'S', NULL),
    ('00000005', 'H600', 'O600', '2026-12-14 08:20:00', 'H600', 'R', 'O', 'S', NULL),
    ('00000006', 'H500', 'I500', '2026-12-14 08:10:00', 'H500', 'H', 'I', 'P', 'M'),
    ('00000000', 'H100', 'I099', '2026-10-01 09:00:00', 'H100', 'H', 'I', 'P', 'M');
)sql";

// The clock stands at 10:00 on 14 December 2026, so the six registrations of that morning make up
// the opening list and the one of 1 October stays out of it.
struct HemoListTest : ::testing::Test
{
    // Declared before the components because members are destroyed in reverse order: the
    // components go first, while the session they were built on still exists.
    ProgramSession session{QString::fromLatin1(kFixture)};
    // Optional so that construction can wait for the constructor's body. A plain member would be
    // built before the clock is fixed.
    std::optional<ProgramComponents> components;

    HemoListTest()
    {
        // The clock is fixed before the components exist, so nothing they do on construction can
        // see the machine's real date.
        ServerClock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        components.emplace();
    }
    // The record windows are unloaded first, then the list, then the main window. The members are
    // destroyed after this body, so the session and the components are still alive while the
    // windows close.
    ~HemoListTest() override
    {
        frmFinal::Unload();
        frmCashFinal::Unload();
        frmHemoList::Unload();
        mdiHemoMenu::Unload();
        // Deletions queued with deleteLater run only from an event loop, and none is running here.
        // Passing nullptr flushes them for every object, so no half-closed window is left over for
        // the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ServerClock::reset();
        // Tests install hooks that write into their own local vectors. Clearing the hook here
        // keeps one test's hook from being called during the next.
        ServerTrace::clearHook();
    }

    // Shows the list in its workspace frame and waits until the window is really on screen, since
    // the mouse helpers below need laid-out cells to aim at.
    frmHemoList& openList()
    {
        frmHemoList& list = frmHemoList::Get();
        Forms::showChild(&list, frmHemoList::kFrame);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(list.window()));
        return list;
    }
    // An item view receives its mouse events on the viewport, not on the view itself, so clicks
    // are sent to this widget.
    static QWidget* viewport(frmHemoList& list) { return list.MSHFlexList->view()->viewport(); }
    // Gives the point to click for a grid cell, in viewport coordinates. Grid rows count the
    // header as row 0 while the model holds data rows only, so grid row 4 is model row 3.
    static QPoint cellCentre(frmHemoList& list, int row, int col = 1)
    {
        // Scrolling comes first because the cell's rectangle depends on the scroll position. A
        // point taken before it could lie outside the viewport. It also means that calling this
        // helper moves the view.
        list.MSHFlexList->view()->scrollTo(list.MSHFlexList->view()->model()->index(row - 1, col));
        return viewport(list)->mapFrom(list.MSHFlexList, list.MSHFlexList->cellRect(row, col).center());
    }
    // Finds the first row with this hospital number, searching from the top, so a patient listed
    // twice gives the upper row. A result of 0 is the header row and means not found, which is why
    // callers assert that the row is greater than 0.
    static int rowOf(frmHemoList& list, const QString& hospNum)
    {
        for (int r = 1; r < list.MSHFlexList->Rows(); ++r)
            if (list.MSHFlexList->TextMatrix(r, 1) == hospNum)
                return r;
        return 0;
    }
    // Reads column 1 from top to bottom, so the result also checks the order of the rows. A search
    // without results leaves one blank row, which gives a list holding one empty string and not an
    // empty list.
    static QStringList hospitalNumbers(frmHemoList& list)
    {
        QStringList numbers;
        for (int r = 1; r < list.MSHFlexList->Rows(); ++r)
            numbers << list.MSHFlexList->TextMatrix(r, 1);
        return numbers;
    }
    // True when no link is disabled. This is not the opposite of anyLinkEnabled: with one link on
    // and two off both this and the negation of the other are false, so tests pick the one that
    // states the stronger claim.
    static bool linksEnabled(frmHemoList& list)
    {
        bool all = true;
        for (QPushButton* link : list.lblProcedures)
            all = all && link->isEnabled();
        return all;
    }
    // Used negated, to show that not even one link is enabled.
    static bool anyLinkEnabled(frmHemoList& list)
    {
        for (QPushButton* link : list.lblProcedures)
            if (link->isEnabled())
                return true;
        return false;
    }
};

TEST_F(HemoListTest, OpensWithTheUnitsPatientsAndPicksTheFirst)
{
    frmHemoList& list = openList();
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Hemodialysis Patient"));
    // The order is that of the registration times, 09:00 down to 08:10, and not that of the
    // hospital numbers: C001 at 08:30 stands between H300 and H600. H100 appears once because its
    // October registration is left out.
    EXPECT_EQ(hospitalNumbers(list), (QStringList{"H100", "H200", "H300", "C001", "H600", "H500"}));
    EXPECT_EQ(list.MSHFlexList->Cols(), 10);
    // The date in column 4 is that of the hospital admission, 10 December 10:30, and not of the
    // dialysis registration on 14 December 09:00. Columns 5 and 6 stay empty because the admission
    // has no discharge or billing date.
    const QStringList row1 = {"Main", "H100", "I100", "SANTOS, ROGELIO MAGBANUA", "12/10/2026 10:30:00 AM", "", "",
                              "I", "00000001", "H"};
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(list.MSHFlexList->TextMatrix(1, c), row1[c]) << "column " << c;
    EXPECT_EQ(list.MSHFlexList->TextMatrix(0, 3), QStringLiteral(" Patient Name                    "));
    // The stored letter becomes the text of column 0: M gives "Main" in row 1, O gives "OPS" here,
    // and NULL gives "OPS / Main" in row 3.
    EXPECT_EQ(list.MSHFlexList->TextMatrix(2, 0), QStringLiteral("OPS"));
    EXPECT_EQ(list.MSHFlexList->TextMatrix(3, 0), QStringLiteral("OPS / Main"));
    EXPECT_EQ(list.MSHFlexList->ColWidth(3), 3840);
    EXPECT_EQ(list.lblRecNum->text(), QStringLiteral("1  out of  6"));
    EXPECT_EQ(list.lblPatientType->text(), QStringLiteral("In-Patient"));
    // Loading the list already picks row 1 and fills CurrentPatient without a click. The links are
    // held back all the same, so being picked and being ready to open are two separate states.
    EXPECT_EQ(CurrentPatient.CurrentHospNum, QStringLiteral("H100"));
    EXPECT_EQ(CurrentPatient.CurrentAdmissionNum, QStringLiteral("I100"));
    EXPECT_EQ(CurrentPatient.CurrentPatientType, QStringLiteral("I"));
    EXPECT_EQ(CurrentPatient.SelectedRow, 1);
    EXPECT_TRUE(list.MSHFlexList->isEnabled());
    EXPECT_FALSE(anyLinkEnabled(list)) << "links wait for a row to be clicked";
    EXPECT_TRUE(list.Command1[0]->isEnabled());
    EXPECT_EQ(list.lblProcedures[0]->text(), QStringLiteral("Send Requests / Post charges"));
}

TEST_F(HemoListTest, SearchBoxesEmptyEachOtherFilterKeysAndSearchOnEnter)
{
    frmHemoList& list = openList();
    QLineEdit* lastName = list.txtSearch[0];
    QLineEdit* hospital = list.txtSearch[1];
    QLineEdit* admission = list.txtSearch[2];

    // The two digits are filtered out key by key and the rest is upper-cased: r, e, y, e, s come
    // through as REYES.
    QTest::keyClicks(lastName, QStringLiteral("re1y9es"));
    EXPECT_EQ(lastName->text(), QStringLiteral("REYES")) << "digits dropped, letters upper-cased";
    QTest::keyClicks(hospital, QStringLiteral("h1"));
    EXPECT_EQ(hospital->text(), QStringLiteral("h1")) << "the number boxes take keys as typed";

    // Real focus changes are settled before the two other boxes are filled. One arriving later
    // could empty them and make the check below pass for the wrong reason.
    list.activateWindow();
    hospital->setFocus();
    QCoreApplication::processEvents();
    lastName->setText(QStringLiteral("X"));
    admission->setText(QStringLiteral("Y"));
    // The event is sent by hand, so the outcome doesn't depend on the window system granting
    // focus. The box that gains focus empties the other two and keeps its own text.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(hospital, &focusIn);
    EXPECT_TRUE(lastName->text().isEmpty());
    EXPECT_TRUE(admission->text().isEmpty());
    EXPECT_EQ(hospital->text(), QStringLiteral("h1"));

    // Moving into the last name box empties the hospital number, and with no text left Search goes
    // off while Refresh stays on.
    QCoreApplication::sendEvent(lastName, &focusIn);
    EXPECT_TRUE(hospital->text().isEmpty());
    EXPECT_FALSE(list.Command1[0]->isEnabled()) << "emptying the box disables Search";
    EXPECT_TRUE(list.Command1[1]->isEnabled());
    QTest::keyClicks(lastName, QStringLiteral("R"));
    EXPECT_TRUE(list.Command1[0]->isEnabled());
    QTest::keyClick(lastName, Qt::Key_Backspace);
    EXPECT_FALSE(list.Command1[0]->isEnabled());

    // The hook goes in after the list has opened, so the opening load is not counted and one entry
    // means one search.
    std::vector<QVariantList> calls;
    ServerTrace::setHook([&](const TraceEntry& e) {
        if (e.kind == TraceEntry::Kind::Procedure && e.text.contains(QStringLiteral("sp_List_HemoPatient")))
            calls.push_back(e.values);
    });
    QTest::keyClick(lastName, Qt::Key_Return);
    ASSERT_EQ(calls.size(), 1u) << "Enter searches even with Search disabled";
    // All three boxes are empty by now, so the procedure gets three empty strings, and the
    // reloaded list picks its first row again.
    EXPECT_EQ(calls[0], (QVariantList{QString(), QString(), QString()}));
    EXPECT_EQ(CurrentPatient.SelectedRow, 1);
}

TEST_F(HemoListTest, SearchesAndTheRecordLabel)
{
    frmHemoList& list = openList();
    // Each case fills one box, named by its index: 0 is the last name, 1 the hospital number and 2
    // the admission number. H100 finds two rows because a search also reaches the October
    // registration, hence "1  out of  2".
    const struct {
        const char* name;
        int box;
        const char* text;
        QStringList hospitalNumbers;
        const char* label;
    } cases[] = {
        {"last name", 0, "REY", {"H200"}, "1  out of  1"},
        {"cash patient's last name", 0, "PANG", {"C001"}, "1  out of  1"},
        {"hospital number, older registration too", 1, "H100", {"H100", "H100"}, "1  out of  2"},
        {"admission number", 2, "00000001B", {"C001"}, "1  out of  1"},
        {"nothing found", 0, "ZZZ", {""}, ""},
    };
    for (const auto& c : cases) {
        list.txtSearch[c.box]->setText(QString::fromLatin1(c.text));
        list.Command1[0]->click();
        EXPECT_EQ(hospitalNumbers(list), c.hospitalNumbers) << c.name;
        EXPECT_EQ(list.lblRecNum->text(), QString::fromLatin1(c.label)) << c.name;
        // Text set from code does not move the focus, so the other boxes are not emptied as they
        // would be for a user. Clearing the box here keeps one case's text out of the next search.
        list.txtSearch[c.box]->clear();
    }
    EXPECT_FALSE(list.MSHFlexList->isEnabled()) << "an empty list disables the grid";
    // This state is left by the last case, "ZZZ": the header plus one blank row, which is why the
    // count is 2 and not 1.
    EXPECT_EQ(list.MSHFlexList->Rows(), 2);
    EXPECT_FALSE(anyLinkEnabled(list));
    list.Command1[1]->click();
    EXPECT_TRUE(list.MSHFlexList->isEnabled()) << "Refresh with rows enables it again";
    EXPECT_EQ(list.lblRecNum->text(), QStringLiteral("1  out of  6"));
}

// A visit can carry an admission's number and an admission a visit's (the two are numbered apart):
// each registration shows the dates of the one its type names, in the list, in the previous list
// and in the day's list.
TEST_F(HemoListTest, AnAdmissionAndAVisitUnderOneNumberEachShowOnlyTheirOwnDates)
{
    // The visit under I100 has a discharge and a billing date and the admission under I100 has
    // neither. If the two were mixed up, columns 5 and 6 of the list would be filled, or column 4
    // would read 2 November.
    Db().exec(QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbOutpatient (IDNum, HospNum, AdmDate, DcrDate, BillingDate, AccountNum) "
        "VALUES ('I100', 'H100', '2026-11-02 07:00:00', '2026-11-02 11:00:00', '2026-11-02 12:00:00', 'H100')"));
    // The same trap the other way round: O200 is a visit by its registration, and this admission
    // carries its number with dates of its own.
    Db().exec(QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, AccountNum, PatientClass) "
        "VALUES ('O200', 'H200', '2026-11-03 07:00:00', '2026-11-04 11:00:00', '2026-11-04 12:00:00', 'PW-201', 'H200', 'S')"));
    const struct
    {
        const char* hospNum;
        const char* idNum;
        QStringList dates;  // admitted, discharged, billed
    } cases[] = {
        {"H100", "I100", {"12/10/2026 10:30:00 AM", "", ""}},
        {"H200", "O200", {"12/14/2026 07:10:00 AM", "", ""}},
    };
    frmHemoList& list = openList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idNum);
        const int row = rowOf(list, QString::fromLatin1(c.hospNum));
        ASSERT_GT(row, 0);
        EXPECT_EQ(list.MSHFlexList->TextMatrix(row, 2), QString::fromLatin1(c.idNum));
        EXPECT_EQ((QStringList{list.MSHFlexList->TextMatrix(row, 4), list.MSHFlexList->TextMatrix(row, 5),
                               list.MSHFlexList->TextMatrix(row, 6)}),
                  c.dates);
        // The two other lists are read straight from their procedures, by admission number and
        // day. Their result has the three dates in columns 3 to 5, where the grid has them in 4 to
        // 6.
        Recordset previous = Db().CallProcedure(QStringLiteral("HEMODIALYSIS..sp_ListPrevious_HemoPatient"),
                                                {QString(), QString(), QString::fromLatin1(c.idNum),
                                                 QStringLiteral("12/14/2026")});
        ASSERT_FALSE(previous.eof());
        EXPECT_EQ((QStringList{previous.text(3), previous.text(4), previous.text(5)}), c.dates);
        Recordset day = Db().CallProcedure(QStringLiteral("HEMODIALYSIS..sp_HemoPatientLists"),
                                           {QString(), QString(), QString::fromLatin1(c.idNum),
                                            QStringLiteral("12/14/2026")});
        ASSERT_FALSE(day.eof());
        EXPECT_EQ((QStringList{day.text(3), day.text(4), day.text(5)}), c.dates);
    }
}

// A name search lists at most 500 rows; where the 500th falls among a patient's registrations, the
// rows kept are that patient's newest, as the list orders them (not whichever the index met first:
// the older registration's admission number sorts first here).
TEST_F(HemoListTest, ANameSearchCutAtFiveHundredRowsKeepsTheLastPatientsNewestRegistration)
{
    // Another SANTOS, whose first name ADELA sorts before ROGELIO, so all of this patient's rows
    // come ahead of those of H100.
    Db().exec(QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('H700', 'SANTOS', 'ADELA', 'CRUZ')"));
    // The recursion counts from 1 to 499 and makes one registration a day. Number 499 is A00499,
    // dated 15 May 2026, and is the newest. With the two of H100 the search matches 501 rows, one
    // more than the limit.
    Db().exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 499) "
        "INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, AccountNum, OPDStatus, PatientType, Classification) "
        "SELECT printf('A%05d', i), 'H700', printf('O7%05d', i), datetime('2025-01-01 08:00:00', '+' || i || ' days'), "
        "'H700', 'H', 'O', 'P' FROM n"));
    frmHemoList& list = openList();
    list.txtSearch[0]->setText(QStringLiteral("SANTOS"));
    list.Command1[0]->click();
    ASSERT_EQ(list.MSHFlexList->Rows() - 1, 500);
    EXPECT_EQ(list.MSHFlexList->TextMatrix(1, 1), QStringLiteral("H700"));
    EXPECT_EQ(list.MSHFlexList->TextMatrix(1, 8), QStringLiteral("A00499")) << "each patient newest first";
    // Rows 1 to 499 belong to H700, which leaves one place for the two registrations of H100.
    // October's I099 must give way to December's I100.
    EXPECT_EQ(list.MSHFlexList->TextMatrix(499, 1), QStringLiteral("H700"));
    EXPECT_EQ(list.MSHFlexList->TextMatrix(500, 1), QStringLiteral("H100"));
    EXPECT_EQ(list.MSHFlexList->TextMatrix(500, 2), QStringLiteral("I100")) << "the newest of the last patient's two";
}

TEST_F(HemoListTest, ClickingARowPicksItAndEnablesTheLinks)
{
    frmHemoList& list = openList();
    // Row 4 is the cash patient. The click copies the grid's texts into CurrentPatient, so the
    // name has the list's form, "LAST, FIRST MIDDLE".
    QTest::mouseClick(viewport(list), Qt::LeftButton, {}, cellCentre(list, 4));
    EXPECT_EQ(list.MSHFlexList->Row(), 4);
    EXPECT_EQ(CurrentPatient.CurrentHospNum, QStringLiteral("C001"));
    EXPECT_EQ(CurrentPatient.CurrentAdmissionNum, QStringLiteral("00000001B"));
    EXPECT_EQ(CurrentPatient.ListPatientName, QStringLiteral("PANGANIBAN, LORENZO DAVID"));
    EXPECT_EQ(CurrentPatient.CurrentHemoNum, QStringLiteral("00000004"));
    EXPECT_EQ(CurrentPatient.CurrentOPDStatus, QStringLiteral("C"));
    // The picked row is kept in ListRow as well, and the label and the patient type follow it.
    EXPECT_EQ(CurrentPatient.ListRow, 4);
    EXPECT_EQ(list.lblRecNum->text(), QStringLiteral("4  out of  6"));
    EXPECT_EQ(list.lblPatientType->text(), QStringLiteral("Out-Patient"));
    EXPECT_TRUE(linksEnabled(list));
    EXPECT_FALSE(frmFinal::Loaded() || frmCashFinal::Loaded()) << "a click opens nothing";
}

// How a row is opened: double-click, Enter on the row, or one of the three links.
enum class Trigger { DoubleClick, Enter, Link0, Link1, Link2 };
// Charge stands for frmFinal and Cash for frmCashFinal. Nothing means that a message box appears
// and neither window is loaded.
enum class Opens { Charge, Cash, Nothing };

TEST_F(HemoListTest, OpensEachKindOfPatientInTheRightRecordWindow)
{
    mdiHemoMenu& main = mdiHemoMenu::Get();
    main.show();
    QAction* inquiry = main.mnuInqr->menuAction();
    frmHemoList& list = openList();

    // Each case names the patient, the way of opening, the expected window and the values
    // CurrentPatient must hold afterwards. The class text of H100 comes from the admission: the
    // registration says P, the admission S, and "SERVICE PATIENT" is expected. The account name is
    // the company for ACME, and the patient's own name where the account number is the hospital
    // number. H600 is stored with status R, yet it opens as cash and leaves C in CurrentOPDStatus.
    const struct {
        const char* name;
        const char* hospNum;
        Trigger trigger;
        Opens window;
        const char* status;
        const char* patientName;
        const char* roomId;
        const char* roomClass;
        const char* accountName;
        const char* classText;
    } cases[] = {
        {"charge in-patient", "H100", Trigger::DoubleClick, Opens::Charge, "H", "SANTOS ,ROGELIO MAGBANUA", "PW-201",
         "B", "ACME HEALTH PLAN", "SERVICE PATIENT"},
        {"charge out-patient", "H200", Trigger::Enter, Opens::Charge, "H", "REYES ,LUZ CORPUZ", "OPD", "A",
         "REYES ,LUZ CORPUZ", "PAY PATIENT"},
        {"charge out-patient the unit registered, without a visit at the hospital: an out-patient of the unit",
         "H300", Trigger::Link0, Opens::Charge, "H", "GARCIA ,EDUARDO PANGILINAN", "OPD", "A",
         "GARCIA ,EDUARDO PANGILINAN", "SERVICE PATIENT"},
        {"cash patient", "C001", Trigger::Link1, Opens::Cash, "C", "PANGANIBAN, LORENZO DAVID", "OPD", "A",
         "PANGANIBAN, LORENZO DAVID", "SERVICE PATIENT"},
        {"revoked registration", "H600", Trigger::Link2, Opens::Cash, "C", "TORRES, BENJAMIN ESGUERRA", "", "",
         "TORRES, BENJAMIN ESGUERRA", "SERVICE PATIENT"},
        {"in-patient unknown to the index", "H500", Trigger::DoubleClick, Opens::Nothing, "H", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both windows are unloaded and the menu, the boxes and the reload flag are reset, so
        // whatever is found afterwards was caused by this case and not by an earlier one.
        frmFinal::Unload();
        frmCashFinal::Unload();
        inquiry->setEnabled(false);
        session.boxes().clear();
        CurrentPatient.ReloadResults[ResultTab::Neurology] = false;

        const int row = rowOf(list, QString::fromLatin1(c.hospNum));
        ASSERT_GT(row, 0);
        if (c.trigger == Trigger::DoubleClick) {
            // A user's double-click begins with a single click, so the row is first picked and
            // then opened. Both events need the same cell.
            QTest::mouseClick(viewport(list), Qt::LeftButton, {}, cellCentre(list, row));
            QTest::mouseDClick(viewport(list), Qt::LeftButton, {}, cellCentre(list, row));
        } else {
            QTest::mouseClick(viewport(list), Qt::LeftButton, {}, cellCentre(list, row));
            // The links are reached by subtracting Link0 from the trigger, so Link2 gives index 2.
            // This holds as long as Link0, Link1 and Link2 stay consecutive and in this order in
            // the enum.
            if (c.trigger == Trigger::Enter)
                QTest::keyClick(list.MSHFlexList->view(), Qt::Key_Return);
            else
                list.lblProcedures[int(c.trigger) - int(Trigger::Link0)]->click();
        }
        EXPECT_EQ(list.MSHFlexList->Row(), row);
        // The flag was set to false above, so it is this pick or opening that turned it on. It is
        // checked before the split below, so it also holds where no record can be opened.
        EXPECT_TRUE(CurrentPatient.ReloadResults[ResultTab::Neurology]);
        EXPECT_TRUE(linksEnabled(list));
        EXPECT_EQ(CurrentPatient.CurrentOPDStatus, QString::fromLatin1(c.status));
        EXPECT_EQ(CurrentPatient.CurrentHospNum, QString::fromLatin1(c.hospNum));

        // H500 is registered as an in-patient, but no admission I500 exists. H300 lacks its visit
        // too and still opens: the missing hospital row stops an in-patient only, not an
        // out-patient of the unit.
        if (c.window == Opens::Nothing) {
            ASSERT_EQ(session.boxes().boxes().size(), 1u);
            EXPECT_EQ(session.boxes().last().text, QStringLiteral("No Records Found!"));
            EXPECT_EQ(session.boxes().last().title, AppTitle);
            EXPECT_EQ(session.boxes().last().style, int(vbOKOnly));
            EXPECT_FALSE(frmFinal::Loaded());
            EXPECT_FALSE(frmCashFinal::Loaded());
            EXPECT_FALSE(inquiry->isEnabled());
            continue;
        }
        EXPECT_TRUE(session.boxes().boxes().empty());
        const bool charge = c.window == Opens::Charge;
        EXPECT_EQ(frmFinal::Loaded(), charge);
        EXPECT_EQ(frmCashFinal::Loaded(), !charge);
        // The two windows are separate classes, and the conditional needs one common type, so both
        // are cast to the base that holds the shared fields.
        ClinicalRecordWindow& record = charge ? static_cast<ClinicalRecordWindow&>(frmFinal::Get())
                                              : static_cast<ClinicalRecordWindow&>(frmCashFinal::Get());
        EXPECT_EQ(record.txtPno->text(), list.MSHFlexList->TextMatrix(row, 1));
        EXPECT_EQ(record.txtId->text(), list.MSHFlexList->TextMatrix(row, 2));
        EXPECT_EQ(record.tabSSTab1->currentIndex(), 5);
        EXPECT_TRUE(record.isVisible());
        // The record closes through its own Exit only; the charge record fills the workspace, and
        // the cash record too, opened over the maximised list.
        auto* frame = qobject_cast<QMdiSubWindow*>(record.parentWidget());
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isMaximized());
        EXPECT_FALSE(frame->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
        EXPECT_TRUE(inquiry->isEnabled());
        EXPECT_EQ(CurrentPatient.CurrentPatientName, QString::fromLatin1(c.patientName));
        EXPECT_EQ(CurrentPatient.CurrentRoomID, QString::fromLatin1(c.roomId));
        EXPECT_EQ(CurrentPatient.CurrentRoomClass, QString::fromLatin1(c.roomClass));
        EXPECT_EQ(CurrentPatient.CurrentAccountName, QString::fromLatin1(c.accountName));
        EXPECT_EQ(CurrentPatient.CurrentClassText, QString::fromLatin1(c.classText));
    }
}

TEST_F(HemoListTest, NothingOfThePreviousPatientSurvivesTheNextLoad)
{
    frmHemoList& list = openList();
    // The in-patient goes first because this admission has the most to leave behind: a room, a
    // rate, a company account and a date of its own.
    QTest::mouseDClick(viewport(list), Qt::LeftButton, {}, cellCentre(list, rowOf(list, QStringLiteral("H100"))));
    EXPECT_EQ(CurrentPatient.CurrentRoomRate, Money::fromCentavos(150000));
    EXPECT_EQ(CurrentPatient.CurrentAdmissionDate, QStringLiteral("12/10/2026 10:30:00 AM"));
    EXPECT_EQ(CurrentPatient.CurrentAccountNum, QStringLiteral("ACME"));

    const int h300 = rowOf(list, QStringLiteral("H300"));
    QTest::mouseClick(viewport(list), Qt::LeftButton, {}, cellCentre(list, h300));
    QTest::mouseDClick(viewport(list), Qt::LeftButton, {}, cellCentre(list, h300));
    // The unit's own out-patient: each field is the registration's, none the in-patient's.
    EXPECT_EQ(CurrentPatient.CurrentPatientName, QStringLiteral("GARCIA ,EDUARDO PANGILINAN"));
    // An out-patient has no rate at all, which is different from a rate of zero. The 1,500.00 of
    // PW-201 must be gone.
    EXPECT_FALSE(CurrentPatient.CurrentRoomRate.has_value());
    EXPECT_EQ(CurrentPatient.CurrentRoomID, QStringLiteral("OPD"));
    // H300 has no visit at the hospital, so the date is that of the registration, 08:40 on 14
    // December.
    EXPECT_EQ(CurrentPatient.CurrentAdmissionDate, QStringLiteral("12/14/2026 08:40:00 AM"));
    EXPECT_EQ(CurrentPatient.CurrentAccountNum, QStringLiteral("H300"));
    EXPECT_EQ(CurrentPatient.CurrentAccountName, QStringLiteral("GARCIA ,EDUARDO PANGILINAN"));

    const int cash = rowOf(list, QStringLiteral("C001"));
    QTest::mouseClick(viewport(list), Qt::LeftButton, {}, cellCentre(list, cash));
    QTest::mouseDClick(viewport(list), Qt::LeftButton, {}, cellCentre(list, cash));
    // Street and barangay come from the cash patient's own record, while town and province are
    // looked up through the zip code 3100.
    EXPECT_EQ(CurrentPatient.CurrentAddress, QStringLiteral("Purok 2,Santo Cristo, CABANATUAN CITY,NUEVA ECIJA"));
    // The registration's own time, not the day the patient was first registered as a cash patient.
    EXPECT_EQ(CurrentPatient.CurrentAdmissionDate, QStringLiteral("12/14/2026 08:30:00 AM"));
    // The cash record does hold 64 and M, but they are not taken over. Both fields must be empty
    // and must not still show the 56 and M of H300.
    EXPECT_TRUE(CurrentPatient.CurrentAge.isEmpty()) << "the list's cash branch takes no age";
    EXPECT_TRUE(CurrentPatient.CurrentSex.isEmpty());
}

TEST_F(HemoListTest, RightClickReloadsAndFindsThePatientAgainByNumbers)
{
    frmHemoList& list = openList();
    const int h200 = rowOf(list, QStringLiteral("H200"));
    QTest::mouseClick(viewport(list), Qt::LeftButton, {}, cellCentre(list, h200));
    // A registration made meanwhile lists before the picked patient.
    session.db().exec(QStringLiteral(
        "INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, OPDStatus, PatientType) "
        "VALUES ('00000009', 'H300', 'O301', '2026-12-14 09:30:00', 'H', 'O')"));
    // The click lands on row 2, where H200 stood before the reload. The new 09:30 registration
    // then takes row 1 and pushes H200 to row 3, so keeping the row number would have picked H100.
    QTest::mouseClick(viewport(list), Qt::RightButton, {}, cellCentre(list, h200));
    // The header plus seven registrations: the six of the morning and the new one.
    EXPECT_EQ(list.MSHFlexList->Rows(), 8);
    EXPECT_EQ(list.MSHFlexList->Row(), h200 + 1);
    EXPECT_EQ(list.MSHFlexList->TextMatrix(list.MSHFlexList->Row(), 1), QStringLiteral("H200"));
    EXPECT_EQ(list.MSHFlexList->ColSel(), 9) << "the whole row is selected";
    EXPECT_EQ(CurrentPatient.CurrentHospNum, QStringLiteral("H200"));
    EXPECT_EQ(CurrentPatient.CurrentAdmissionNum, QStringLiteral("O200"));
    EXPECT_EQ(list.lblRecNum->text(), QStringLiteral("3  out of  7"));
}

TEST_F(HemoListTest, RightClickShowsTheLocationMenuAndReloadsWhenItIsDismissed)
{
    mdiHemoMenu& main = mdiHemoMenu::Get();
    main.show();
    frmHemoList& list = openList();
    const int h300 = rowOf(list, QStringLiteral("H300"));
    bool shown = false;
    // The right click does not return until the menu is closed, so the check and the closing are
    // queued beforehand and run while the menu is open. Without the close the test would hang.
    QTimer::singleShot(0, &main, [&] {
        shown = main.mnuLocation->isVisible();
        main.mnuLocation->close();
    });
    std::vector<QVariantList> loads;
    ServerTrace::setHook([&](const TraceEntry& e) {
        if (e.kind == TraceEntry::Kind::Procedure && e.text.contains(QStringLiteral("sp_List_HemoPatient")))
            loads.push_back(e.values);
    });
    QTest::mouseClick(viewport(list), Qt::LeftButton, {}, cellCentre(list, h300));
    // The left click has just enabled the links. Turning one off by hand means that only the right
    // click can explain finding them all enabled at the end.
    list.lblProcedures[0]->setEnabled(false);
    QTest::mouseClick(viewport(list), Qt::RightButton, {}, cellCentre(list, h300));
    EXPECT_TRUE(shown);
    // The hook was already in place for the left click too, so one load in total shows that
    // picking a row reloads nothing and that the dismissed menu reloads once.
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_EQ(list.MSHFlexList->Row(), h300);
    EXPECT_EQ(CurrentPatient.CurrentHospNum, QStringLiteral("H300"));
    EXPECT_TRUE(linksEnabled(list)) << "the right click picks the row as a click does";
}

TEST_F(HemoListTest, MainWindowOpensTheListAndClosingItDisablesTheInquiryMenu)
{
    mdiHemoMenu& main = mdiHemoMenu::Get();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    ASSERT_TRUE(main.mnuHemoList->isEnabled());
    ASSERT_TRUE(main.tbrList->isEnabled());
    main.mnuHemoList->trigger();
    ASSERT_TRUE(frmHemoList::Loaded());
    frmHemoList& list = frmHemoList::Get();
    EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(list.parentWidget())->isMaximized());
    EXPECT_EQ(list.MSHFlexList->Rows(), 7);
    EXPECT_FALSE(main.ProgressBar1->isVisible());
    // The bar's maximum is the number of registrations, one less than the grid's rows because of
    // the header. It is hidden again once the load is done.
    EXPECT_EQ(main.ProgressBar1->maximum(), 6);

    QTest::mouseDClick(viewport(list), Qt::LeftButton, {}, cellCentre(list, rowOf(list, QStringLiteral("C001"))));
    ASSERT_TRUE(frmCashFinal::Loaded());
    EXPECT_TRUE(main.mnuInqr->menuAction()->isEnabled());
    // Closing the frame only schedules the deletion. The list still counts as loaded until the
    // deferred deletes are flushed on the next line.
    qobject_cast<QMdiSubWindow*>(list.parentWidget())->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmHemoList::Loaded());
    EXPECT_FALSE(main.mnuInqr->menuAction()->isEnabled()) << "even with a record window still open";
    EXPECT_TRUE(frmCashFinal::Loaded());

    // The toolbar goes through the same path as the menu and must be able to build the list anew
    // after it has been destroyed.
    main.Toolbar1_ButtonClick(main.tbrList);
    EXPECT_TRUE(frmHemoList::Loaded());
}

TEST_F(HemoListTest, TheLedgerPrintsThePatientOpenedWhateverTheListDidAfterwards)
{
    mdiHemoMenu& main = mdiHemoMenu::Get();
    main.show();
    frmHemoList& list = openList();
    const int opened = rowOf(list, QStringLiteral("H100"));
    QTest::mouseDClick(viewport(list), Qt::LeftButton, {}, cellCentre(list, opened));
    ASSERT_TRUE(frmFinal::Loaded());
    // The record's own loads run, then the list moves on: a click, an arrow key, Refresh.
    QTest::qWait(20);
    QTest::mouseClick(viewport(list), Qt::LeftButton, {}, cellCentre(list, rowOf(list, QStringLiteral("H200"))));
    QTest::keyClick(list.MSHFlexList->view(), Qt::Key_Down);
    list.Command1[1]->click();
    QTest::mouseClick(viewport(list), Qt::LeftButton, {}, cellCentre(list, rowOf(list, QStringLiteral("C001"))));
    // A guard for the test itself: the list's globals must really have moved on to another
    // patient, or the ledger would print the right one by accident.
    ASSERT_EQ(CurrentPatient.CurrentHospNum, QStringLiteral("C001"));

    session.boxes().clear();
    main.mnuLedger->trigger();
    ASSERT_NE(ActiveReport, nullptr);
    // The values are copied out of the report, so they stay usable when the active report is
    // cleared at the end. They are checked by position; the hospital and admission numbers occur
    // twice, at 9 and 13 and at 8 and 14.
    const QVariantList v = ActiveReport->values;
    ASSERT_EQ(v.size(), 16);
    EXPECT_EQ(v[4].toString(), QStringLiteral("SANTOS ,ROGELIO MAGBANUA"));
    EXPECT_TRUE(v[5].toString().contains(QStringLiteral("123 Burgos St."))) << v[5].toString().toStdString();
    EXPECT_EQ(v[6].toString(), QStringLiteral("ACME"));
    EXPECT_EQ(v[8].toString(), QStringLiteral("I100"));
    EXPECT_EQ(v[9].toString(), QStringLiteral("H100"));
    EXPECT_FALSE(v[10].toString().isEmpty());
    EXPECT_EQ(v[12].toString(), QStringLiteral("PW-201"));
    EXPECT_EQ(v[13].toString(), QStringLiteral("H100"));
    EXPECT_EQ(v[14].toString(), QStringLiteral("I100"));
    EXPECT_TRUE(session.boxes().boxes().empty()) << session.boxes().texts().join(u'|').toStdString();

    // Once the list is gone, the menu is off and nothing of the patient is kept for it.
    frmHemoList::Unload();
    // The list's deletion has to be carried through before InquiryPatient is looked at. The record
    // window is still open here and is unloaded by the fixture's destructor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(InquiryPatient.HospNum.isEmpty());
    // The active report is a global, so it would otherwise stay behind for later tests.
    ClearActiveReport();
}

// The demo hospital: every listed registration opens, each in the window of its kind.
TEST(HemoListDemo, EveryListedPatientOpens)
{
    // This test does without the fixture class, so the clock is not fixed and the dates are
    // checked by their pattern and not by value. The session is declared before the components
    // here too, so it outlives them.
    ProgramSession session({}, true);
    ProgramComponents components;
    frmHemoList& list = frmHemoList::Get();
    // Keeps the loop from passing on a list that is empty or nearly so. The rows are there as soon
    // as the window is created, without its being shown.
    ASSERT_GT(list.MSHFlexList->Rows(), 10);
    const QRegularExpression date(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d [AP]M$"));
    for (int r = 1; r < list.MSHFlexList->Rows(); ++r) {
        SCOPED_TRACE(list.MSHFlexList->TextMatrix(r, 1).toStdString());
        EXPECT_TRUE(date.match(list.MSHFlexList->TextMatrix(r, 4)).hasMatch()) << list.MSHFlexList->TextMatrix(r, 4).toStdString();
        EXPECT_FALSE(list.MSHFlexList->TextMatrix(r, 3).isEmpty());
        session.boxes().clear();
        // The window is never shown, so there is no cell to click. The row is set and the click
        // handler called directly, which picks the row and enables the links as a mouse click
        // would.
        list.MSHFlexList->setRow(r);
        list.MSHFlexList_Click();
        list.lblProcedures[0]->click();
        // Column 9 decides the window: H goes to the charge record, and any other status to the
        // cash record.
        const bool charge = list.MSHFlexList->TextMatrix(r, 9) == QLatin1String("H");
        EXPECT_TRUE(session.boxes().boxes().empty()) << session.boxes().texts().join(u'|').toStdString();
        EXPECT_EQ(charge ? frmFinal::Loaded() : frmCashFinal::Loaded(), true);
        EXPECT_EQ((charge ? static_cast<ClinicalRecordWindow&>(frmFinal::Get())
                          : static_cast<ClinicalRecordWindow&>(frmCashFinal::Get())).txtId->text(),
                  list.MSHFlexList->TextMatrix(r, 2));
        // Both are unloaded before the next row, since a window left open would make the Loaded
        // check true for a row that opened nothing.
        frmFinal::Unload();
        frmCashFinal::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The list must be gone before the function ends, because the components and the session are
    // destroyed right after.
    frmHemoList::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

namespace {

// Collects the parameters of each location update sent to the server. The hook keeps a reference
// to the caller's vector, so the vector must outlive it; the callers clear the hook before they
// return.
void recordLocationUpdates(std::vector<QVariantList>& updates)
{
    ServerTrace::setHook([&updates](const TraceEntry& e) {
        if (e.kind == TraceEntry::Kind::Procedure && e.text.contains(QStringLiteral("sp_Update_HemoLocation")))
            updates.push_back(e.values);
    });
}

// The right click's "Update Hemo Location", with `inDialog` run in the dialog it opens.
void updateLocationOf(HemoListTest& t, frmHemoList& list, const QString& hospNum, std::function<int(frmHemoLocation&)> inDialog)
{
    // Three nested steps are prepared first and then set off by the last line: the right click
    // opens the menu, the timer triggers the menu's action, and the action opens the dialog that
    // inDialog works on.
    mdiHemoMenu& main = mdiHemoMenu::Get();
    // The handler is stored in the session and can outlive this call, so inDialog is captured by
    // value. Its return value is the dialog's result, and a dialog of another type is rejected.
    t.session.boxes().onDialog([inDialog](QDialog* dialog) {
        auto* location = qobject_cast<frmHemoLocation*>(dialog);
        EXPECT_NE(location, nullptr);
        return location ? inDialog(*location) : int(QDialog::Rejected);
    });
    // Queued before the click because the open menu blocks it. The enabled state is checked first,
    // as triggering a disabled action does nothing. The menu is closed after the dialog has
    // finished, which lets the right click go on.
    QTimer::singleShot(0, &main, [&main] {
        EXPECT_TRUE(main.mnuHemoLocation->isEnabled());
        main.mnuHemoLocation->trigger();
        main.mnuLocation->close();
    });
    // One point serves both clicks: the left click picks the row, and the right click opens the
    // menu on that same row.
    const QPoint cell = HemoListTest::cellCentre(list, HemoListTest::rowOf(list, hospNum));
    QTest::mouseClick(HemoListTest::viewport(list), Qt::LeftButton, {}, cell);
    QTest::mouseClick(HemoListTest::viewport(list), Qt::RightButton, {}, cell);
}

TEST_F(HemoListTest, TheLocationDialogAsksForALocationOfAPatientListedOpsOrMain)
{
    mdiHemoMenu::Get().show();
    frmHemoList& list = openList();
    std::vector<QVariantList> updates;
    recordLocationUpdates(updates);
    updateLocationOf(*this, list, QStringLiteral("H300"), [this](frmHemoLocation& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Update Hemo Location"));
        // H300 has no location stored and is listed as "OPS / Main", so neither option is
        // preselected and the user has to choose.
        EXPECT_FALSE(dialog.optLocation[0]->isChecked() || dialog.optLocation[1]->isChecked()) << "\"OPS / Main\"";
        const QStringList shown{dialog.lblInfo[3]->text(), dialog.lblInfo[4]->text(), dialog.lblInfo[5]->text(),
                                dialog.lblInfo[6]->text()};
        EXPECT_EQ(shown, (QStringList{"H300", "O300", "GARCIA, EDUARDO PANGILINAN", "00000003"}));
        // Update without a choice shows the message and saves nothing. Rejected is also the result
        // of a dialog that has not finished yet, so the check says that it was not accepted.
        dialog.cmdOption[0]->click();
        EXPECT_EQ(session.boxes().texts(), QStringList{QStringLiteral("Please select Hemo Location!")});
        EXPECT_EQ(session.boxes().last().title, AppTitle);
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << "the dialog stays";
        // Exit closes the dialog; the list must still show the old text after the reload.
        dialog.cmdOption[1]->click();
        return dialog.result();
    });
    EXPECT_TRUE(updates.empty()) << "Exit saves nothing";
    EXPECT_EQ(list.MSHFlexList->TextMatrix(rowOf(list, QStringLiteral("H300")), 0), QStringLiteral("OPS / Main"));
    ServerTrace::clearHook();
}

TEST_F(HemoListTest, UpdatingTheLocationSavesTheLetterAndTheListShowsIt)
{
    mdiHemoMenu::Get().show();
    frmHemoList& list = openList();
    std::vector<QVariantList> updates;
    recordLocationUpdates(updates);
    updateLocationOf(*this, list, QStringLiteral("H200"), [](frmHemoLocation& dialog) {
        EXPECT_TRUE(dialog.optLocation[0]->isChecked()) << "listed \"OPS\"";
        // Blanks are added around the number on purpose, to show that it is trimmed before being
        // sent.
        dialog.lblInfo[3]->setText(QStringLiteral(" H200 "));
        QTest::mouseClick(dialog.optLocation[1], Qt::LeftButton);
        dialog.cmdOption[0]->click();
        return dialog.result();
    });
    ASSERT_EQ(updates.size(), 1u);
    // The registration is named by hospital, admission and dialysis number, followed by the letter
    // of the chosen option: M for the second one, which the list then shows as "Main".
    EXPECT_EQ(updates[0], (QVariantList{"H200", "O200", "00000002", "M"})) << "numbers sent trimmed";
    EXPECT_EQ(session.boxes().texts(), QStringList{QStringLiteral("Patient`s Hemo Location Successfully Updated!")});
    EXPECT_EQ(session.db().scalar(QStringLiteral("SELECT HemoLocation FROM HEMODIALYSIS..tbHemoMaster WHERE HemoNum = '00000002'")),
              QStringLiteral("M"));
    // The row is taken from the grid and not searched for, so this also checks that the reload
    // came back to the patient.
    const int row = list.MSHFlexList->Row();
    EXPECT_EQ(list.MSHFlexList->TextMatrix(row, 1), QStringLiteral("H200")) << "the row is kept";
    EXPECT_EQ(list.MSHFlexList->TextMatrix(row, 0), QStringLiteral("Main"));
    ServerTrace::clearHook();
}

TEST_F(HemoListTest, TheLocationIsOfferedOnlyForAPickedRow)
{
    mdiHemoMenu& main = mdiHemoMenu::Get();
    main.show();
    // The entry is switched on or off at the moment the menu is about to show. Emitting the signal
    // by hand runs that step without opening a menu that would block.
    emit main.mnuLocation->aboutToShow();
    EXPECT_FALSE(main.mnuHemoLocation->isEnabled()) << "no list open";
    frmHemoList& list = openList();
    emit main.mnuLocation->aboutToShow();
    // No row has been clicked. The first row, picked on opening, is enough.
    EXPECT_TRUE(main.mnuHemoLocation->isEnabled());

    // From the menu bar: the dialog shows the list's current row.
    QString shownHospNum;
    session.boxes().onDialog([&](QDialog* dialog) {
        shownHospNum = static_cast<frmHemoLocation*>(dialog)->lblInfo[3]->text();
        return int(QDialog::Rejected);
    });
    list.MSHFlexList->setRow(rowOf(list, QStringLiteral("H500")));
    // The global is made to disagree with the grid on purpose: the dialog must take its patient
    // from the grid's current row, H500, and not from CurrentPatient.
    CurrentPatient.CurrentHospNum = QStringLiteral("SOMEONE ELSE");
    main.mnuHemoLocation->trigger();
    EXPECT_EQ(shownHospNum, QStringLiteral("H500"));

    QTest::keyClicks(list.txtSearch[0], QStringLiteral("NOBODY"));
    QTest::keyClick(list.txtSearch[0], Qt::Key_Return);
    ASSERT_EQ(list.MSHFlexList->Rows(), 2);
    // Starts as true so that the test fails if the timer never gets to look at the menu.
    bool offered = true;
    QTimer::singleShot(0, &main, [&] {
        offered = main.mnuHemoLocation->isEnabled();
        main.mnuLocation->close();
    });
    // The menu is really opened here and blocks until the timer closes it. The grid still has a
    // blank data row, which must not count as a picked one.
    main.mnuLocation->exec(QPoint(0, 0));
    EXPECT_FALSE(offered) << "an empty list picks no row";
}

} // namespace

// A record opened from the list and left through its Exit gives the workspace back to the list as
// the nurse left it: its frame's size, the opened row current and in view with its numbers.
TEST_F(HemoListTest, AfterTheRecordsExitTheListComesBackAsItWas)
{
    // A small screen, so that the list scrolls both ways.
    mdiHemoMenu& main = mdiHemoMenu::Get();
    main.resize(640, 300);
    main.show();
    frmHemoList& list = openList();
    auto* listFrame = qobject_cast<QMdiSubWindow*>(list.parentWidget());
    ASSERT_NE(listFrame, nullptr);
    // Taken once the list is maximised, as the measure for every round of the loop below.
    const QRect frameBefore = listFrame->geometry();
    ASSERT_TRUE(listFrame->isMaximized());
    QTableView* view = list.MSHFlexList->view();

    // Two of each kind, since both record windows must give the workspace back: H200 and H100 open
    // the charge record, H600 and C001 the cash record.
    for (const char* hospNum : {"H200", "H600", "C001", "H100"}) {
        SCOPED_TRACE(hospNum);
        const int row = rowOf(list, QString::fromLatin1(hospNum));
        ASSERT_GT(row, 0);
        // Opened from a date column, the numbers scrolled out of sight to the left.
        const QPoint dates = cellCentre(list, row, 6);
        // A precondition: the hospital number must be out of sight now, or finding it visible
        // after the Exit would prove nothing.
        ASSERT_FALSE(view->viewport()->rect().contains(view->visualRect(view->model()->index(row - 1, 1))));
        QTest::mouseClick(viewport(list), Qt::LeftButton, {}, dates);
        QTest::mouseDClick(viewport(list), Qt::LeftButton, {}, dates);
        QCoreApplication::processEvents();
        ClinicalRecordWindow& record = frmFinal::Loaded() ? static_cast<ClinicalRecordWindow&>(frmFinal::Get())
                                                          : static_cast<ClinicalRecordWindow&>(frmCashFinal::Get());
        ASSERT_TRUE(record.isVisible());

        session.boxes().clear();
        // The answer is queued before the click because the Exit button asks its question at once.
        session.boxes().answer(vbYes);
        QTest::mouseClick(record.treatmentSheet->cmdAssess[2], Qt::LeftButton);
        ASSERT_EQ(session.boxes().texts(), QStringList{QStringLiteral("Do you want to Exit?")});
        // The closed record is destroyed first, and then the remaining events run, so that frame
        // sizes and the active window have settled before they are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();

        EXPECT_FALSE(frmFinal::Loaded());
        EXPECT_FALSE(frmCashFinal::Loaded());
        EXPECT_TRUE(listFrame->isVisible());
        EXPECT_FALSE(listFrame->isMinimized());
        EXPECT_TRUE(listFrame->isMaximized());
        EXPECT_EQ(listFrame->geometry(), frameBefore);
        EXPECT_EQ(Forms::mdiArea()->activeSubWindow(), listFrame);
        EXPECT_EQ(list.MSHFlexList->Row(), row);
        // The whole cell has to lie inside the viewport, so a number that is cut off at the edge
        // fails too.
        const QRect shown = view->viewport()->rect();
        for (int col : {1, 2}) {
            const QRect cell = view->visualRect(view->model()->index(row - 1, col));
            EXPECT_TRUE(shown.contains(cell)) << "column " << col;
        }
    }
}
