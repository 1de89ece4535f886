// The charge and the cash record open together for two patients, in the program as it starts: the
// results looked at in one never keep the other's result tabs from loading their own patient's.
#include "base/Forms.h"
#include "platform/controls/MSHFlexGrid.h"
#include "record/frmCashFinal.h"
#include "record/frmFinal.h"
#include "results/ResultTabsArea.h"
#include "shared/modGlobals.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"

#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

class ResultsAcrossRecords : public RunningProgramTest
{
protected:
    static void settle() { settleEvents(6, 5); }

    // The keys (column 1) of a result list, one after another.
    static std::string keys(const MSHFlexGrid& g)
    {
        QStringList out;
        for (int r = 1; r < g.Rows(); ++r)
            out << g.TextMatrix(r, 1);
        return out.join(u'|').toStdString();
    }

    // "View Results" selected, then the result tab.
    static void look(ClinicalRecordWindow& record, int tab)
    {
        Forms::bringForward(&record);
        record.tabSSTab1->setCurrentIndex(8);
        settle();
        record.results->tabSSTab2->setCurrentIndex(tab);
        settle();
    }
};

TEST_F(ResultsAcrossRecords, EachRecordLoadsItsOwnPatientsResultsWhateverTheOtherLookedAtFirst)
{
    // The charge patient first, results not looked at; then the cash patient, whose results are.
    openFromHemoList(*program, QStringLiteral("100104"), QStringLiteral("512004"));
    ASSERT_TRUE(frmFinal::Loaded()) << program->boxes().texts().join(u'|').toStdString();
    openFromHemoList(*program, QStringLiteral("C0000001"), QStringLiteral("00000003B"));
    ASSERT_TRUE(frmCashFinal::Loaded()) << program->boxes().texts().join(u'|').toStdString();
    ClinicalRecordWindow& cash = frmCashFinal::Get();
    ClinicalRecordWindow& charge = frmFinal::Get();
    look(cash, ResultTab::Xray);
    EXPECT_EQ(keys(*cash.results->mshflexXray), "XR-26-01160");
    look(cash, ResultTab::Ultrasound);
    EXPECT_FALSE(CurrentPatient.ReloadResults[ResultTab::Xray]);
    EXPECT_FALSE(CurrentPatient.ReloadResults[ResultTab::Ultrasound]);

    // The charge record's tabs load its own patient's at their first look.
    look(charge, ResultTab::Xray);
    EXPECT_EQ(keys(*charge.results->mshflexXray), "XR-26-01021");
    look(charge, ResultTab::Ultrasound);
    EXPECT_EQ(keys(*charge.results->mshflexUltra), "US-26-00411");
    // And the cash record's stay its patient's.
    look(cash, ResultTab::Xray);
    EXPECT_EQ(keys(*cash.results->mshflexXray), "XR-26-01160");
}

} // namespace
