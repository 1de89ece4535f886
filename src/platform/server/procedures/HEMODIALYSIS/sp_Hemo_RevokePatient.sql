-- params: @HospNum, @IDNum
-- Revokes a registration; it keeps its row and numbers, and the status it had, for a recall.
UPDATE HEMODIALYSIS..tbHemoMaster
SET PreviousStatus = OPDStatus, OPDStatus = 'R', DateRevoked = GETDATE()
WHERE HospNum = @HospNum AND IDNum = @IDNum AND OPDStatus <> 'R';
