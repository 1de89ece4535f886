#include "charging/clsPDAF.h"

#include "charging/ChargeEntry.h"
#include "shared/Database.h"

void clsPDAF::Get_Allocation()
{
    m_hasFund = false;
    m_slots = {};
    Recordset rs = Db().CallProcedure(QStringLiteral("BILLING..sp_PDAF_GetAllocation"), {HospNum, RevenueID});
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
    Recordset rs =
        Db().CallProcedure(QStringLiteral("BILLING..sp_PDAF_GetAllocation_RegAccount"), {HospNum, IDNum, DeptID});
    if (rs.eof()) {
        m_remainder = ItemAmount;
        m_slots[1].balance = Money();
        m_currentSeqNum.clear();
        return false;
    }
    const Money balance = rs.money(QStringLiteral("FundBalance"));
    rs.Close();
    m_currentSeqNum = m_slots[1].seqNum;
    if (balance > ItemAmount)
        return true;
    m_remainder = ItemAmount - balance;
    m_slots[1].balance = balance;
    return false;
}

void clsPDAF::Save_PDAF()
{
    if (Check_RegAccount()) {
        InsertPDAF(m_slots[1].accountNum, m_slots[1].company, ItemAmount);
        return;
    }
    InsertPDAF(m_slots[1].accountNum, m_slots[1].company, m_slots[1].balance);
    Money rest = m_remainder;
    if (rest <= Money())
        return;
    for (int i = 2; i <= kSlots; ++i) {
        const Slot& slot = m_slots[size_t(i)];
        if (slot.accountNum.trimmed().isEmpty())
            break;
        m_currentSeqNum = slot.seqNum;
        const Money pay = rest > slot.balance ? slot.balance : rest;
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
