-- params: @IDNum, @ItemID, @RefNum, @RevenueID
-- What is left of a posted line after its reversals: its charging rows, or for a drug ("OM") or a
-- supply ("KS") its stock-card movements. No row when the slip holds no such line.
SELECT RTRIM(RTRIM(printf('%.2f', SUM(Amount) / 100.0), '0'), '.') AS Amount FROM (
    SELECT c.Amount FROM BILLING..tbBillCharge c
    WHERE c.IDNum = @IDNum AND c.ItemID = @ItemID AND c.RefNum = @RefNum AND c.RevenueID = @RevenueID
      AND @RevenueID NOT IN ('OM', 'KS')
    UNION ALL
    SELECT s.Amount FROM INVENTORY..tbInvStockCard s
    WHERE s.IDNum = @IDNum AND s.ItemID = @ItemID AND s.RefNum = @RefNum AND @RevenueID IN ('OM', 'KS')
) AS charges HAVING COUNT(*) > 0;
