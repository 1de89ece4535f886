// The call layer against the bare SQLite API on the same file and query, in one run.
#include "BenchServer.h"

#include "platform/server/Connection.h"
#include "platform/server/ProcedureCatalog.h"
#include "support/TestDatabase.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

constexpr int kRows = 10000;

TestDatabase& database()
{
    static TestDatabase* db = [] {
        auto* d = new TestDatabase(QStringLiteral(R"(
CREATE TABLE HEMODIALYSIS..tbBenchRows (HospNum TEXT, IDNum TEXT, LastName TEXT, FirstName TEXT,
    MiddleName TEXT, Sex TEXT, Age INTEGER, AdmDate TEXT, RoomID TEXT, Amount REAL);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
INSERT INTO HEMODIALYSIS..tbBenchRows
SELECT printf('%08d', i), printf('%08dB', i), 'DELA CRUZ ' || i, 'JUAN', 'SANTOS', 'M', 20 + i % 60,
       datetime('2026-01-01', '+' || (i % 300) || ' days'), 'HEMO-' || (i % 12), i * 1.25 FROM n;
CREATE INDEX ixBenchRowsHospNum ON HEMODIALYSIS..tbBenchRows (HospNum);
)"));
        ProcedureCatalog::registerSql(QStringLiteral("HEMODIALYSIS..sp_Bench_One"), QStringLiteral(R"(
-- params: @HospNum
SELECT HospNum, LastName, FirstName FROM HEMODIALYSIS..tbBenchRows WHERE HospNum = @HospNum;
)"));
        return d;
    }();
    return *db;
}

const char* kWalkSql = "SELECT HospNum, IDNum, LastName, FirstName, MiddleName, Sex, Age, AdmDate, RoomID, Amount "
                       "FROM HEMODIALYSIS..tbBenchRows";

void BM_ProcedureRoundTrip(benchmark::State& state)
{
    auto c = Connection::open(database().path());
    int i = 0;
    for (auto _ : state) {
        Recordset rs = c->CallProcedure(QStringLiteral("HEMODIALYSIS..sp_Bench_One"),
                                        {QString::asprintf("%08d", 1 + (i++ % kRows))});
        benchmark::DoNotOptimize(rs.text(QStringLiteral("LastName")));
    }
}
BENCHMARK(BM_ProcedureRoundTrip);

// Opening the result set and reading every field of every row by name, as the windows do.
void BM_WalkThroughCallLayer(benchmark::State& state)
{
    auto c = Connection::open(database().path());
    const QStringList names = {"HospNum", "IDNum", "LastName", "FirstName", "MiddleName",
                               "Sex", "Age", "AdmDate", "RoomID", "Amount"};
    for (auto _ : state) {
        Recordset rs = c->OpenRecordset(QString::fromLatin1(kWalkSql));
        qsizetype total = 0;
        for (; !rs.eof(); rs.MoveNext())
            for (const QString& n : names)
                total += rs.text(n).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_WalkThroughCallLayer)->Unit(benchmark::kMillisecond);

// The same rows through the bare API: step and take every column as text.
void BM_WalkThroughRawSqlite(benchmark::State& state)
{
    if (benchOnServer()) {
        state.SkipWithError("the file's own: the bare SQLite API (on a server, BM_WalkThroughBareServer)");
        return;
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(database().path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray sql = QByteArray(kWalkSql).replace("HEMODIALYSIS..tbBenchRows", "\"HEMODIALYSIS..tbBenchRows\"");
    // Prepared once, as a careful hand-written reader would; each pass only steps it again.
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    for (auto _ : state) {
        qsizetype total = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int col = 0; col < 10; ++col)
                total += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)),
                                           sqlite3_column_bytes(stmt, col)).size();
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(total);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_WalkThroughRawSqlite)->Unit(benchmark::kMillisecond);

// On a server, the same rows through its bare client library: the statement as the server's
// translation writes it, prepared once, every field of every row taken as text.
void BM_WalkThroughBareServer(benchmark::State& state)
{
    if (!benchOnServer()) {
        state.SkipWithError("the server's own: on the file, BM_WalkThroughRawSqlite");
        return;
    }
    pg_conn* conn = openBareServer(database().path());
    const ServerBare walk = prepareServerBare(QString::fromLatin1(kWalkSql), {}, {}, conn);
    for (auto _ : state)
        walk.run(conn);
    PQfinish(conn);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_WalkThroughBareServer)->Unit(benchmark::kMillisecond);

} // namespace
