/*
 * Runs the reports against a seeded database and searches their plain text for what should and
 * should not be printed. A report file and its values go through Open_Report and Show_Report, and
 * the text is then taken from the newest viewer. One group of tests uses a small fixed week whose
 * rows are chosen so that each filter has something to keep or drop; the other uses the demo data,
 * with dates counted back from the present. The active report and the open viewers are shared by
 * the whole program, so tests clear them when done.
 */
#include "ReportTestSupport.h"

#include "platform/components/clsSignedOn.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportView.h"
#include "platform/server/ServerClock.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modReport.h"
#include "support/ProgramSession.h"

#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// One small hospital week: registrations of every kind, the unit's requests, charges and cash
// assessments, a schedule sheet and a ward's pending request.
const char* kWeek = R"(
INSERT INTO BUILD_FILE..tbCoAddress (ZipCode, Town, Province) VALUES ('3100', 'CABANATUAN CITY', 'NUEVA ECIJA'), ('2300', 'TARLAC CITY', 'TARLAC');
INSERT INTO BUILD_FILE..tbCoLabSection (LabSectionID, SectionName) VALUES ('H', 'HEMATOLOGY');
INSERT INTO BUILD_FILE..tbcoLabExam (LabexamID, LabExam, LabSectionID) VALUES ('L001', 'COMPLETE BLOOD COUNT', 'H');
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, Age, ZipCode) VALUES
  ('100101', 'SANTOS', 'ROGELIO', 'M', 'M', '65', '3100'),
  ('100102', 'REYES', 'LUZ', 'C', 'F', '38', '2300');
INSERT INTO HEMODIALYSIS..tbHemoCashPatient (HospNum, LastName, FirstName, MiddleName, Sex, Age, ZipCode) VALUES
  ('C0000001', 'PANGANIBAN', 'LORENZO', 'D', 'M', '15', '3100');
INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, OPDStatus, TypeOfPatient, PatientType, Classification) VALUES
  ('00000001', '100101', '512001', '2026-06-01 08:15:00', 'H', 'N', 'I', 'P'),
  ('00000002', '100102', '710002', '2026-06-01 13:00:00', 'H', 'O', 'O', 'S'),
  ('00000003', 'C0000001', '00000003B', '2026-06-02 18:00:00', 'C', 'O', 'O', 'S'),
  ('00000004', '100101', '512001', '2026-06-03 23:30:00', 'H', 'O', 'I', 'P'),
  ('00000005', '100102', '710005', '2026-06-03 09:00:00', 'R', 'O', 'O', 'S'),
  ('00000006', '100102', '710006', '2026-07-01 09:00:00', 'H', 'O', 'O', 'S');
INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, Description, Quantity, RequestDate, RevenueID, RequestingDept, Status, RequestNum, RequestedBy) VALUES
  ('100101', '512001', 'L001', 'COMPLETE BLOOD COUNT', 1, '2026-06-01 08:30:00', 'LB', 'DI', 'P', 'R-0001', '16001'),
  ('100102', '710002', 'L001', 'COMPLETE BLOOD COUNT', 1, '2026-06-01 13:30:00', 'LB', 'DI', 'C', 'R-0002', '16001'),
  ('100102', '710002', 'X001', 'CHEST PA', 1, '2026-06-02 10:00:00', 'XR', 'DI', 'X', 'R-0003', '16002');
INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, Discount, TransDate, RevenueID, EntryKind, PatientType, RequestingDept, RefNum, Cancelled) VALUES
  ('100101', '512001', 'DI01', 'HEMODIALYSIS SESSION', 1, 450000, 0, '2026-06-01 12:00:00', 'DI', 'D', 'I', 'DI', '1001', 0),
  ('100101', '512001', 'M0003', 'HEPARIN VIAL', 2, 64000, 6400, '2026-06-01 12:00:00', 'OM', 'D', 'I', 'DI', '1001', 0),
  ('100102', '710002', 'DI01', 'HEMODIALYSIS SESSION', 1, 450000, 90000, '2026-06-01 16:00:00', 'DI', 'D', 'O', 'DI', '1002', 0),
  ('100102', '710002', 'DI02', 'CANCELLED LINE', 1, 99900, 0, '2026-06-01 16:00:00', 'DI', 'D', 'O', 'DI', '1003', 1);
