-- params: @IDNum, @EmployeeCode
-- The pending request of an admission has been registered: processed by that user, now.
UPDATE HEMODIALYSIS..tbHemoRequest
SET Processed = 1, ProcessedBy = @EmployeeCode, ProcessedDate = GETDATE()
WHERE IDNum = @IDNum AND Processed = 0 AND Revoked = 0;
