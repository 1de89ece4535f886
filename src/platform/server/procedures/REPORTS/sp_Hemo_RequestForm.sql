-- params: @IDNum
-- The pending hemodialysis requests of one admission, with the patient (from the master index, else the
-- unit's cash patients, the age his age on the day of the request) and the ward.
SELECT r.RequestDate,
       r.DateSent,
       r.HospNum,
       r.IDNum,
       COALESCE((SELECT n.PatientName FROM PATIENT_DATA..vwPatientName n WHERE n.HospNum = r.HospNum),
                r.HospNum) AS PatientName,
       COALESCE(AGEON(COALESCE(m.BirthDate, c.BirthDate), r.RequestDate, COALESCE(m.Age, c.Age)), '') AS Age,
       COALESCE(m.Sex, c.Sex, '') AS Sex,
       COALESCE(s.Station, r.StationID, '') AS Station,
       COALESCE(r.RoomID, '') AS RoomID,
       COALESCE('DR. ' || d.FirstName || ' ' || d.LastName, r.DoctorID, '') AS Doctor,
       CASE r.PatientType WHEN 'I' THEN 'In-Patient' ELSE 'Out-Patient' END AS PatientType,
       r.AccountKind,
       COALESCE(r.RequestedBy, '') AS RequestedBy,
       COALESCE(r.Remarks, '') AS Remarks
FROM HEMODIALYSIS..tbHemoRequest r
LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = r.HospNum
LEFT JOIN HEMODIALYSIS..tbHemoCashPatient c ON c.HospNum = r.HospNum AND m.HospNum IS NULL
LEFT JOIN BUILD_FILE..tbCoStation s ON s.StationID = r.StationID
LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = r.DoctorID
WHERE r.IDNum = @IDNum
  AND r.Processed = 0
  AND r.Revoked = 0
ORDER BY r.RequestDate;