INSERT INTO HEMODIALYSIS..tbHemoAssessment (HospNum, IDNum, PatientName, AssessDate, RevenueID, ItemID, Description, Quantity, Amount, Discount, RefNum, Status) VALUES
  ('C0000001', '00000003B', 'PANGANIBAN, LORENZO D', '2026-06-02 19:00:00', 'DI', 'DI01', 'HEMODIALYSIS SESSION', 1, 260000, 0, '2001', 'A');
INSERT INTO HEMODIALYSIS..tbHemoNurseReport (HospNum, IDNum, PatientName, RoomID, Shift, StartTime, EndTime, Highlights, ValidatedBy, DateSaved) VALUES
  ('100101', '512001', 'SANTOS, ROGELIO M', 'PW-201', '', '06/01/2026 09:15:00 AM', '06/01/2026 01:15:00 PM', 'STABLE ALL THROUGH', '16001', '2026-06-01 13:30:00');
INSERT INTO HEMODIALYSIS..tbHemoRequest (HospNum, IDNum, RequestDate, DateSent, StationID, RoomID, RequestedBy, PatientType, Remarks) VALUES
  ('100101', '512001', '2026-06-04 08:00:00', '2026-06-03 20:00:00', 'PW', 'PW-201', '16005', 'I', 'FOR URGENT HD, ANASARCA'),
  ('C0000001', '00000007B', '2026-06-05 08:00:00', '2026-06-04 20:00:00', 'PW', 'PW-202', '16005', 'O', 'CASH PATIENT REQUEST');
)";

// Supplies the fixed week. Patient 100101 is in the hospital master and is an inpatient, 100102 is
// an outpatient there, and C0000001 exists only in the unit's cash master. Adding a row to the
// week can change the totals and counts expected below.
class ReportFamilies : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Viewers and the active report outlive a test unless they are dropped here, even when an
        // assertion ended it early.
        closeAllViewers();
        ClearActiveReport();
    }
    // Opens and shows one report, returns its whole text and closes the viewer again. On failure
    // it returns a text starting with FAILED and the messages shown, so the caller's search for
    // expected strings fails and prints the reason.
    QString render(const QString& file, const QVariantList& values)
    {
        // Show_Report is only tried once Open_Report has succeeded, since it works on the report
        // that was opened.
        if (!Open_Report(App_Path() + file, values) || !Show_Report(false, "T", false))
            return "FAILED: " + session.boxes().texts().join(" | ");
        // The text is copied into a string before the viewers are closed, so the result does not
        // depend on the viewer's document.
        const QString text = viewers().last()->CRViewer1->ReportSource()->plainText();
        closeAllViewers();
        return text;
    }
    ProgramSession session{kWeek};
};

