// The cash record's result tabs: the charge record's tabs, opened on the pulmonary tab, with the
// x-ray doctor's middle name and a neurology View that waits for nothing.
#include "results/ResultsFixture.h"

#include "record/frmCashFinal.h"

#include <QPointer>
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
INSERT INTO HEMODIALYSIS..tbHemoCashPatient (HospNum, LastName, FirstName, MiddleName, Age, Sex, AdmDate) VALUES
    ('C0000005', 'LOPEZ', 'MARIA', 'SANTOS', '52', 'F', '2026-12-14 11:00:00');
INSERT INTO RADIOLOGY..tbRadioResult (TransNum, RevenueID, IDNum, HospNum, ExamID, Transdate, ResultDate, RadiologistID,
    Interpretation) VALUES
    ('XR-7', 'XR', '00000012B', 'C0000005', 'X001', '2026-12-12 09:00:00', '2026-12-12 10:00:00', 'D002', 'CLEAR LUNGS.');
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

    // The steps of the hemodialysis list's double-click on a cash patient: every result tab to
    // load again, the numbers into the cash record (open or not), its treatment tab, shown.
    static void listOpensCash(const QString& hospNum, const QString& idNum)
    {
        CurrentPatient.ReloadResults.fill(true);
        CurrentPatient.CurrentHospNum = hospNum;
        CurrentPatient.CurrentAdmissionNum = idNum;
        CurrentPatient.CurrentPatientType = QStringLiteral("O");
        CurrentPatient.CurrentOPDStatus = QStringLiteral("C");
        frmCashFinal& w = frmCashFinal::Get();
        w.txtPno->setText(hospNum);
        w.txtId->setText(idNum);
        w.tabSSTab1->setCurrentIndex(5);
        Forms::showChild(&w, {.maximised = false, .fixed = true, .closeBox = false});
    }
    // "View Results" of the cash record as it stands once the queued work has run.
    ResultTabsArea& viewResults()
    {
        settle();
        frmCashFinal& w = frmCashFinal::Get();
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

// One cash record window for one patient after another: after Exit, and taken over by the next
// patient the list opens while the results of the one before are shown.
TEST_F(CashResultTabs, OpenedForTwoPatientsInTurnEachSeesOnlyTheirOwnResults)
{
    listOpensCash(QStringLiteral("C0000004"), QStringLiteral("00000011B"));
    ResultTabsArea* area = &viewResults();
    showTab(*area, ResultTab::Xray);
    EXPECT_EQ(keys(*area->mshflexXray), (QStringList{"XR-2", "XR-1"}));
    showTab(*area, ResultTab::HeartStation);
    EXPECT_EQ(keys(*area->mshflexHeart), QStringList{"HS-1"});
    session->boxes().answer(vbYes);
    press(area->cmdExitResultE[0]);
    settle();
    ASSERT_FALSE(frmCashFinal::Loaded());

    listOpensCash(QStringLiteral("C0000005"), QStringLiteral("00000012B"));
    area = &viewResults();
    EXPECT_EQ(frmCashFinal::Get().patient().IDNum, QStringLiteral("00000012B"));
    showTab(*area, ResultTab::Xray);
    EXPECT_EQ(keys(*area->mshflexXray), QStringList{"XR-7"});
    showTab(*area, ResultTab::HeartStation);
    EXPECT_EQ(keys(*area->mshflexHeart), QStringList{QString()});

    // The first patient again, picked while the second one's results are shown.
    listOpensCash(QStringLiteral("C0000004"), QStringLiteral("00000011B"));
    area = &viewResults();
    EXPECT_EQ(frmCashFinal::Get().patient().IDNum, QStringLiteral("00000011B"));
    showTab(*area, ResultTab::HeartStation);
    EXPECT_EQ(keys(*area->mshflexHeart), QStringList{"HS-1"});
    EXPECT_EQ(session->boxes().texts(), QStringList{QStringLiteral("Do you want to Exit?")});
}

// The next patient's numbers arrive while a result tab is loading and its box holds the load in
// the box's own event loop: the window waits for the load to end before it starts over for the
// next patient, and the load ends on the window it began in.
TEST_F(CashResultTabs, AnotherPatientArrivingWhileATabLoadsWaitsForTheLoad)
{
    listOpensCash(QStringLiteral("C0000004"), QStringLiteral("00000011B"));
    ResultTabsArea& first = viewResults();
    QPointer<frmCashFinal> old = &frmCashFinal::Get();
    int boxes = 0;
    MessageSeam::setBoxHandler([&](const MessageSeam::Box&) {
        // As the box's loop runs what is queued: the list's double-click on the next patient.
        if (++boxes == 1) {
            listOpensCash(QStringLiteral("C0000005"), QStringLiteral("00000012B"));
            settle();
            EXPECT_FALSE(old.isNull()) << "the window was taken away under its own load";
        }
        return int(vbOK);
    });
    failOn = QStringLiteral("STATION..Nurse_GetHrt");
    first.tabSSTab2->setCurrentIndex(ResultTab::HeartStation);
    EXPECT_EQ(boxes, 1);
    ResultTabsArea& next = viewResults();
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(frmCashFinal::Get().patient().IDNum, QStringLiteral("00000012B"));
    showTab(next, ResultTab::Xray);
    EXPECT_EQ(keys(*next.mshflexXray), QStringList{"XR-7"});
}
