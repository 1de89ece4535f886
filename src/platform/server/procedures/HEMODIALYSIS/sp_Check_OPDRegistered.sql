-- params: @HospNum
-- The patient's out-patient registrations in the unit that are not revoked, newest first. DcrDate
-- is the visit's discharge, NULL while the visit is open; an admission number the unit issued for
-- itself has no visit behind it and counts as open on the day of its registration only.
SELECT CASE WHEN o.IDNum IS NOT NULL THEN o.DcrDate
            WHEN date(h.AdmDate) < date(GETDATE()) THEN date(h.AdmDate) || ' 23:59:59' END AS DcrDate,
       h.IDNum AS IDNum, h.PatientType AS PatientType, h.AdmDate AS AdmDate
FROM HEMODIALYSIS..tbHemoMaster h
LEFT OUTER JOIN PATIENT_DATA..tbOutpatient o ON o.IDNum = h.IDNum AND o.HospNum = h.HospNum
WHERE h.HospNum = @HospNum AND h.OPDStatus <> 'R' AND h.PatientType <> 'I'
ORDER BY h.AdmDate DESC, h.HemoNum DESC;
