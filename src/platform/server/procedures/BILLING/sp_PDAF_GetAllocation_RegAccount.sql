-- params: @HospNum, @IDNum, @DeptID
-- What is left of the allocation registered for the admission, and which allocation it is.
SELECT AllocatedFund - UtilizedFund AS FundBalance, AccountNum, SeqNum, CompanyID FROM BILLING..tbPDAFAllocation
WHERE HospNum = @HospNum AND IDNum = @IDNum AND RevenueID = @DeptID ORDER BY SeqNum, AllocationID LIMIT 1;
