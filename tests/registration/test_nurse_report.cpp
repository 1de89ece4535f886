/*
 * Drives the nurse's report sheet from the outside: a patient is searched and picked in one
 * dialog, a second user signs in another, and the sheet is saved and sometimes printed. The
 * fixture fixes the server's clock and records the values passed to the search and save
 * procedures, so tests can compare what was sent with what was stored and what the sheet shows
 * afterwards. Dialog handlers are registered before the click or key press that opens the dialog.
 * Several tests move the clock between opening, searching and saving to see which step takes its
 * day from where.
 */
#include "registration/GridClicks.h"

#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportView.h"
#include "reports/ReportTestSupport.h"
#include "shared/modReport.h"

#include "common/frmTransaction_UserValidation.h"
#include "platform/components/clsKeyFilter.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/controls/DatePicker.h"
#include "platform/server/ServerClock.h"
#include "platform/server/ServerTrace.h"
#include "registration/frmNurseReport.h"
#include "registration/frmSearchHemoPatients.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shell/mdiHemoMenu.h"
#include "support/ProgramComponents.h"
#include "support/ProgramSession.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Today's patients: a charge in-patient the patient index knows, a cash patient with the unit's
// cash record, a cash patient without one, a cash patient whom the index knows too (under another
// name than the cash record's), and an older registration no day's search finds.
const char* kFixture = R"sql(
INSERT INTO BUILD_FILE..tbCoAddress (ZipCode, Town, Province) VALUES ('3100', 'CABANATUAN CITY', 'NUEVA ECIJA');
INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, RoomRate) VALUES ('PW-201', 'B', 150000);
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, Age, ZipCode, AccountNum) VALUES
    ('H100', 'SANTOS', 'ROGELIO', 'MAGBANUA', 'M', '65', '3100', 'H100'),
    ('H300', 'VILLAR', 'ERNESTO', 'DIZON', 'M', '70', '3100', 'H300');
INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, RoomID, AccountNum, PatientClass) VALUES
    ('I100', 'H100', '2026-12-10 10:30:00', 'PW-201', 'H100', 'P');
INSERT INTO HEMODIALYSIS..tbHemoCashPatient (HospNum, LastName, FirstName, MiddleName, ZipCode, Age, Sex, AdmDate) VALUES
    ('C001', 'SAMONTE', 'LORENZO', 'DAVID', '3100', '64', 'M', '2026-06-01 07:30:00'),
    ('H300', 'VILLAREAL', 'ERNIE', '', '3100', '70', 'M', '2026-06-01 07:40:00');
INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, OPDStatus, PatientType, Classification) VALUES
    ('00000001', 'H100', 'I100', '2026-12-14 09:00:00', 'H', 'I', 'P   '),
    ('00000002', 'C001', '00000001B', '2026-12-14 08:30:00', 'C', 'O', 'S'),
    ('00000003', 'C002', '00000002B', '2026-12-14 08:20:00', 'C', 'O', ''),
    ('00000004', 'H300', '00000003B', '2026-12-14 08:10:00', 'C', 'O', ''),
    ('00000000', 'H100', 'I099', '2026-10-01 09:00:00', 'H', 'I', 'P');
)sql";

// Holds the database session, the program's components and the recorded procedure calls. Searches
// and saves are kept apart so a test can count one without the other.
struct NurseReportTest : ::testing::Test
{
    ProgramSession session{QString::fromLatin1(kFixture)};
    // Optional so that construction can wait until the constructor has fixed the clock; a plain
    // member would be built before the constructor's body runs.
    std::optional<ProgramComponents> components;
    std::vector<QVariantList> saves;
    std::vector<QVariantList> searches;

