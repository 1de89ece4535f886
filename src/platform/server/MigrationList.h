#pragma once
#include <span>

// The schema's migrations and the tables they make, and the server's baseline and steps, as the build
// read them from their files (the source behind this header is written by tools/migration_list.cpp at
// every build that changes one): a start learns them without listing the resources or reading a text.
namespace MigrationList {

struct Migration
{
    int version;           // NNNN of schema/NNNN_name.sql
    const char* resource;  // where its text is compiled in
    const char* name;      // the file's name without its suffix
};

// In the order they run, by version.
std::span<const Migration> migrations();

// The tables a file must hold once every migration has run, sorted without regard to case.
std::span<const char* const> requiredTables();

// A hospital on a server is made from its baseline (postgres/baseline.sql, at this version), then
// brought up by the steps after it (postgres/NNNN_name.sql).
struct ServerStep
{
    int version;
    const char* resource;
};

int serverBaselineVersion();

// The steps after the baseline, in the order they run, by version.
std::span<const ServerStep> serverSteps();

} // namespace MigrationList
