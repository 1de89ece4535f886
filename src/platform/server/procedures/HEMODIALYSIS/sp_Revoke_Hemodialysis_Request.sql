-- params: @IDNum
-- The pending request of an admission is withdrawn by the unit.
UPDATE HEMODIALYSIS..tbHemoRequest
SET Revoked = 1, RevokedDate = GETDATE()
WHERE IDNum = @IDNum AND Processed = 0 AND Revoked = 0;
