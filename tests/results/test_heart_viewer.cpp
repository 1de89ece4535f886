/*
 * Runs heart-station requests through the viewer and checks which report opens, under what title
 * and with what data. The tests built on the fixture seed a small log book in a program session,
 * ask for a request by its number, then read the outcome from the open viewer windows, the global
 * ActiveReport and the message boxes the session recorded. The last test does the same over the
 * demo data instead. Viewers, ActiveReport and HeartViewer outlive a single call, so each test has
 * to leave them cleared for the next one.
 */
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportView.h"
#include "reports/ReportTestSupport.h"
#include "results/clsHeartViewer.h"
#include "shared/modGlobals.h"
#include "shared/modReport.h"
#include "shared/ProgramFolder.h"
#include "support/ProgramSession.h"

#include <QTemporaryDir>
#include <map>
#include <gtest/gtest.h>

namespace {

using namespace reporttest;

// One heart-station request of each form type the log book knows, one without a treadmill
// protocol and one with a protocol that has no report, and a form type that has none either.
const QString kLogBook = QStringLiteral(R"sql(
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, Age) VALUES
    ('100101', 'SANTOS', 'ROGELIO', 'M', 'M', '65');
INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D001', 'VILLAR', 'ANA'), ('D002', 'LIM', 'RAMON');
INSERT INTO BUILD_FILE..tbCoExam (RevenueID, ExamID, Description) VALUES ('HS', 'H001', '2D ECHO WITH DOPPLER');
INSERT INTO CARDIO..tbHrtLogBook (RequestNum, IDNum, HospNum, ExamID, TransDate, ResultDate, FormType, TreadmillType,
                                  DoctorID, CardiologistID, Interpretation) VALUES
    ('HS-A', '512001', '100101', 'H001', '2026-06-01 09:00:00', '2026-06-02 10:00:00', 'A', NULL, 'D001', 'D002',
     'CONCENTRIC LEFT VENTRICULAR HYPERTROPHY'),
    ('HS-D', '512001', '100101', NULL, NULL, NULL, 'D', NULL, NULL, NULL, NULL),
    ('HS-E1', '512001', '100101', NULL, NULL, NULL, 'E', 1, NULL, NULL, NULL),
    ('HS-E2', '512001', '100101', NULL, NULL, NULL, 'E', 2, NULL, NULL, NULL),
    ('HS-E3', '512001', '100101', NULL, NULL, NULL, 'E', 3, NULL, NULL, NULL),
    ('HS-E4', '512001', '100101', NULL, NULL, NULL, 'E', 4, NULL, NULL, NULL),
    ('HS-F', '512001', '100101', NULL, NULL, NULL, 'F', NULL, NULL, NULL, NULL),
    ('HS-G', '512001', '100101', NULL, NULL, NULL, 'G', 7, NULL, NULL, NULL),
    ('HS-H', '512001', '100101', NULL, NULL, NULL, 'H', NULL, NULL, NULL, NULL),
    ('HS-I', '512001', '100101', NULL, NULL, NULL, 'I', NULL, NULL, NULL, NULL),
    ('HS-K', '512001', '100101', NULL, NULL, NULL, 'K', NULL, NULL, NULL, NULL),
    ('HS-L', '512001', '100101', NULL, NULL, NULL, 'L', NULL, NULL, NULL, NULL),
    ('HS-B', '512001', '100101', NULL, NULL, NULL, 'B', NULL, NULL, NULL, NULL),
    ('HS-E5', '512001', '100101', NULL, NULL, NULL, 'E', 5, NULL, NULL, NULL),
    ('HS-E0', '512001', '100101', NULL, NULL, NULL, 'E', NULL, NULL, NULL, NULL),
    ('HS-LOWER', '512001', '100101', NULL, NULL, NULL, 'a', NULL, NULL, NULL, NULL);
)sql");

class HeartViewerTest : public ::testing::Test
{
protected:
    // The destructor body runs before the members are destroyed, so the viewers are closed and the
    // globals cleared while the session still exists.
    ~HeartViewerTest() override
    {
        closeAllViewers();
        ClearActiveReport();
        // HeartViewer is a global: deleting it without setting it to null would leave the next
        // test a dangling pointer.
        delete HeartViewer;
        HeartViewer = nullptr;
    }

