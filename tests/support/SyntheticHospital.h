#pragma once
#include <QString>
#include <QStringList>

// A made-up hospital for benchmarks, shaped as a real one's years: patients in the master file
// with a long tail of surnames (a few very common ones, thousands of rare ones), several admissions
// and visits each over the years, and a dialysis unit's history: its patients come and go, each
// dialysed three times a week for a few years, a large unit's few hundred sessions a day, today a
// full day of them. Each session is a registration with its treatment sheet, on its own out-patient
// visit, on the admission of a patient confined at the time, or on the unit's own number for a
// cash patient; the wards' requests for their confined patients and the laboratory requests the
// unit sends go with them. Not the demo: nobody signs on to it.
struct SyntheticHospitalSize
{
    int patients = 100000;
    int years = 10;
};

// The full-size hospital, built once and kept in the system's temporary folder (a smaller one of
// the same shape when CORVANTA_SYNTHETIC_PATIENTS asks for fewer patients: everything a tenth at a
// tenth of the patients, the years the same). The file's name carries a hash of the schema, so a
// schema change builds a new one. Open it read-only in spirit: every benchmark shares the same file.
QString syntheticHospitalPath();
// Adds to `hash` every file of the resource folder `folder` (those `nameFilters` name, else all), in
// the order of their names: what a kept hospital was made from, so that a change makes a new one.
class QCryptographicHash;
void addFolderTo(QCryptographicHash& hash, const QString& folder, const QStringList& nameFilters = {});

// Builds a hospital of `size` at `path` (which must not exist yet).
void buildSyntheticHospital(const QString& path, const SyntheticHospitalSize& size);
