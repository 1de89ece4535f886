-- params: @DateFrom, @DateTo
-- The unit's registrations from the first day to the end of the last, revoked ones left out.
-- Each patient's age is his age on the day of the registration listed.
-- The name is the master file's, else the unit's cash master's when the master file lacks the
-- patient (as the patients' names view gives it), read from the two rows already joined: looked up
-- again through the view for each row, it was half the server's time (10,700 rows: 145 ms of 300).
SELECT date(h.AdmDate) AS RegDay,
       h.AdmDate AS RegTime,
       h.HemoNum,
       h.HospNum,
       h.IDNum,
       COALESCE(CASE WHEN m.HospNum IS NOT NULL THEN m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName
                     ELSE c.LastName || ', ' || c.FirstName || ' ' || c.MiddleName END, '') AS PatientName,
       COALESCE(AGEON(COALESCE(m.BirthDate, c.BirthDate), h.AdmDate, COALESCE(m.Age, c.Age)), '') AS Age,
       COALESCE(m.Sex, c.Sex, '') AS Sex,
       CASE h.PatientType WHEN 'I' THEN 'In' WHEN 'O' THEN 'Out' ELSE COALESCE(h.PatientType, '') END AS PatientType,
       CASE h.OPDStatus WHEN 'H' THEN 'Charge' WHEN 'C' THEN 'Cash' ELSE h.OPDStatus END AS Status,
       CASE h.TypeOfPatient WHEN 'N' THEN 'New' WHEN 'O' THEN 'Old' ELSE COALESCE(h.TypeOfPatient, '') END AS OldNew,
       CASE h.Classification WHEN 'P' THEN 'Pay' WHEN 'S' THEN 'Service' ELSE h.Classification END AS Class,
       COALESCE(h.Complaints, '') AS Complaints
FROM HEMODIALYSIS..tbHemoMaster h
LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = h.HospNum
LEFT JOIN HEMODIALYSIS..tbHemoCashPatient c ON c.HospNum = h.HospNum AND m.HospNum IS NULL
WHERE h.AdmDate >= TODATETIME(@DateFrom)
  AND h.AdmDate < datetime(TODATETIME(@DateTo), '+1 day')
  AND h.OPDStatus <> 'R'
ORDER BY h.AdmDate, h.HemoNum;
