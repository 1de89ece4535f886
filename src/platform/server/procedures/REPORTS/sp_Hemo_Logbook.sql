-- params: @DateFrom, @DateTo
-- Every request the unit sent to the departments in the period.
SELECT date(l.RequestDate) AS RequestDay,
       l.RequestDate,
       COALESCE(l.RequestNum, '') AS RequestNum,
       l.HospNum,
       l.IDNum,
       COALESCE((SELECT n.ShortName FROM PATIENT_DATA..vwPatientName n WHERE n.HospNum = l.HospNum), l.HospNum) AS PatientName,
       l.RevenueID,
       COALESCE(l.Description, l.ItemID) AS Description,
       l.Quantity,
       CASE l.Status WHEN 'P' THEN 'Pending' WHEN 'X' THEN 'Processed' WHEN 'R' THEN 'Resulted'
                     WHEN 'C' THEN 'Cancelled' ELSE l.Status END AS Status,
       CASE WHEN l.Stat = 'Y' THEN 'STAT' ELSE '' END AS Priority,
       COALESCE(l.RequestedBy, '') AS RequestedBy
FROM STATION..tbNurseLogBook l
WHERE COALESCE(l.RequestingDept, 'DI') = 'DI'
  AND l.RequestDate >= TODATETIME(@DateFrom)
  AND l.RequestDate < datetime(TODATETIME(@DateTo), '+1 day')
ORDER BY l.RequestDate, l.LogBookID;
