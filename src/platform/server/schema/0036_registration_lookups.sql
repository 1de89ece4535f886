-- The registrations as the day's list shows them, each row looking up only what it shows: its
-- admission in the in-patients' table or its visit in the out-patients', as its type names, and
-- the unit's cash record only for a patient the master file does not hold. A condition on the
-- type beside the number was tested only after the other table's index had been read, for every
-- row; a number that is null for the other type ends that lookup before it reads a page.
DROP VIEW HEMODIALYSIS..vwHemoRegistration;
CREATE VIEW HEMODIALYSIS..vwHemoRegistration AS
SELECT h.HospNum, h.IDNum, h.HemoNum, h.AdmDate AS RegisteredAt, h.PatientType, h.OPDStatus, h.Classification,
       COALESCE(m.LastName, (SELECT c.LastName FROM HEMODIALYSIS..tbHemoCashPatient c WHERE c.HospNum = h.HospNum),
                '') AS LastName,
       CASE WHEN m.HospNum IS NOT NULL THEN m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName
            ELSE COALESCE((SELECT c.LastName || ', ' || c.FirstName || ' ' || c.MiddleName
                           FROM HEMODIALYSIS..tbHemoCashPatient c WHERE c.HospNum = h.HospNum), '') END AS PatientName,
       MDYTIME(COALESCE(a.AdmDate, o.AdmDate, h.AdmDate)) AS AdmissionDate,
       MDYTIME(COALESCE(a.DcrDate, o.DcrDate)) AS DischargedDate,
       MDYTIME(COALESCE(a.BillingDate, o.BillingDate)) AS BillingDate,
       CASE WHEN h.PatientType = 'I' THEN a.RoomID ELSE 'OPD' END AS RoomID
FROM HEMODIALYSIS..tbHemoMaster h
LEFT OUTER JOIN PATIENT_DATA..tbMaster m INDEXED BY ixMasterHospNumName ON m.HospNum = h.HospNum
LEFT OUTER JOIN PATIENT_DATA..tbPatient a ON a.IDNum = CASE WHEN h.PatientType = 'I' THEN h.IDNum END
LEFT OUTER JOIN PATIENT_DATA..tbOutpatient o ON o.IDNum = CASE WHEN h.PatientType <> 'I' THEN h.IDNum END;
