/*
 * Pays one charge line from a patient's fund allocations, cancels such a payment and reads the
 * fund's figures, all through billing procedures. The caller fills the public inputs, loads the
 * allocations with With_Fund, then calls Save_PDAF, which asks Check_RegAccount for the registered
 * allocation and spreads the rest over the loaded ones. m_currentSeqNum carries the allocation's
 * number to InsertPDAF, so it has to be set before each payment. Payments do not lower the
 * balances held in m_slots; only another With_Fund refreshes them.
 */
#include "charging/clsPDAF.h"

#include "charging/ChargeEntry.h"
#include "shared/Database.h"

#include <algorithm>

void clsPDAF::Get_Allocation()
{
    m_hasFund = false;
    m_slots = {};
    Recordset rs = Db().CallProcedure(QStringLiteral("BILLING..sp_PDAF_GetAllocation"), {HospNum, RevenueID});
    // Slots fill from 1 without gaps and element 0 stays unused; rows past the fiftieth are not
    // read. The slots were emptied above, so the first blank account number marks the end for
    // Save_PDAF.
    for (int slot = 1; slot <= kSlots && !rs.eof(); ++slot, rs.MoveNext()) {
        m_slots[size_t(slot)] = {rs.text(QStringLiteral("AccountNum")), rs.money(QStringLiteral("FundBalance")),
                                 rs.text(QStringLiteral("CompanyID")), rs.text(QStringLiteral("SeqNum"))};
        m_hasFund = true;
    }
    rs.Close();
}

bool clsPDAF::With_Fund()
{
    Get_Allocation();
    return m_hasFund;
}

bool clsPDAF::Check_RegAccount()
{
    m_registered = {};
    Recordset rs =
        Db().CallProcedure(QStringLiteral("BILLING..sp_PDAF_GetAllocation_RegAccount"), {HospNum, IDNum, DeptID});
    if (rs.eof()) {
        m_remainder = ItemAmount;
        m_currentSeqNum.clear();
        return false;
    }
    // The registered allocation pays from itself, wherever the billing list puts it; an
    // overdrawn one has nothing to give and adds nothing to what the others must pay.
    m_registered = {rs.text(QStringLiteral("AccountNum")), std::max(rs.money(QStringLiteral("FundBalance")), Money()),
                    rs.text(QStringLiteral("CompanyID")), rs.text(QStringLiteral("SeqNum"))};
    rs.Close();
    m_currentSeqNum = m_registered.seqNum;
    // True means the registered allocation covers the item with money to spare. An exact match,
    // 500 against 500, returns false with a remainder of 0, and Save_PDAF still pays the whole 500
    // from it and stops.
    if (m_registered.balance > ItemAmount)
        return true;
    m_remainder = ItemAmount - m_registered.balance;
    return false;
}

bool clsPDAF::isRegistered(const Slot& slot) const
{
    // The sequence number is compared too, so another allocation on the same account still counts
    // as a separate one that may pay.
    return !m_registered.accountNum.isEmpty() && slot.accountNum == m_registered.accountNum &&
           slot.seqNum == m_registered.seqNum;
}

void clsPDAF::Save_PDAF()
{
    if (Check_RegAccount()) {
        InsertPDAF(m_registered.accountNum, m_registered.company, ItemAmount);
        return;
    }
    // For an item of 1000 with 300 registered, this pays 300 and leaves 700; a next allocation of
    // 500 pays 500, and one of 400 pays the last 200. With nothing registered the balance is zero,
    // so InsertPDAF returns without a payment.
    InsertPDAF(m_registered.accountNum, m_registered.company, m_registered.balance);
    Money rest = m_remainder;
    if (rest <= Money())
        return;
    // Without a registered allocation the first one listed is taken for it and pays nothing;
    // with one, every other allocation may pay, each once.
    const bool registered = !m_registered.accountNum.isEmpty();
    for (int i = registered ? 1 : 2; i <= kSlots && rest > Money(); ++i) {
        const Slot& slot = m_slots[size_t(i)];
        if (slot.accountNum.trimmed().isEmpty())
            break;
        if (isRegistered(slot))
            continue;
        m_currentSeqNum = slot.seqNum;
        // An overdrawn allocation counts as zero; a negative payment would raise the rest instead
        // of lowering it.
        const Money balance = std::max(slot.balance, Money());
        const Money pay = rest > balance ? balance : rest;
        rest -= pay;
        InsertPDAF(slot.accountNum, slot.company, pay);
    }
}

void clsPDAF::InsertPDAF(const QString& accountNum, const QString&, Money amount)
{
    if (amount <= Money())
        return;
    Db().ExecuteProcedure(QStringLiteral("BILLING..sp_PARS_SaveCompanyPayment"),
                          {IDNum, HospNum, accountNum, ChargeNumber::text(amount), RefNum, DrCr, RevenueID,
                           m_currentSeqNum, UserID, ItemID});
    Db().ExecuteProcedure(QStringLiteral("BILLING..SP_PDAF_UpdateOPDRegistration"), {HospNum, IDNum});
}

void clsPDAF::Show_FundBalance()
{
    // Zeroed first, so a query that returns no row leaves zeros and not the figures of an earlier
    // call.
    OutputFundBalance = OutputFundUtilized = OutputTotalFund = OutputNetBill = OutputHospBill = Money();
    Recordset balance = Db().CallProcedure(QStringLiteral("BILLING..sp_PDAF_GetBalance"), {HospNum, DeptID});
    if (!balance.eof()) {
        OutputFundBalance = balance.money(QStringLiteral("FundBalance"));
        OutputFundUtilized = balance.money(QStringLiteral("UtilizedFund"));
        OutputTotalFund = balance.money(QStringLiteral("AllocatedFund"));
    }
    balance.Close();
    Recordset bill = Db().CallProcedure(QStringLiteral("BILLING..sp_PDAF_GetRemBill"), {IDNum, DeptID});
    if (!bill.eof()) {
        OutputNetBill = bill.money(QStringLiteral("Amount"));
        OutputHospBill = bill.money(QStringLiteral("HospBill"));
    }
    bill.Close();
}

// Looks the payment up by charge line and takes the first row. The amount sent for cancelling is
// ItemAmount as the caller set it, not one read from the saved payment, and m_currentSeqNum is
// replaced by the payment's RequestNum.
void clsPDAF::With_SavedPayment()
{
    Recordset rs =
        Db().CallProcedure(QStringLiteral("BILLING..sp_PDAF_GetSavedPayment"), {IDNum, RefNum, RevenueID, ItemID});
    if (rs.eof())
        return;
    m_currentSeqNum = rs.text(QStringLiteral("RequestNum"));
    const QString company = rs.text(QStringLiteral("CompanyID"));
    rs.Close();
    Db().ExecuteProcedure(QStringLiteral("BILLING..sp_PARS_CancelCompanyPayment"),
                          {IDNum, HospNum, company, ChargeNumber::text(ItemAmount), RefNum, DrCr, RevenueID,
                           m_currentSeqNum, UserID, ItemID});
}

bool Check_CDFCompany(const QString& admissionNum)
{
    return !Db().CallProcedure(QStringLiteral("BILLING..sp_Pars_CheckCompany"), {admissionNum}).eof();
}
