-- params: @HemoNum, @DateGiven, @Description, @Dosage, @Route, @EmployeeCode
-- One medication given during a dialysis; @DateGiven comes month first ("12/14/2026 09:15:00 AM").
INSERT INTO HEMODIALYSIS..tbHemoMedication (HemoNum, DateGiven, Description, Dosage, Route, EmployeeCode)
VALUES (@HemoNum, TODATETIME(@DateGiven), @Description, @Dosage, @Route, @EmployeeCode);
