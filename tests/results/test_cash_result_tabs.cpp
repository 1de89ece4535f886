// The cash record's result tabs: the charge record's tabs, opened on the pulmonary tab, with the
// x-ray doctor's middle name and a neurology View that waits for nothing.
#include "results/ResultsFixture.h"

#include "record/frmCashFinal.h"

#include <QRegularExpression>

namespace {

// A cash patient, given the results the shared fixture gives the in-patient's admission.
const char* const kCashPatient = R"sql(
INSERT INTO HEMODIALYSIS..tbHemoCashPatient (HospNum, LastName, FirstName, MiddleName, Age, Sex, AdmDate) VALUES
    ('C0000004', 'AQUINO', 'JOSE', 'RAMOS', '41', 'M', '2026-12-14 10:00:00');
UPDATE RADIOLOGY..tbRadioResult SET IDNum = '00000011B', HospNum = 'C0000004' WHERE IDNum = '512001';
UPDATE LABORATORY..tbLabResult SET IDNum = '00000011B' WHERE IDNum = '512001';
UPDATE CARDIO..tbHrtLogBook SET IDNum = '00000011B', HospNum = 'C0000004' WHERE IDNum = '512001';
UPDATE CLINICAL_AREA..tbDeptResult SET IDNum = '00000011B' WHERE IDNum = '512001';
UPDATE CLINICAL_AREA..tbNeuroRequest SET IDNum = '00000011B' WHERE IDNum = '512001';
)sql";

QStringList keys(const MSHFlexGrid& g)
{
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r)
        out << g.TextMatrix(r, 1);
    return out;
}

class CashResultTabs : public ResultsFixture
{
protected:
    QString extraFixture() const override { return ResultsFixture::extraFixture() + QString::fromUtf8(kCashPatient); }

    // As the hemodialysis list opens a cash patient: every result tab to load again; then
    // "View Results".
    ResultTabsArea& openCashResults()
    {
        CurrentPatient.ReloadResults.fill(true);
        CurrentPatient.CurrentHospNum = QStringLiteral("C0000004");
        CurrentPatient.CurrentAdmissionNum = QStringLiteral("00000011B");
        CurrentPatient.CurrentPatientType = QStringLiteral("O");
        CurrentPatient.CurrentOPDStatus = QStringLiteral("C");
        frmCashFinal& w = frmCashFinal::Get();
        w.txtPno->setText(QStringLiteral("C0000004"));
        w.txtId->setText(QStringLiteral("00000011B"));
        Forms::showChild(&w, {.maximised = false, .fixed = true, .closeBox = false});
        settle();
        session->boxes().clear();
        w.tabSSTab1->setCurrentIndex(8);
        settle();
        return *w.results;
    }
};

} // namespace

// "View Results" first shows the pulmonary tab, not loaded; the x-ray list is loaded behind it, and
// each other tab loads at its first selection, the pulmonary one only once it is selected again.
TEST_F(CashResultTabs, OpensOnThePulmonaryTabUnloadedWhileTheXrayListLoadsBehindIt)
{
    const QString ward = QStringLiteral("STATION..sp_Ward_GetResults");
    ResultTabsArea& area = openCashResults();
    EXPECT_EQ(area.tabSSTab2->currentIndex(), ResultTab::Pulmonary);
    EXPECT_EQ(callsOf(QStringLiteral("STATION..Nurse_GetPulmo")), 0);
    EXPECT_TRUE(CurrentPatient.ReloadResults[ResultTab::Pulmonary]);
    EXPECT_EQ(keys(*area.mshflexPulmo), QStringList{QString()});
    EXPECT_EQ(callsOf(ward), 1);
    EXPECT_EQ(keys(*area.mshflexXray), (QStringList{"XR-2", "XR-1"}));

    showTab(area, ResultTab::Xray);
    EXPECT_EQ(callsOf(ward), 1);
    showTab(area, ResultTab::Pulmonary);
    EXPECT_EQ(keys(*area.mshflexPulmo), (QStringList{"PA-2", "PA-1"}));
    EXPECT_FALSE(CurrentPatient.ReloadResults[ResultTab::Pulmonary]);

    // Every other tab: its own source, once, for the cash admission.
    const struct
    {
        int tab;
        MSHFlexGrid* grid;
        QStringList keys;
    } tabs[] = {{ResultTab::Ultrasound, area.mshflexUltra, {"US-1"}},
                {ResultTab::CTScan, area.mshflexCT, {QString()}},
                {ResultTab::Laboratory, area.mshflexLab, {"RQ-1", "RQ-2", "RQ-3", "RQ-4"}},
                {ResultTab::HeartStation, area.mshflexHeart, {"HS-1"}},
                {ResultTab::RehabMedicine, area.mshflexPT, {"REF-1"}},
                {ResultTab::Nuclear, area.mshflexNuclear, {"NU-1"}},
                {ResultTab::Neurology, area.mshflexNeuro, {"E001", "E001"}}};
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.tab);
        showTab(area, t.tab);
        EXPECT_EQ(keys(*t.grid), t.keys);
        EXPECT_FALSE(CurrentPatient.ReloadResults[size_t(t.tab)]);
    }
    const int loaded = int(calls.size());
    for (const auto& t : tabs)
        showTab(area, t.tab);
    EXPECT_EQ(int(calls.size()), loaded);
    // The rehabilitation tab has no buttons at all.
    EXPECT_TRUE(area.tabSSTab2->widget(ResultTab::RehabMedicine)->findChildren<QPushButton*>().isEmpty());
    EXPECT_TRUE(session->boxes().boxes().empty());
}

