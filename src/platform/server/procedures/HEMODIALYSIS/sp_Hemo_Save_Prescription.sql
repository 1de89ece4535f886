-- params: @HemoNum, @Prescription, @EmployeeCode
-- The physician orders of one dialysis, one text: a later save replaces the earlier one.
INSERT INTO HEMODIALYSIS..tbHemoPrescription (HemoNum, Prescription, EmployeeCode, DateEntered)
VALUES (@HemoNum, @Prescription, @EmployeeCode, GETDATE())
ON CONFLICT (HemoNum) DO UPDATE SET Prescription = excluded.Prescription, EmployeeCode = excluded.EmployeeCode, DateEntered = excluded.DateEntered;
