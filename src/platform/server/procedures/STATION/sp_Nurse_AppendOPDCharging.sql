-- params: @HospNum, @IDNum, @ItemID, @Amount, @Quantity, @TransDate, @RevenueID, @Status, @UserID, @Description, @PatientType, @EntryKind, @RoomID, @RequestingDept, @Remarks, @RefNum, @ARCode, @NetAmount, @DiscountType
-- An out-patient's charge line with its discount: the net amount the patient pays, the rest of the
-- amount taken off under the discount type.
INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, NetAmount, Discount,
                                   DiscountType, TransDate, RevenueID, ChargeKind, EntryKind, PatientType, RoomID,
                                   RequestingDept, RefNum, ARCode, Remarks, EmployeeCode)
VALUES (@HospNum, @IDNum, @ItemID, @Description, CAST(@Quantity AS REAL), CAST(ROUND(CAST(@Amount AS REAL) * 100) AS INTEGER),
        CAST(ROUND(CAST(@NetAmount AS REAL) * 100) AS INTEGER),
        CAST(ROUND(CAST(@Amount AS REAL) * 100) AS INTEGER) - CAST(ROUND(CAST(@NetAmount AS REAL) * 100) AS INTEGER),
        IFNULL(@DiscountType, ''), TODATETIME(@TransDate), @RevenueID, @Status, @EntryKind, @PatientType, @RoomID,
        @RequestingDept, @RefNum, @ARCode, @Remarks, @UserID);
