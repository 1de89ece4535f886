-- params: @IDNum, @RefNum, @RevenueID, @ItemID
-- The company payments saved for a charge line and not yet cancelled, in their order.
SELECT p.CompanyID, p.RequestNum, p.AccountNum FROM BILLING..tbPDAFPayment p
WHERE p.IDNum = @IDNum AND p.RefNum = @RefNum AND p.RevenueID = @RevenueID AND p.ItemID = @ItemID AND p.Amount > 0
  AND NOT EXISTS (SELECT 1 FROM BILLING..tbPDAFPayment r
                  WHERE r.IDNum = p.IDNum AND r.RefNum = p.RefNum AND r.RevenueID = p.RevenueID AND r.ItemID = p.ItemID
                    AND r.SeqNum = p.SeqNum AND r.Amount < 0)
ORDER BY p.PaymentID;
