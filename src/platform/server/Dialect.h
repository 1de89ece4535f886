#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

// Turns the hospital server's dialect, as the program writes it, into statements the embedded
// server runs:
//   DATABASE..object and DATABASE.dbo.object  ->  "DATABASE..object"  (one quoted table name)
//   DATABASE..fn(...) and DATABASE.dbo.fn(...) ->  DATABASE__fn(...)  (a scalar function named by addFunction)
//   [name]                                     ->  "name"
//   ISNULL(a, b)                               ->  IFNULL(a, b)
//   LEN(x)                                     ->  LENGTH(x)
// Database names match case-insensitively, as the server's do. String literals and comments pass
// through untouched, so a value can never turn into a name.
namespace Dialect {

const QStringList& databases();

// The canonical spelling of a database name ("station" -> "STATION"), or an empty text.
QString canonicalDatabase(const QString& name);

// "Station.dbo.fncAllowQtyEntry" -> "STATION__fncAllowQtyEntry": how a scalar function is registered.
QString functionSymbol(const QString& database, const QString& object);

QString translate(const QString& statement);

// Splits a script at the semicolons that end a complete statement (not those inside literals,
// comments or trigger bodies); a trailing part of comments alone is dropped.
QStringList splitStatements(const QString& script);

// Names a database-qualified scalar function, so that DATABASE..name( is read as its call and not
// as a table followed by a column list.
void addFunction(const QString& database, const QString& object);

// A statement of the program as the PostgreSQL server runs it. The twelve databases are schemas of
// one database (DATABASE..object -> database.object); every name is written so that the server folds
// it to lower case, as the schema was made (quoted names are lowered, so [Patient Name] and
// "patient name" are one name); the embedded server's functions are the program's own functions of
// the corvanta schema; ? marks and a procedure's @names become $1, $2, ... in their order.
struct ServerStatement
{
    QString sql;
    // For each $n from $1: "?" (the next value in order), "?N" (the statement's N-th value) or the
    // @name of a procedure's parameter.
    QStringList places;
    // The names the statement wrote, by their lower-case form: a result's columns are named as the
    // statement spelled them, not as the server folded them.
    QHash<QString, QString> spellings;
};
ServerStatement translateForServer(const QString& statement);

// True when the statements write: an INSERT, UPDATE, DELETE or REPLACE among their own words (not
// in a comment or a literal).
bool writes(const QString& statements);

// "hemodialysis..SP_X" or "HEMODIALYSIS.dbo.sp_x" -> "HEMODIALYSIS..SP_X" upper-cased: the key of a
// procedure in the catalog. Empty when the text is not a database-qualified name.
QString procedureKey(const QString& name);

} // namespace Dialect
