// Filling the record's catalogue lists from a laboratory catalogue of 5,000 exams, beside the bare
// query of the same procedure walked row by row, in one run.
#include "orders/ExamCatalogues.h"
#include "platform/server/Recordset.h"
#include "shared/Database.h"
#include "support/ProgramSession.h"

#include <QListWidget>
#include <benchmark/benchmark.h>

namespace {

// Built on the first call and never deleted, so both benchmarks read the same catalogue in one
// run.
ProgramSession& session()
{
    // 7919 shares no factor with 5000, so the 5,000 names get distinct numbers, out of step with
    // the IDs: i = 1 gives 2919, i = 2 gives 838.
    static ProgramSession* s = new ProgramSession(QStringLiteral(R"(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)
INSERT INTO BUILD_FILE..tbcoLabExam (LabexamID, LabExam, LabSectionID, Common, Status, RateA)
SELECT printf('B%04d', i), 'BENCH EXAM NUMBER ' || ((i * 7919) % 5000), 'C', 'Y', 'A', 10000 + i FROM n;
)"));
    return *s;
}

void BM_FillLaboratoryList5000(benchmark::State& state)
{
    // Called ahead of the loop so that the inserts are not timed.
    session();
    QListWidget list;
    // With sorting on, the list keeps its items in text order, and that cost falls within the
    // timed fill.
    list.setSortingEnabled(true);
    for (auto _ : state) {
        Fill_ExamList(list, Catalogue::Laboratory);
        benchmark::DoNotOptimize(list.count());
    }
    state.counters["lines"] = list.count();
}
BENCHMARK(BM_FillLaboratoryList5000)->Unit(benchmark::kMillisecond);

void BM_BareLaboratoryCatalogue5000(benchmark::State& state)
{
    session();
    for (auto _ : state) {
        Recordset rs = Db().CallProcedure(QStringLiteral("STATION..LaboratoryExams"));
        qsizetype total = 0;
        // Summing the text sizes makes each row's two fields be read.
        for (; !rs.eof(); rs.MoveNext())
            total += rs.text("Description").size() + rs.text("code").size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_BareLaboratoryCatalogue5000)->Unit(benchmark::kMillisecond);

} // namespace
