/*
 * Gives the result-tab tests one seeded database, a trace of the procedures called, and helpers
 * that drive the windows as a user would. The seed SQL is handed to the base fixture, a trace hook
 * then records each procedure call and can make a chosen one fail, and the helpers select tabs,
 * click grid rows and press buttons, letting queued work run after each step. Hook, viewer loaders
 * and printout folder setting are program-wide, so teardown resets them before the next test.
 */
#pragma once
// The charge record of an in-patient with results of every department (and another admission's
// results beside them), opened as the hemodialysis list opens it, on "View Results".
#include "orders/OrderingFixture.h"
#include "platform/components/ComponentSeam.h"
#include "platform/components/clsLabResultBrowser.h"
#include "platform/components/frmLabResultViewer.h"
#include "platform/components/clsWardActivity.h"
#include "platform/server/ServerTrace.h"
#include "registration/GridClicks.h"
#include "reports/ReportTestSupport.h"
#include "reports/frmReportViewer.h"
#include "platform/reports/ReportView.h"
#include "platform/reports/ReportDocument.h"
#include "results/ResultTabsArea.h"
#include "results/ResultViewers.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>

// Admission 512001 holds the results under test; the 710001 rows (XR-9, RQ-9) must stay out of its
// lists. Dates run so that row order can be checked: XR-2 is a day later than XR-1 and is listed
// first. Odd values are deliberate test data to keep: padded texts such as ' CS-100 ' and ' A ', a
// section name in lower case, a quote and a semicolon inside one interpretation, and HS-2 without
// a result date, which the heart list leaves out.
inline const char* const kResultsFixture = R"sql(
INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES
    ('D001', 'REYES', 'ANA', 'CRUZ'), ('D002', 'LIM', 'BEN', ''), ('D003', 'TAN', 'CARLO', 'YU');
INSERT INTO RADIOLOGY..tbRadioResult (TransNum, RevenueID, IDNum, HospNum, ExamID, XraySectionID, RoomID, Transdate,
    ResultDate, RadiologistID, Radiologist2ID, FileNum, Interpretation, Remarks, TranscribedBy, VerifiedBy) VALUES
    ('XR-1', 'XR', '512001', '100101', 'X001', 'Q', 'PW-201', '2026-12-08 09:00:00', '2026-12-09 10:00:00', 'D001',
     'D003', 'F-77', 'O''NEIL SIGN ABSENT; NO MASS.', 'FOR FOLLOW-UP', 'TRX', NULL),
    ('XR-2', 'XR', '512001', '100101', 'L001', 'q', 'PW-201', '2026-12-09 09:00:00', '2026-12-10 10:00:00', 'D002',
     NULL, 'F-78', 'SKULL INTACT.', NULL, NULL, 'VRF'),
    ('XR-9', 'XR', '710001', '100201', 'X001', NULL, NULL, '2026-12-14 09:00:00', '2026-12-14 10:00:00', 'D001',
     NULL, 'F-99', 'ANOTHER PATIENT.', NULL, NULL, NULL),
    ('US-1', 'US', '512001', '100101', 'U001', NULL, 'PW-201', '2026-12-09 11:00:00', '2026-12-09 15:00:00', 'D003',
     NULL, 'F-80', 'BOTH KIDNEYS SMALL.', NULL, NULL, NULL);
INSERT INTO BUILD_FILE..tbCoLabSection (LabSectionID, SectionName) VALUES
    ('C', 'CLINICAL CHEMISTRY'), ('H', 'HEMATOLOGY   '), ('M', 'MICROBIOLOGY'), ('Z', 'hematology');
INSERT INTO BUILD_FILE..tbcoLabExam (LabexamID, LabExam, LabSectionID, Status) VALUES
    ('L010', 'CBC', 'H', 'A'), ('L011', 'CULTURE', 'M', 'A'), ('L012', 'PLATELET', 'Z', 'A');
INSERT INTO LABORATORY..tbLabResult (RequestNum, IDNum, LabExamID, LabSectionID, Resultdate, Result, Reference) VALUES
    ('RQ-1', '512001', 'L001', 'C', '2026-12-10 08:00:00', 1.9, ' CS-100 '),
    ('RQ-2', '512001', 'L010', 'H', '2026-12-09 08:00:00', NULL, 'CS-101'),
    ('RQ-3', '512001', 'L011', 'M', '2026-12-08 08:00:00', NULL, 'CS-102'),
    ('RQ-4', '512001', 'L012', 'Z', '2026-12-07 08:00:00', NULL, 'CS-103'),
    ('RQ-9', '710001', 'L001', 'C', '2026-12-14 08:00:00', 1.1, 'CS-900');
INSERT INTO CARDIO..tbHrtLogBook (RequestNum, IDNum, HospNum, ExamID, TransDate, ResultDate, FormType, DoctorID,
    CardiologistID) VALUES
    ('HS-1', '512001', '100101', 'H001', '2026-12-08 09:00:00', '2026-12-08 12:00:00', 'D', 'D001', 'D003'),
    ('HS-2', '512001', '100101', 'H002', '2026-12-09 09:00:00', NULL, 'T', 'D001', NULL);
