-- params: @IDNum, @UserID, @RequestNum, @Mode, @SendID
-- Mode "" gives the laboratory lines of the send, and its STAT lines, a new request number and
-- returns it as RequestNum. Mode "X" returns the reference number (the charge slip) that the
-- laboratory's charging gave the lines of @RequestNum, as ReferenceNum; no row before that.
UPDATE STATION..tbNurseCounter SET LastValue = LastValue + 1 WHERE CounterName = 'RequestNum' AND @Mode <> 'X';
UPDATE STATION..tbNurseLogBook
SET RequestNum = (SELECT printf('%09d', LastValue) FROM STATION..tbNurseCounter WHERE CounterName = 'RequestNum')
WHERE @Mode <> 'X' AND RevenueID = 'LB'
  AND LogBookID IN (SELECT LogBookID FROM STATION..vwNurseSendUncharged WHERE SendID = @SendID AND RequestedBy = @UserID);
UPDATE STATION..tbNurse_StatRequest
SET RequestNum = (SELECT printf('%09d', LastValue) FROM STATION..tbNurseCounter WHERE CounterName = 'RequestNum')
WHERE @Mode <> 'X' AND SendID = @SendID AND UserID = @UserID;
SELECT printf('%09d', LastValue) AS RequestNum, NULL AS ReferenceNum
FROM STATION..tbNurseCounter WHERE CounterName = 'RequestNum' AND @Mode <> 'X'
UNION ALL
SELECT * FROM (SELECT RequestNum, ReferenceNum FROM STATION..tbNurseLogBook
               WHERE @Mode = 'X' AND RequestNum = @RequestNum AND IDNum = @IDNum AND ReferenceNum IS NOT NULL
               LIMIT 1) AS numbers;
