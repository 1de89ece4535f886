// The hemodialysis patient list on the large synthetic hospital: filling it, a last-name search and
// opening a patient's record to a filled header, each beside the bare SQL of the same rows, in one run.
#include "platform/components/clsPatientFinder.h"
#include "platform/components/clsSignedOn.h"
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/Connection.h"
#include "platform/server/ProcedureCatalog.h"
#include "platform/server/ServerTrace.h"
#include "record/frmFinal.h"
#include "registration/frmHemoList.h"
#include "shared/Database.h"
#include "base/MsgBox.h"
#include "shared/modGlobals.h"
#include "shell/mdiHemoMenu.h"
#include "support/SyntheticHospital.h"
#include "BenchHospital.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <sqlite3.h>

namespace {

void signOn() { signOnSyntheticHospital(); }

// The list as the nurse sees it: shown, and painted after every search.
frmHemoList& listWithSearch(int box, const QString& text)
{
    signOn();
    frmHemoList& list = frmHemoList::Get();
    if (!list.isVisible()) {
        list.resize(1280, 800);
        list.show();
    }
    for (QLineEdit* b : list.txtSearch)
        b->clear();
    if (box >= 0)
        list.txtSearch[box]->setText(text);
    return list;
}

// A charge in-patient of the list's first rows.
int inPatientRow(frmHemoList& list)
{
    for (int r = 1; r < list.MSHFlexList->Rows(); ++r)
        if (list.MSHFlexList->TextMatrix(r, 7) == QLatin1String("I") &&
            list.MSHFlexList->TextMatrix(r, 9) == QLatin1String("H"))
            return r;
    return 0;
}

// What opening the list's current row asks of the server, call by call, as the window makes it.
std::vector<TraceEntry> recordedOpening(frmHemoList& list)
{
    std::vector<TraceEntry> calls;
    ServerTrace::setHook([&calls](const TraceEntry& e) { calls.push_back(e); });
    list.MSHFlexList_DblClick();
    frmFinal::Get().Timer1_Timer();
    ServerTrace::clearHook();
    frmFinal::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return calls;
}

// The list procedure's own statement, with the three search texts.
void runBareList(benchmark::State& state, const QString& lastName)
{
    signOn();
    const Procedure* p = ProcedureCatalog::find(QStringLiteral("HEMODIALYSIS..sp_List_HemoPatient"));
    sqlite3_stmt* stmt = prepareBare(p->statements.last());
    bindText(stmt, "@LastName", lastName);
    bindText(stmt, "@HospNum", QString());
    bindText(stmt, "@IDNum", QString());
    int rows = 0;
    for (auto _ : state)
        rows = stepAll(stmt);
    sqlite3_finalize(stmt);
    state.counters["rows"] = rows;
}

void runList(benchmark::State& state, int box, const QString& text, int button)
{
    frmHemoList& list = listWithSearch(box, text);
    for (auto _ : state) {
        list.Command1[button]->click();
        list.repaint();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = list.MSHFlexList->Rows() - 1;
}

void BM_HemoList_Fill(benchmark::State& state) { runList(state, -1, {}, 1); }
void BM_HemoList_Fill_BareSql(benchmark::State& state) { runBareList(state, {}); }
void BM_HemoList_LastNameSearch(benchmark::State& state) { runList(state, 0, QStringLiteral("SANTOS"), 0); }
void BM_HemoList_LastNameSearch_BareSql(benchmark::State& state) { runBareList(state, QStringLiteral("SANTOS")); }

// From the double-click on the row to the record's header filled and drawn: the list's current-patient
// load, the record window's load and its header load (the one-shot timer's tick, run at once).
void BM_OpenRecord_ToFilledHeader(benchmark::State& state)
{
    frmHemoList& list = listWithSearch(-1, {});
    list.Command1[1]->click();
    const int row = inPatientRow(list);
    if (!row) {
        state.SkipWithError("no charge in-patient in the list");
        return;
    }
    list.MSHFlexList->setRow(row);
    const int calls = int(recordedOpening(list).size());
    for (auto _ : state) {
        list.MSHFlexList_DblClick();
        frmFinal& record = frmFinal::Get();
        record.Timer1_Timer();
        record.repaint();
        QCoreApplication::processEvents();
        if (record.txtPatient->text().startsWith(u' ')) {
            state.SkipWithError("the header was not filled");
            break;
        }
        state.PauseTiming();
        frmFinal::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["calls"] = calls;
}

// The same opening's calls to the server, recorded from the window itself and replayed through the
// bare API, every statement prepared once: the work the window asks of the database, without the
// call layer and the window.
void BM_OpenRecord_BareSql(benchmark::State& state)
{
    frmHemoList& list = listWithSearch(-1, {});
    list.Command1[1]->click();
    const int row = inPatientRow(list);
    if (!row) {
        state.SkipWithError("no charge in-patient in the list");
        return;
    }
    list.MSHFlexList->setRow(row);
    std::vector<sqlite3_stmt*> prepared = prepareRecorded(recordedOpening(list));
    for (auto _ : state)
        for (sqlite3_stmt* stmt : prepared)
            stepAll(stmt);
    state.counters["statements"] = double(prepared.size());
    for (sqlite3_stmt* stmt : prepared)
        sqlite3_finalize(stmt);
}

BENCHMARK(BM_HemoList_Fill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HemoList_Fill_BareSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HemoList_LastNameSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HemoList_LastNameSearch_BareSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRecord_ToFilledHeader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenRecord_BareSql)->Unit(benchmark::kMillisecond);

} // namespace
