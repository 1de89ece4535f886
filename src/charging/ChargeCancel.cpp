/*
 * Shows the boxes around cancelling or revoking a charge; a refusing function shows its own box
 * and returns true, so its caller only has to stop.
 */
#include "charging/ChargeCancel.h"

#include "base/Controls.h"
#include "base/DbError.h"
#include "base/MsgBox.h"

bool Refuse_SpentLine(const QString& idNum, const PostedLine& line)
{
    // A DbError raised here passes to the caller, so a failed check never reads as "not spent".
    if (!Line_IsSpent(idNum, line))
        return false;
    Report_SpentLine();
    return true;
}

void Report_SpentLine()
{
    MsgBox(QStringLiteral("Can't Cancel this Charges. The Total Amount is already Zero!"), vbCritical,
           QStringLiteral("Message"));
}

bool Confirm_Cancel()
{
    return MsgBox(QStringLiteral("Are you sure you want to Cancel this Charge?"), vbYesNo | vbQuestion) == vbYes;
}

bool Refuse_Revoke(AssessmentState state)
{
    if (state == AssessmentState::Given)
        MsgBox(QStringLiteral("Can't Revoke this Assessment! It is already been PROCESSED BY the CASHIER.."), vbExclamation,
               QStringLiteral("Message"));
    else if (state == AssessmentState::Revoked)
        MsgBox(QStringLiteral("Can't Revoke this Assessment! It is already been REVOKED.."), vbExclamation,
               QStringLiteral("Message"));
    else
        return false;
    // Only Given and Revoked get here; any other state has returned false without a box.
    return true;
}

void Report_NotCancelled(const DbError& error)
{
    // The text is true only if the failed work left nothing stored.
    showFailure({}, error.Description() + QStringLiteral("\nNothing was cancelled: the line stays as it was."));
}
