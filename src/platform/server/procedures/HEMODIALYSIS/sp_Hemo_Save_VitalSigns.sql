-- params: @HemoNum, @IDNum, @DateTaken, @BP, @PR, @BFR, @VP, @UFR, @UFT, @Remarks
-- One reading taken during a run; @DateTaken comes month first ("12/14/2026 09:15:00 AM") and is
-- kept in the server's sortable form so the list reads in the order the readings were taken.
INSERT INTO HEMODIALYSIS..tbHemoVitalSigns (HemoNum, IDNum, DateTaken, BP, PR, BFR, VP, UFR, UFT, Remarks)
VALUES (@HemoNum, @IDNum, TODATETIME(@DateTaken), @BP, @PR, @BFR, @VP, @UFR, @UFT, @Remarks);
