#pragma once
#include "platform/server/Connection.h"
#include "base/DbError.h"
#include "base/MsgBox.h"

// The program's one connection: the sign-on component's. A window reaches the database only
// through it; a failure raises DbError with the server's description.
Connection& Db();

// The signed-on user's employee code, written into every save; empty before a sign-on.
QString SignedOnEmployeeCode();

// Reads the server's clock into ServerDate ("MM/dd/yyyy hh:mm:ss AP"). Raises DbError.
void Get_ServerDate();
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
