#pragma once
#include <QString>

// A large made-up hospital for benchmarks: patients in the master file and the unit's tables, a
// history of hemodialysis sessions with their treatment sheets, and the requests of the wards and
// of the unit. Not the demo: nobody signs on to it.
struct SyntheticHospitalSize
{
    int patients = 100000;
    int treatments = 1000000;    // one registration with its treatment sheet each
    int wardRequests = 1000000;  // hemodialysis requests from the nursing stations
    int logBookRequests = 1000000;  // exam requests the unit sent to the departments
};

// The full-size hospital, built once and kept in the system's temporary folder (a smaller one of
// the same shape when CORVANTA_SYNTHETIC_PATIENTS asks for fewer patients). The file's name
// carries a hash of the schema, so a schema change builds a new one. Open it read-only in spirit:
// every benchmark shares the same file.
QString syntheticHospitalPath();

// Builds a hospital of `size` at `path` (which must not exist yet).
void buildSyntheticHospital(const QString& path, const SyntheticHospitalSize& size);
