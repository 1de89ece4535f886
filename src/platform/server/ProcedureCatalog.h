#pragma once
#include "platform/server/Recordset.h"

#include <QString>
#include <QStringList>
#include <functional>

class Connection;

// A stored procedure of the embedded server. An SQL procedure is a .sql file under
// procedures/DATABASE/, compiled in as a resource, that begins with its header:
//   -- params: @HospNum, @IDNum
//   -- output: @HemoNum            (number procedures only)
// A parameter written "@HemoNum = NULL" may be left out by the caller (it is then NULL); only the
// last parameters may be.
// Its statements run in order with the parameters bound by name; the rows of its last SELECT are
// its result set (for a number procedure, the first column of that row is the output value).
// A native procedure is C++ registered under the same kind of name.
struct Procedure
{
    using Native = std::function<Recordset(Connection&, const QVariantList&)>;
    QString name;            // "HEMODIALYSIS..sp_NewHemoNum"
    QStringList parameters;  // "@HospNum", in order
    int required = -1;       // how many values a call must give; -1: every parameter
    QString output;          // "@HemoNum", or empty
    QStringList statements;  // translated, one statement each
    // As written, one statement each, for the server to translate: the procedure's own text, or the
    // server's where one stands beside it (name.server.sql).
    QStringList sourceStatements;
    bool writes = false;
    Native native;
};

namespace ProcedureCatalog {

// The procedure of that name ("HEMODIALYSIS..x", "hemodialysis.dbo.X"), or null. The pointer
// stays good until the next registration, which changes generation().
const Procedure* find(const QString& name);
int generation();
void registerNative(const QString& name, const QStringList& parameters, Procedure::Native body,
                    bool writes = true, const QString& output = {});
// Registers an SQL procedure from its text (the resources do this for every .sql file).
void registerSql(const QString& name, const QString& text);
// Parses an SQL procedure's text (used for the resources, and by tests).
Procedure parse(const QString& name, const QString& text);
QStringList names();

} // namespace ProcedureCatalog
