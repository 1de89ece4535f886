-- The unit's registrations as the patient lists show them: the patient's name (vwPatientName) and
-- last name to search by, the confinement's or visit's dates in the month-first form, and the room
-- (an in-patient's, else "OPD").
CREATE VIEW HEMODIALYSIS..vwHemoRegistration AS
SELECT h.HospNum, h.IDNum, h.HemoNum, h.AdmDate AS RegisteredAt, h.PatientType, h.OPDStatus, h.Classification,
       COALESCE(m.LastName, c.LastName, '') AS LastName,
       COALESCE((SELECT n.PatientName FROM PATIENT_DATA..vwPatientName n WHERE n.HospNum = h.HospNum), '') AS PatientName,
       MDYTIME(COALESCE(a.AdmDate, o.AdmDate, h.AdmDate)) AS AdmissionDate,
       MDYTIME(COALESCE(a.DcrDate, o.DcrDate)) AS DischargedDate,
       MDYTIME(COALESCE(a.BillingDate, o.BillingDate)) AS BillingDate,
       CASE WHEN h.PatientType = 'I' THEN a.RoomID ELSE 'OPD' END AS RoomID
FROM HEMODIALYSIS..tbHemoMaster h
LEFT OUTER JOIN PATIENT_DATA..tbMaster m ON m.HospNum = h.HospNum
LEFT OUTER JOIN HEMODIALYSIS..tbHemoCashPatient c ON c.HospNum = h.HospNum
LEFT OUTER JOIN PATIENT_DATA..tbPatient a ON a.IDNum = h.IDNum AND h.PatientType = 'I'
LEFT OUTER JOIN PATIENT_DATA..tbOutpatient o ON o.IDNum = h.IDNum AND h.PatientType <> 'I';
