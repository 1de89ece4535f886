-- params: @IDNum, @DeptID
-- An admission's charges at a cost center, and what is left of them after its fund payments.
SELECT (SELECT IFNULL(SUM(Amount), 0) FROM BILLING..tbBillCharge WHERE IDNum = @IDNum AND RequestingDept = @DeptID
          AND EntryKind = 'D' AND Cancelled = 0)
       - (SELECT IFNULL(SUM(Amount), 0) FROM BILLING..tbPDAFPayment WHERE IDNum = @IDNum) AS Amount,
       (SELECT IFNULL(SUM(Amount), 0) FROM BILLING..tbBillCharge WHERE IDNum = @IDNum AND RequestingDept = @DeptID
          AND EntryKind = 'D' AND Cancelled = 0) AS HospBill;