    // What the heart-station tab's View button does with the picked request.
    void view(const QString& requestNum) { clsHeartViewer::Shared().ViewHeartResult(requestNum); }

    // Built anew for each test with the log book above, so boxes recorded and rows changed in one
    // test are not seen by another.
    ProgramSession session{kLogBook};
};

TEST_F(HeartViewerTest, EachStudyOpensItsOwnReportInAViewerTitledAfterIt)
{
    const QString treadmill = QStringLiteral("Treadmill Exercise Test Provisional Report Form");
    // Form type picks the report, and for type E the treadmill protocol picks among four: HS-E3
    // has protocol 3 and so expects the LowPerf file, while its title stays the one shared by all
    // four.
    const struct
    {
        const char* requestNum;
        const char* reportFile;
        QString title;
    } cases[] = {
        {"HS-A", "\\ResultECHO.rpt", "ECHOCARDIOGRAM"},
        {"HS-D", "\\ResultECG.rpt", "ELECTROCARDIOGRAM"},
        {"HS-E1", "\\ResultTreadMill_Bruce.rpt", treadmill},
        {"HS-E2", "\\ResultTreadMill_ModBruce.rpt", treadmill},
        {"HS-E3", "\\ResultTreadMill_LowPerf.rpt", treadmill},
        {"HS-E4", "\\ResultTreadMill_Elderly.rpt", treadmill},
        {"HS-F", "\\ResultDobutamine.rpt", "DOBUTAMINE ECHOCARDIOGRAPHY"},
        {"HS-G", "\\ResultHOLTER.rpt", "Holter Report"},  // a protocol of its own does not matter
        {"HS-H", "\\ResultVenousLower.rpt", "Lower Extremity Venous Duplex Scan Report"},
        {"HS-I", "\\ResultArterialLower.rpt", "Lower Extremity Arterial Duplex Scan Report"},
        {"HS-K", "\\ResultCarotid.rpt", "Carotid Artery Duplex Scan Report"},
        {"HS-L", "\\ResultStressEcho.rpt", "Stress Echocardiography Report"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requestNum);
        view(QString::fromLatin1(c.requestNum));
        // Fatal, because first() on the next line needs a viewer. Exactly one is expected because
        // every pass closes its own at the end.
        ASSERT_EQ(viewers().size(), 1);
        frmReportViewer* viewer = viewers().first();
        EXPECT_EQ(viewer->windowTitle(), c.title);
        ASSERT_NE(ActiveReport, nullptr);
        EXPECT_EQ(ActiveReport->reportFile, App_Path() + QString::fromLatin1(c.reportFile));
        // The request number is the report's one parameter value; the rows printed are checked
        // through the text below.
        EXPECT_EQ(ActiveReport->values, (QVariantList{QString::fromLatin1(c.requestNum)}));
        EXPECT_FALSE(ActiveReport->showGroupTree);
        // The text comes from the document the viewer really shows, so a right file name with the
        // wrong request's data would still fail here.
        const QString text = viewer->CRViewer1->ReportSource()->plainText();
        EXPECT_TRUE(text.contains(QStringLiteral("Request #: ") + c.requestNum)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("SANTOS, ROGELIO M"))) << text.toStdString();
        // Without this the next case would count two viewers, and first() could return the one of
        // the case before.
        closeAllViewers();
    }
    EXPECT_TRUE(session.boxes().boxes().empty());
}

