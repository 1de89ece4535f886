// The treatment record on the large synthetic hospital: opening the treatment tab and saving one
// vital-signs reading in the charge window of the latest confined patient, each beside the bare SQL
// of the same calls, in one run.
#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/Connection.h"
#include "platform/server/ServerTrace.h"
#include "record/frmFinal.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"
#include "treatment/TreatmentSheetArea.h"
#include "treatment/VitalSignsArea.h"
#include "BenchHospital.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <functional>
#include <sqlite3.h>

namespace {

constexpr int kTreatmentTab = 5;
constexpr int kVitalSignsTab = 7;
// A tab whose selection loads nothing, to leave the measured tab from.
constexpr int kProfileTab = 2;

void select(frmFinal& record, int tab)
{
    record.tabSSTab1->setCurrentIndex(tab);
    record.repaint();
    QCoreApplication::processEvents();
}

void typeReading(VitalSignsArea& vitals)
{
    vitals.cmdVital[0]->click();
    const QStringList values = {"140/90", "80", "300", "150", "500", "1.5"};
    for (int i = 0; i < values.size(); ++i)
        vitals.txtVital[size_t(i)]->setText(values[i]);
    vitals.txtRemarks->setPlainText(QStringLiteral("STABLE"));
}

void removeReadings(const QString& hemoNum)
{
    Db().exec(QStringLiteral("DELETE FROM HEMODIALYSIS..tbHemoVitalSigns WHERE HemoNum = ?"), {hemoNum});
}

// From the tab's selection to the sheet loaded and drawn: the treatment, the last treatment, the
// other data and the two pickers' lists.
void BM_TreatmentTab_Open(benchmark::State& state)
{
    frmFinal& record = openLatestInPatient();
    for (auto _ : state) {
        state.PauseTiming();
        select(record, kProfileTab);
        state.ResumeTiming();
        select(record, kTreatmentTab);
    }
    state.counters["dialyzers"] = record.treatmentSheet->mshflexDialyzer->Rows() - 1;
}

void BM_TreatmentTab_Open_BareSql(benchmark::State& state)
{
    frmFinal& record = openLatestInPatient();
    select(record, kProfileTab);
    runBare(state, recorded([&] { select(record, kTreatmentTab); }), [] {});
}

// From the click on Save to the reading stored and the list read again and drawn.
void BM_VitalSigns_Save(benchmark::State& state)
{
    frmFinal& record = openLatestInPatient();
    select(record, kVitalSignsTab);
    VitalSignsArea& vitals = *record.vitalSigns;
    const QString hemoNum = CurrentPatient.CurrentHemoNum;
    for (auto _ : state) {
        state.PauseTiming();
        removeReadings(hemoNum);
        typeReading(vitals);
        state.ResumeTiming();
        vitals.cmdVital[1]->click();
        record.repaint();
        QCoreApplication::processEvents();
    }
    removeReadings(hemoNum);
}

void BM_VitalSigns_Save_BareSql(benchmark::State& state)
{
    frmFinal& record = openLatestInPatient();
    select(record, kVitalSignsTab);
    VitalSignsArea& vitals = *record.vitalSigns;
    const QString hemoNum = CurrentPatient.CurrentHemoNum;
    typeReading(vitals);
    const std::vector<TraceEntry> calls = recorded([&] { vitals.cmdVital[1]->click(); });
    removeReadings(hemoNum);
    runBare(state, calls, [&] { removeReadings(hemoNum); });
    removeReadings(hemoNum);
}

BENCHMARK(BM_TreatmentTab_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreatmentTab_Open_BareSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VitalSigns_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VitalSigns_Save_BareSql)->Unit(benchmark::kMillisecond);

} // namespace
