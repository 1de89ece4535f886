-- params: @DateFrom, @DateTo, @DeptCode
-- The requests a station sent that the departments processed in the period, by the day they were
-- processed.
SELECT date(v.ProcessDate) AS ProcessDay, v.ProcessDate, COALESCE(v.RequestNum, '') AS RequestNum,
       v.HospNum, v.IDNum, v.ShortName AS PatientName, v.RevenueID, v.ItemText AS Description, v.Quantity,
       v.RequestDate, COALESCE(v.ProcessedByName, '') AS ProcessedBy, v.StatusText AS Status
FROM STATION..vwNurseLogBook v
WHERE COALESCE(v.RequestingDept, @DeptCode) = @DeptCode
  AND v.Status IN ('X', 'R')
  AND v.ProcessDate >= TODATETIME(@DateFrom)
  AND v.ProcessDate < datetime(TODATETIME(@DateTo), '+1 day')
ORDER BY v.ProcessDate, v.LogBookID;
