-- params: @IDNum, @DeptID
-- An admission's charges at a cost center, at what they cost the patient (a discount taken off,
-- as the fund pays them), and what is left of them after its fund payments.
SELECT (SELECT IFNULL(SUM(Amount - Discount), 0) FROM BILLING..tbBillCharge WHERE IDNum = @IDNum AND RequestingDept = @DeptID
          AND EntryKind = 'D' AND Cancelled = 0)
       - (SELECT IFNULL(SUM(Amount), 0) FROM BILLING..tbPDAFPayment WHERE IDNum = @IDNum) AS Amount,
       (SELECT IFNULL(SUM(Amount - Discount), 0) FROM BILLING..tbBillCharge WHERE IDNum = @IDNum AND RequestingDept = @DeptID
          AND EntryKind = 'D' AND Cancelled = 0) AS HospBill;