    NurseReportTest()
    {
        // The 37 seconds are deliberate: they show which values keep the clock's full reading and
        // which are cut to the minute.
        ServerClock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 37)));
        components.emplace();
        ProgramSession::addUser(session.db(), QStringLiteral("JOCAMPO"), QStringLiteral("x"), {QStringLiteral("9")});
        ProgramSession::enrolAccessCode(session.db(), QStringLiteral("JOCAMPO"), QStringLiteral("1357"));
        // Calls are told apart by the procedure's name in the traced text, and their bound values
        // are kept in order. An entry is recorded even when the save then fails, as the
        // failing-save test relies on.
        ServerTrace::setHook([this](const TraceEntry& e) {
            if (e.kind != TraceEntry::Kind::Procedure)
                return;
            if (e.text.contains(QStringLiteral("sp_SaveNurseReport")))
                saves.push_back(e.values);
            if (e.text.contains(QStringLiteral("sp_HemoPatientLists")))
                searches.push_back(e.values);
        });
    }
    ~NurseReportTest() override
    {
        // The hook holds this fixture's address and the fixed time outlives the test, so both are
        // undone here before the next test starts.
        ServerTrace::clearHook();
        ServerClock::reset();
    }

    // Types the name and Enter in the patient box; the search then runs `inSearch`.
    void search(frmNurseReport& sheet, const QString& typed, std::function<void(frmSearchHemoPatients&)> inSearch)
    {
        // The handler has to be in place before Enter is pressed, because the dialog is opened and
        // answered while that key press is being handled.
        session.boxes().onDialog([inSearch](QDialog* dialog) {
            auto* list = qobject_cast<frmSearchHemoPatients*>(dialog);
            // The lambda returns a value, which rules out the ASSERT macros, so a wrong dialog is
            // recorded as a failure and the steps that need the list are skipped.
            EXPECT_NE(list, nullptr);
            if (list) {
                list->show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(list));
                inSearch(*list);
            }
            return dialog->result();
        });
        // Without clearing, the name left by an earlier pick would stand before the typed text. An
        // empty text then searches the whole day.
        sheet.txtPatient->clear();
        QTest::keyClicks(sheet.txtPatient, typed);
        QTest::keyClick(sheet.txtPatient, Qt::Key_Return);
    }
    // Searches the day's patients and opens the one of that hospital number.
    void pick(frmNurseReport& sheet, const QString& hospNum)
    {
        search(sheet, QString(), [hospNum](frmSearchHemoPatients& list) {
            // The list opens without searching, so the button has to be clicked before there are
            // rows to look through.
            list.Command1[0]->click();
            const int row = GridClicks::rowOf(list.MSHFlexList, hospNum);
            // Row 0 is the header, so a found patient has a row above 0. A failed assertion leaves
            // just this lambda; the test goes on with no patient picked.
            ASSERT_GT(row, 0) << hospNum.toStdString();
            // The click makes the row current, and the double-click then opens that patient.
            GridClicks::click(list.MSHFlexList, row);
            GridClicks::doubleClick(list.MSHFlexList, row);
        });
    }
    // Signs the second user in the access-code dialog.
    void vouch(const QString& user, const QString& code)
    {
        // Call this before clicking Save, since it merely registers the answer. Enter after the
        // user ID moves the dialog on to the access code, and Enter there submits it.
        session.boxes().onDialog([user, code](QDialog* dialog) {
            auto* validation = qobject_cast<frmTransaction_UserValidation*>(dialog);
            EXPECT_NE(validation, nullptr);
            if (validation) {
                QTest::keyClicks(validation->txtUserID, user);
                QTest::keyClick(validation->txtUserID, Qt::Key_Return);
                QTest::keyClicks(validation->txtAccessCode, code);
                QTest::keyClick(validation->txtAccessCode, Qt::Key_Return);
            }
            return dialog->result();
        });
    }
    // The seven boxes come in the same order as the first seven values of the save procedure.
    static QStringList patientBoxes(frmNurseReport& sheet)
    {
        return {sheet.txtHospNum->text(), sheet.txtIdNum->text(), sheet.txtDateAdmitted->text(), sheet.txtPatient->text(),
                sheet.txtRoom->text(), sheet.txtAge->text(), sheet.txtSex->text()};
    }
};

