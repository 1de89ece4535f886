-- The registration search by last name walks the named patients in name order and reads each one's
-- admissions beside the name: with every column the list shows in this index, an admission is read
-- from the index alone, never from the admissions' rows.
CREATE INDEX ixPatientHospNumAdmDate ON PATIENT_DATA..tbPatient (HospNum, AdmDate, IDNum, DcrDate, BillingDate);

-- The same for out-patient and emergency-room visits, split by kind first: a search of one kind
-- reads only that kind's visits of each named patient, and where a kind has few visits (the
-- emergency room's) the look-up of a patient who has none stays in the same few pages. The kind is
-- the expression the search states ((ERNum <> '') = the kind asked for); ERNum itself is kept so the
-- index alone answers it.
CREATE INDEX ixOutpatientKindHospNum ON PATIENT_DATA..tbOutpatient
    ((ERNum <> ''), HospNum, AdmDate, IDNum, DcrDate, BillingDate, ERNum);

-- A registration's patient name from the master file's or the cash record's row the view has joined
-- already (the master file's when the patient has both, as vwPatientName gives it), rather than from
-- a second look-up of both for every row: the day's list dresses every registration it shows.
DROP VIEW HEMODIALYSIS..vwHemoRegistration;
CREATE VIEW HEMODIALYSIS..vwHemoRegistration AS
SELECT h.HospNum, h.IDNum, h.HemoNum, h.AdmDate AS RegisteredAt, h.PatientType, h.OPDStatus, h.Classification,
       COALESCE(m.LastName, c.LastName, '') AS LastName,
       CASE WHEN m.HospNum IS NOT NULL THEN m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName
            WHEN c.HospNum IS NOT NULL THEN c.LastName || ', ' || c.FirstName || ' ' || c.MiddleName
            ELSE '' END AS PatientName,
       MDYTIME(COALESCE(a.AdmDate, o.AdmDate, h.AdmDate)) AS AdmissionDate,
       MDYTIME(COALESCE(a.DcrDate, o.DcrDate)) AS DischargedDate,
       MDYTIME(COALESCE(a.BillingDate, o.BillingDate)) AS BillingDate,
       CASE WHEN h.PatientType = 'I' THEN a.RoomID ELSE 'OPD' END AS RoomID
FROM HEMODIALYSIS..tbHemoMaster h
LEFT OUTER JOIN PATIENT_DATA..tbMaster m ON m.HospNum = h.HospNum
LEFT OUTER JOIN HEMODIALYSIS..tbHemoCashPatient c ON c.HospNum = h.HospNum
LEFT OUTER JOIN PATIENT_DATA..tbPatient a ON a.IDNum = h.IDNum AND h.PatientType = 'I'
LEFT OUTER JOIN PATIENT_DATA..tbOutpatient o ON o.IDNum = h.IDNum AND h.PatientType <> 'I';
