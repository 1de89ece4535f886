// The laboratory's result viewer as the nurse opens it from the record's laboratory tab: one exam's
// results, printed at once, or the whole charge slip's; nothing to show said in a sentence.
#include "results/ResultsFixture.h"
#include "support/PrintServer.h"

#include "platform/components/frmLabResultViewer.h"
#include "record/frmFinal.h"
#include "shell/mdiHemoMenu.h"
#include "support/RunningProgram.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QTemporaryDir>

namespace {

// Beside the shared fixture's results: a second exam on the slip CS-100, words instead of a
// figure; another admission's result on a slip of the same number; a result on no slip.
const char* const kMoreResults = R"sql(
INSERT INTO LABORATORY..tbLabResult (RequestNum, IDNum, LabExamID, LabSectionID, Resultdate, Result, ResultText,
                                     Reference, MedTech) VALUES
    ('RQ-5', '512001', 'L003', 'C', '2026-12-06 08:00:00', NULL, 'WITHIN LIMITS', 'CS-100', 'RMT UY'),
    ('RQ-8', '710001', 'L003', 'C', '2026-12-06 08:00:00', 12, NULL, 'CS-100', 'RMT UY'),
    ('RQ-7', '512001', 'L002', 'C', '2026-12-05 08:00:00', 4.1, NULL, NULL, 'RMT UY');
)sql";

QStringList columnOf(const MSHFlexGrid& g, int col)
{
    QStringList cells;
    for (int r = 1; r < g.Rows(); ++r)
        cells << g.TextMatrix(r, col);
    return cells;
}

int listRowOf(const MSHFlexGrid& g, const QString& requestNum)
{
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, 1).trimmed() == requestNum)
            return r;
    ADD_FAILURE() << requestNum.toStdString() << " is not listed";
    return 1;
}

class LabResultViewer : public ResultsFixture
{
protected:
    QString extraFixture() const override { return ResultsFixture::extraFixture() + QString::fromUtf8(kMoreResults); }

    // The laboratory tab of the record, the row of that request clicked.
    ResultTabsArea& pick(const QString& requestNum)
    {
        ResultTabsArea& area = openResults();
        showTab(area, ResultTab::Laboratory);
        click(area.mshflexLab, listRowOf(*area.mshflexLab, requestNum));
        session->boxes().clear();
        return area;
    }
};

TEST_F(LabResultViewer, PerExamShowsThatExamsResultsOnlyAndPrintsThem)
{
    ResultTabsArea& area = pick(QStringLiteral("RQ-1"));
    press(area.cmdLabView[0]);

    const std::vector<frmLabResultViewer*> viewers = labViewers();
    ASSERT_EQ(viewers.size(), 1u) << session->boxes().texts().join(u'|').toStdString();
    const frmLabResultViewer& v = *viewers.front();
    using Col = frmLabResultViewer::ResultCol;
    EXPECT_EQ(columnOf(*v.mshflexResults, Col::RequestNum), QStringList{"RQ-1"});
    EXPECT_EQ(columnOf(*v.mshflexResults, Col::Exam), QStringList{"CREATININE"});
    EXPECT_EQ(columnOf(*v.mshflexResults, Col::Result), QStringList{"1.9"});
    EXPECT_EQ(columnOf(*v.mshflexResults, Col::ResultDate), QStringList{"12/10/2026 08:00:00 AM"});
    // The patient the record's header names.
    EXPECT_TRUE(v.lblPatient->text().startsWith(QStringLiteral("DELA CRUZ"))) << v.lblPatient->text().toStdString();
    EXPECT_TRUE(v.lblNumbers->text().contains(QStringLiteral("100101"))) << v.lblNumbers->text().toStdString();
    EXPECT_TRUE(v.lblNumbers->text().contains(QStringLiteral("512001"))) << v.lblNumbers->text().toStdString();
    EXPECT_EQ(v.lblShown->text(), QStringLiteral("Request No.: RQ-1     Charge Slip: CS-100"));

    // Printed at once: with no printer here, a PDF and the box that says where it went.
    const QStringList written = pdfs();
    ASSERT_EQ(written.size(), 1) << session->boxes().texts().join(u'|').toStdString();
    EXPECT_TRUE(written.front().startsWith(QStringLiteral("LaboratoryResult"))) << written.front().toStdString();
    ASSERT_EQ(session->boxes().boxes().size(), 1u);
    EXPECT_TRUE(session->boxes().last().text.startsWith(noPrintSystemHere()));
}

