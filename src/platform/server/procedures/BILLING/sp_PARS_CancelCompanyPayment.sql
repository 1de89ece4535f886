-- params: @IDNum, @HospNum, @CompanyID, @Amount, @RefNum, @DrCr, @RevenueID, @RequestNum, @UserID, @ItemID
-- Cancels the company payments of a charge line. A line may have been paid out of several
-- allocations; each payment not yet cancelled is reversed on its own allocation, so no allocation
-- gets back more than it paid, whatever @Amount says.
UPDATE BILLING..tbPDAFAllocation
SET UtilizedFund = UtilizedFund - (SELECT SUM(p.Amount) FROM BILLING..tbPDAFPayment p
                                   WHERE p.IDNum = @IDNum AND p.RefNum = @RefNum AND p.RevenueID = @RevenueID
                                     AND p.ItemID = @ItemID AND p.AccountNum = BILLING..tbPDAFAllocation.AccountNum
                                     AND p.SeqNum = BILLING..tbPDAFAllocation.SeqNum AND p.Amount > 0
                                     AND NOT EXISTS (SELECT 1 FROM BILLING..tbPDAFPayment r
                                                     WHERE r.IDNum = p.IDNum AND r.RefNum = p.RefNum
                                                       AND r.RevenueID = p.RevenueID AND r.ItemID = p.ItemID
                                                       AND r.SeqNum = p.SeqNum AND r.Amount < 0))
WHERE HospNum = @HospNum AND EXISTS (
    SELECT 1 FROM BILLING..tbPDAFPayment p
    WHERE p.IDNum = @IDNum AND p.RefNum = @RefNum AND p.RevenueID = @RevenueID AND p.ItemID = @ItemID
      AND p.AccountNum = BILLING..tbPDAFAllocation.AccountNum AND p.SeqNum = BILLING..tbPDAFAllocation.SeqNum AND p.Amount > 0
      AND NOT EXISTS (SELECT 1 FROM BILLING..tbPDAFPayment r
                      WHERE r.IDNum = p.IDNum AND r.RefNum = p.RefNum AND r.RevenueID = p.RevenueID
                        AND r.ItemID = p.ItemID AND r.SeqNum = p.SeqNum AND r.Amount < 0));
INSERT INTO BILLING..tbPDAFPayment (IDNum, HospNum, AccountNum, CompanyID, Amount, RefNum, DrCr, RevenueID, SeqNum,
                                    RequestNum, ItemID, UserID, PaymentDate)
SELECT p.IDNum, p.HospNum, p.AccountNum, p.CompanyID, -p.Amount, p.RefNum, @DrCr, p.RevenueID, p.SeqNum, @RequestNum,
       p.ItemID, @UserID, GETDATE()
FROM BILLING..tbPDAFPayment p
WHERE p.IDNum = @IDNum AND p.RefNum = @RefNum AND p.RevenueID = @RevenueID AND p.ItemID = @ItemID AND p.Amount > 0
  AND NOT EXISTS (SELECT 1 FROM BILLING..tbPDAFPayment r
                  WHERE r.IDNum = p.IDNum AND r.RefNum = p.RefNum AND r.RevenueID = p.RevenueID AND r.ItemID = p.ItemID
                    AND r.SeqNum = p.SeqNum AND r.Amount < 0)
ORDER BY p.PaymentID;
