-- A list dresses each of its rows with the patient's name. Through the master file's key that is
-- two pages a patient (the key's and the row's, which carries the whole record); a list of a few
-- hundred patients then reads more pages than the connection keeps, and reads them again at every
-- search. This index holds the name beside the number, about thirty patients to a page.
CREATE INDEX ixMasterHospNumName ON PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName);

-- A patient's registrations with every column the hemodialysis list shows of them, newest last:
-- the list by hospital number (all of a patient's registrations) and by name read them from here,
-- a patient's few pages, instead of one row's page per session spread over the years. It serves
-- what the narrower index on number, date and registration served.
CREATE INDEX ixHemoMasterHospNumList ON HEMODIALYSIS..tbHemoMaster
    (HospNum, AdmDate, HemoNum, IDNum, PatientType, OPDStatus, HemoLocation);
DROP INDEX ixHemoMasterHospNumAdmDate;

-- The registrations as the day's and the previous patients' lists show them, the name read from the
-- index above. The master file's key is unique and so looks the cheaper way to a row to the planner
-- (the file has no statistics); INDEXED BY names the index that reads one page for the name.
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
LEFT OUTER JOIN PATIENT_DATA..tbMaster m INDEXED BY ixMasterHospNumName ON m.HospNum = h.HospNum
LEFT OUTER JOIN HEMODIALYSIS..tbHemoCashPatient c ON c.HospNum = h.HospNum
LEFT OUTER JOIN PATIENT_DATA..tbPatient a ON a.IDNum = h.IDNum AND h.PatientType = 'I'
LEFT OUTER JOIN PATIENT_DATA..tbOutpatient o ON o.IDNum = h.IDNum AND h.PatientType <> 'I';
