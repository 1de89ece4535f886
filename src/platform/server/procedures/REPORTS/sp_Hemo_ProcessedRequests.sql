-- params: @DateFrom, @DateTo, @DeptCode
-- The requests a station sent that the departments processed in the period, by the day they were
-- processed.
SELECT date(l.ProcessDate) AS ProcessDay,
       l.ProcessDate,
       COALESCE(l.RequestNum, '') AS RequestNum,
       l.HospNum,
       l.IDNum,
       COALESCE((SELECT n.ShortName FROM PATIENT_DATA..vwPatientName n WHERE n.HospNum = l.HospNum), l.HospNum) AS PatientName,
       l.RevenueID,
       COALESCE(l.Description, l.ItemID) AS Description,
       l.Quantity,
       l.RequestDate,
       COALESCE((SELECT e.Lastname || ', ' || e.Firstname FROM Password..tbPasswordMain e WHERE e.EmployeeID = l.ProcessedBy),
                l.ProcessedBy, '') AS ProcessedBy,
       CASE l.Status WHEN 'R' THEN 'Resulted' ELSE 'Processed' END AS Status
FROM STATION..tbNurseLogBook l
WHERE COALESCE(l.RequestingDept, @DeptCode) = @DeptCode
  AND l.Status IN ('X', 'R')
  AND l.ProcessDate >= TODATETIME(@DateFrom)
  AND l.ProcessDate < datetime(TODATETIME(@DateTo), '+1 day')
ORDER BY l.ProcessDate, l.LogBookID;