TEST_F(ReportFamilies, EachReportShowsItsRowsFromTheDatabase)
{
    // The usual three values: first day, last day and the name printed after "Prepared by:".
    // Registration 00000006 of 07/01/2026 lies outside this week.
    const QVariantList week{"06/01/2026", "06/07/2026", "NURSE ON DUTY"};
    // Amounts are stored in hundredths and taken as line totals, not multiplied by quantity. The
    // inpatient bill shows 450000 + 64000 = 514000 as 5,140.00. The income report adds the
    // outpatient session and the cash assessment: 450000 + 64000 + 450000 + 260000 = 1224000,
    // printed as 12,240.00 before discounts. For the outpatient, 450000 less a discount of 90000
    // prints as 900.00 and 3,600.00. The line of 99900 is marked cancelled and must stay out of
    // these sums.
    const struct
    {
        const char* file;
        // Must match the order the report file expects. Most take dates and a name, the yearly
        // ones a year and an as-of date, the bills a printed range before the two dates, and the
        // request form only the admission number.
        QVariantList values;
        // In the census, 06/01 has two registrations and the week four, but only three patients,
        // because 100101 came on both 06/01 and 06/03. The age report puts 65, 38 and 15 into "60
        // - 69", "30 - 39" and "Below 20".
        QStringList shown;
        // Rows that a filter should have dropped. The shifts separate registrations at 08:15,
        // 13:00, 18:00 and 23:30, one for each report. Only 00000001 is of type N, so the reports
        // on new patients leave out TARLAC CITY and the younger age groups. With an as-of date of
        // 06/30, the July registration does not show.
        QStringList absent;
    } cases[] = {
        {"\\New_Hemo_Census_Report.rpt", week,
         {"SANTOS, ROGELIO M", "PANGANIBAN, LORENZO D", "00000004", "Date: 06/01/2026", "Registrations: 2",
          "Registrations: 4", "Patients: 3", "Prepared by: NURSE ON DUTY"},
         {"00000005" /* revoked */, "00000006" /* after the range */}},
        {"\\HemoPrintByFirstShift.rpt", week, {"00000001"}, {"00000002", "00000003", "00000004"}},
        {"\\HemoPrintBySecondShift.rpt", week, {"00000002"}, {"00000001", "00000003", "00000004"}},
        {"\\HemoPrintByThirdShift.rpt", week, {"00000003"}, {"00000001", "00000002", "00000004"}},
        {"\\HemoPrintByFourthShift.rpt", week, {"00000004"}, {"00000001", "00000002", "00000003"}},
        {"\\HemoPrint_SummaryExam.rpt", week, {"Section: HEMATOLOGY", "COMPLETE BLOOD COUNT"}, {"CHEST PA"}},
        {"\\HemoPrint_RegionalGender.rpt", week, {"Province: NUEVA ECIJA", "CABANATUAN CITY", "TARLAC CITY"}, {}},
        {"\\HemoPrint_RegionalStartingHD.rpt", week, {"CABANATUAN CITY"}, {"TARLAC CITY"}},
        {"\\HemoPrint_RegionalActiveHD.rpt", week, {"NUEVA ECIJA", "TARLAC"}, {}},
        {"\\HemoPrint_TotalHDAge.rpt", week, {"60 - 69", "30 - 39", "Below 20"}, {}},
        {"\\HemoPrint_NewHDAge.rpt", week, {"60 - 69"}, {"30 - 39", "Below 20"}},
        {"\\HemoPrint_TotalPayService.rpt", {"2026", "06/30/2026", "NURSE"}, {"June", "Year 2026, as of 06/30/2026"}, {"July"}},
        {"\\HemoPrint_PayServiceNew.rpt", {"2026", "06/30/2026", "NURSE"}, {"June"}, {}},
        {"\\Hemo_Income_report.Rpt", {"06/01/2026", "06/07/2026"},
         {"HEMODIALYSIS SESSION", "HEPARIN VIAL", "4,500.00", "PANGANIBAN, LORENZO D", "Cash", "12,240.00"},
         {"CANCELLED LINE"}},
        {"\\Hemo_Logbook.Rpt", {"06/01/2026", "06/07/2026"}, {"R-0001", "CHEST PA", "Cancelled", "Requests: 3"}, {}},
        {"\\BillsRenderedHemo_Inpatient.rpt", {"06/01/2026 - 06/07/2026", "06/01/2026", "06/07/2026"},
         {"06/01/2026 - 06/07/2026", "SANTOS", "HEPARIN VIAL", "5,140.00"}, {"REYES"}},
        {"\\BillsRenderedHemo.rpt", {"06/01/2026 - 06/07/2026", "06/01/2026", "06/07/2026"},
         {"REYES", "900.00", "3,600.00"}, {"SANTOS", "CANCELLED LINE"}},
        {"\\Monthly_Report_OldNew_HemoPatient.rpt", {"06/01/2026", "06/30/2026"}, {"Month: June 2026", "06/03/2026"}, {}},
        {"\\Reports\\PatientScheduleSheetrpt.rpt", {"06/01/2026", "06/07/2026"}, {"SANTOS, ROGELIO M", "STABLE ALL THROUGH"}, {}},
        {"/Patient_Ledger.RPT",
         {"HOSP", "ADDR", "", "PATIENT'S HEMODIALYSIS LEDGER", "SANTOS, ROGELIO M", "", "", "", "512001", "100101", "", "",
          "PW-201", "100101", "512001", "DI"},
         {"HEMODIALYSIS SESSION", "HEPARIN VIAL", "5,140.00", "Admission #: 512001"}, {"REYES", "CANCELLED LINE"}},
        {"\\Notification.RPT", {"512001"}, {"HEMODIALYSIS REQUEST FORM", "FOR URGENT HD, ANASARCA", "SANTOS"}, {}},
        // A patient only the unit's cash master knows is named on the form too.
        {"\\Notification.RPT", {"00000007B"}, {"CASH PATIENT REQUEST", "PANGANIBAN, LORENZO D"}, {"SANTOS"}},
    };
    for (const auto& c : cases) {
        // Two rows use the same Notification file, so the file name alone does not tell which of
        // them failed; the missing string printed below does.
        SCOPED_TRACE(c.file);
        const QString text = render(c.file, c.values);
        for (const QString& s : c.shown)
            EXPECT_TRUE(text.contains(s)) << "missing " << s.toStdString() << "\n" << text.toStdString();
        for (const QString& s : c.absent)
            EXPECT_FALSE(text.contains(s)) << "unexpected " << s.toStdString();
    }
}

