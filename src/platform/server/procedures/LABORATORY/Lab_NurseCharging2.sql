-- params: @IDNum, @SendID
-- Charges the laboratory lines of a send that got a request number, on one new charge slip
-- (the reference number), and gives the send's STAT lines that number.
UPDATE STATION..tbNurseCounter SET LastValue = LastValue + 1 WHERE CounterName = 'ReferenceNum';
INSERT INTO STATION..tbNurse_DepartmentCharging (UserID, SendID, IDNum, RevenueID, ItemID, Amount, RequestNum, LogBookID, ChargeSlip)
SELECT RequestedBy, SendID, IDNum, RevenueID, ItemID, CAST(ROUND(IFNULL(Amount, 0) * Quantity) AS INTEGER), RequestNum, LogBookID,
       (SELECT printf('%09d', LastValue) FROM STATION..tbNurseCounter WHERE CounterName = 'ReferenceNum')
FROM STATION..vwNurseSendUncharged
WHERE SendID = @SendID AND TRIM(IDNum) = @IDNum AND RevenueID = 'LB' AND RequestNum IS NOT NULL
ORDER BY LogBookID;
UPDATE STATION..tbNurseLogBook SET ReferenceNum = ChargeSlip
WHERE LogBookID IN (SELECT LogBookID FROM STATION..tbNurse_DepartmentCharging WHERE SendID = @SendID AND RevenueID = 'LB');
UPDATE STATION..tbNurse_StatRequest
SET ReferenceNum = (SELECT printf('%09d', LastValue) FROM STATION..tbNurseCounter WHERE CounterName = 'ReferenceNum')
WHERE SendID = @SendID;
