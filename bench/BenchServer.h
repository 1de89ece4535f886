#pragma once
#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <vector>

struct pg_conn;

// The benchmarks on a PostgreSQL server instead of the file, when CORVANTA_BENCH_ENGINE=server: a
// server on this machine, reached through its socket, holding the same rows as the large synthetic
// hospital (or the small one, as CORVANTA_SYNTHETIC_PATIENTS says).
bool benchOnServer();

// The server's folder, kept beside the synthetic file under the temporary folder (its data and its
// socket); the server is started from it when it is not running and left running for the run's
// next process: tools/bench_table.sh stops it at the end (pg_ctl stop on <folder>/data, where its
// log is too).
QString benchServerFolder();

// This process's hospital on the server: a database of its own copied from the kept one (made the
// first time from the synthetic file's rows, then analyzed), so that what a benchmark writes never
// reaches the next process; dropped when the process ends. The program's connection text.
QString benchServerHospital();

// A hospital of a benchmark's own that signs on through the program's start or writes what the
// process's hospital must not keep: a new copy of the kept one on the same server, dropped when the
// process ends, as the file's benchmarks take a copy of the file. The program's connection text.
QString benchServerCopy();

// The hospitals the benchmarks make for themselves (a fixture of their own, through the test
// harness's TestDatabase) on the same server, in databases of their own: the harness is pointed at
// it (CORVANTA_TEST_ENGINE, CORVANTA_TEST_SERVER) before any is made.
void putHarnessOnBenchServer();

// A plain connection of the server's client library to this process's hospital, for the bare
// twins: none of the program's code between the benchmark and the server.
pg_conn* bareServerConnection();
// The same to another of the server's hospitals (a connection text), the caller's to end (PQfinish).
pg_conn* openBareServer(const QString& connectionText);

// One statement prepared on the bare connection with its values, as the program sends it: the
// server's translation of the program's statement, the values as texts in the order of its marks.
struct ServerBare
{
    QByteArray name;
    QByteArray sql;
    std::vector<QByteArray> values;
    std::vector<bool> isNull;
    // What each mark stands for: a named parameter ("@HospNum") or a numbered one ("?").
    QStringList places;
    // The value of every mark that stands for the named parameter, as text.
    void bind(const QString& parameter, const QString& value);
    // Runs it, every field of every row read as text; the rows, or -1 for a statement that returns
    // none. A statement the server refuses ends the run: a failed twin would look fast.
    int run(pg_conn* conn) const;
};

// A statement as the program writes it (a procedure's, its parameters named in `parameters`),
// prepared bare with `values` bound as the program binds them.
// On `conn`, else on this process's hospital.
ServerBare prepareServerBare(const QString& source, const QVariantList& values, const QStringList& parameters = {},
                             pg_conn* conn = nullptr);
