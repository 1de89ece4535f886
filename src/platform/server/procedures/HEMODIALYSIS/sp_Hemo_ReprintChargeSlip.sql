-- params: @RefNum
-- The slip print table filled again with the drugs and supplies of an earlier slip.
DELETE FROM HEMODIALYSIS..tbHemoChargePrint;
INSERT INTO HEMODIALYSIS..tbHemoChargePrint (ItemID, RefNum, Quantity, RevenueID, Description, Amount)
SELECT s.ItemID, s.RefNum, s.Quantity, CASE s.RevenueID WHEN 'CS' THEN 'KS' ELSE 'OM' END,
       IFNULL((SELECT m.ItemName FROM INVENTORY..tbInvMaster m WHERE m.ItemID = s.ItemID), ''), s.Amount
FROM INVENTORY..tbInvStockCard s WHERE s.RefNum = @RefNum AND s.Quantity > 0 ORDER BY s.StockCardID;
