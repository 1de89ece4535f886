-- params: @HospNum, @IDNum, @DeptCode
-- One registration's charges posted by the unit and its cash assessments, oldest first. Amounts
-- in centavos; a cancelled charge shows with no amount.
SELECT b.TransDate,
       COALESCE(b.RefNum, '') AS RefNum,
       b.RevenueID,
       COALESCE(b.Description, b.ItemID) AS Description,
       b.Quantity,
       CASE WHEN b.Cancelled = 0 THEN b.Amount ELSE 0 END AS Amount,
       CASE WHEN b.Cancelled = 0 THEN b.Discount ELSE 0 END AS Discount,
       CASE WHEN b.Cancelled = 0 THEN b.Amount - b.Discount ELSE 0 END AS Net,
       CASE WHEN b.Cancelled = 0 THEN '' ELSE 'CANCELLED' END AS Remarks
FROM BILLING..tbBillCharge b
WHERE b.HospNum = @HospNum
  AND b.IDNum = @IDNum
  AND b.RequestingDept = @DeptCode
  AND b.EntryKind = 'D'
UNION ALL
SELECT a.AssessDate, a.RefNum, a.RevenueID, COALESCE(a.Description, a.ItemID), a.Quantity,
       CASE WHEN a.Status <> 'R' THEN a.Amount ELSE 0 END,
       CASE WHEN a.Status <> 'R' THEN a.Discount ELSE 0 END,
       CASE WHEN a.Status <> 'R' THEN a.Amount - a.Discount ELSE 0 END,
       CASE WHEN a.Status <> 'R' THEN 'CASH' ELSE 'REVOKED' END
FROM HEMODIALYSIS..tbHemoAssessment a
WHERE a.HospNum = @HospNum
  AND a.IDNum = @IDNum
ORDER BY 1, 2;
