-- params: @IDNum, @RevenueID
-- The medicines ("OM") or supplies ("KS") posted to an admission: its charge lines, reversals
-- included so that the total is what stands, and a cash patient's assessment lines not revoked.
SELECT c.TransDate, COALESCE(c.RefNum, '') AS RefNum, c.ItemID, COALESCE(c.Description, c.ItemID) AS Description,
       c.Quantity, c.Amount,
       CASE WHEN c.EntryKind = 'C' THEN 'Reversal' WHEN c.Cancelled = 1 THEN 'Cancelled' ELSE '' END AS Remarks,
       COALESCE(c.EmployeeCode, '') AS PostedBy
FROM BILLING..tbBillCharge c
WHERE c.IDNum = @IDNum AND c.RevenueID = @RevenueID
UNION ALL
SELECT a.AssessDate, COALESCE(a.RefNum, ''), a.ItemID, COALESCE(a.Description, a.ItemID), a.Quantity, a.Amount,
       'Cash', COALESCE(a.EmployeeCode, '')
FROM HEMODIALYSIS..tbHemoAssessment a
WHERE a.IDNum = @IDNum AND a.RevenueID = @RevenueID AND a.Status = 'A'
ORDER BY 1, 2, 3;
