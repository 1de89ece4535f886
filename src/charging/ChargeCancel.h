#pragma once
// The questions and boxes of cancelling a posted charge line, as charge posting and the inquiry
// of charges both ask them; the cancel itself is the charging store's (ChargingStore.h).
#include "charging/ChargingStore.h"
#include "charging/PostedCharges.h"

#include <QString>

class DbError;

// Refuses, with its box, a line of which nothing is left to cancel; true when refused. Raises
// DbError.
bool Refuse_SpentLine(const QString& idNum, const PostedLine& line);
// The box of that refusal, also when the cancel's own transaction found the line spent (another
// workstation cancelled it while this one asked its question).
void Report_SpentLine();
// "Are you sure you want to Cancel this Charge?": true on Yes.
bool Confirm_Cancel();
// Refuses, with its warning, the revoke of an assessment line the cashier took in (Given) or a
// revoke took back (Revoked); true when refused.
bool Refuse_Revoke(AssessmentState state);
// The box after a cancel or revoke that failed: the server's description, and that nothing of it
// was stored.
void Report_NotCancelled(const DbError& error);
