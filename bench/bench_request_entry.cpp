// The record's catalogue lists and request entry on the large synthetic hospital, with a catalogue of
// 5,000 laboratory exams and 5,000 exams of the other departments: filling every list (Initialize),
// and request entry's Enter on a code (the look-up, the price, the checks against the patient's
// requests and the profiles, the details dialog's reads), each beside the same calls replayed
// through the bare API, in one run. The exams are added for the run and taken away at its end.
#include "BenchHospital.h"
#include "SyntheticCopy.h"

#include "base/MsgBox.h"
#include "orders/SendRequestsArea.h"
#include "platform/components/clsCodeLookup.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/Connection.h"
#include "platform/server/ServerTrace.h"
#include "record/frmFinal.h"
#include "requests/frmRequest.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "support/SyntheticHospital.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <sqlite3.h>

namespace {

// Codes "QAAA" to "QHKM": four letters, as typed into request entry.
const char* const kAddExams = R"(
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4999)
INSERT INTO BUILD_FILE..tbcoLabExam (LabexamID, LabExam, LabSectionID, stat, Common, Status,
    RateA, RateB, RateC, RateD, RateE)
SELECT 'Q' || char(65 + i / 676) || char(65 + (i / 26) % 26) || char(65 + i % 26), 'BENCH EXAM ' || ((i * 7919) % 5000), 'C', 'N',
    'Y', 'A', 10000 + i, 9000 + i, 8000 + i, 7000 + i, 6000 + i
FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4999)
INSERT INTO BUILD_FILE..tbCoExam (RevenueID, ExamID, Description, Status, Common, RateA, RateB, RateC, RateD, RateE)
SELECT substr('XRUSCTPTPAAUHSNUNE', 1 + 2 * (i % 9), 2), 'Q' || char(65 + i / 676) || char(65 + (i / 26) % 26) || char(65 + i % 26),
    'BENCH STUDY ' || ((i * 7919) % 5000), 'A', 'Y', 20000 + i, 19000 + i, 18000 + i, 17000 + i, 16000 + i
FROM n;
)";
const char* const kCountExams = R"(
SELECT (SELECT COUNT(*) FROM BUILD_FILE..tbcoLabExam WHERE LabexamID GLOB 'Q[A-Z][A-Z][A-Z]')
     + (SELECT COUNT(*) FROM BUILD_FILE..tbCoExam WHERE ExamID GLOB 'Q[A-Z][A-Z][A-Z]') AS Exams
)";
const char* const kRemoveExams = R"(
DELETE FROM BUILD_FILE..tbcoLabExam WHERE LabexamID GLOB 'Q[A-Z][A-Z][A-Z]';
DELETE FROM BUILD_FILE..tbCoExam WHERE ExamID GLOB 'Q[A-Z][A-Z][A-Z]';
)";
const QString kCode = QStringLiteral("QBCD");

void removeExams()
{
    auto c = Connection::open(benchHospitalPath());
    c->Execute(QString::fromLatin1(kRemoveExams));
}

struct BenchCatalogue
{
    clsCodeLookup lookup;

    BenchCatalogue()
    {
        signOnSyntheticHospital();
        if (Db().query(QString::fromLatin1(kCountExams)).text(0) != QLatin1String("0"))
            qFatal("the synthetic hospital already holds exams coded like the benchmark's");
        Db().Execute(QString::fromLatin1(kAddExams));
        std::atexit(removeExams);
        lookup.setSearchMode(true);
        lookup.Initialize_Classes();
        lookup.setConnection(&Db());
        CodeLookup = &lookup;
        // An out-patient with requests in the log book, whose checks read it; request entry prices
        // at the room class his record loaded (the synthetic hospital's rooms have none).
        const frmFinal& record = openLatestChargePatient(
            QStringLiteral("O"), QStringLiteral("EXISTS (SELECT 1 FROM STATION..tbNurseLogBook l WHERE l.IDNum = h.IDNum)"));
        if (record.patient().RoomClass.trimmed().isEmpty())
            qFatal("the record of the benchmark's patient loaded no room class");
    }
};

SendRequestsArea& record()
{
    static BenchCatalogue* catalogue = new BenchCatalogue;
    (void)catalogue;
    return *frmFinal::Get().sendRequests;
}

void BM_RecordInitialize_Catalogues5000(benchmark::State& state)
{
    SendRequestsArea& area = record();
    for (auto _ : state)
        area.Initialize();
    state.counters["laboratory"] = area.lstListLaboratory->count();
    state.counters["xray"] = area.lstListXray->count();
}

void BM_RecordInitialize_BareSql(benchmark::State& state)
{
    SendRequestsArea& area = record();
    BareReplay twin(recorded([&] { area.Initialize(); }));
    int rows = 0;
    for (auto _ : state)
        twin.run(&rows);
    state.counters["rows"] = rows;
}

// Runs `drive` on a request entry window for the laboratory, shown as the record shows it; the
// details dialog it opens is closed at once.
void inRequestEntry(const std::function<void(frmRequest&)>& drive)
{
    MessageSeam::setDialogHandler([&drive](QDialog* d) {
        if (auto* window = qobject_cast<frmRequest*>(d)) {
            window->show();
            drive(*window);
            window->hide();
        }
        return 0;
    });
    frmRequest::Open(QStringLiteral("Laboratory Request Entry"), QStringLiteral("LB"));
    MessageSeam::setDialogHandler([](QDialog*) { return 0; });
}

// Back to one empty line with the code typed on it.
void typeCodeAgain(frmRequest& w)
{
    MSHFlexGrid& g = *w.mshflexEntry;
    g.setRows(2);
    g.blankRow(1);
    g.setRow(1);
    g.setCol(frmRequest::EntryCol::Code);
    w.txtEntry->setText(kCode);
}

void BM_RequestEntry_CodeLookUp(benchmark::State& state)
{
    record();
    bool filled = false;
    inRequestEntry([&](frmRequest& w) {
        for (auto _ : state) {
            state.PauseTiming();
            typeCodeAgain(w);
            state.ResumeTiming();
            QTest::keyClick(w.txtEntry, Qt::Key_Return);
        }
        filled = w.mshflexEntry->TextMatrix(1, frmRequest::EntryCol::Code) == kCode &&
                 !w.mshflexEntry->TextMatrix(1, frmRequest::EntryCol::Amount).isEmpty();
    });
    if (!filled)
        state.SkipWithError("the line was not filled");
}

void BM_RequestEntry_CodeLookUp_BareSql(benchmark::State& state)
{
    record();
    std::vector<TraceEntry> calls;
    inRequestEntry([&](frmRequest& w) {
        typeCodeAgain(w);
        calls = recorded([&] { QTest::keyClick(w.txtEntry, Qt::Key_Return); });
    });
    BareReplay twin(calls);
    for (auto _ : state)
        twin.run();
    state.counters["statements"] = double(twin.statements());
}

BENCHMARK(BM_RecordInitialize_Catalogues5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordInitialize_BareSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RequestEntry_CodeLookUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RequestEntry_CodeLookUp_BareSql)->Unit(benchmark::kMillisecond);

} // namespace
