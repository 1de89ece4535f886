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
#include "results/ResultTabsArea.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "support/ProgramComponents.h"
#include "support/ProgramSession.h"
#include "support/WindowTeardown.h"
#include "base/Forms.h"
#include "treatment/MedicationsArea.h"
#include "treatment/TreatmentSheetArea.h"
#include "treatment/TreatmentSummaryArea.h"
#include "treatment/VitalSignsArea.h"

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

} // namespace
