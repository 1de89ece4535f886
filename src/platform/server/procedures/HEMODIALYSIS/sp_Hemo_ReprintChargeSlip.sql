-- params: @RefNum
-- The print rows of an earlier slip filled again with its drugs and supplies; the rows of other
-- slips, another workstation's among them, are left as they are.
DELETE FROM HEMODIALYSIS..tbHemoChargePrint WHERE RefNum = @RefNum;
INSERT INTO HEMODIALYSIS..tbHemoChargePrint (ItemID, RefNum, Quantity, RevenueID, Description, Amount)
SELECT s.ItemID, s.RefNum, s.Quantity, CASE s.RevenueID WHEN 'CS' THEN 'KS' ELSE 'OM' END,
       IFNULL((SELECT m.ItemName FROM INVENTORY..tbInvMaster m WHERE m.ItemID = s.ItemID), ''), s.Amount
FROM INVENTORY..tbInvStockCard s WHERE s.RefNum = @RefNum AND s.Quantity > 0 ORDER BY s.StockCardID;
