-- params: @HospNum, @IDNum, @Status
-- Gives a revoked registration the status of the window that recalls it ("H" or "C").
UPDATE HEMODIALYSIS..tbHemoMaster
SET OPDStatus = @Status, PreviousStatus = NULL, DateRevoked = NULL
WHERE HospNum = @HospNum AND IDNum = @IDNum AND OPDStatus = 'R';
