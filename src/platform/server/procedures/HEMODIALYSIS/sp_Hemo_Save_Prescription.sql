-- params: @HemoNum, @Prescription, @EmployeeCode
-- The physician orders of one dialysis, one text: a later save replaces the earlier one.
INSERT OR REPLACE INTO HEMODIALYSIS..tbHemoPrescription (HemoNum, Prescription, EmployeeCode, DateEntered)
VALUES (@HemoNum, @Prescription, @EmployeeCode, GETDATE());
