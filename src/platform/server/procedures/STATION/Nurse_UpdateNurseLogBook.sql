-- params: @HospNum, @IDNum, @ExamID, @DeptCode, @RequestKey, @Remarks, @CancelDate, @UserID
-- Cancels one pending request of the admission, named by its key. A request that a department
-- took up (or another workstation cancelled) since the station's list was read stays as it is:
-- the answer says whether this call cancelled it, and the request's status now.
UPDATE STATION..tbNurseLogBook
SET Status = 'C', CancelDate = TODATETIME(@CancelDate), CancelledBy = @UserID, CancelRemarks = @Remarks
WHERE LogBookID = @RequestKey AND IDNum = @IDNum AND ItemID = @ExamID AND RevenueID = @DeptCode AND Status = 'P';
SELECT changes() AS Cancelled,
       (SELECT l.Status FROM STATION..tbNurseLogBook l WHERE l.LogBookID = @RequestKey AND l.IDNum = @IDNum) AS Status;
