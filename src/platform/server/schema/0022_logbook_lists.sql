-- Who gave a request its result, beside who processed it: the station's request lists show both.
ALTER TABLE STATION..tbNurseLogBook ADD COLUMN ResultBy TEXT COLLATE NOCASE;

-- The log book as the station's lists and reports show it: the item's description (its code when
-- it has none), the patient's names, the state and priority in words, and the names of the
-- employees who requested, processed and resulted it (the code of one the hospital does not know).
CREATE VIEW STATION..vwNurseLogBook AS
SELECT l.*,
       COALESCE(l.Description, l.ItemID) AS ItemText,
       COALESCE((SELECT n.PatientName FROM PATIENT_DATA..vwPatientName n WHERE n.HospNum = l.HospNum), l.HospNum) AS PatientName,
       COALESCE((SELECT n.ShortName FROM PATIENT_DATA..vwPatientName n WHERE n.HospNum = l.HospNum), l.HospNum) AS ShortName,
       CASE l.Status WHEN 'P' THEN 'Pending' WHEN 'X' THEN 'Processed' WHEN 'R' THEN 'Resulted'
                     WHEN 'C' THEN 'Cancelled' ELSE l.Status END AS StatusText,
       CASE WHEN l.Stat = 'Y' THEN 'STAT' ELSE '' END AS Priority,
       COALESCE((SELECT e.Lastname || ', ' || e.Firstname FROM Password..tbPasswordMain e WHERE e.EmployeeID = l.RequestedBy),
                l.RequestedBy) AS RequestedByName,
       COALESCE((SELECT e.Lastname || ', ' || e.Firstname FROM Password..tbPasswordMain e WHERE e.EmployeeID = l.ProcessedBy),
                l.ProcessedBy) AS ProcessedByName,
       COALESCE((SELECT e.Lastname || ', ' || e.Firstname FROM Password..tbPasswordMain e WHERE e.EmployeeID = l.ResultBy),
                l.ResultBy) AS ResultByName
FROM STATION..tbNurseLogBook l;
