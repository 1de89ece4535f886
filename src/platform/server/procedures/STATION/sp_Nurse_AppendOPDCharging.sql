-- params: @HospNum, @IDNum, @ItemID, @Amount, @Quantity, @TransDate, @RevenueID, @Status, @UserID, @Description, @PatientType, @EntryKind, @RoomID, @RequestingDept, @Remarks, @RefNum, @ARCode, @NetAmount, @DiscountType
-- An out-patient's charge line with its discount: the net amount the patient pays, the rest of the
-- amount taken off under the discount type. A line that comes without a net amount (a doctor's
-- fee, which the discount does not reach, sends 0) has no discount: its net amount is its amount,
-- as a drug's or supply's stock card movement takes it.
INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, NetAmount, Discount,
                                   DiscountType, TransDate, RevenueID, ChargeKind, EntryKind, PatientType, RoomID,
                                   RequestingDept, RefNum, ARCode, Remarks, EmployeeCode)
SELECT @HospNum, @IDNum, @ItemID, @Description, CAST(@Quantity AS REAL), l.Amount, l.Net, l.Amount - l.Net,
       IFNULL(@DiscountType, ''), TODATETIME(@TransDate), @RevenueID, @Status, @EntryKind, @PatientType, @RoomID,
       @RequestingDept, @RefNum, @ARCode, @Remarks, @UserID
FROM (SELECT a.Amount, CASE WHEN a.Net > 0 THEN a.Net ELSE a.Amount END AS Net
      FROM (SELECT CAST(ROUND(CAST(@Amount AS REAL) * 100) AS INTEGER) AS Amount,
                   CAST(ROUND(CAST(@NetAmount AS REAL) * 100) AS INTEGER) AS Net) a) l;
