/*
 * Drives the report menu by item name and checks what each click hands to the report engine: file,
 * values, window title and viewer settings. An item either asks for dates through frmReport, which
 * the tests answer by a script registered before the click, or works out its values without a
 * dialog. The outcome is then read from the shared ActiveReport and the list of open viewers. Both
 * are cleared after every test, because some tests rely on finding them empty.
 */
#include "ReportTestSupport.h"

#include "platform/components/clsSignedOn.h"
#include "platform/controls/DatePicker.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportView.h"
#include "platform/server/ServerClock.h"
#include "shared/modGlobals.h"
#include "reports/frmReport.h"
#include "shared/modReport.h"
#include "reports/modReportMenu.h"
#include "support/ProgramSession.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// The items whose report file is checked on disk. All but mnuLedger also have a row in the table
// of values further down; the ledger has a test of its own, as it takes a patient and not dates. A
// new menu item belongs both here and in that table.
const char* const kAllItems[] = {
    "mnuMonthlySummary", "mnu1stQuarter", "mnu2ndQuarter", "mnu3rdQuarter", "mnu4thQuarter", "HemoFirstShift",
    "HemoSecondShift", "HemoThirdShift", "HemoFourthShift", "mnuRegionalGender", "HemoRegionStarting",
    "HemoRegionActive", "HemoRegionNewAge", "HemoRegionAge", "mnuHemoNewPayService", "mnuHemoTotalPayService",
    "mnuCensus", "mnuIncome", "mnuLogbook", "mnuBillsI", "mnuBillsO", "mnuMonthlyHemoPatient", "mnuSheet", "mnuLedger"};

// Fixes the server date at 06/15/2026, which year reports pass on as their second value, and gives
// each test a new session.
class ReportMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dialog reads the server's clock when it opens.
        ServerClock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(9, 30)));
        Session.ServerDate = "06/15/2026 09:30:00 AM";
    }
    // Without this, a report left active by one test would make the cancel test find something
    // where it expects nullptr.
    void TearDown() override
    {
        ServerClock::reset();
        closeAllViewers();
        ClearActiveReport();
    }
    // Answers the next date dialog with these dates (the TO picker left alone in year mode).
    void answerDates(QDate from, QDate to, QString* modeSeen = nullptr)
    {
        // Only registers the answer; it runs later, when the menu click opens the dialog. The
        // dates are therefore captured by value, and the string behind modeSeen must still exist
        // at the time of the click.
        session.boxes().onDialog([=](QDialog* d) {
            auto* dialog = qobject_cast<frmReport*>(d);
            // The label is "Year" or "FROM", so it shows which mode the menu item chose before
            // opening the dialog.
            if (modeSeen)
                *modeSeen = dialog->lblFrom->text();
            dialog->dtpFrom->setDate(from);
            // In year mode the TO frame is hidden and its picker keeps the server date, which the
            // year reports then receive.
            if (dialog->dtpTo->isVisibleTo(dialog))
                dialog->dtpTo->setDate(to);
            dialog->cmdOption[0]->click();
            // The click has already ended the dialog, or left it open after a refusal; its result
            // is passed back as if the user had finished with it.
            return d->result();
        });
    }
    ProgramSession session;
};

TEST_F(ReportMenu, EveryItemIsHandledAndItsFileIsInTheProgramFolderWithItsExactName)
{
    for (const char* item : kAllItems) {
        EXPECT_TRUE(ReportMenuHandles(item)) << item;
        QString name = ReportMenuFile(item);
        // An empty name would leave only the program folder, and the check for existence would
        // then pass on the folder itself.
        ASSERT_FALSE(name.isEmpty()) << item;
        // Most names are written with backslashes, which Qt does not treat as separators on a file
        // system like this one.
        name.replace('\\', '/');
        const QFileInfo file(App_Path() + name);
        EXPECT_TRUE(file.exists()) << file.filePath().toStdString();
        // The file system here tells case apart: the name found must be the name asked for.
        EXPECT_TRUE(QDir(file.absolutePath()).entryList().contains(file.fileName())) << item;
    }
    // mnuQuarterly is handled but is not in the list above, so no file is looked up for it here.
    EXPECT_TRUE(ReportMenuHandles("mnuQuarterly"));
    EXPECT_FALSE(ReportMenuHandles("mnuNoSuchReport"));
}

