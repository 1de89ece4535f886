-- params: @HospNum, @IDNum, @PatientName, @AssessDate, @ItemID, @Quantity, @RefNum, @Amount, @UserID, @RevenueID, @NetAmount, @DiscountType
-- One line of a cash assessment, waiting for the cashier. Amounts as plain number text; the date
-- month first. The discount is what the net amount leaves of the amount, for a line with a
-- discount type and a net amount (a doctor's fee, which the discount does not reach, comes with
-- none). The description is the item's own: the doctor's name for a fee ("MD"), else the drug or
-- supply, else the department's service.
INSERT INTO HEMODIALYSIS..tbHemoAssessment (HospNum, IDNum, PatientName, AssessDate, RevenueID, ItemID, Description,
                                            Quantity, Amount, Discount, DiscountType, RefNum, EmployeeCode, Status)
SELECT @HospNum, @IDNum, @PatientName, TODATETIME(@AssessDate), @RevenueID, @ItemID,
       CASE WHEN @RevenueID = 'MD'
            THEN (SELECT TRIM(d.LastName) || ' ,' || TRIM(d.FirstName) FROM BUILD_FILE..tbCoDoctor d
                  WHERE d.DoctorID = @ItemID)
            ELSE COALESCE((SELECT m.ItemName FROM INVENTORY..tbInvMaster m WHERE m.ItemID = @ItemID),
                          (SELECT o.OtherRevenue FROM BUILD_FILE..tbCoOtherRevenue o
                           WHERE o.OtherRevenueID = @ItemID AND o.OtherSectionID = @RevenueID)) END,
       CAST(@Quantity AS REAL), a.Amount,
       CASE WHEN IFNULL(@DiscountType, '') = '' OR IFNULL(a.Net, 0) <= 0 THEN 0 ELSE a.Amount - a.Net END,
       IFNULL(@DiscountType, ''), @RefNum, @UserID, 'A'
FROM (SELECT CAST(ROUND(CAST(@Amount AS REAL) * 100) AS INTEGER) AS Amount,
             CAST(ROUND(CAST(@NetAmount AS REAL) * 100) AS INTEGER) AS Net) a;
