-- params: @RefNum
-- The print rows of an earlier slip filled again with its drugs and supplies that stand (a
-- cancelled one left out, as the slip leaves it out), at their full amounts as posted; the rows
-- of other slips, another workstation's among them, are left as they are.
DELETE FROM HEMODIALYSIS..tbHemoChargePrint WHERE RefNum = @RefNum;
INSERT INTO HEMODIALYSIS..tbHemoChargePrint (ItemID, RefNum, Quantity, RevenueID, Description, Amount)
SELECT b.ItemID, b.RefNum, b.Quantity, b.RevenueID, b.Description, b.Amount
FROM BILLING..tbBillCharge b
WHERE b.RefNum = @RefNum AND b.StockCardID IS NOT NULL AND b.EntryKind = 'D' AND b.Cancelled = 0
ORDER BY b.ChargeID;
