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

// A plain connection of the server's client library to this process's hospital, for the bare
// twins: none of the program's code between the benchmark and the server.
pg_conn* bareServerConnection();

// One statement prepared on the bare connection with its values, as the program sends it: the
// server's translation of the program's statement, the values as texts in the order of its marks.
struct ServerBare
{
    QByteArray name;
    QByteArray sql;
    std::vector<QByteArray> values;
    std::vector<bool> isNull;
    // Runs it, every field of every row read as text; the rows, or -1 for a statement that returns
    // none. A statement the server refuses ends the run: a failed twin would look fast.
    int run(pg_conn* conn) const;
};

// A statement as the program writes it (a procedure's, its parameters named in `parameters`),
// prepared bare with `values` bound as the program binds them.
ServerBare prepareServerBare(const QString& source, const QVariantList& values, const QStringList& parameters = {});
