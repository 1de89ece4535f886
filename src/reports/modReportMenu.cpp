/*
 * Turns the name of a menu item into an opened report. A fixed table says for each item how its
 * dates are found, which file it uses, which values the report gets and how the viewer is titled.
 * ReportMenu_Click finds the item, settles the dates in the shared ReportDates, builds the values
 * and then opens and shows the report. The quarterly dialog stands outside the table and does this
 * work for itself.
 */
#include "reports/modReportMenu.h"

#include "platform/components/clsSignedOn.h"
#include "base/MsgBox.h"
#include "shared/modGlobals.h"
#include "reports/frmQuarterly.h"
#include "reports/frmReport.h"
#include "shared/modReport.h"

#include <QDate>

namespace {

// How an item gets its dates: Range and Year ask through frmReport, Quarter works them out, and
// None leaves ReportDates untouched.
enum class Dates { Range, Year, Quarter, None };
// Which values a report receives and in what order; valuesOf turns each kind into a list.
enum class Values { FromToUser, FromTo, PeriodFromTo, Ledger };

struct ReportItem
{
    const char* name;
    Dates dates;
    int quarter;  // 1..4 for the quarter summaries
    // Starts with its own separator, since it is appended to App_Path() as it stands.
    const char* file;
    Values values;
    const char* title;
};

// Every report item of the main window's menus, in menu order.
const ReportItem kItems[] = {
    {"mnuMonthlySummary", Dates::Range, 0, "\\HemoPrint_SummaryExam.rpt", Values::FromToUser, "HEMO MONTHLY SUMMARY LAB REPORT"},
    {"mnu1stQuarter", Dates::Quarter, 1, "\\HemoPrint_SummaryExam.rpt", Values::FromToUser, "HEMO 1st QUARTER SUMMARY LAB REPORT"},
    {"mnu2ndQuarter", Dates::Quarter, 2, "\\HemoPrint_SummaryExam.rpt", Values::FromToUser, "HEMO 2nd QUARTER SUMMARY LAB REPORT"},
    {"mnu3rdQuarter", Dates::Quarter, 3, "\\HemoPrint_SummaryExam.rpt", Values::FromToUser, "HEMO 3rd QUARTER SUMMARY LAB REPORT"},
    {"mnu4thQuarter", Dates::Quarter, 4, "\\HemoPrint_SummaryExam.rpt", Values::FromToUser, "HEMO 4th QUARTER SUMMARY LAB REPORT"},
    {"HemoFirstShift", Dates::Range, 0, "\\HemoPrintByFirstShift.rpt", Values::FromToUser, ""},
    {"HemoSecondShift", Dates::Range, 0, "\\HemoPrintBySecondShift.rpt", Values::FromToUser, ""},
    {"HemoThirdShift", Dates::Range, 0, "\\HemoPrintByThirdShift.rpt", Values::FromToUser, ""},
    {"HemoFourthShift", Dates::Range, 0, "\\HemoPrintByFourthShift.rpt", Values::FromToUser, ""},
    {"mnuRegionalGender", Dates::Range, 0, "\\HemoPrint_RegionalGender.rpt", Values::FromToUser, "HEMO REGIONAL ACCORDING TO GENDER"},
    {"HemoRegionStarting", Dates::Range, 0, "\\HemoPrint_RegionalStartingHD.rpt", Values::FromToUser, ""},
    {"HemoRegionActive", Dates::Range, 0, "\\HemoPrint_RegionalActiveHD.rpt", Values::FromToUser, ""},
    // Each age item prints the report its caption names.
    {"HemoRegionNewAge", Dates::Range, 0, "\\HemoPrint_NewHDAge.rpt", Values::FromToUser, ""},
    {"HemoRegionAge", Dates::Range, 0, "\\HemoPrint_TotalHDAge.rpt", Values::FromToUser, ""},
    {"mnuHemoNewPayService", Dates::Year, 0, "\\HemoPrint_PayServiceNew.rpt", Values::FromToUser, "HEMO NEW PATIENT REPORT: PAY AND SERVICE"},
    {"mnuHemoTotalPayService", Dates::Year, 0, "\\HemoPrint_TotalPayService.rpt", Values::FromToUser, "HEMO TOTAL PATIENT REPORT: PAY AND SERVICE"},
    {"mnuCensus", Dates::Range, 0, "\\New_Hemo_Census_Report.rpt", Values::FromToUser, "CENSUS REPORT"},
    {"mnuIncome", Dates::Range, 0, "\\Hemo_Income_report.Rpt", Values::FromTo, "INCOME REPORT"},
    {"mnuLogbook", Dates::Range, 0, "\\Hemo_Logbook.Rpt", Values::FromTo, "LOGBOOK REPORT"},
    {"mnuBillsI", Dates::Range, 0, "\\BillsRenderedHemo_Inpatient.rpt", Values::PeriodFromTo, "Bills Rendered (Hemo)"},
    {"mnuBillsO", Dates::Range, 0, "\\BillsRenderedHemo.rpt", Values::PeriodFromTo, "Bills Rendered (Hemo)"},
    {"mnuMonthlyHemoPatient", Dates::Range, 0, "\\Monthly_Report_OldNew_HemoPatient.rpt", Values::FromTo, "Monthly Report for Old and New Hemo Patient"},
    {"mnuSheet", Dates::Range, 0, "\\Reports\\PatientScheduleSheetrpt.rpt", Values::FromTo, "Patient Schedule Sheet"},
    {"mnuLedger", Dates::None, 0, "/Patient_Ledger.RPT", Values::Ledger, "Patient Ledger"},
};

// The match is exact, upper and lower case included. The pointer leads into the constant table, so
// it stays valid after the call.
const ReportItem* findItem(const QString& name)
{
    for (const ReportItem& item : kItems)
        if (name == QLatin1String(item.name))
            return &item;
    return nullptr;
}

QString userName()
{
    // With nobody signed on the name is an empty text, so the list keeps its three values.
    return SignedOn ? SignedOn->employeename() : QString();
}

// Asks the dates through the date dialog; false when the user cancelled.
bool askDates(const QString& mode)
{
    // Must come before the dialog is made, as its constructor reads the mode.
    ReportDates.ReportDateMode = mode;
    frmReport dialog;
    ShowModal(&dialog);
    return !(ReportDates.ReportDateFrom.isEmpty() && ReportDates.ReportDateTo.isEmpty());
}

// Needs a quarter from 1 to 4, because the arrays are indexed with one less. Quarter 2 in 2024
// gives 04/01/2024 and 06/30/2024; no quarter ends in February, so the end days can be fixed
// texts.
void quarterDates(int quarter)
{
    static const char* const starts[] = {"01/01/", "04/01/", "07/01/", "10/01/"};
    static const char* const ends[] = {"03/31/", "06/30/", "09/30/", "12/31/"};
    ReportDates.ReportYear = QString::number(WorkstationToday().year());
    ReportDates.ReportDateFrom = QString::fromLatin1(starts[quarter - 1]) + ReportDates.ReportYear;
    ReportDates.ReportDateTo = QString::fromLatin1(ends[quarter - 1]) + ReportDates.ReportYear;
}

// The patient ledger is for the patient opened from the hemodialysis list, kept when it was
// opened: not a grid row or current patient a later pick may have moved.
QVariantList ledgerValues()
{
    const InquiryPatientState& p = InquiryPatient;
    // Sixteen values told apart by their place alone: the empty text holds the third place, and
    // AdmissionNum and HospNum come twice, in the opposite order the second time.
    return {HospitalInfo.HospitalName,
            HospitalInfo.HospitalAddress,
            QString(),
            QStringLiteral("PATIENT'S HEMODIALYSIS LEDGER"),
            p.CurrentPatientName,
            p.CurrentAddress,
            p.CurrentAccountNum,
            p.CurrentAccountName,
            p.AdmissionNum,
            p.HospNum,
            p.CurrentAdmissionDate,
            p.CurrentDischargeDate,
            p.CurrentRoomID,
            p.HospNum,
            p.AdmissionNum,
            QStringLiteral("DI")};
}

QVariantList valuesOf(const ReportItem& item)
{
    switch (item.values) {
    case Values::FromToUser: return {ReportDates.ReportDateFrom, ReportDates.ReportDateTo, userName()};
    case Values::FromTo: return {ReportDates.ReportDateFrom, ReportDates.ReportDateTo};
    // The period as one text comes before its two ends: "01/01/2024 - 01/31/2024", then
    // 01/01/2024, then 01/31/2024.
    case Values::PeriodFromTo: return {ReportDates.ReportDateFrom + QStringLiteral(" - ") + ReportDates.ReportDateTo, ReportDates.ReportDateFrom, ReportDates.ReportDateTo};
    case Values::Ledger: return ledgerValues();
    }
    return {};
}

} // namespace