TEST_F(NurseReportTest, OpensFromTheMainWindowAtTheServersTimeWithoutSeconds)
{
    mdiHemoMenu& main = mdiHemoMenu::Get();
    EXPECT_TRUE(main.mnuPatientSchedule->isEnabled());
    QString caption;
    QTime start;
    // Caption and time are copied out while the dialog is open, as it may be gone once the menu
    // action returns. Rejecting it lets the action finish.
    session.boxes().onDialog([&](QDialog* dialog) {
        caption = dialog->windowTitle();
        start = static_cast<frmNurseReport*>(dialog)->dtpStartTime->time();
        return int(QDialog::Rejected);
    });
    main.mnuPatientSchedule->trigger();
    EXPECT_EQ(session.boxes().dialogs(), QStringList{QStringLiteral("frmNurseReport")});
    EXPECT_EQ(caption, QStringLiteral("Nurse's Report"));
    // The clock stands at 10:00:37, so a start time of exactly 10:00:00 shows that the seconds
    // were dropped.
    EXPECT_EQ(start, QTime(10, 0, 0));
    mdiHemoMenu::Unload();
    // Objects released with deleteLater wait for an event loop, which the test does not run at
    // this level, so their deletion is forced here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(NurseReportTest, TheSearchOpensWithTheTypedNameAndTheServersDay)
{
    frmNurseReport sheet;
    // The digits and the lower-case letters are there to be filtered out on the way from the sheet
    // to the search box.
    search(sheet, QStringLiteral("sa1nt9os"), [this](frmSearchHemoPatients& list) {
        EXPECT_EQ(list.windowTitle(), QStringLiteral("SearchPatient"));
        EXPECT_EQ(list.txtSearch[0]->text(), QStringLiteral("SANTOS")) << "digits dropped, letters upper-cased";
        EXPECT_TRUE(list.txtSearch[1]->isHidden());
        EXPECT_TRUE(list.txtSearch[2]->isHidden());
        EXPECT_EQ(list.dtpDateRegistered->date(), QDate(2026, 12, 14));
        EXPECT_FALSE(list.MSHFlexList->isEnabled());
        EXPECT_TRUE(searches.empty()) << "no search runs until asked";
        QTest::keyClick(list.txtSearch[0], Qt::Key_Return);
        ASSERT_EQ(searches.size(), 1u);
        // The procedure gets the three name boxes, two of them empty, and the day as
        // month/day/year text.
        EXPECT_EQ(searches[0], (QVariantList{QStringLiteral("SANTOS"), QString(), QString(), QStringLiteral("12/14/2026")}));
        // The patient index holds this patient once but the registrations hold two, one of them
        // from October. The day's search finds the December one, giving the header and one row.
        EXPECT_EQ(list.MSHFlexList->Rows(), 2) << "today's registration only";
        EXPECT_EQ(list.MSHFlexList->Cols(), 12);
        EXPECT_EQ(list.MSHFlexList->TextMatrix(1, 11), QStringLiteral("PW-201"));
        EXPECT_EQ(list.lblRecNum->text(), QStringLiteral("1  out of  1"));
    });
    // The search closed without a pick, and the sheet still shows the name as filtered.
    EXPECT_EQ(sheet.txtPatient->text(), QStringLiteral("SANTOS"));
}

TEST_F(NurseReportTest, SavesTheSheetUnderTheSecondUserAndCommitsBeforeSayingSo)
{
    frmNurseReport sheet;
    pick(sheet, QStringLiteral("H100"));
    EXPECT_EQ(patientBoxes(sheet), (QStringList{"H100", "I100", "12/10/2026 10:30:00 AM", "SANTOS ,ROGELIO MAGBANUA",
                                                "PW-201", "65", "M"}));
    // The fixture stores this registration's class with three trailing blanks, so the comparison
    // has to disregard them.
    EXPECT_TRUE(sheet.optClass[0]->isChecked()) << "class \"P\" followed by blanks is Pay";
    EXPECT_FALSE(CurrentPatient.ReloadResults[ResultTab::Neurology]);
    EXPECT_TRUE(CurrentPatient.ReloadResults[ResultTab::Xray]);
    QTest::keyClicks(sheet.txtHighlights, QStringLiteral("PATIENT'S BP STABLE"));

    vouch(QStringLiteral("JOCAMPO"), QStringLiteral("1357"));
    // Starts at -1 so that a message that never appeared differs from one that appeared with no
    // row stored. The count is taken inside the handler, at the moment the nurse is told.
    int storedWhenTold = -1;
    MessageSeam::setBoxHandler([&](const MessageSeam::Box& box) {
        if (box.text == QLatin1String("Successfully Saved!"))
            storedWhenTold = session.db().count(QStringLiteral("HEMODIALYSIS..tbHemoNurseReport"));
        return int(vbOK);
    });
    QTest::mouseClick(sheet.cmdSave, Qt::LeftButton);
    ASSERT_EQ(saves.size(), 1u);
    // After the seven patient boxes comes the class letter, then six values left blank. The 15th
    // and 17th values are the start and end, both at the minute the sheet opened, and the last two
    // are the highlights and the second user's ID.
    const QVariantList expected{"H100", "I100", "12/10/2026 10:30:00 AM", "SANTOS ,ROGELIO MAGBANUA", "PW-201", "65", "M",
                                "P", "", "", "", "", "", "", "12/14/2026 10:00:00 AM", "", "12/14/2026 10:00:00 AM", "",
                                "", "PATIENT'S BP STABLE", "JOCAMPO"};
    // Checked before the loop, which would otherwise index past the end of a shorter list.
    ASSERT_EQ(saves[0].size(), 21);
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(saves[0][i].toString(), expected[i].toString()) << "value " << i + 1;
    EXPECT_EQ(storedWhenTold, 1) << "committed before \"Successfully Saved!\"";
    EXPECT_EQ(ValidatedUser.SavedByUserID, QStringLiteral("JOCAMPO"));
    // DateSaved has the 37 seconds although the start and end times were sent without them: it is
    // the time of the save, not a copy of the pickers.
    EXPECT_EQ(session.db().scalar(QStringLiteral("SELECT DateSaved || '|' || ValidatedBy || '|' || Highlights "
                                                 "FROM HEMODIALYSIS..tbHemoNurseReport")),
              QStringLiteral("2026-12-14 10:00:37|JOCAMPO|PATIENT'S BP STABLE"));

    EXPECT_EQ(patientBoxes(sheet), (QStringList{"", "", "12/10/2026 10:30:00 AM", "", "PW-201", "", ""}))
        << "room and admission date stay";
    // The class is cleared to neither choice, not set back to Pay.
    EXPECT_FALSE(sheet.optClass[0]->isChecked() || sheet.optClass[1]->isChecked());
    EXPECT_TRUE(sheet.txtHighlights->toPlainText().isEmpty());
    EXPECT_EQ(sheet.dtpEndTime->time(), QTime(10, 0, 37)) << "after a save the pickers carry the seconds";
}

// A sheet opened before midnight and saved after it: its search offers the new day, the pickers of
// the next entry carry the new day's time, and a sheet opened after midnight starts on the new day.
TEST_F(NurseReportTest, PastMidnightTheSearchAndTheNextEntryTakeTheNewDay)
{
    const QDateTime afterMidnight(QDate(2026, 12, 15), QTime(0, 10, 5));
    ServerClock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(23, 50)));
    // Reads the clock into the program's own date before midnight, so a window that relied on that
    // reading would show the 14th below.
    Get_ServerDate();
    frmNurseReport sheet;
    // From here on the sheet is a day older than the server's clock.
    ServerClock::setFixed(afterMidnight);
    search(sheet, QString(), [this](frmSearchHemoPatients& list) {
        EXPECT_EQ(list.dtpDateRegistered->date(), QDate(2026, 12, 15));
        // The nurse goes back a day for the patient registered before midnight.
        list.dtpDateRegistered->setDate(QDate(2026, 12, 14));
        // The fixture's December registrations are all on the 14th, so a search on the offered
        // 15th would not find this patient.
        list.Command1[0]->click();
        ASSERT_EQ(searches.size(), 1u);
        // The day passed on is the one the nurse chose, not the clock's.
        EXPECT_EQ(searches[0].value(3), QStringLiteral("12/14/2026"));
        const int row = GridClicks::rowOf(list.MSHFlexList, QStringLiteral("H100"));
        ASSERT_GT(row, 0);
        GridClicks::click(list.MSHFlexList, row);
        GridClicks::doubleClick(list.MSHFlexList, row);
    });
    vouch(QStringLiteral("JOCAMPO"), QStringLiteral("1357"));
    QTest::mouseClick(sheet.cmdSave, Qt::LeftButton);
    ASSERT_EQ(saves.size(), 1u);
    // The save resets the pickers from the clock as it stands now, so the next entry starts on the
    // 15th, including the 5 seconds.
    EXPECT_EQ(sheet.dtpStartDate->date(), afterMidnight.date());
    EXPECT_EQ(sheet.dtpEndDate->date(), afterMidnight.date());
    EXPECT_EQ(sheet.dtpEndTime->time(), afterMidnight.time());

    frmNurseReport next;
    EXPECT_EQ(next.dtpStartDate->date(), afterMidnight.date());
    // A newly opened sheet cuts the same reading of 00:10:05 to 00:10, unlike the pickers after a
    // save.
    EXPECT_EQ(next.dtpStartTime->time(), QTime(0, 10));
}

