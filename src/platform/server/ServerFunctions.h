#pragma once
#include <QString>
#include <QVariantList>
#include <functional>

class Connection;
struct sqlite3;

// Scalar functions of the hospital server, registered on every connection that opens after them.
// The name is either plain ("GETDATE") or database-qualified ("PATIENT_DATA..fn_GetOldHospNum"),
// as the program's statements call it.
namespace ServerFunctions {

using Function = std::function<QVariant(Connection&, const QVariantList&)>;
void add(const QString& name, int argumentCount, Function function);
// On the embedded file's handle of `connection`; a server has them in its own schema.
void registerOn(Connection& connection, sqlite3* handle);

// The server's date-time texts: "yyyy-MM-dd HH:mm:ss", sortable and understood by SQLite.
QString storageText(const QDateTime& at);
QString storageText(const QDate& day, const QTime& time);

} // namespace ServerFunctions
