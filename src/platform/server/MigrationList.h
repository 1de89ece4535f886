#pragma once
#include <span>

// The schema's migrations and the tables they make, as the build read them from the migration files
// (the source behind this header is written by tools/migration_list.cpp at every build that changes
// a migration): the start learns both without listing the resources or reading a migration's text.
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

} // namespace MigrationList
