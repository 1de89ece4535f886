-- params: @HospNum, @IDNum, @DiscountType, @DeptCode, @EntryKind, @Discount, @TransDate, @RefNum, @UserID
-- The discount total of a slip's lines (a negative total reverses one).
INSERT INTO STATION..tbNurseDiscountSummary (HospNum, IDNum, DiscountType, DeptCode, EntryKind, Discount, TransDate, RefNum,
                                            EmployeeCode)
VALUES (@HospNum, @IDNum, @DiscountType, @DeptCode, @EntryKind, CAST(ROUND(CAST(@Discount AS REAL) * 100) AS INTEGER),
        TODATETIME(@TransDate), @RefNum, @UserID);
