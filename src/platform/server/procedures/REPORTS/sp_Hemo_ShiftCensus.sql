-- params: @DateFrom, @DateTo, @Shift
-- The census of one shift, by the time of day each registration was made: "1" 6:00 am to noon,
-- "2" noon to 5:30 pm, "3" 5:30 pm to 11:00 pm, "4" 11:00 pm to 6:00 am.
-- Each patient's age is his age on the day of the registration listed.
SELECT date(h.AdmDate) AS RegDay,
       h.AdmDate AS RegTime,
       h.HemoNum,
       h.HospNum,
       h.IDNum,
       COALESCE((SELECT n.PatientName FROM PATIENT_DATA..vwPatientName n WHERE n.HospNum = h.HospNum), '') AS PatientName,
       COALESCE(AGEON(COALESCE(m.BirthDate, c.BirthDate), h.AdmDate, COALESCE(m.Age, c.Age)), '') AS Age,
       COALESCE(m.Sex, c.Sex, '') AS Sex,
       CASE h.PatientType WHEN 'I' THEN 'In' WHEN 'O' THEN 'Out' ELSE COALESCE(h.PatientType, '') END AS PatientType,
       CASE h.OPDStatus WHEN 'H' THEN 'Charge' WHEN 'C' THEN 'Cash' ELSE h.OPDStatus END AS Status,
       CASE h.TypeOfPatient WHEN 'N' THEN 'New' WHEN 'O' THEN 'Old' ELSE COALESCE(h.TypeOfPatient, '') END AS OldNew,
       CASE h.Classification WHEN 'P' THEN 'Pay' WHEN 'S' THEN 'Service' ELSE h.Classification END AS Class
FROM HEMODIALYSIS..tbHemoMaster h
LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = h.HospNum
LEFT JOIN HEMODIALYSIS..tbHemoCashPatient c ON c.HospNum = h.HospNum AND m.HospNum IS NULL
WHERE h.AdmDate >= TODATETIME(@DateFrom)
  AND h.AdmDate < datetime(TODATETIME(@DateTo), '+1 day')
  AND h.OPDStatus <> 'R'
  AND CASE
        WHEN time(h.AdmDate) >= '06:00:00' AND time(h.AdmDate) < '12:00:00' THEN '1'
        WHEN time(h.AdmDate) >= '12:00:00' AND time(h.AdmDate) < '17:30:00' THEN '2'
        WHEN time(h.AdmDate) >= '17:30:00' AND time(h.AdmDate) < '23:00:00' THEN '3'
        ELSE '4'
      END = @Shift
ORDER BY h.AdmDate, h.HemoNum;
