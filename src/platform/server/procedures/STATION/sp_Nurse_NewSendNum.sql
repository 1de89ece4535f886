-- params: @UserID, @IDNum
-- Numbers a send of the orders grid as it begins, inside its transaction, and marks where its
-- log-book lines will start.
INSERT INTO STATION..tbNurseSend (UserID, IDNum, FirstLogBookID, SendDate)
VALUES (@UserID, @IDNum, (SELECT IFNULL(MAX(LogBookID), 0) + 1 FROM STATION..tbNurseLogBook), GETDATE());
SELECT MAX(SendID) AS SendID FROM STATION..tbNurseSend WHERE UserID = @UserID;