// A night session, begun at 11:50 PM on 31 December and saved at 12:07 AM on 1 January: the
// schedule sheet printed for 31 December shows it under that day, the one for 1 January does not.
TEST_F(NurseReportTest, ANightSessionIsOnTheScheduleSheetOfTheDayItBegan)
{
    ServerClock::setFixed(QDateTime(QDate(2026, 12, 31), QTime(23, 50)));
    Get_ServerDate();
    frmNurseReport sheet;
    search(sheet, QString(), [](frmSearchHemoPatients& list) {
        // Goes back to the day of the fixture's registrations; the sheet's own start stays at
        // 11:50 PM on 31 December.
        list.dtpDateRegistered->setDate(QDate(2026, 12, 14));
        list.Command1[0]->click();
        const int row = GridClicks::rowOf(list.MSHFlexList, QStringLiteral("H100"));
        ASSERT_GT(row, 0);
        GridClicks::click(list.MSHFlexList, row);
        GridClicks::doubleClick(list.MSHFlexList, row);
    });
    // The planned end falls on the next day, so the start and end dates differ as well as the
    // start and save dates.
    sheet.dtpEndDate->setDate(QDate(2027, 1, 1));
    sheet.dtpEndTime->setTime(QTime(3, 50));
    // The clock moves after the sheet is filled and before it is saved. The row therefore begins
    // on 31 December but has a DateSaved of 1 January, which tells the two possible sorting days
    // apart.
    ServerClock::setFixed(QDateTime(QDate(2027, 1, 1), QTime(0, 7)));
    vouch(QStringLiteral("JOCAMPO"), QStringLiteral("1357"));
    QTest::mouseClick(sheet.cmdSave, Qt::LeftButton);
    ASSERT_EQ(saves.size(), 1u) << session.boxes().texts().join(u'|').toStdString();
    ASSERT_EQ(session.db().scalar(QStringLiteral("SELECT DateSaved FROM HEMODIALYSIS..tbHemoNurseReport")),
              QStringLiteral("2027-01-01 00:07:00"));

    // Prints the schedule sheet with the same day as both ends of its range and returns the text
    // of the viewer opened last. The viewers are closed each time so the next call does not read
    // an earlier report.
    auto printed = [this](const QString& day) {
        EXPECT_TRUE(Open_Report(App_Path() + QStringLiteral("\\Reports\\PatientScheduleSheetrpt.rpt"), {day, day}))
            << session.boxes().texts().join(u'|').toStdString();
        EXPECT_TRUE(Show_Report(false, QStringLiteral("Schedule Sheet"), false));
        const QList<frmReportViewer*> open = reporttest::viewers();
        const QString text = open.isEmpty() ? QString() : open.last()->CRViewer1->ReportSource()->plainText();
        reporttest::closeAllViewers();
        return text;
    };
    const QString night = printed(QStringLiteral("12/31/2026"));
    // The heading proves that the report was printed for the day asked, apart from whom it lists.
    EXPECT_TRUE(night.contains(QStringLiteral("Date: 12/31/2026"))) << night.toStdString();
    EXPECT_TRUE(night.contains(QStringLiteral("SANTOS ,ROGELIO MAGBANUA"))) << night.toStdString();
    const QString morning = printed(QStringLiteral("01/01/2027"));
    EXPECT_FALSE(morning.contains(QStringLiteral("SANTOS ,ROGELIO MAGBANUA"))) << morning.toStdString();
    ClearActiveReport();
}