// Checks the ledger twice: first the rows of the stored procedure, where the running balance is
// easy to compare, then the printed report made from the same admission.
TEST_F(ReportFamilies, TheLedgerListsChargesAndPaymentsWithTheBalanceAfterEach)
{
    // A fund payment of 1,000.00 against admission 512001, dated the day after its charges, so
    // that it must come last in the ledger.
    session.db().exec("INSERT INTO BILLING..tbPDAFPayment (IDNum, HospNum, CompanyID, Amount, RefNum, RevenueID, PaymentDate) "
                      "VALUES ('512001', '100101', 'PCSO', 100000, '1001', 'DI', '2026-06-02 09:00:00')");
    // Pays the cash patient's assessment 2001 in full: 260000 against a charge of 260000.
    session.db().exec("INSERT INTO BILLING..tbcashassessment (RefNum, HospNum, IDNum, ORNum, Amount, PaymentDate) "
                      "VALUES ('2001', 'C0000001', '00000003B', 'OR-77', 260000, '2026-06-02 19:30:00')");
    // The arguments are hospital number, admission number and revenue code; the same three close
    // the list of values handed to the ledger report.
    const Recordset rs = Db().CallProcedure("REPORTS..sp_Hemo_PatientLedger", {"100101", "512001", "DI"});
    QStringList lines;
    for (Recordset r = rs; !r.eof(); r.MoveNext())
        lines << r.text("Description") + "|" + r.text("Net") + "|" + r.text("Payment") + "|" + r.text("Balance");
    // Net is the amount less the discount, so the heparin counts as 64000 - 6400 = 57600. The
    // balance runs 450000, then 450000 + 57600 = 507600, then 507600 - 100000 = 407600.
    EXPECT_EQ(lines, (QStringList{"HEMODIALYSIS SESSION|450000|0|450000", "HEPARIN VIAL|57600|0|507600",
                                  "FUND PAYMENT PCSO|0|100000|407600"}));

    const Recordset cash = Db().CallProcedure("REPORTS..sp_Hemo_PatientLedger", {"C0000001", "00000003B", "DI"});
    Recordset last = cash;
    // The payment was made at 19:30, half an hour after the assessment, so it is the last row and
    // carries the closing balance.
    last.MoveLast();
    EXPECT_EQ(last.text("Description"), "PAYMENT, O.R. OR-77");
    EXPECT_EQ(last.text("Balance"), "0");

    // Unlike the ledger row in the table above, this one fills in the address, account and
    // admission date, to show that they reach the printed heading.
    const QString text = render("/Patient_Ledger.RPT",
                                {"HOSP", "ADDR", "", "PATIENT'S HEMODIALYSIS LEDGER", "SANTOS, ROGELIO M", "123 BURGOS ST.",
                                 "A00101", "ACME", "512001", "100101", "06/01/2026", "", "PW-201", "100101", "512001", "DI"});
    // 1,000.00 and 4,076.00 are the payment and closing balance checked above as 100000 and
    // 407600, now in printed form.
    for (const char* shown : {"06/01/2026 12:00 PM", "Payment", "Balance", "1,000.00", "4,076.00", "123 BURGOS ST.",
                              "Room: PW-201", "Account: A00101 ACME"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << "missing " << shown << "\n" << text.toStdString();
}

// Uses no fixture, so it builds its own session and clears the viewers and the active report
// itself.
TEST(ReportDemo, TheCensusOfTheDemoWeekShowsItsRegistrations)
{
    // No extra script is given; the second argument asks for the demo data.
    ProgramSession session({}, true);
    // Asked of the server clock, so the range moves along with the day of the run and no fixed
    // date has to be kept up to date here.
    const QDate today = ServerClock::now().date();
    ASSERT_TRUE(Open_Report(App_Path() + "\\New_Hemo_Census_Report.rpt",
                            {today.addDays(-30).toString("MM/dd/yyyy"), today.toString("MM/dd/yyyy"), "NURSE"}));
    ASSERT_TRUE(Show_Report(false, "CENSUS REPORT", false));
    auto doc = viewers().last()->CRViewer1->ReportSource();
    // Guards against a report that prints its headings but finds almost nothing in the last thirty
    // days.
    EXPECT_GT(doc->rowCount(), 3);
    EXPECT_TRUE(doc->plainText().contains("SANTOS, ROGELIO"));
    closeAllViewers();
    ClearActiveReport();
}

// A broad pass over the report files with the demo rows: each must open, return at least one row
// and contain one telling string. Exact figures are left to the fixed week, since the range here
// shifts with the date.
TEST(ReportDemo, ReportsOfTheDemoMonthShowTheDemoRows)
{
    ProgramSession session({}, true);
    const QDate today = ServerClock::now().date();
    const QString from = today.addDays(-30).toString("MM/dd/yyyy");
    const QString to = today.toString("MM/dd/yyyy");
    const struct
    {
        const char* file;
        QVariantList values;
        // Either a value from the demo rows or a label such as "Grand Total". A label alone could
        // be printed for an empty report, which is why the row count is checked as well.
        const char* shown;
    } cases[] = {
        {"\\New_Hemo_Census_Report.rpt", {from, to, "NURSE"}, "SANTOS, ROGELIO"},
        {"\\HemoPrintByFirstShift.rpt", {from, to, "NURSE"}, "Patients:"},
        {"\\HemoPrint_SummaryExam.rpt", {from, to, "NURSE"}, "COMPLETE BLOOD COUNT"},
        {"\\HemoPrint_RegionalGender.rpt", {from, to, "NURSE"}, "Province:"},
        {"\\HemoPrint_TotalHDAge.rpt", {from, to, "NURSE"}, "Grand Total"},
        {"\\HemoPrint_TotalPayService.rpt", {QString::number(today.year()), to, "NURSE"}, "Grand Total"},
        {"\\Hemo_Income_report.Rpt", {from, to}, "HEMODIALYSIS SESSION"},
        {"\\Hemo_Logbook.Rpt", {from, to}, "COMPLETE BLOOD COUNT"},
        {"\\BillsRenderedHemo_Inpatient.rpt", {from + " - " + to, from, to}, "HEMODIALYSIS SESSION"},
        {"\\Monthly_Report_OldNew_HemoPatient.rpt", {from, to}, "Grand Total"},
        {"\\Reports\\PatientScheduleSheetrpt.rpt", {from, to}, "STABLE ALL THROUGH THE SESSION"},
        {"/Patient_Ledger.RPT", {"", "", "", "LEDGER", "", "", "", "", "512001", "100101", "", "", "", "100101", "512001", "DI"},
         "HEMODIALYSIS SESSION"},
        {"\\Notification.RPT", {"512010"}, "ANASARCA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Stops at the first report that fails to open, with the messages shown to the user, since
        // the following lines need its viewer.
        ASSERT_TRUE(Open_Report(App_Path() + c.file, c.values)) << session.boxes().texts().join("|").toStdString();
        ASSERT_TRUE(Show_Report(false, "T", false)) << session.boxes().texts().join("|").toStdString();
        // Read before closeAllViewers() below, as the document is reached through the viewer.
        auto doc = viewers().last()->CRViewer1->ReportSource();
        EXPECT_GT(doc->rowCount(), 0);
        EXPECT_TRUE(doc->plainText().contains(c.shown)) << doc->plainText().toStdString();
        closeAllViewers();
    }
    ClearActiveReport();
}

} // namespace
