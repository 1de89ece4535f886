// Save of cash assessment entry on the large synthetic hospital: twenty complete service lines of
// a cash patient saved from the click on Save, the slip number taken, every line recorded and the
// slip prepared for printing; beside it the same calls replayed through the bare API, in one run.
// The slip's viewer window is the report runtime's work, timed apart (BM_AssessmentSave20_Viewer).
// What a save writes is taken away after each iteration, untimed, and the slip counter and the
// services added for the run are put back at the end.
#include "BenchHospital.h"
#include "SyntheticCopy.h"

#include "charging/ChargeEntry.h"
#include "charging/frmCashAssessment.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/Connection.h"
#include "platform/server/ServerTrace.h"
#include "reports/frmReportViewer.h"
#include "requests/GridEntry.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "shared/modReport.h"
#include "support/SyntheticHospital.h"

#include <QApplication>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

// The services the lines charge, added for the run: "ASM01" to "ASM20" of the unit.
const char* const kAddServices = R"(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherRevenue, OtherSectionID, Status, RateA, RateB, RateC, RateD, RateE)
SELECT printf('ASM%02d', i), 'BENCH ASSESSED SERVICE ' || i, 'DI', 'A', 10000 * i, 10000 * i, 10000 * i, 10000 * i,
    10000 * i FROM n;
)";
const char* const kRemoveServices = "DELETE FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherRevenueID GLOB 'ASM[0-9][0-9]'";

struct Marks
{
    qint64 line = 0, printRow = 0, slip = 0;
};
Marks g_marks;

qint64 single(Connection& c, const char* sql) { return c.query(QString::fromLatin1(sql)).text(0).toLongLong(); }

void takeSavesAway(Connection& c)
{
    c.exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemoAssessment WHERE LineKey > ?"), {g_marks.line});
    c.exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemoAssessPrint WHERE rowid > ?"), {g_marks.printRow});
}

void putBack()
{
    auto c = Connection::open(benchHospitalPath());
    takeSavesAway(*c);
    c->exec(QStringLiteral("UPDATE HEMODIALYSIS..tbHemoChargeSlip SET ChargeSlip = ?"), {g_marks.slip});
    c->exec(QString::fromLatin1(kRemoveServices));
}

void closeViewers()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* v = qobject_cast<frmReportViewer*>(w); v && v->isVisible())
            closeAsTheNurseDoes(v);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

struct AssessmentBench
{
    frmCashAssessment* window = nullptr;

    AssessmentBench()
    {
        signOnSyntheticHospital();
        Session.UnitDeptCode = QStringLiteral("DI");
        Connection& c = Db();
        g_marks.line = single(c, "SELECT IFNULL(MAX(LineKey), 0) FROM HEMODIALYSIS..tbHemoAssessment");
        g_marks.printRow = single(c, "SELECT IFNULL(MAX(rowid), 0) FROM HEMODIALYSIS..tbHemoAssessPrint");
        g_marks.slip = single(c, "SELECT ChargeSlip FROM HEMODIALYSIS..tbHemoChargeSlip");
        if (single(c, "SELECT COUNT(*) FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherRevenueID GLOB 'ASM[0-9][0-9]'"))
            qFatal("the synthetic hospital already holds services coded like the benchmark's");
        std::atexit(putBack);
        c.Execute(QString::fromLatin1(kAddServices));

        Recordset rs = c.OpenRecordset(QStringLiteral(
            "SELECT m.HospNum, m.IDNum, IFNULL(p.LastName, '') || ', ' || IFNULL(p.FirstName, '') "
            "FROM HEMODIALYSIS..tbHemoMaster m JOIN HEMODIALYSIS..tbHemoCashPatient p ON p.HospNum = m.HospNum "
            "WHERE m.OPDStatus = 'C' ORDER BY m.AdmDate DESC LIMIT 1"));
        if (rs.eof())
            qFatal("the synthetic hospital has no cash patient");
        ChargePatient patient;
        patient.HospNum = rs.text(0);
        patient.IDNum = rs.text(1);
        patient.Name = rs.text(2);
        patient.PatientType = QStringLiteral("O");
        patient.RoomClass = QStringLiteral("A");
        patient.Room = QStringLiteral("HEMO/OPD");
        patient.ClassText = QStringLiteral("PAY PATIENT");
        rs.Close();
        window = &frmCashAssessment::Get();
        window->entry().setPatient(patient);
        window->resize(1280, 800);
        window->show();
        QCoreApplication::processEvents();
    }

    // Twenty complete lines in the grid, as the resolver leaves them.
    void fill()
    {
        MSHFlexGrid& g = *window->mshflexEntry;
        g.setRows(22);
        for (int row = 1; row <= 20; ++row) {
            const QString amount = QString::number(100 * row);
            const QStringList cells{QStringLiteral(" %1").arg(row), QStringLiteral("DI"), QStringLiteral("ASM%1").arg(row, 2, 10, QLatin1Char('0')),
                                    QStringLiteral("BENCH ASSESSED SERVICE %1").arg(row), QStringLiteral("1"), amount, amount,
                                    QString(), QStringLiteral("4101-DI"), QStringLiteral("0"), QStringLiteral("0"),
                                    QStringLiteral("0"), QStringLiteral("0")};
            for (int col = 0; col < ChargeCol::Count; ++col)
                g.setTextMatrix(row, col, cells[col]);
        }
    }

    void save() { window->Command1[frmCashAssessment::Save]->click(); }

    void afterSave()
    {
        closeViewers();
        takeSavesAway(Db());
    }
};

AssessmentBench& bench()
{
    static AssessmentBench* b = new AssessmentBench;
    return *b;
}

// Every slip opened is let go at once, without a viewer window.
void withoutViewer() { setReportViewerOpener([](bool, const QString&) { ClearActiveReport(); }); }

// From the click on Save to the slip handed to the viewer: the server's date, the transaction (the
// slip number and twenty lines with their print rows), the window reset, the slip prepared and
// its report opened.
void timeSaves(benchmark::State& state, AssessmentBench& b)
{
    for (auto _ : state) {
        state.PauseTiming();
        b.fill();
        state.ResumeTiming();
        b.save();
        state.PauseTiming();
        b.afterSave();
        state.ResumeTiming();
    }
}

// Its twin, the save's calls replayed through the bare API, runs in turn with it (bare_ms).
void BM_AssessmentSave20(benchmark::State& state)
{
    AssessmentBench& b = bench();
    withoutViewer();
    b.fill();
    BareReplay twin(recorded([&] { b.save(); }));
    b.afterSave();
    timeInTurn(state, twin, [&] { b.fill(); }, [&] { b.save(); }, [&] { b.afterSave(); },
               [] { takeSavesAway(Db()); });
}

// The same, and the slip shown in its viewer window.
void BM_AssessmentSave20_Viewer(benchmark::State& state)
{
    AssessmentBench& b = bench();
    installReportWindows();
    timeSaves(state, b);
}

// The calls the save made, through the bare API.
void BM_AssessmentSave20_BareSql(benchmark::State& state)
{
    AssessmentBench& b = bench();
    withoutViewer();
    b.fill();
    const std::vector<TraceEntry> calls = recorded([&] { b.save(); });
    b.afterSave();
    runBare(state, calls, [&] { takeSavesAway(Db()); });
}

BENCHMARK(BM_AssessmentSave20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssessmentSave20_BareSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssessmentSave20_Viewer)->Unit(benchmark::kMillisecond);

} // namespace