INSERT INTO CLINICAL_AREA..tbDeptResult (TransNum, RevenueID, RefNum, RequestNum, IDNum, ExamID, TransDate, ResultDate,
    DoctorID, Result, InitialEvaluation, Endorsement, Interpretation) VALUES
    ('PT-1', 'PT', 'REF-1', 'RQ-PT', '512001', 'T001', '2026-12-08 09:00:00', '2026-12-09 09:00:00', NULL,
     'IMPROVED GAIT', NULL, 'CONTINUE THERAPY', NULL),
    ('NU-1', 'NU', NULL, NULL, '512001', 'N001', '2026-12-08 09:00:00', '2026-12-09 09:00:00', 'D002', NULL, NULL,
     NULL, 'NORMAL RENAL PERFUSION.'),
    ('PA-1', 'PA', NULL, NULL, '512001', 'R001', '2026-12-08 09:00:00', '2026-12-09 09:00:00', 'D001', NULL, NULL,
     NULL, 'MILD OBSTRUCTION.'),
    ('PA-2', 'PA', NULL, NULL, '512001', 'R001', '2026-12-10 09:00:00', '2026-12-11 09:00:00', NULL, NULL, NULL,
     NULL, 'NORMAL.');
INSERT INTO CLINICAL_AREA..tbNeuroRequest (RequestNum, IDNum, ExamID, RequestDate, ChargeSlip, SectionID, FileNumber)
VALUES ('NE-1', '512001', 'E001', '2026-12-09 09:00:00', 'CS-300', ' A ', 'EEG-5'),
       ('NE-2', '512001', 'E001', '2026-12-08 09:00:00', 'CS-301', NULL, 'EMG-6');
)sql";

// The laboratory's result windows showing.
inline std::vector<frmLabResultViewer*> labViewers()
{
    // Closed viewers can linger as hidden widgets until they are deleted, so only visible ones
    // count. The result is a snapshot in no promised order.
    std::vector<frmLabResultViewer*> out;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* v = qobject_cast<frmLabResultViewer*>(w); v && v->isVisible())
            out.push_back(v);
    return out;
}

class ResultsFixture : public OrderingFixture
{
protected:
    // A derived fixture that needs more rows appends its SQL to this text, so its updates find
    // these rows already inserted.
    QString extraFixture() const override { return QString::fromUtf8(kResultsFixture); }

    void SetUp() override
    {
        // What prints with no printer here is kept in a folder of the test's own.
        qputenv("CORVANTA_PRINTOUT_DIR", printouts.path().toUtf8());
        // The base setup comes after the folder setting, and before the hook, so procedures called
        // during setup are not in the trace.
        OrderingFixture::SetUp();
        HospitalInfo.HospitalName = QStringLiteral("GENERAL HOSPITAL");
        HospitalInfo.HospitalAddress = QStringLiteral("1 RIZAL AVENUE");
        ServerTrace::setHook([this](const TraceEntry& e) {
            if (e.kind != TraceEntry::Kind::Procedure)
                return;
            // Recorded before the failure check, so a call that is made to fail still counts in
            // callsOf.
            calls << e.text;
            if (e.text == failOn) {
                // Cleared before the throw, so the failure strikes once and a second call of the
                // same procedure goes through.
                failOn.clear();
                throw DbError(QStringLiteral("injected failure"));
            }
        });
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it goes first; closing the windows below
        // then neither adds calls nor sets off a pending failure.
        ServerTrace::clearHook();
        ResultViewers::setLabTabularLoader({});
        ResultViewers::setHeartResultViewer({});
        reporttest::closeAllViewers();
        // Closing inside the loop is harmless to the iteration, since labViewers returned its own
        // list.
        for (frmLabResultViewer* v : labViewers())
            v->close();
        OrderingFixture::TearDown();
        qunsetenv("CORVANTA_PRINTOUT_DIR");
    }

    // As the hemodialysis list opens a patient: every result tab to load again.
    ResultTabsArea& openResults(const QString& hospNum = QStringLiteral("100101"),
                                const QString& idNum = QStringLiteral("512001"))
    {
        // Set before the record opens, because a tab loads only while its flag is true and clears
        // it once loaded.
        CurrentPatient.ReloadResults.fill(true);
        open(hospNum, idNum);
        frmFinal::Get().tabSSTab1->setCurrentIndex(8);
        settle();
        // The area belongs to the record window, so the reference is good only as long as that
        // window lives.
        return *frmFinal::Get().results;
    }
    void showTab(ResultTabsArea& area, int tab)
    {
        area.tabSSTab2->setCurrentIndex(tab);
        settle();
    }
    static void click(MSHFlexGrid* grid, int row)
    {
        GridClicks::click(grid, row);
        settle();
    }
    static void press(QPushButton* button)
    {
        // A failed assertion returns from press alone; the test goes on without the click.
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    // Counts exact matches of the full procedure name, database prefix included, since setup
    // ended.
    int callsOf(const QString& procedure) const { return int(calls.count(procedure)); }
    static QStringList texts(const std::vector<QLabel*>& labels, int first, int last)
    {
        QStringList out;
        // Both ends are included: 6 to 9 gives four texts. The index is unchecked, so last must be
        // below the number of labels.
        for (int i = first; i <= last; ++i)
            out << labels[size_t(i)]->text();
        return out;
    }
    static QString viewerText(frmReportViewer* v) { return v->CRViewer1->ReportSource()->plainText(); }
    // Bare file names, not paths, of what has been printed so far in this test.
    QStringList pdfs() const { return QDir(printouts.path()).entryList({QStringLiteral("*.pdf")}); }

    QStringList calls;
    // Full name of the procedure whose next call throws a DbError; empty when no failure is
    // wanted.
    QString failOn;
    // Deleted with the fixture object, which is after TearDown has closed the windows.
    QTemporaryDir printouts;
};
