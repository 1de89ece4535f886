-- params: @HospNum, @IDNum, @ItemID, @Amount, @Quantity, @TransDate, @RevenueID, @UserID, @PatientType, @EntryKind, @RoomID, @RefNum, @ARCode, @NetAmount, @DiscountType
-- Cancels an out-patient's discounted charge line: the line is marked cancelled and a reversal row
-- carries the amount negated with the negated net amount (sent negated) and the discount between.
INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, NetAmount, Discount, DiscountType,
                                   TransDate, RevenueID, EntryKind, PatientType, RoomID, RequestingDept, RefNum, ARCode,
                                   EmployeeCode)
SELECT @HospNum, @IDNum, @ItemID, c.Description, CAST(@Quantity AS REAL), -CAST(ROUND(CAST(@Amount AS REAL) * 100) AS INTEGER),
       CAST(ROUND(CAST(@NetAmount AS REAL) * 100) AS INTEGER),
       -CAST(ROUND(CAST(@Amount AS REAL) * 100) AS INTEGER) - CAST(ROUND(CAST(@NetAmount AS REAL) * 100) AS INTEGER),
       IFNULL(@DiscountType, ''), TODATETIME(@TransDate), @RevenueID, @EntryKind, @PatientType, @RoomID, c.RequestingDept,
       @RefNum, @ARCode, @UserID
FROM BILLING..tbBillCharge c
WHERE c.IDNum = @IDNum AND c.ItemID = @ItemID AND c.RefNum = @RefNum AND c.RevenueID = @RevenueID AND c.EntryKind = 'D'
  AND c.Cancelled = 0
ORDER BY c.ChargeID LIMIT 1;
UPDATE BILLING..tbBillCharge SET Cancelled = 1, CancelledBy = @UserID, CancelDate = TODATETIME(@TransDate)
WHERE ChargeID = (SELECT ChargeID FROM BILLING..tbBillCharge
                  WHERE IDNum = @IDNum AND ItemID = @ItemID AND RefNum = @RefNum AND RevenueID = @RevenueID
                    AND EntryKind = 'D' AND Cancelled = 0 ORDER BY ChargeID LIMIT 1);