TEST_F(NurseReportTest, NoPatientNoUserOrAFailingSaveWriteNothing)
{
    frmNurseReport sheet;
    // With no patient on the sheet the save stops at a message, before the second user is asked
    // for.
    QTest::mouseClick(sheet.cmdSave, Qt::LeftButton);
    EXPECT_EQ(session.boxes().texts(), QStringList{QStringLiteral("Cannot Save Incomplete Data!")});
    EXPECT_EQ(session.boxes().last().icon(), int(vbInformation));
    EXPECT_TRUE(session.boxes().dialogs().isEmpty()) << "no access-code dialog";

    pick(sheet, QStringLiteral("C001"));
    // Drops what the pick recorded, so the checks below see just what this save attempt brings up.
    session.boxes().clear();
    // Escape in the access-code dialog.
    session.boxes().onDialog([](QDialog* dialog) {
        QTest::keyClick(static_cast<frmTransaction_UserValidation*>(dialog)->txtUserID, Qt::Key_Escape);
        return dialog->result();
    });
    QTest::mouseClick(sheet.cmdSave, Qt::LeftButton);
    // Backing out of the signature is silent: no message, no procedure call, and the entry is left
    // as it was.
    EXPECT_TRUE(session.boxes().boxes().empty());
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(sheet.txtHospNum->text(), QStringLiteral("C001")) << "the entry stays";

    // Only one number is enough to go on; the failing save is rolled back and keeps the entry.
    sheet.txtIdNum->clear();
    // Removing the table lets the save get as far as calling its procedure and then fail. That is
    // why one call is recorded while the nurse sees an error.
    session.db().exec(QStringLiteral("DROP TABLE HEMODIALYSIS..tbHemoNurseReport"));
    vouch(QStringLiteral("JOCAMPO"), QStringLiteral("1357"));
    QTest::mouseClick(sheet.cmdSave, Qt::LeftButton);
    EXPECT_EQ(saves.size(), 1u);
    ASSERT_EQ(session.boxes().boxes().size(), 1u);
    EXPECT_TRUE(session.boxes().last().text.startsWith(QStringLiteral("Error While Saving Schedule Sheet  ")))
        << session.boxes().last().text.toStdString();
    // A transaction left open here would carry over into whatever the program did next on the
    // connection.
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(sheet.txtHospNum->text(), QStringLiteral("C001"));
}

