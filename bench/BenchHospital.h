#pragma once
#include "BenchServer.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct TraceEntry;
namespace benchmark {
class State;
}

// The program signed on to the run's copy of the large synthetic hospital (benchHospitalPath), with
// the patient index and the main window, for the benchmarks that drive windows. Nobody answers in
// a benchmark: every question is answered No, every dialog cancelled.
void signOnSyntheticHospital();
// Signs on again, as the program's next start does: the connection is new (no statement prepared,
// none of the file's pages in its cache) and the components start anew on it.
void signOnSyntheticHospitalAnew();
// The boxes shown since the last call, their texts joined: a benchmark whose path showed a box did
// not do the whole of its work and must not be timed as if it had.
QString takeBoxesShown();

// Closes a window as the nurse does: by its frame's close box when it stands in the workspace.
// Closing the window inside would leave its empty frame standing there (maximised, for a viewer),
// and every later benchmark's window would open among them.
class QWidget;
void closeAsTheNurseDoes(QWidget* window);

class frmFinal;
// Signed on, the charge window on the latest session of a confined patient, its header loaded.
frmFinal& openLatestInPatient();
// Signed on, the charge window on the latest charge session of a patient of this type ("I", "O")
// whose registration `h` also meets `also` (a condition, none when empty), opened as the list opens
// it: its header loaded, the room class its rates go by with it.
frmFinal& openLatestChargePatient(const QString& patientType, const QString& also = {});

// The bare SQLite API, for the baselines the benchmarks run beside the program's own calls: a plain
// connection of its own to the same file, with none of the program's functions. A statement's calls
// of the server's date functions are written with SQLite's built-ins (plainSql).
struct sqlite3;
sqlite3* bareConnection();
// A bare connection of its own on another file, its views shadowed the same way.
sqlite3* openBare(const QString& path);
QString plainSql(const QString& translated);
sqlite3_stmt* prepareBare(const QString& translated, sqlite3* db = nullptr);
void bindText(sqlite3_stmt* stmt, const char* name, const QString& value);
// Steps a statement, taking every column of every row as text; returns the rows.
int stepAll(sqlite3_stmt* stmt);

// The calls a window made (recorded with ServerTrace), prepared once through the bare API with the
// values they were given: statements as written (translated), procedures as their statements.
// Replaying them is the work the window asks of the database, without the call layer and the
// window. The caller finalizes them.
std::vector<sqlite3_stmt*> prepareRecorded(const std::vector<TraceEntry>& calls, sqlite3* db = nullptr);
// The calls to the server that `action` makes, in order, as the trace hook sees them.
std::vector<TraceEntry> recorded(const std::function<void()>& action);
// Those of its calls from its first BEGIN to the COMMIT that ends it: the transaction alone.
std::vector<TraceEntry> recordedTransaction(const std::function<void()>& action);

// Replays the recorded calls through the bare API once per iteration; `afterEach` (untimed) puts
// back what an iteration changed.
void runBare(benchmark::State& state, const std::vector<TraceEntry>& calls, const std::function<void()>& afterEach,
             sqlite3* db = nullptr);
class BareReplay;
void runBare(benchmark::State& state, BareReplay& replay, const std::function<void()>& afterEach);

// The recorded calls as the program sends them to a server, prepared once on the bare server
// connection: statements as the server's translation writes them, procedures as their statements,
// the transaction's BEGIN and COMMIT as they stand.
// On `conn`, else on this process's hospital.
std::vector<ServerBare> prepareRecordedOnServer(const std::vector<TraceEntry>& calls, pg_conn* conn = nullptr);

// Recorded calls prepared once through the bare API and replayed one at a time, for a benchmark that
// times its twin in turn with its own step: the two then meet the machine in the same moments,
// which two benchmarks run one after the other do not. On a server (benchOnServer(), no file's
// connection given), through the server's bare client library.
class BareReplay
{
public:
    explicit BareReplay(const std::vector<TraceEntry>& calls, sqlite3* db = nullptr);
    // Through the server's bare client library on `server`: another of its hospitals.
    BareReplay(const std::vector<TraceEntry>& calls, pg_conn* server);
    ~BareReplay();
    BareReplay(const BareReplay&) = delete;
    BareReplay& operator=(const BareReplay&) = delete;
    // One replay of every call: the rows of the last statement that returned rows; `total`, when
    // given, the rows of them all.
    int run(int* total = nullptr);
    // The same, timed: the seconds it took.
    double seconds();
    std::size_t statements() const { return m_prepared.size() + m_onServer.size(); }

private:
    std::vector<sqlite3_stmt*> m_prepared;
    std::vector<ServerBare> m_onServer;
    pg_conn* m_server = nullptr;
};

// A step timed in turn with its twin, iteration by iteration, which of the two goes first changing
// every time: `prepare` (untimed) sets the step up, `step` is the benchmark's time, `undo` (untimed)
// puts back what the step changed and `undoTwin` what a replay changed. The twin's mean goes to
// the counter bare_ms, which the table sets the step against.
void timeInTurn(benchmark::State& state, BareReplay& twin, const std::function<void()>& prepare,
                const std::function<void()>& step, const std::function<void()>& undo,
                const std::function<void()>& undoTwin);

// The same recorded calls made again through the program's own call layer, every field of every row
// read as text: the query part of what the window does, to set beside runBare. Reads only.
void runThroughProgram(benchmark::State& state, const std::vector<TraceEntry>& calls);
