-- params: @IDNum, @ExamID, @DeptCode
-- The latest request of the same exam for the admission that the department has not yet taken up.
SELECT MDYTIME(RequestDate) AS Requestdate FROM STATION..tbNurseLogBook
WHERE IDNum = @IDNum AND ItemID = @ExamID AND RevenueID = @DeptCode AND Status = 'P'
ORDER BY RequestDate DESC LIMIT 1;
