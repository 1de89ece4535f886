-- params: @IDNum, @ExamID, @DeptCode
-- The same exam processed for the admission on the server's current day.
SELECT MDYTIME(ProcessDate) AS ProcessDate FROM STATION..tbNurseLogBook
WHERE IDNum = @IDNum AND ItemID = @ExamID AND RevenueID = @DeptCode AND Status IN ('X', 'R')
  AND ProcessDate >= (SELECT date(GETDATE())) AND ProcessDate < (SELECT date(GETDATE(), '+1 day'))
ORDER BY ProcessDate DESC LIMIT 1;
