#pragma once
// What the charging windows write: a charge slip posted, a posted line cancelled, a cash
// assessment saved, an assessment line revoked. Each write that touches more than one row runs in
// its own transaction here, so that it stands whole or not at all; the windows keep their
// questions, boxes and grids, and hand over what they read of them.
#include "base/Money.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class clsPDAF;
class MSHFlexGrid;
struct ChargePatient;
struct PostedLine;

// A line of a charging entry grid, as the resolver left it (ChargeCol).
struct ChargeLine
{
    QString dept;
    QString code;
    QString description;
    QString quantity;
    QString amount;
    QString location;
    QString arCode;
    QString netTotal;
    QString discountTotal;

    static ChargeLine at(const MSHFlexGrid& entry, int row);
    // A drug ("OM") or a supply ("KS"): it goes to the stock card.
    bool stock() const;
};

// What one charge posting carries from its first line to its slip.
struct ChargeSlipRun
{
    QString slipNum;
    Money unstockedNet;
    Money unstockedDiscount;
    std::unique_ptr<clsPDAF> fund;
    ChargeSlipRun();
    ChargeSlipRun(ChargeSlipRun&&) noexcept;
    ~ChargeSlipRun();
};

// Posts the complete lines of a charge slip for the patient in one transaction: a new slip number
// at the first line, each line to the stock card and the slip's print rows (drugs, supplies) or to
// the charges (any other), each offered to the patient's fund, then the discount summary.
// `requestingDept` is the unit's department. Raises DbError; nothing of it then stays.
void Post_ChargeSlip(const ChargePatient& patient, const QString& requestingDept, const std::vector<ChargeLine>& lines,
                     ChargeSlipRun& run);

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

// What is left of a posted line's amount, as the server totals it; none when it has no total.
// Raises DbError.
std::optional<Money> Read_LineBalance(const QString& idNum, const PostedLine& line);
// Whether nothing is left of the line to cancel: its amount totals 0 or less. Raises DbError.
bool Line_IsSpent(const QString& idNum, const PostedLine& line);
// Whether the cashier holds a cash assessment record of the slip. Raises DbError.
bool Slip_IsAssessed(const QString& slipNum);
// The reversal and the fund's give-back of the line, all or nothing. What is left of the line is
// asked first inside the transaction: a line another workstation cancelled since it was listed is
// left as it is, and false returned. Raises DbError, and then nothing of the cancel stays.
[[nodiscard]] bool Cancel_PostedLine(const PostedLine& line, const CancelPlace& place);

// Saves the complete lines of the grid as one cash assessment of the patient in one transaction: a
// new slip number from the charge slips' counter, one assessment line each, and the slip's print
// rows. Returns the slip number. Raises DbError; nothing of it then stays.
// The lines are stamped with the server's time, read once before.
QString Save_CashAssessment(const ChargePatient& patient, const std::vector<ChargeLine>& lines);

// What the cashier and the revokes have made of a line of a cash assessment: the one rule, the
// status the database gives the admission's lines (HEMODIALYSIS..sp_Hemo_AssessmentStatus).
enum class AssessmentState { Open, Given, Revoked, Missing };
// Raises DbError.
AssessmentState Read_AssessmentState(const QString& idNum, const QString& lineKey);

// Whether a revoke first asks the line's state, inside its transaction, and leaves a line the
// cashier took in or a revoke took back as it is.
enum class RevokeCheck { None, Refusals };
// Revokes one line of a cash assessment for the signed-on user in one transaction. With
// RevokeCheck::Refusals a line the cashier took in or a revoke took back is left alone: the state
// that refused is returned; none when the line is now revoked. Raises DbError, also when the line
// is not listed or does not read back revoked; nothing then stays.
std::optional<AssessmentState> Revoke_AssessmentLine(const QString& idNum, const QString& lineKey,
                                                     RevokeCheck check = RevokeCheck::None);
