-- params: @HospNum, @IDNum, @DeptCode
-- The lines a department posted for a registration, oldest first: its bill lines not cancelled (the
-- drugs and supplies among them, which the stock card billed, under the codes they were entered
-- with, "OM" drugs and "KS" supplies, at their full amounts with their discounts as the services
-- are), and the drugs and supplies of its charge slips ("C...Y") that a stock card holds without a
-- bill line (put there before the inventory billed), less those a cancel reversed;
-- then the unit's cash assessment lines of the registration not revoked (kind "A", keyed by their
-- line, paid once the cashier took them). Amounts as plain decimal text.
SELECT RevenueID AS "Dept.", ItemID AS "Item #", Description, Quantity AS "QTY",
       RTRIM(RTRIM(printf('%.2f', Amount / 100.0), '0'), '.') AS "Amount", RefNum AS "Reference#",
       MDYTIME(TransDate) AS "Date", PostedBy, LocationID,
       RTRIM(RTRIM(printf('%.2f', NetAmount / 100.0), '0'), '.') AS "NetAmount",
       RTRIM(RTRIM(printf('%.2f', Discount / 100.0), '0'), '.') AS "Discount", DiscountType,
       PaidDate AS "Paid", Kind, LineKey
FROM (
    SELECT c.RevenueID, c.ItemID, c.Description, c.Quantity, c.Amount, c.RefNum, c.TransDate,
           IFNULL((SELECT TRIM(u.FirstName || ' ' || u.LastName) FROM Password..tbPasswordUser u
                   WHERE u.EmployeeCode = c.EmployeeCode LIMIT 1), c.EmployeeCode) AS PostedBy,
           IFNULL(c.LocationID, '') AS LocationID, c.NetAmount, c.Discount, c.DiscountType,
           IFNULL(c.PaidDate, '') AS PaidDate, 'C' AS Kind, c.ChargeID AS LineKey, 0 AS Source, c.ChargeID AS Seq
    FROM BILLING..tbBillCharge c
    WHERE c.HospNum = @HospNum AND c.IDNum = @IDNum AND c.RequestingDept = @DeptCode AND c.EntryKind = 'D'
      AND c.Cancelled = 0
    UNION ALL
    SELECT CASE s.RevenueID WHEN 'CS' THEN 'KS' ELSE 'OM' END, s.ItemID,
           IFNULL((SELECT m.ItemName FROM INVENTORY..tbInvMaster m WHERE m.ItemID = s.ItemID), ''),
           s.Quantity, s.Amount, s.RefNum, s.TransDate,
           IFNULL((SELECT TRIM(u.FirstName || ' ' || u.LastName) FROM Password..tbPasswordUser u
                   WHERE u.EmployeeCode = s.UserID LIMIT 1), s.UserID),
           IFNULL(s.locationID, ''), s.Amount, s.Discount, '', '', 'C', s.StockCardID, 1, s.StockCardID
    FROM INVENTORY..tbInvStockCard s
    WHERE s.HospNum = @HospNum AND s.IDNum = @IDNum AND s.RefNum LIKE 'C%Y' AND s.Quantity > 0
      AND NOT EXISTS (SELECT 1 FROM BILLING..tbBillCharge b WHERE b.StockCardID = s.StockCardID)
      AND NOT EXISTS (SELECT 1 FROM INVENTORY..tbInvStockCard r WHERE r.IDNum = s.IDNum AND r.RefNum = s.RefNum
                      AND r.ItemID = s.ItemID AND r.Quantity < 0)
    UNION ALL
    SELECT a.RevenueID, a.ItemID, IFNULL(a.Description, ''), a.Quantity, a.Amount, a.RefNum, a.AssessDate,
           IFNULL((SELECT TRIM(u.FirstName || ' ' || u.LastName) FROM Password..tbPasswordUser u
                   WHERE u.EmployeeCode = a.EmployeeCode LIMIT 1), a.EmployeeCode),
           '', a.Amount - a.Discount, a.Discount, a.DiscountType, IFNULL(a.PaidDate, ''), 'A', a.LineKey, 2, a.LineKey
    FROM HEMODIALYSIS..tbHemoAssessment a
    WHERE a.HospNum = @HospNum AND a.IDNum = @IDNum AND a.Status <> 'R' AND @DeptCode = 'DI'
) AS charges ORDER BY TransDate, RefNum, Source, Seq;
