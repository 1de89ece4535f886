-- params: @IDNum, @LineKey, @UserID = NULL
-- Revokes one line of a cash assessment not yet revoked.
UPDATE HEMODIALYSIS..tbHemoAssessment SET Status = 'R', RevokedBy = @UserID, RevokedDate = GETDATE()
WHERE IDNum = @IDNum AND LineKey = @LineKey AND Status = 'A';
