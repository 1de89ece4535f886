#pragma once
// One patient's fund (CDF) allocations, as the billing office registers them: the payment of one
// charge line out of them, and the fund's balance figures. The billing database does the
// bookkeeping; every read and write goes to the shared connection, one statement at a time.
#include "base/Money.h"

#include <QString>
#include <array>

class clsPDAF
{
public:
    // Inputs.
    QString HospNum;
    QString IDNum;
    QString DeptID;
    QString RefNum;
    QString DrCr;
    QString ItemID;
    Money ItemAmount;
    QString AccountNum;
    QString RevenueID;
    QString UserID;

    // Reads the patient's allocations for RevenueID; true when there is one at least.
    bool With_Fund();
    // Pays ItemAmount out of the allocations the last With_Fund read: the allocation registered
    // for the admission first, then the others in their order, one payment per allocation used.
    void Save_PDAF();
    // One company payment of the amount drawn on the account; nothing for an amount not above 0.
    void InsertPDAF(const QString& accountNum, const QString& company, Money amount);
    // Reads the five balance figures of the patient's fund.
    void Show_FundBalance();

    Money OutputFundBalance;
    Money OutputFundUtilized;
    Money OutputTotalFund;
    Money OutputNetBill;
    Money OutputHospBill;

    // Cancels the company payment saved for the charge line (IDNum, RefNum, RevenueID, ItemID),
    // when there is one.
    void With_SavedPayment();

private:
    struct Slot
    {
        QString accountNum;   // empty: no allocation
        Money balance;
        QString company;
        QString seqNum;
    };
    static constexpr int kSlots = 50;

    void Get_Allocation();
    bool Check_RegAccount();
    bool isRegistered(const Slot& slot) const;

    std::array<Slot, kSlots + 1> m_slots{};   // 1 to 50
    Slot m_registered;                        // the allocation registered for the admission, if any
    bool m_hasFund = false;
    Money m_remainder;
    QString m_currentSeqNum;
};

// Whether an admission has a fund company account.
bool Check_CDFCompany(const QString& admissionNum);
