#pragma once
#include "platform/server/ServerTrace.h"

#include <QString>
#include <vector>

struct sqlite3_stmt;

// The program signed on to the large synthetic hospital, with the patient index and the main
// window, for the benchmarks that drive windows. The benchmark's user exists only for the run, so
// the shared file is left as it was found. Nobody answers in a benchmark: every question is
// answered No, every dialog cancelled.
void signOnSyntheticHospital();

// The bare SQLite API on the program's connection, for the baselines the benchmarks run beside
// the program's own calls.
sqlite3_stmt* prepareBare(const QString& translated);
void bindText(sqlite3_stmt* stmt, const char* name, const QString& value);
// Steps a statement, taking every column of every row as text; returns the rows.
int stepAll(sqlite3_stmt* stmt);
// The statements a window's calls ran, recorded through the trace hook, prepared once on the
// bare API with the values they were called with: each procedure's statements in its order, each
// plain statement as translated. Native procedures are left out. The caller finalizes them.
std::vector<sqlite3_stmt*> prepareRecorded(const std::vector<TraceEntry>& calls);
