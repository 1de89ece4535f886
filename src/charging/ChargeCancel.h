#pragma once
// Cancelling a posted charge line, as charge posting and the inquiry of charges both do it: the
// line's reversal (a negative stock-card movement for a drug or supply, a reversal row for any
// other line) and the give-back of its fund payments, together in one transaction.
#include <QString>

class DbError;
class MSHFlexGrid;

// A posted line as its row of the list shows it (PostedChargeRow).
struct PostedLine
{
    QString dept;
    QString item;
    QString quantity;
    QString amount;
    QString slip;
    QString location;
    QString netAmount;
    QString discount;
    QString discountType;
    QString paid;
    QString kind;
    QString lineKey;

    static PostedLine at(const MSHFlexGrid& list, int row);
    // A drug ("OM") or a supply ("KS"): its posting was a stock-card movement.
    bool stock() const;
};

// Whose line is cancelled, and the rooms its reversal goes with.
struct CancelPlace
{
    QString hospNum;
    QString idNum;
    QString patientType;        // "I" in-patient, anything else out-patient
    QString stockRoom;          // with a stock-card reversal
    QString chargeRoom;         // with a charging reversal
    // An out-patient's drug or supply reversal also carries the line's discount (negated).
    bool stockDiscount = false;
};

// Refuses, with its box, a line of which nothing is left to cancel; true when refused. Raises
// DbError.
bool Refuse_SpentLine(const QString& idNum, const PostedLine& line);
// "Are you sure you want to Cancel this Charge?": true on Yes.
bool Confirm_Cancel();
// The reversal and the fund's give-back of the line, all or nothing. Raises DbError, and then
// nothing of the cancel stays.
void Cancel_PostedLine(const PostedLine& line, const CancelPlace& place);

// What the cashier and the revokes have made of a line of a cash assessment.
enum class AssessmentState { Open, Given, Revoked, Missing };
// Raises DbError.
AssessmentState Read_AssessmentState(const QString& idNum, const QString& lineKey);
// Revokes one line of a cash assessment for the signed-on user, all or nothing. Raises DbError,
// also when the line was not left revoked; nothing then stays.
void Revoke_AssessmentLine(const QString& idNum, const QString& lineKey);

// The box after a cancel or revoke that failed: the server's description, and that nothing of it
// was stored.
void Report_NotCancelled(const DbError& error);
