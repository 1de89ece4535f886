-- params: @HospNum, @DeptID
-- A patient's funds for a department: allocated, used and left.
SELECT IFNULL(SUM(AllocatedFund - UtilizedFund), 0) AS FundBalance, IFNULL(SUM(UtilizedFund), 0) AS UtilizedFund,
       IFNULL(SUM(AllocatedFund), 0) AS AllocatedFund
FROM BILLING..tbPDAFAllocation WHERE HospNum = @HospNum AND RevenueID = @DeptID HAVING COUNT(*) > 0;