TEST_F(ReportMenu, EachItemPrintsItsFileWithItsValuesAndTitle)
{
    const QString user = SignedOn->employeename();
    // The name is the third value of many reports; if it were empty, the comparisons below would
    // say little about whether it was passed on.
    ASSERT_FALSE(user.isEmpty());
    // The quarter items take their year from the workstation's date, not from the fixed server
    // date, so the expected values are built from the same call.
    const QString year = QString::number(WorkstationToday().year());
    const QString F = "05/01/2026", T = "05/31/2026";
    const struct
    {
        const char* item;
        const char* dialog;  // "range", "year" or "none"
        const char* file;
        // Ranges pass both dates and often the user. The bills put the printed range "05/01/2026 -
        // 05/31/2026" first, and the year items pass "2025" with the server date 06/15/2026.
        // Quarters run from the first day of their first month to the last day of their third,
        // such as 04/01 to 06/30.
        QVariantList values;
        const char* title;
    } cases[] = {
        {"mnuMonthlySummary", "range", "\\HemoPrint_SummaryExam.rpt", {F, T, user}, "HEMO MONTHLY SUMMARY LAB REPORT"},
        {"mnu1stQuarter", "none", "\\HemoPrint_SummaryExam.rpt", {"01/01/" + year, "03/31/" + year, user}, "HEMO 1st QUARTER SUMMARY LAB REPORT"},
        {"mnu2ndQuarter", "none", "\\HemoPrint_SummaryExam.rpt", {"04/01/" + year, "06/30/" + year, user}, "HEMO 2nd QUARTER SUMMARY LAB REPORT"},
        {"mnu3rdQuarter", "none", "\\HemoPrint_SummaryExam.rpt", {"07/01/" + year, "09/30/" + year, user}, "HEMO 3rd QUARTER SUMMARY LAB REPORT"},
        {"mnu4thQuarter", "none", "\\HemoPrint_SummaryExam.rpt", {"10/01/" + year, "12/31/" + year, user}, "HEMO 4th QUARTER SUMMARY LAB REPORT"},
        {"HemoFirstShift", "range", "\\HemoPrintByFirstShift.rpt", {F, T, user}, ""},
        {"HemoSecondShift", "range", "\\HemoPrintBySecondShift.rpt", {F, T, user}, ""},
        {"HemoThirdShift", "range", "\\HemoPrintByThirdShift.rpt", {F, T, user}, ""},
        {"HemoFourthShift", "range", "\\HemoPrintByFourthShift.rpt", {F, T, user}, ""},
        {"mnuRegionalGender", "range", "\\HemoPrint_RegionalGender.rpt", {F, T, user}, "HEMO REGIONAL ACCORDING TO GENDER"},
        {"HemoRegionStarting", "range", "\\HemoPrint_RegionalStartingHD.rpt", {F, T, user}, ""},
        {"HemoRegionActive", "range", "\\HemoPrint_RegionalActiveHD.rpt", {F, T, user}, ""},
        {"HemoRegionNewAge", "range", "\\HemoPrint_NewHDAge.rpt", {F, T, user}, ""},
        {"HemoRegionAge", "range", "\\HemoPrint_TotalHDAge.rpt", {F, T, user}, ""},
        {"mnuHemoNewPayService", "year", "\\HemoPrint_PayServiceNew.rpt", {"2025", "06/15/2026", user}, "HEMO NEW PATIENT REPORT: PAY AND SERVICE"},
        {"mnuHemoTotalPayService", "year", "\\HemoPrint_TotalPayService.rpt", {"2025", "06/15/2026", user}, "HEMO TOTAL PATIENT REPORT: PAY AND SERVICE"},
        {"mnuCensus", "range", "\\New_Hemo_Census_Report.rpt", {F, T, user}, "CENSUS REPORT"},
        {"mnuIncome", "range", "\\Hemo_Income_report.Rpt", {F, T}, "INCOME REPORT"},
        {"mnuLogbook", "range", "\\Hemo_Logbook.Rpt", {F, T}, "LOGBOOK REPORT"},
        {"mnuBillsI", "range", "\\BillsRenderedHemo_Inpatient.rpt", {F + " - " + T, F, T}, "Bills Rendered (Hemo)"},
        {"mnuBillsO", "range", "\\BillsRenderedHemo.rpt", {F + " - " + T, F, T}, "Bills Rendered (Hemo)"},
        {"mnuMonthlyHemoPatient", "range", "\\Monthly_Report_OldNew_HemoPatient.rpt", {F, T}, "Monthly Report for Old and New Hemo Patient"},
        {"mnuSheet", "range", "\\Reports\\PatientScheduleSheetrpt.rpt", {F, T}, "Patient Schedule Sheet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // The dialogs are counted for each row, so those recorded for the previous row must be
        // dropped first.
        session.boxes().clear();
        QString modeSeen;
        if (QLatin1String(c.dialog) == QLatin1String("year"))
            answerDates(QDate(2025, 3, 3), {}, &modeSeen);
        else if (QLatin1String(c.dialog) == QLatin1String("range"))
            answerDates(QDate(2026, 5, 1), QDate(2026, 5, 31), &modeSeen);
        ReportMenu_Click(c.item);
        const int dialogs = int(session.boxes().dialogs().size());
        // The quarter items must not ask for anything, and the others must ask exactly once.
        EXPECT_EQ(dialogs, QLatin1String(c.dialog) == QLatin1String("none") ? 0 : 1);
        if (QLatin1String(c.dialog) == QLatin1String("year"))
            EXPECT_EQ(modeSeen, "Year");
        if (QLatin1String(c.dialog) == QLatin1String("range"))
            EXPECT_EQ(modeSeen, "FROM");
        EXPECT_TRUE(session.boxes().boxes().empty()) << session.boxes().texts().join("|").toStdString();
        // Stops the test here if nothing was opened, because the next lines read through the
        // pointer.
        ASSERT_NE(ActiveReport, nullptr);
        // The path keeps the backslash just as the menu gave it.
        EXPECT_EQ(ActiveReport->reportFile, App_Path() + c.file);
        EXPECT_EQ(ActiveReport->values, c.values);
        EXPECT_FALSE(ActiveReport->showGroupTree);
        // Together with the one viewer expected below, this shows that the report goes to the
        // screen and not straight to a printer.
        EXPECT_FALSE(ActiveReport->directPrint);
        ASSERT_EQ(viewers().size(), 1);
        EXPECT_EQ(viewers().first()->windowTitle(), QString::fromLatin1(c.title));
        // Needed for the next row, which expects to find exactly one viewer.
        closeAllViewers();
    }
}

// No dialog fills in ReportDates for a quarter, so the menu code has to do it, including
// ReportYear.
TEST_F(ReportMenu, QuarterSummariesLeaveTheQuarterInTheAnswers)
{
    const QString year = QString::number(WorkstationToday().year());
    ReportMenu_Click("mnu3rdQuarter");
    EXPECT_EQ(ReportDates.ReportDateFrom, "07/01/" + year);
    EXPECT_EQ(ReportDates.ReportDateTo, "09/30/" + year);
    EXPECT_EQ(ReportDates.ReportYear, year);
}

TEST_F(ReportMenu, CancellingTheDateDialogPrintsNothing)
{
    // One item in range mode and one in year mode, since both kinds of dialog must stop the report
    // when cancelled.
    for (const char* item : {"mnuCensus", "mnuHemoNewPayService"}) {
        SCOPED_TRACE(item);
        session.boxes().onDialog([](QDialog* d) {
            qobject_cast<frmReport*>(d)->cmdOption[1]->click();
            return d->result();
        });
        // This click uses up the script above, so the second click further down meets a dialog
        // with no answer prepared.
        ReportMenu_Click(item);
        EXPECT_EQ(ActiveReport, nullptr);
        EXPECT_TRUE(viewers().isEmpty());
        // The close box, unscripted: the dialog is dismissed without an answer.
        ReportMenu_Click(item);
        EXPECT_EQ(ActiveReport, nullptr);
        EXPECT_TRUE(viewers().isEmpty());
    }
}

// The ledger needs no dialog: its values come from InquiryPatient, filled when a patient is
// opened, and from the hospital's details.
TEST_F(ReportMenu, LedgerTakesTheNumbersOfThePatientOpenedFromTheList)
{
    HospitalInfo.HospitalName = "ST. TESTING MEDICAL CENTER";
    HospitalInfo.HospitalAddress = "1 HEALTH ST.";
    InquiryPatient.HospNum = "100101";
    InquiryPatient.AdmissionNum = "512001";
    InquiryPatient.CurrentPatientName = "SANTOS, ROGELIO M";
    InquiryPatient.CurrentAddress = "123 BURGOS ST.";
    InquiryPatient.CurrentAccountNum = "A00101";
    InquiryPatient.CurrentAccountName = "ACME CORP.";
    InquiryPatient.CurrentAdmissionDate = "06/10/2026";
    InquiryPatient.CurrentDischargeDate = "";
    InquiryPatient.CurrentRoomID = "PW-201";
    // A later pick in another list moved the shared row and the current patient; the ledger
    // does not follow them.
    CurrentPatient.SelectedRow = 7;
    CurrentPatient.CurrentHospNum = "H999";
    CurrentPatient.CurrentPatientName = "SOMEONE ELSE";
    ReportMenu_Click("mnuLedger");
    // Neither dates nor a patient may be asked for; everything has to come from the records set
    // above.
    EXPECT_TRUE(session.boxes().dialogs().isEmpty());
    ASSERT_NE(ActiveReport, nullptr);
    EXPECT_EQ(ActiveReport->reportFile, App_Path() + "/Patient_Ledger.RPT");
    // The order counts. The heading takes the admission number before the hospital number, while
    // the last three values have them the other way round, followed by the revenue code DI. The
    // empty third value and the empty discharge date keep their places so that later values do not
    // shift.
    const QVariantList expected{"ST. TESTING MEDICAL CENTER", "1 HEALTH ST.", "", "PATIENT'S HEMODIALYSIS LEDGER",
                                "SANTOS, ROGELIO M", "123 BURGOS ST.", "A00101", "ACME CORP.", "512001", "100101",
                                "06/10/2026", "", "PW-201", "100101", "512001", "DI"};
    EXPECT_EQ(ActiveReport->values, expected);
    ASSERT_EQ(viewers().size(), 1);
    EXPECT_EQ(viewers().first()->windowTitle(), "Patient Ledger");
    const QString text = viewers().first()->CRViewer1->ReportSource()->plainText();
    // Both strings are among the values above, so finding them shows that the values reached the
    // printed page.
    EXPECT_TRUE(text.contains("PATIENT'S HEMODIALYSIS LEDGER"));
    EXPECT_TRUE(text.contains("SANTOS, ROGELIO M"));
}

} // namespace
