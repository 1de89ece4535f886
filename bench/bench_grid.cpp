#include "platform/controls/MSHFlexGrid.h"
#include "platform/server/Recordset.h"

#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

Recordset makeResult(int rows, int cols)
{
    QStringList names;
    for (int c = 0; c < cols; ++c)
        names << QStringLiteral("Field%1").arg(c);
    std::vector<QVariantList> data(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            data[size_t(r)].push_back(c % 3 == 1 ? QVariant(r * 10 + c)
                                                 : QVariant(QStringLiteral("row %1 col %2").arg(r).arg(c)));
    return Recordset::fromRows(names, data);
}

// Binding a result set and getting the view on screen: the model reset, the view's layout and one
// paint of what is visible.
void BM_BindAndPaint(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const Recordset rs = makeResult(rows, 10);
    MSHFlexGrid grid;
    grid.resize(800, 600);
    grid.show();
    for (auto _ : state) {
        state.PauseTiming();
        grid.ClearStructure();
        grid.grab();
        state.ResumeTiming();
        grid.setDataSource(rs);
        QPixmap shot = grid.grab();
        benchmark::DoNotOptimize(shot);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_BindAndPaint)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same without the paint: what the model and the view's bookkeeping cost.
void BM_BindOnly(benchmark::State& state)
{
    const Recordset rs = makeResult(int(state.range(0)), 10);
    MSHFlexGrid grid;
    grid.resize(800, 600);
    grid.show();
    for (auto _ : state) {
        state.PauseTiming();
        grid.ClearStructure();
        state.ResumeTiming();
        grid.setDataSource(rs);
        benchmark::DoNotOptimize(grid.Rows());
    }
}
BENCHMARK(BM_BindOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

// A list window's refresh: the grid already shows the previous result when the next one binds.
void BM_Rebind(benchmark::State& state)
{
    const Recordset rs = makeResult(int(state.range(0)), 10);
    MSHFlexGrid grid;
    grid.resize(800, 600);
    grid.show();
    grid.setDataSource(rs);
    for (auto _ : state) {
        grid.Clear();
        grid.setRows(2);
        grid.setDataSource(rs);
        QPixmap shot = grid.grab();
        benchmark::DoNotOptimize(shot);
    }
}
BENCHMARK(BM_Rebind)->Arg(10000)->Unit(benchmark::kMillisecond);

// The list loaders' way: redraw off, a row per record written cell by cell, redraw on, one paint.
void BM_FillByTextMatrix(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const Recordset rs = makeResult(rows, 10);
    MSHFlexGrid grid;
    grid.resize(800, 600);
    grid.show();
    for (auto _ : state) {
        grid.Clear();
        grid.setRows(2);
        grid.setCols(11);
        grid.setRedraw(false);
        for (int r = 0; r < rows; ++r) {
            const int row = grid.fillOrAppendRow();
            for (int c = 0; c < 10; ++c)
                grid.setTextMatrix(row, c + 1, rs.cellText(r, c));
        }
        grid.setRedraw(true);
        QPixmap shot = grid.grab();
        benchmark::DoNotOptimize(shot);
    }
}
BENCHMARK(BM_FillByTextMatrix)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