// The cash record's x-ray list reads the doctor's middle name like the other two; its CT buttons
// are cmdCTexit.
TEST_F(CashResultTabs, XrayListShowsTheDoctorsMiddleNameAndPrintsTheClickedResult)
{
    ResultTabsArea& area = openCashResults();
    showTab(area, ResultTab::Xray);
    MSHFlexGrid& g = *area.mshflexXray;
    EXPECT_EQ(g.TextMatrix(2, ReadingCol::MiddleName), QStringLiteral("CRUZ"));
    // A doctor without a middle name: last name, " , ", first name and a trailing blank.
    click(&g, 1);
    EXPECT_EQ(area.lblXrayInfo[11]->text(), QStringLiteral("LIM , BEN "));
    click(&g, 2);
    EXPECT_EQ(texts(area.lblXrayInfo, 6, 9), (QStringList{"XR-1", "12/08/2026 09:00:00 AM", "12/09/2026 10:00:00 AM",
                                                         g.TextMatrix(2, ReadingCol::ExamName)}));
    EXPECT_EQ(area.lblXrayInfo[11]->text(), QStringLiteral("REYES , ANA CRUZ"));
    EXPECT_EQ(area.txtXrayInterp->toPlainText(), QStringLiteral("O'NEIL SIGN ABSENT; NO MASS."));
    press(area.cmdResultX[2]);
    ASSERT_EQ(reporttest::viewers().size(), 1);
    const QString text = viewerText(reporttest::viewers().first());
    EXPECT_TRUE(text.contains(QStringLiteral("MAMMOGRAPHY SECTION"))) << text.toStdString();
    EXPECT_EQ(session->db().scalar(QStringLiteral("SELECT HospNum || ' ' || IDNum FROM RADIOLOGY..tbRadioResultPrint")),
              QStringLiteral("C0000004 00000011B"));

    EXPECT_EQ(area.cmdCtexit[0]->objectName(), QStringLiteral("cmdCTexit(0)"));
    EXPECT_EQ(frmCashFinal::Get().findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^cmdCtexit"))).size(), 0);
}

// Neurology View is on from the start and stays on, even for an empty list: it prints the
// EMG-NCV report of data row 1 without a row click.
TEST_F(CashResultTabs, NeurologyViewNeedsNoRowClickAndStaysOnForAnEmptyList)
{
    ResultTabsArea& area = openCashResults();
    EXPECT_TRUE(area.cmdNeuro[1]->isEnabled());
    showTab(area, ResultTab::Neurology);
    MSHFlexGrid& neuro = *area.mshflexNeuro;
    // Row 1 is the EEG of section " A ".
    press(area.cmdNeuro[1]);
    ASSERT_EQ(reporttest::viewers().size(), 1);
    EXPECT_TRUE(viewerText(reporttest::viewers().first()).contains(QStringLiteral("File #: EEG-5")));

    session->db().exec(QStringLiteral("DELETE FROM CLINICAL_AREA..tbNeuroRequest"));
    press(area.cmdNeuro[0]);
    EXPECT_FALSE(neuro.isEnabled());
    EXPECT_TRUE(area.cmdNeuro[1]->isEnabled());
    press(area.cmdNeuro[1]);
    ASSERT_EQ(reporttest::viewers().size(), 2);
    QString emg;
    for (frmReportViewer* viewer : reporttest::viewers())
        if (viewerText(viewer).contains(QStringLiteral("EMG-NCV REPORT")))
            emg = viewerText(viewer);
    EXPECT_TRUE(emg.contains(QStringLiteral("Electromyography: file , hospital # C0000004"))) << emg.toStdString();
    EXPECT_TRUE(session->boxes().boxes().empty());
}
