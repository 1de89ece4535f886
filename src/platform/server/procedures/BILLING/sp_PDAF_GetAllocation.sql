-- params: @HospNum, @RevenueID
-- A patient's fund allocations for a department, with what is left of each, in their order.
SELECT AccountNum, AllocatedFund - UtilizedFund AS FundBalance, CompanyID, SeqNum
FROM BILLING..tbPDAFAllocation WHERE HospNum = @HospNum AND RevenueID = @RevenueID ORDER BY SeqNum, AllocationID;