TEST_F(LabResultViewer, PerChargeSlipShowsEveryExamOfTheSlipAndPrintsNothing)
{
    ResultTabsArea& area = pick(QStringLiteral("RQ-1"));
    press(area.cmdLabView[1]);

    const std::vector<frmLabResultViewer*> viewers = labViewers();
    ASSERT_EQ(viewers.size(), 1u) << session->boxes().texts().join(u'|').toStdString();
    const MSHFlexGrid& g = *viewers.front()->mshflexResults;
    using Col = frmLabResultViewer::ResultCol;
    // The slip's two exams of this admission, the earlier first: not the next slip's, nor the
    // other admission's result on a slip of the same number.
    EXPECT_EQ(columnOf(g, Col::RequestNum), (QStringList{"RQ-5", "RQ-1"}));
    EXPECT_EQ(columnOf(g, Col::Exam), (QStringList{"BUN", "CREATININE"}));
    EXPECT_EQ(columnOf(g, Col::Result), (QStringList{"WITHIN LIMITS", "1.9"}));
    EXPECT_EQ(viewers.front()->lblShown->text(), QStringLiteral("Charge Slip: CS-100"));
    EXPECT_TRUE(pdfs().isEmpty());
    EXPECT_TRUE(session->boxes().boxes().empty()) << session->boxes().texts().join(u'|').toStdString();
}

// Results the list still shows but the laboratory took back meanwhile, or a result on no slip:
// one sentence, and no window, no print.
TEST_F(LabResultViewer, NothingToShowIsSaidInASentenceAndOpensNoWindow)
{
    const struct
    {
        const char* name;
        const char* request;
        int button;
        const char* takenBack;
        const char* sentence;
    } cases[] = {
        {"an exam taken back", "RQ-2", 0, "DELETE FROM LABORATORY..tbLabResult WHERE RequestNum = 'RQ-2'",
         "Request No. RQ-2 has no laboratory result yet."},
        {"a slip taken back", "RQ-1", 1, "DELETE FROM LABORATORY..tbLabResult WHERE IDNum = '512001' AND TRIM(Reference) = 'CS-100'",
         "Charge slip CS-100 has no laboratory result yet."},
        {"a result on no slip", "RQ-7", 1, "", "The result picked is on no charge slip."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResultTabsArea& area = pick(QString::fromLatin1(c.request));
        if (*c.takenBack)
            exec(QString::fromLatin1(c.takenBack));
        press(area.cmdLabView[c.button]);
        ASSERT_EQ(session->boxes().boxes().size(), 1u);
        EXPECT_EQ(session->boxes().last().text, QString::fromLatin1(c.sentence));
        EXPECT_EQ(session->boxes().last().title, QStringLiteral("Laboratory Results"));
        EXPECT_TRUE(labViewers().empty());
        EXPECT_TRUE(pdfs().isEmpty());
    }
}

// The demo hospital as the program starts: RAMOS, FELIPE's laboratory results open with their rows.
TEST(LabResultViewerOnTheDemo, RamosFelipesSlipShowsItsResults)
{
    RunningProgram program;
    ASSERT_TRUE(program.started()) << program.boxes().texts().join(u'|').toStdString();
    openLaboratoryResults(program, QStringLiteral("100109"));
    if (HasFatalFailure())
        return;
    ResultTabsArea& area = *frmFinal::Get().results;
    program.boxes().clear();
    QTest::mouseClick(area.cmdLabView[1], Qt::LeftButton);
    settleEvents(6, 5);

    const std::vector<frmLabResultViewer*> viewers = labViewers();
    ASSERT_EQ(viewers.size(), 1u) << program.boxes().texts().join(u'|').toStdString();
    const MSHFlexGrid& g = *viewers.front()->mshflexResults;
    using Col = frmLabResultViewer::ResultCol;
    EXPECT_EQ(columnOf(g, Col::Exam), (QStringList{"CREATININE", "POTASSIUM"}));
    EXPECT_EQ(columnOf(g, Col::Result), (QStringList{"845", "5.4"}));
    EXPECT_EQ(columnOf(g, Col::NormalValue), (QStringList{"53 - 115 umol/L", "3.5 - 5.1 mmol/L"}));
    // The patient as the record's header names him.
    EXPECT_TRUE(viewers.front()->lblPatient->text().startsWith(QStringLiteral("RAMOS ,FELIPE")))
        << viewers.front()->lblPatient->text().toStdString();
    EXPECT_TRUE(program.boxes().boxes().empty()) << program.boxes().texts().join(u'|').toStdString();
    for (frmLabResultViewer* v : labViewers())
        v->close();
}

} // namespace