QDate WorkstationToday()
{
    // This is the local machine's clock; frmReport asks for the server's day instead.
    return QDate::currentDate();
}

bool ReportMenuHandles(const QString& itemName)
{
    // The item mnuQuarterly has no table entry, so it is named here, and ReportMenuFile gives an
    // empty text for it.
    return itemName == QLatin1String("mnuQuarterly") || findItem(itemName) != nullptr;
}

void ReportMenu_Click(const QString& itemName)
{
    if (itemName == QLatin1String("mnuQuarterly")) {
        frmQuarterly dialog;
        ShowModal(&dialog);
        return;
    }
    const ReportItem* item = findItem(itemName);
    if (!item)
        return;
    switch (item->dates) {
    case Dates::Range:
        // The empty mode also replaces a "1" left in ReportDates by an earlier Year item, which
        // would make the dialog ask for a year.
        if (!askDates(QString()))
            return;
        break;
    case Dates::Year:
        // The FROM text is then a bare year such as 2024, while TO holds a full date.
        if (!askDates(QStringLiteral("1")))
            return;
        break;
    case Dates::Quarter:
        quarterDates(item->quarter);
        break;
    case Dates::None:
        break;
    }
    // The call to valuesOf reads ReportDates, so it has to come after the dates are settled.
    if (!Open_Report(App_Path() + QString::fromLatin1(item->file), valuesOf(*item)))
        return;
    Show_Report(false, QString::fromLatin1(item->title), false);
}

QString ReportMenuFile(const QString& itemName)
{
    const ReportItem* item = findItem(itemName);
    return item ? QString::fromLatin1(item->file) : QString();
}
