#pragma once
#include "platform/server/Connection.h"
#include "base/DbError.h"
#include "base/MsgBox.h"

#include <QDateTime>

// The program's one connection: the sign-on component's. A window reaches the database only
// through it; a failure raises DbError with the server's description.
Connection& Db();

// The signed-on user's employee code, written into every save; empty before a sign-on.
QString SignedOnEmployeeCode();

// Reads the server's clock into ServerDate ("MM/dd/yyyy hh:mm:ss AP"). Raises DbError.
void Get_ServerDate();
// Reads the server's clock (ServerDate follows) and gives its date and time. A window takes its
// "today" from here when it opens, resets or acts, never from an earlier reading: a program started
// before midnight is used after it. Raises DbError.
QDateTime ServerNow();
// Reads the hospital settings from the first row of the settings table; with no row every
// setting keeps its value. A NULL column is a failure. Raises DbError.
void Get_HospitalInfo();

// Runs `body` inside one transaction on the shared connection: committed when it returns,
// rolled back when it throws (and the exception goes on).
template <typename Body>
void InTransaction(Body&& body)
{
    InTransaction(Db(), std::forward<Body>(body));
}
