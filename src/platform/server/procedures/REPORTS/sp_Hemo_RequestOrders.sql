-- params: @IDNum
-- Every request and order the stations sent for an admission, by department, with where each
-- stands now.
SELECT v.PatientName, v.RevenueID, v.RequestDate, COALESCE(v.RequestNum, '') AS RequestNum, v.ItemID,
       v.ItemText AS Description, v.Quantity, v.Priority, v.StatusText AS Status,
       COALESCE(v.RequestedByName, '') AS RequestedBy, v.ProcessDate, COALESCE(v.Remarks, '') AS Remarks
FROM STATION..vwNurseLogBook v
WHERE v.IDNum = @IDNum
ORDER BY v.RevenueID, v.RequestDate, v.LogBookID;
