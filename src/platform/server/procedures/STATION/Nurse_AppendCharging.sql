-- params: @HospNum, @IDNum, @ItemID, @Amount, @Quantity, @TransDate, @RevenueID, @Status, @UserID, @Description, @PatientType, @EntryKind, @RoomID, @RequestingDept, @Remarks, @RefNum, @ARCode
-- A charge line a station posts for a patient: amount and quantity as plain number text, the date
-- month first. No discount reaches it, so its net amount is its whole amount: a sum of net amounts
-- is what the patient owes.
INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, NetAmount, TransDate,
                                   RevenueID, ChargeKind, EntryKind, PatientType, RoomID, RequestingDept, RefNum, ARCode,
                                   Remarks, EmployeeCode)
SELECT @HospNum, @IDNum, @ItemID, @Description, CAST(@Quantity AS REAL), l.Amount, l.Amount, TODATETIME(@TransDate),
       @RevenueID, @Status, @EntryKind, @PatientType, @RoomID, @RequestingDept, @RefNum, @ARCode, @Remarks, @UserID
FROM (SELECT CAST(ROUND(CAST(@Amount AS REAL) * 100) AS INTEGER) AS Amount) l;