TEST_F(HeartViewerTest, TheReportShowsTheRequestsResult)
{
    view(QStringLiteral("HS-A"));
    ASSERT_EQ(viewers().size(), 1);
    const QString text = viewers().first()->CRViewer1->ReportSource()->plainText();
    // Each text proves a lookup or a format: D001 becomes VILLAR, ANA, D002 becomes LIM, RAMON,
    // H001 gives the examination, and 2026-06-01 09:00:00 is printed as 06/01/2026.
    for (const char* expected : {"Examination: 2D ECHO WITH DOPPLER", "Requesting physician: VILLAR, ANA",
                                 "Cardiologist: LIM, RAMON", "06/01/2026", "06/02/2026",
                                 "CONCENTRIC LEFT VENTRICULAR HYPERTROPHY"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
}

TEST_F(HeartViewerTest, ARequestWithoutAReportOpensNothingAndSaysNothing)
{
    // HS-G is opened first and left open, so the requests below run with a report already active.
    // They cover a number not in the log book, a form type without a report, protocol 5 and a null
    // one under type E, a lower-case form type, an empty number and a quoted condition.
    view(QStringLiteral("HS-G"));
    ASSERT_EQ(viewers().size(), 1);
    // None of these may show the report opened for the request before them; a request number is
    // a value, never part of the statement.
    for (const char* requestNum : {"HS-X", "HS-B", "HS-E5", "HS-E0", "HS-LOWER", "", "HS-A' OR '1' = '1"}) {
        SCOPED_TRACE(requestNum);
        view(QString::fromLatin1(requestNum));
        // The one viewer is still that of HS-G; a request that opened its own would make it two.
        EXPECT_EQ(viewers().size(), 1);
    }
    EXPECT_TRUE(session.boxes().boxes().empty());
}

TEST_F(HeartViewerTest, AMissingReportFileIsReportedAndOpensNoViewer)
{
    QTemporaryDir emptyFolder;
    // The program folder is shared by the whole process, so it is remembered here and put back
    // before the first check, where a fatal failure could leave the test early.
    const QString programFolder = ProgramFolder();
    // The new folder is empty, so ResultECHO.rpt cannot be found although HS-A itself is a valid
    // request with a report.
    setProgramFolder(emptyFolder.path());
    view(QStringLiteral("HS-A"));
    setProgramFolder(programFolder);

    EXPECT_TRUE(viewers().isEmpty());
    ASSERT_EQ(session.boxes().boxes().size(), 1u);
    EXPECT_TRUE(session.boxes().last().text.contains(QStringLiteral("ResultECHO.rpt")))
        << session.boxes().last().text.toStdString();
    // Holds only if no earlier report is still active, which the fixture's destructor sees to
    // after each test.
    EXPECT_EQ(ActiveReport, nullptr);
}

// The demo hospital's heart-station results open on the report of their own study: an ECG on the
// electrocardiogram, a 2D echo on the echocardiogram.
TEST(DemoHeartResults, EachResultOpensTheReportOfItsStudy)
{
    // Declared first and so destroyed last, after the recordset read from its database. This test
    // has no fixture, hence the cleanup at its end.
    ProgramSession demo({}, true);
    const std::map<QString, QString> titleOfExam{{QStringLiteral("12-LEAD ECG"), QStringLiteral("ELECTROCARDIOGRAM")},
                                                 {QStringLiteral("2D ECHOCARDIOGRAPHY"), QStringLiteral("ECHOCARDIOGRAM")}};
    // The inner join leaves out log book rows whose ExamID matches no heart-station exam; those
    // are not checked.
    Recordset results = demo.db().query(QStringLiteral(
        "SELECT h.RequestNum, x.Description FROM CARDIO..tbHrtLogBook h "
        "JOIN BUILD_FILE..tbCoExam x ON x.RevenueID = 'HS' AND x.ExamID = h.ExamID ORDER BY h.RequestNum"));
    // Keeps the loop from passing without having checked anything when the query returns few rows
    // or none.
    ASSERT_GE(results.RecordCount(), 3);
    for (; !results.eof(); results.MoveNext()) {
        const QString request = results.text(QStringLiteral("RequestNum"));
        const QString exam = results.text(QStringLiteral("Description"));
        SCOPED_TRACE((request + QLatin1Char(' ') + exam).toStdString());
        // Stops at an exam the map does not know, since at() below would throw for it.
        ASSERT_EQ(titleOfExam.count(exam), 1u);
        clsHeartViewer::Shared().ViewHeartResult(request);
        ASSERT_EQ(viewers().size(), 1);
        EXPECT_EQ(viewers().first()->windowTitle(), titleOfExam.at(exam));
        closeAllViewers();
    }
    ClearActiveReport();
    delete HeartViewer;
    HeartViewer = nullptr;
}

} // namespace
