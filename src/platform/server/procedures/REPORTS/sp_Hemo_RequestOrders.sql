-- params: @IDNum
-- Every request and order the stations sent for an admission, by department, with where each
-- stands now.
SELECT COALESCE((SELECT n.PatientName FROM PATIENT_DATA..vwPatientName n WHERE n.HospNum = l.HospNum), l.HospNum) AS PatientName,
       l.RevenueID,
       l.RequestDate,
       COALESCE(l.RequestNum, '') AS RequestNum,
       l.ItemID,
       COALESCE(l.Description, l.ItemID) AS Description,
       l.Quantity,
       CASE WHEN l.Stat = 'Y' THEN 'STAT' ELSE '' END AS Priority,
       CASE l.Status WHEN 'P' THEN 'Pending' WHEN 'X' THEN 'Processed' WHEN 'R' THEN 'Resulted'
                     WHEN 'C' THEN 'Cancelled' ELSE l.Status END AS Status,
       COALESCE((SELECT e.Lastname || ', ' || e.Firstname FROM Password..tbPasswordMain e WHERE e.EmployeeID = l.RequestedBy),
                l.RequestedBy, '') AS RequestedBy,
       l.ProcessDate,
       COALESCE(l.Remarks, '') AS Remarks
FROM STATION..tbNurseLogBook l
WHERE l.IDNum = @IDNum
ORDER BY l.RevenueID, l.RequestDate, l.LogBookID;