// The day's list names each patient as the patient index does, and by the unit's cash record only
// where the index has none.
TEST_F(NurseReportTest, TheDaysListNamesAPatientByTheIndexBeforeTheCashRecord)
{
    frmNurseReport sheet;
    search(sheet, QString(), [](frmSearchHemoPatients& list) {
        list.Command1[0]->click();
        QStringList names;
        for (int r = 1; r < list.MSHFlexList->Rows(); ++r)
            names << list.MSHFlexList->TextMatrix(r, 1) + u'/' + list.MSHFlexList->TextMatrix(r, 3);
        // C002 is in neither source and has a blank name. H300 is in both under different
        // surnames, and the index's one is expected. The rows stand in name order, the blank one
        // first.
        EXPECT_EQ(names, (QStringList{"C002/", "C001/SAMONTE, LORENZO DAVID", "H100/SANTOS, ROGELIO MAGBANUA",
                                      "H300/VILLAR, ERNESTO DIZON"}));
    });
}

// Name, room, age and sex of the sheet are the picked patient's, whatever was picked before.
TEST_F(NurseReportTest, APickLeavesNothingOfThePatientPickedBefore)
{
    struct Case { const char* name; const char* hospNum; QStringList boxes; bool pay; };
    // C001's cash record is dated June, but its row expects the 08:30 of the day's registration.
    // C002 has no age or sex on record, so 65 or M in those boxes would be left over from H100.
    const Case cases[] = {
        {"cash patient with a cash record: the time of this registration, not of the first", "C001",
         {"C001", "00000001B", "12/14/2026 08:30:00 AM", "SAMONTE, LORENZO DAVID", "OPD", "64", "M"}, false},
        {"cash patient without one", "C002", {"C002", "00000002B", "12/14/2026 08:20:00 AM", "", "OPD", "", ""}, false},
    };
    for (const Case& c : cases) {
        frmNurseReport sheet;
        pick(sheet, QStringLiteral("H100"));
        // Confirms that the first pick really filled the sheet; without it, blank boxes later
        // would prove nothing.
        ASSERT_EQ(sheet.txtAge->text(), QStringLiteral("65"));
        pick(sheet, QString::fromLatin1(c.hospNum));
        EXPECT_EQ(patientBoxes(sheet), c.boxes) << c.name;
        EXPECT_EQ(sheet.optClass[0]->isChecked(), c.pay) << c.name;
        // H100 is Pay, while the classes here are S and blank, so the second pick has to move the
        // choice to the other button.
        EXPECT_EQ(sheet.optClass[1]->isChecked(), !c.pay) << c.name;
    }
}

} // namespace
