#pragma once
// The list of the charge lines a registration has posted, as charge posting and the inquiry of
// charges show it: one PostedChargeRow per line of HEMODIALYSIS..List_All_HemoCharges.
#include "base/Money.h"

#include <QString>

class MSHFlexGrid;

// A row of the list, by grid column.
struct PostedChargeRow
{
    enum : int {
        Dept = 1,          // "DI", "MD" a doctor's fee, "OM" a drug, "KS" a supply, or another code
        ItemCode = 2,
        Description = 3,
        Quantity = 4,
        Amount = 5,
        SlipNum = 6,       // the charge slip ("Reference#")
        PostedAt = 7,
        PostedBy = 8,
        Location = 9,      // a drug's or supply's inventory location
        NetAmount = 10,
        Discount = 11,
        DiscountType = 12,
        Paid = 13,         // not empty once paid
        Kind = 14,         // "A" a line of a cash assessment
        LineKey = 15,
    };
};

// Clears the list, lays it out for a grid `gridWidth` twips wide and fills it with the lines the
// unit posted for the registration. Raises DbError; the list then keeps what was written so far.
void Load_PostedCharges(MSHFlexGrid& list, int gridWidth, const QString& hospNum, const QString& admissionNum);

// The name a slip prints for an out-patient's discount type code ("SM", "QF", "GE", "GD", "KE",
// "KD", compared whole and case for case); empty for any other code.
QString DiscountTypeName(const QString& code);

// What a re-printed slip shows of its discount: the total of the slip's own lines, and the name of
// the first discount type code of the registration's whole list, whichever slip carries it.
struct SlipDiscount
{
    Money total;
    QString name;
};
// Reads the registration's list again for the slip. Raises DbError.
SlipDiscount Read_SlipDiscount(const QString& hospNum, const QString& admissionNum, const QString& slipNum);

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
