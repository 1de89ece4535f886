-- params: @HospNum, @IDNum, @DeptCode
-- One registration's ledger, oldest first: the charges the unit posted and its cash assessments,
-- the payments made on them (the cashier's receipts for assessment slips and fund payments), and
-- the balance after each line. Amounts in centavos; a cancelled charge or revoked assessment shows
-- with no amount.
WITH entries AS (
    SELECT b.TransDate AS TransDate, 1 AS Kind,
           COALESCE(b.RefNum, '') AS RefNum, b.RevenueID AS RevenueID,
           COALESCE(b.Description, b.ItemID) AS Description, b.Quantity AS Quantity,
           CASE WHEN b.Cancelled = 0 THEN b.Amount ELSE 0 END AS Amount,
           CASE WHEN b.Cancelled = 0 THEN b.Discount ELSE 0 END AS Discount,
           0 AS Payment,
           CASE WHEN b.Cancelled = 0 THEN '' ELSE 'CANCELLED' END AS Remarks
    FROM BILLING..tbBillCharge b
    WHERE b.HospNum = @HospNum AND b.IDNum = @IDNum AND b.RequestingDept = @DeptCode AND b.EntryKind = 'D'
    UNION ALL
    SELECT a.AssessDate, 1, a.RefNum, a.RevenueID, COALESCE(a.Description, a.ItemID), a.Quantity,
           CASE WHEN a.Status <> 'R' THEN a.Amount ELSE 0 END,
           CASE WHEN a.Status <> 'R' THEN a.Discount ELSE 0 END,
           0,
           CASE WHEN a.Status <> 'R' THEN 'CASH' ELSE 'REVOKED' END
    FROM HEMODIALYSIS..tbHemoAssessment a
    WHERE a.HospNum = @HospNum AND a.IDNum = @IDNum
    UNION ALL
    SELECT c.PaymentDate, 2, c.RefNum, '', 'PAYMENT, O.R. ' || COALESCE(c.ORNum, ''), NULL, 0, 0, c.Amount, ''
    FROM BILLING..tbcashassessment c
    WHERE c.HospNum = @HospNum AND c.IDNum = @IDNum
    UNION ALL
    SELECT p.PaymentDate, 2, COALESCE(p.RefNum, ''), COALESCE(p.RevenueID, ''),
           'FUND PAYMENT ' || COALESCE(p.CompanyID, ''), NULL, 0, 0, p.Amount, ''
    FROM BILLING..tbPDAFPayment p
    WHERE p.HospNum = @HospNum AND p.IDNum = @IDNum
)
SELECT TransDate, RefNum, RevenueID, Description, Quantity, Amount, Discount, Amount - Discount AS Net, Payment,
       SUM(Amount - Discount - Payment) OVER (ORDER BY TransDate, Kind, RefNum, Description
                                              ROWS UNBOUNDED PRECEDING) AS Balance,
       Remarks
FROM entries
ORDER BY TransDate, Kind, RefNum, Description;
