-- params: @IDNum
-- The assessment lines of an admission, oldest first, with their status: "REVOKED" once revoked,
-- "Given" once the cashier has taken the slip in, "PENDING" while the line waits for the cashier.
-- Amounts as plain decimal text.
SELECT a.LineKey AS "Line #", MDYTIME(a.AssessDate) AS "Date", a.RevenueID AS "Dept.", a.ItemID AS "Item #",
       IFNULL(a.Description, '') AS "Description", a.RefNum AS "Slip #", a.Quantity AS "QTY",
       RTRIM(RTRIM(printf('%.2f', a.Amount / 100.0), '0'), '.') AS "Amount",
       RTRIM(RTRIM(printf('%.2f', a.Discount / 100.0), '0'), '.') AS "Discount", a.DiscountType AS "DiscountType",
       CASE WHEN a.Status = 'R' THEN 'REVOKED'
            WHEN a.PaidDate IS NOT NULL
                 OR EXISTS (SELECT 1 FROM BILLING..tbcashassessment c WHERE c.RefNum = a.RefNum) THEN 'Given'
            ELSE 'PENDING' END AS "Status"
FROM HEMODIALYSIS..tbHemoAssessment a
WHERE a.IDNum = @IDNum
ORDER BY a.AssessDate, a.LineKey;
