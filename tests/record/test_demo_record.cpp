#include "charging/frmCashAssessment.h"
#include "charging/frmCharge.h"
#include "orders/NurseActivityArea.h"
#include "orders/SendRequestsArea.h"
#include "platform/components/clsCodeLookup.h"
#include "platform/components/clsMedicine.h"
#include "platform/components/clsMedicineList.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/controls/MSHFlexGrid.h"
#include "record/PatientProfileArea.h"
#include "record/ProgressNotesArea.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "registration/frmHemoList.h"
#include "requests/WardOrderEntry.h"
#include "results/ResultTabsArea.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "support/ProgramComponents.h"
#include "support/RecordOpening.h"
#include "support/ProgramSession.h"
#include "support/WindowTeardown.h"
#include "base/Forms.h"
#include "treatment/MedicationsArea.h"
#include "treatment/TreatmentSheetArea.h"
#include "treatment/TreatmentSummaryArea.h"
#include "treatment/VitalSignsArea.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

int filledRows(MSHFlexGrid* g)
{
    int n = 0;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        bool any = false;
        for (int c = 0; c < g->Cols(); ++c)
            any = any || !g->TextMatrix(r, c).trimmed().isEmpty();
        n += any ? 1 : 0;
    }
    return n;
}

// A new user on a fresh demo database opens the patient in the middle of today's run from the
// hemodialysis list: every tab of his record has something to show.
TEST(DemoRecord, ThePatientAtWorkShowsRowsOnEveryTab)
{
    ProgramSession session({}, true);
    ProgramComponents components;

    frmHemoList& list = frmHemoList::Get();
    Forms::showChild(&list, frmHemoList::kFrame);
    int row = 0;
    for (int r = 1; r < list.MSHFlexList->Rows() && !row; ++r)
        if (list.MSHFlexList->TextMatrix(r, 1) == QLatin1String("100109")
            && list.MSHFlexList->TextMatrix(r, 2) == QLatin1String("710001"))
            row = r;
    ASSERT_GT(row, 0) << "RAMOS, FELIPE's visit of today is listed";
    QTableView* view = list.MSHFlexList->view();
    view->scrollTo(view->model()->index(row - 1, 1));
    const QPoint cell = view->visualRect(view->model()->index(row - 1, 1)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
    session.boxes().answer(vbNo);   // his free laboratory examination is offered on opening; not now
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
    settleEvents();
    ASSERT_TRUE(frmFinal::Loaded());
    ClinicalRecordWindow& w = frmFinal::Get();
    ASSERT_EQ(session.boxes().boxes().size(), 1u) << session.boxes().texts().join(u'|').toStdString();
    EXPECT_TRUE(session.boxes().last().text.contains(QStringLiteral("Free Laboratory")));
    session.boxes().clear();

    auto select = [&](int tab) {
        w.tabSSTab1->setCurrentIndex(tab);
        settleEvents();
    };
    struct Tab
    {
        const char* name;
        int tab;
        std::function<int()> rows;
    };
    const std::vector<Tab> tabs = {
        {"exam catalogue", 0, [&] { return w.sendRequests->lstListLaboratory->count(); }},
        {"requests pending", 1, [&] { return filledRows(w.nurseActivity->mshflexProcessed[0]); }},
        {"requests processed", 1, [&] { return filledRows(w.nurseActivity->mshflexProcessed[1]); }},
        {"requests with results", 1, [&] { return filledRows(w.nurseActivity->mshflexProcessed[2]); }},
        {"profile", 2,
         [&] {
             QTest::mouseClick(w.patientProfile->cmdProfileRefresh, Qt::LeftButton);
             return w.patientProfile->txtBriefHistory->toPlainText().isEmpty() ? 0 : 1;
         }},
        {"earlier treatments", 3, [&] { return filledRows(w.treatmentSummary->mshflexClin); }},
        {"nurses' notes", 4, [&] { return filledRows(w.progressNotes->mshflexPrevNotes); }},
        {"this run's sheet", 5, [&] { return w.treatmentSheet->txtAssessent[0]->toPlainText().isEmpty() ? 0 : 1; }},
        {"the last treatment", 5, [&] { return w.treatmentSheet->txtTreatment[0]->text().isEmpty() ? 0 : 1; }},
        {"medications", 6, [&] { return filledRows(w.medications->mshflexMedication); }},
        {"physician orders", 6, [&] { return w.medications->txtPrescription->toPlainText().isEmpty() ? 0 : 1; }},
        {"vital signs", 7, [&] { return filledRows(w.vitalSigns->mshflexVitalSigns); }},
    };
    for (const Tab& t : tabs) {
        SCOPED_TRACE(t.name);
        select(t.tab);
        EXPECT_GT(t.rows(), 0);
    }

    select(8);
    ResultTabsArea& results = *w.results;
    const std::vector<std::pair<int, MSHFlexGrid*>> resultLists = {
        {ResultTab::Xray, results.mshflexXray},       {ResultTab::Ultrasound, results.mshflexUltra},
        {ResultTab::CTScan, results.mshflexCT},           {ResultTab::Laboratory, results.mshflexLab},
        {ResultTab::HeartStation, results.mshflexHeart}, {ResultTab::RehabMedicine, results.mshflexPT},
        {ResultTab::Nuclear, results.mshflexNuclear}, {ResultTab::Pulmonary, results.mshflexPulmo},
        {ResultTab::Neurology, results.mshflexNeuro},
    };
    for (const auto& [tab, grid] : resultLists) {
        SCOPED_TRACE(results.tabSSTab2->tabText(tab).toStdString());
        results.tabSSTab2->setCurrentIndex(tab);
        settleEvents();
        EXPECT_GT(filledRows(grid), 0);
    }
    EXPECT_TRUE(session.boxes().boxes().empty()) << session.boxes().texts().join(u'|').toStdString();

    // His charges are posted: "Post Charges" lists them.
    Session.UnitDeptCode = QStringLiteral("DI");
    select(0);
    w.sendRequests->cmdNextPatient[SendRequestsArea::PostCharges]->click();
    settleEvents();
    ASSERT_TRUE(frmCharge::Loaded()) << session.boxes().texts().join(u'|').toStdString();
    EXPECT_GE(filledRows(frmCharge::Get().mshflexList), 3);
    frmCharge::Unload();
    settleEvents();
    unloadAllWindows();
}

// A line a nurse types for one department of the charging legend: the department, the item's code
// and, for a doctor, his fee; the description the line takes.
struct LegendLine
{
    const char* dept;
    const char* item;
    const char* fee;
    const char* description;
};

// One item of each department of the demo's legend, in the legend's order.
const LegendLine kLegendLines[] = {
    {"DI", "DI02", nullptr, "HEMODIALYSIS - REUSE DIALYZER"},
    {"LB", "L001", nullptr, "COMPLETE BLOOD COUNT"},
    {"XR", "X002", nullptr, "CHEST PA / LATERAL"},
    {"US", "U002", nullptr, "WHOLE ABDOMEN"},
    {"HS", "H003", nullptr, "TREADMILL STRESS TEST"},
    {"MD", "D002", "500", "CASTILLO ,MARIA ELENA"},
    {"OM", "M0002", nullptr, "VENOFER 100 MG/5 ML AMP"},
    {"KS", "S0001", nullptr, "AV FISTULA NEEDLE G16"},
    {"OR", "OR02", nullptr, "OXYGEN PER HALF DAY (12 HOURS)"},
};

const QStringList kLegend = {"DI - HEMODIALYSIS", "LB - LABORATORY",  "XR - X-RAY",
                             "US - ULTRASOUND",   "HS - HEART STATION", "MD - PROFESSIONAL FEE",
                             "OM - MEDICINES",    "KS - SUPPLIES",     "OR - OXYGEN"};

// A new user charges with the demo as it comes: the patient at work and a cash patient of the day
// opened as the hemodialysis list opens them, the charging window opened from the record, lines
// typed as a nurse types them.
class DemoCharging : public ::testing::Test
{
protected:
    void SetUp() override
    {
        components.emplace();
        Session.UnitDeptCode = QStringLiteral("DI");
        Charging = {};
        PatientDiscount = {};
    }
    void TearDown() override
    {
        unloadAllWindows();
        components.reset();
    }

    ClinicalRecordWindow& record(bool cash)
    {
        ClinicalRecordWindow& w = openRecordAsTheListDoes(cash, demoPatient(cash));
        settleEvents();
        w.tabSSTab1->setCurrentIndex(0);
        settleEvents();
        session.boxes().clear();
        return w;
    }

    // Types into the entry box as it stands, then Enter.
    static void enter(QLineEdit* box, const QString& text)
    {
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        settleEvents(2, 1);
    }

    // One line of every department of the legend, each of two, a doctor's at his fee; then Save.
    // The entry box opens over the quantity's "1": the 2 typed replaces it. Gives each line as
    // "item quantity amount", as the grid priced it.
    QStringList chargeEveryDepartment(ChargingWindow& w)
    {
        QStringList legend;
        for (QLabel* label : w.lblDepartment)
            legend << label->text();
        EXPECT_EQ(legend.join(u'|').toStdString(), kLegend.join(u'|').toStdString());
        QStringList lines;
        int row = 1;
        for (const LegendLine& line : kLegendLines) {
            SCOPED_TRACE(line.dept);
            enter(w.txtEntry, QString::fromLatin1(line.dept));
            enter(w.txtEntry, QString::fromLatin1(line.item));
            enter(w.txtEntry, QStringLiteral("2"));
            if (line.fee)
                enter(w.txtEntry, QString::fromLatin1(line.fee));
            const MSHFlexGrid& grid = *w.mshflexEntry;
            EXPECT_EQ(grid.TextMatrix(row, ChargeCol::Code).toStdString(), line.item);
            EXPECT_EQ(grid.TextMatrix(row, ChargeCol::Description).toStdString(), line.description);
            EXPECT_EQ(grid.TextMatrix(row, ChargeCol::Quantity).toStdString(), "2");
            const double price = grid.TextMatrix(row, ChargeCol::UnitPrice).toDouble();
            EXPECT_GT(price, 0.0);
            const double amount = grid.TextMatrix(row, ChargeCol::Amount).toDouble();
            EXPECT_DOUBLE_EQ(amount, 2 * price);
            EXPECT_EQ(grid.Row(), row + 1) << "the next line begins on the next row";
            lines << QString::fromLatin1(line.item) + QStringLiteral(" 2 ") + QString::number(amount);
            ++row;
        }
        EXPECT_TRUE(session.boxes().boxes().empty()) << session.boxes().texts().join(u'|').toStdString();
        QTest::mouseClick(w.Command1[ChargingWindow::Save], Qt::LeftButton);
        settleEvents();
        EXPECT_TRUE(session.boxes().boxes().empty()) << session.boxes().texts().join(u'|').toStdString();
        lines.sort();
        return lines;
    }

    // What a save stored: "item quantity amount" a line of the statement's rows (its third field
    // named Amount).
    static QStringList stored(const QString& sql, const QVariantList& values)
    {
        QStringList out;
        for (Recordset rs = Db().OpenRecordset(sql, values); !rs.eof(); rs.MoveNext())
            out << rs.text(0) + u' ' + QString::number(rs.Fields(1).toDouble()) + u' ' +
                       QString::number(double(rs.money("Amount").centavos()) / 100);
        out.sort();
        return out;
    }
    static QString nextSlip()
    {
        return QStringLiteral("C") +
               Db().OpenRecordset(QStringLiteral("SELECT ChargeSlip FROM HEMODIALYSIS..tbHemoChargeSlip")).text(0) +
               QStringLiteral("Y");
    }

    ProgramSession session{{}, true};
    std::optional<ProgramComponents> components;
};

TEST_F(DemoCharging, EveryDepartmentOfTheLegendIsChargedForThePatientAtWork)
{
    ClinicalRecordWindow& w = record(false);
    w.sendRequests->cmdNextPatient[SendRequestsArea::PostCharges]->click();
    settleEvents();
    ASSERT_TRUE(frmCharge::Loaded()) << session.boxes().texts().join(u'|').toStdString();
    const QString slip = nextSlip();
    const QStringList typed = chargeEveryDepartment(frmCharge::Get());
    // Every line on the patient's bill under one slip, at the amount typed: the services through the
    // nursing charges, the drugs and supplies through the stock card, which bills them.
    EXPECT_EQ(stored(QStringLiteral("SELECT ItemID, Quantity, Amount FROM BILLING..tbBillCharge "
                                    "WHERE RefNum = ? AND HospNum = '100109' AND IDNum = '710001' AND EntryKind = 'D'"),
                     {slip})
                  .join(u'|')
                  .toStdString(),
              typed.join(u'|').toStdString());
}

TEST_F(DemoCharging, EveryDepartmentOfTheLegendIsAssessedForACashPatient)
{
    ClinicalRecordWindow& w = record(true);
    w.sendRequests->cmdNextPatient[SendRequestsArea::PostCharges]->click();
    settleEvents();
    ASSERT_TRUE(frmCashAssessment::Loaded()) << session.boxes().texts().join(u'|').toStdString();
    const QString slip = nextSlip();
    const QStringList typed = chargeEveryDepartment(frmCashAssessment::Get());
    EXPECT_EQ(stored(QStringLiteral("SELECT ItemID, Quantity, Amount FROM HEMODIALYSIS..tbHemoAssessment "
                                    "WHERE RefNum = ? AND HospNum = 'C0000001' AND IDNum = '00000003B'"),
                     {slip})
                  .join(u'|')
                  .toStdString(),
              typed.join(u'|').toStdString());
}

// The pharmacy and central-supply entries of the cash patient's record order the demo's medicines
// and supplies: each line as typed reaches the log book.
TEST_F(DemoCharging, TheMedicinesAndSuppliesAreOrderedFromTheRecord)
{
    ClinicalRecordWindow& w = record(true);
    struct Order
    {
        int launcher;
        QStringList keys;   // each followed by Enter
        const char* line;   // what the log book keeps
    };
    const Order orders[] = {
        {SendRequestsArea::Pharmacy, {"M0002", "TID", "2", "AFTER HD"}, "PH M0002 VENOFER 100 MG/5 ML AMP TID 2 1300"},
        {SendRequestsArea::CentralSupply, {"S0001", "4", ""}, "CS S0001 AV FISTULA NEEDLE G16  4 380"},
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(order.line);
        session.boxes().onDialog([&](QDialog* dialog) {
            auto* entry = qobject_cast<WardOrderEntry*>(dialog);
            EXPECT_NE(entry, nullptr);
            if (!entry)
                return int(QDialog::Rejected);
            for (const QString& key : order.keys)
                enter(entry->txtEntry, key);
            entry->cmdMedOption[0]->click();
            return dialog->result();
        });
        w.sendRequests->cmdNextPatient[size_t(order.launcher)]->click();
        settleEvents();
        EXPECT_TRUE(session.boxes().boxes().empty()) << session.boxes().texts().join(u'|').toStdString();
        Recordset rs = Db().OpenRecordset(QStringLiteral(
            "SELECT RevenueID || ' ' || ItemID || ' ' || Description || ' ' || IFNULL(Dosage, '') || ' ' || Quantity || ' ' || "
            "(Amount / 100) FROM STATION..tbNurseLogBook WHERE IDNum = '00000003B' ORDER BY LogBookID DESC LIMIT 1"));
        EXPECT_EQ(rs.text(0).toStdString(), order.line);
    }
}

} // namespace
