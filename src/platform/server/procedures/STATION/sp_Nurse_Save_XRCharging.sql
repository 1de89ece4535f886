-- params: @IDNum, @UserID, @SendID
-- Charges the x-ray lines of a send on one new charge slip.
UPDATE STATION..tbNurseCounter SET LastValue = LastValue + 1 WHERE CounterName = 'ReferenceNum';
INSERT INTO STATION..tbNurse_DepartmentCharging (UserID, SendID, IDNum, RevenueID, ItemID, Amount, RequestNum, LogBookID, ChargeSlip)
SELECT @UserID, SendID, IDNum, RevenueID, ItemID, CAST(ROUND(IFNULL(Amount, 0) * Quantity) AS INTEGER), RequestNum, LogBookID,
       (SELECT printf('%09d', LastValue) FROM STATION..tbNurseCounter WHERE CounterName = 'ReferenceNum')
FROM STATION..vwNurseSendUncharged
WHERE SendID = @SendID AND TRIM(IDNum) = @IDNum AND RequestedBy = @UserID AND RevenueID = 'XR' ORDER BY LogBookID;
