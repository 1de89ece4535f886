#pragma once
#include "base/Forms.h"
#include "base/Money.h"
#include "charging/ChargingWindow.h"
#include "charging/PostedCharges.h"

#include <QString>

// A line of the admission's assessments as HEMODIALYSIS..sp_Hemo_AssessmentStatus lists it, by
// grid column (the procedure's eleven fields after the blank column 0).
struct AssessmentListRow
{
    enum : int {
        LineKey = 1,       // the line's key, sent to the revoke
        Date = 2,
        Dept = 3,
        ItemCode = 4,
        Description = 5,
        SlipNum = 6,
        Quantity = 7,
        Amount = 8,
        Discount = 9,
        DiscountType = 10,
        Status = 11,       // "Given" once the cashier took it in, "REVOKED" once revoked
        Count = 12,
    };
};

// "Cash Assessment Entry": the services of the cash patient of the cash record, typed into the
// charging entry grid and saved as one assessment under a slip of the charge slips' series, which
// the patient pays at the cashier; below, the admission's assessment lines, to revoke one or print
// a slip again. The cash record's "CASH Assessment   Entry" opens it for the patient it shows, and
// the window keeps that patient whatever the patient lists show afterwards, until it holds no line
// of that patient while the cash record stands for another (ChargingWindow::followRecord).
class frmCashAssessment : public ChargingWindow, public FormInstance<frmCashAssessment>
{
    Q_OBJECT
public:
    frmCashAssessment();

    static constexpr Forms::ChildFrame kFrame{.maximised = false, .fixed = true, .closeBox = false};

    // Command1(3) lists the assessment lines; cmdOption(1) revokes one.
    static constexpr int ListOfAssessments = List;
    static constexpr int Revoke = Cancel;

    void Command1_Click(int index) override;
    // Loads the admission's assessment lines into the list.
    void Get_Charges();
    void cmdOption_Click(int index) override;

    // Save: every complete line recorded under one new slip number in one transaction, then the
    // window reset and the slip printed. A failure leaves nothing of the save behind and the lines
    // in the grid, for another Save.
    void Save_Assessment();
    // Revokes the selected line unless the cashier took it in or it was revoked already.
    void Revoke_Assessment();
    // Prints the selected line's slip again.
    void Reprint_Assessment();

signals:
    // A load of the list ran.
    void assessmentsListed();
    // A Save was committed under this slip number.
    void saved(const QString& slipNum);

private:
    void mshflexList_DblClick() override { Revoke_Assessment(); }
    void unloadWindow() override { Unload(); }
    // Each activation lists the assessment lines again.
    void Form_Activate() override { Get_Charges(); }
    QString listText(int col) const;
    bool listHasLines() const;
    // False when the report engine could not print it (its box shown). `assessedAt` is the slip's
    // month-first date and time, `assessedBy` the name of the user who assessed it.
    bool Print_AssessmentSlip(const QString& slipNum, const QString& assessedAt, const QString& assessedBy,
                              const QString& discountName, Money discountTotal, const QString& title);
    // What a slip prints of its discount, as its saved lines not revoked hold it: a new slip's and
    // its re-print's total are the sum of the slip's Discount column. Raises DbError.
    static SlipDiscount readSlipDiscount(const QString& idNum, const QString& slipNum);
};
