// The census of a busy unit: 10,000 registrations, written to PDF and opened in the viewer.
#include "BenchHospital.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportFile.h"
#include "platform/reports/ReportPrinting.h"
#include "platform/reports/ReportView.h"
#include "platform/server/ServerTrace.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "reports/frmReportViewer.h"
#include "shared/modReport.h"
#include "support/ProgramSession.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

constexpr int kRegistrations = 10000;

ProgramSession& session()
{
    static ProgramSession* s = new ProgramSession(QStringLiteral(R"(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, Age, ZipCode)
SELECT printf('%06d', i), 'DELA CRUZ ' || i, 'JUAN', 'SANTOS', CASE i % 2 WHEN 0 THEN 'M' ELSE 'F' END,
       CAST(20 + i % 60 AS TEXT), '3100' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, OPDStatus, TypeOfPatient, PatientType, Classification, Complaints)
SELECT printf('%08d', i), printf('%06d', i), printf('%08dB', i),
       datetime('2026-01-01 06:00:00', '+' || (i % 90) || ' days', '+' || (i % 17) || ' hours'),
       CASE i % 5 WHEN 0 THEN 'C' ELSE 'H' END, CASE i % 3 WHEN 0 THEN 'N' ELSE 'O' END,
       CASE i % 4 WHEN 0 THEN 'I' ELSE 'O' END, CASE i % 2 WHEN 0 THEN 'P' ELSE 'S' END,
       'CKD STAGE 5 FOR MAINTENANCE HEMODIALYSIS' FROM n;
)"));
    return *s;
}

const QVariantList kQuarter{QStringLiteral("01/01/2026"), QStringLiteral("03/31/2026"), QStringLiteral("BENCH NURSE")};

QString censusPath()
{
    return App_Path() + QStringLiteral("\\New_Hemo_Census_Report.rpt");
}

// Reading the rows and cutting them into pages, without drawing any.
void BM_CensusRun(benchmark::State& state)
{
    session();
    int pages = 0;
    for (auto _ : state) {
        if (!Open_Report(censusPath(), kQuarter))
            state.SkipWithError("the census did not open");
        auto doc = ActiveReport->report->run(Db());
        pages = doc->pageCount();
        if (doc->rowCount() != kRegistrations)
            state.SkipWithError("not every registration was listed");
        ClearActiveReport();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_CensusRun)->Unit(benchmark::kMillisecond);

// The census's data source alone, through the bare SQLite API: the floor under BM_CensusRun.
void BM_CensusRun_BareSql(benchmark::State& state)
{
    session();
    if (!Open_Report(censusPath(), kQuarter)) {
        state.SkipWithError("the census did not open");
        return;
    }
    const std::vector<TraceEntry> calls = recorded([] { ActiveReport->report->run(Db()); });
    ClearActiveReport();
    // The census reads the unit's own registrations, not the synthetic hospital's: its twin reads
    // the same hospital.
    if (benchOnServer()) {
        pg_conn* conn = openBareServer(session().db().path());
        {
            BareReplay replay(calls, conn);
            runBare(state, replay, [] {});
        }
        PQfinish(conn);
        return;
    }
    sqlite3* db = openBare(session().db().path());
    runBare(state, calls, [] {}, db);
    sqlite3_close(db);
}
BENCHMARK(BM_CensusRun_BareSql)->Unit(benchmark::kMillisecond);

// The process's largest resident size so far, in megabytes.
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The whole census written to a PDF file as the viewer's export writes it: page by page, with its
// progress and Cancel.
void BM_CensusToPdf(benchmark::State& state)
{
    session();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("census.pdf"));
    int pages = 0;
    for (auto _ : state) {
        if (!Open_Report(censusPath(), kQuarter))
            state.SkipWithError("the census did not open");
        auto doc = ActiveReport->report->run(Db());
        pages = doc->pageCount();
        if (!ReportPrinting::exportPdf(*doc, path))
            state.SkipWithError("the PDF was not written");
        ClearActiveReport();
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(QFileInfo(path).size());
    state.counters["peak MB"] = peakMegabytes();
}
BENCHMARK(BM_CensusToPdf)->Unit(benchmark::kMillisecond);

// From the menu item's print to the first page drawn in a new viewer window.
void BM_CensusFirstPageInViewer(benchmark::State& state)
{
    session();
    for (auto _ : state) {
        if (!Open_Report(censusPath(), kQuarter) || !Show_Report(false, QStringLiteral("CENSUS REPORT"), false))
            state.SkipWithError("the census did not show");
        // The viewer is a window of its own, or a child of the main window's workspace once one
        // exists (as after the start-up benchmarks), and other benchmarks may have left viewers
        // open: the one wanted is the one showing this census.
        frmReportViewer* viewer = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* v = qobject_cast<frmReportViewer*>(w);
                v && ActiveReport && v->CRViewer1->ReportSource() == ActiveReport->document)
                viewer = v;
        if (!viewer) {
            state.SkipWithError("no viewer");
            break;
        }
        viewer->resize(1280, 900);
        QImage shot(viewer->size(), QImage::Format_ARGB32_Premultiplied);
        viewer->render(&shot);
        benchmark::DoNotOptimize(shot.bits());
        QCoreApplication::processEvents();
        state.PauseTiming();
        state.counters["pages built"] = viewer->CRViewer1->ReportSource()->builtPageCount();
        closeAsTheNurseDoes(viewer);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CensusFirstPageInViewer)->Unit(benchmark::kMillisecond);

} // namespace
