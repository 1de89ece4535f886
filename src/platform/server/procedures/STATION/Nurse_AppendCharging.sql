-- params: @HospNum, @IDNum, @ItemID, @Amount, @Quantity, @TransDate, @RevenueID, @Status, @UserID, @Description, @PatientType, @EntryKind, @RoomID, @RequestingDept, @Remarks, @RefNum, @ARCode
-- A charge line a station posts for a patient: amount and quantity as plain number text, the date
-- month first.
INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, TransDate, RevenueID,
                                   ChargeKind, EntryKind, PatientType, RoomID, RequestingDept, RefNum, ARCode, Remarks,
                                   EmployeeCode)
VALUES (@HospNum, @IDNum, @ItemID, @Description, CAST(@Quantity AS REAL), CAST(ROUND(CAST(@Amount AS REAL) * 100) AS INTEGER),
        TODATETIME(@TransDate), @RevenueID, @Status, @EntryKind, @PatientType, @RoomID, @RequestingDept, @RefNum, @ARCode,
        @Remarks, @UserID);
