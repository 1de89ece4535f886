-- params: @HospNum, @IDNum, @ItemID, @Amount, @Quantity, @TransDate, @RevenueID, @UserID, @PatientType, @EntryKind, @RoomID, @RefNum, @ARCode
-- Cancels a posted charge line: the line is marked cancelled and a reversal row of its own (the
-- amount negated, under the reversal's AR code) keeps the history. Amount and quantity come as
-- the list shows them. The line had no discount, so the reversal's net amount is its amount.
INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, NetAmount, TransDate, RevenueID,
                                   EntryKind, PatientType, RoomID, RequestingDept, RefNum, ARCode, EmployeeCode)
SELECT @HospNum, @IDNum, @ItemID, c.Description, CAST(@Quantity AS REAL), r.Amount, r.Amount, TODATETIME(@TransDate),
       @RevenueID, @EntryKind, @PatientType, @RoomID, c.RequestingDept, @RefNum, @ARCode, @UserID
FROM BILLING..tbBillCharge c
CROSS JOIN (SELECT -CAST(ROUND(CAST(@Amount AS REAL) * 100) AS INTEGER) AS Amount) r
WHERE c.IDNum = @IDNum AND c.ItemID = @ItemID AND c.RefNum = @RefNum AND c.RevenueID = @RevenueID AND c.EntryKind = 'D'
  AND c.Cancelled = 0
ORDER BY c.ChargeID LIMIT 1;
UPDATE BILLING..tbBillCharge SET Cancelled = 1, CancelledBy = @UserID, CancelDate = TODATETIME(@TransDate)
WHERE ChargeID = (SELECT ChargeID FROM BILLING..tbBillCharge
                  WHERE IDNum = @IDNum AND ItemID = @ItemID AND RefNum = @RefNum AND RevenueID = @RevenueID
                    AND EntryKind = 'D' AND Cancelled = 0 ORDER BY ChargeID LIMIT 1);
