#pragma once
// The unit's slip numbers: "C", the counter of HEMODIALYSIS..tbHemoChargeSlip, "Y". Charge slips
// and cash assessment slips are taken from the one counter and so form one series.
#include <QString>

// Takes the next slip number inside the caller's transaction: the counter is written one higher
// and the number it held is the slip's, so a rollback of the caller's save gives the number back.
// Raises DbError when the counter has no row.
QString Take_ChargeSlip();
