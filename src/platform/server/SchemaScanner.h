#pragma once
#include <QStringList>

// Reads the migrations' text for the tables they leave behind, without running them. The build
// writes its answer into the program (the list of migrations and of the tables a file must hold), so
// a start reads no migration's text; a test holds that list to what this finds and to the tables
// running the migrations makes.
namespace SchemaScanner {

// The tables that `migrations` (their texts, in the order they run) make: each CREATE TABLE, DROP
// TABLE and ALTER TABLE ... RENAME TO in order, comments and literals left out. The names as the
// last statement that made them spells them, sorted without regard to case.
QStringList tablesMadeBy(const QStringList& migrations);

} // namespace SchemaScanner
