-- The patient's name as the lists and reports print it, for every patient the hospital knows: the
-- master patient index first, the unit's own cash patients where the index has none.
--   PatientName  "LAST, FIRST MIDDLE"
--   ShortName    "LAST, FIRST"
--   Source       'M' the master patient index, 'C' the unit's cash patients
-- Read it in a subquery keyed by the hospital number, so the server looks up the one patient by
-- the tables' keys instead of building every name first.
CREATE VIEW PATIENT_DATA..vwPatientName AS
SELECT m.HospNum,
       m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName,
       m.LastName || ', ' || m.FirstName AS ShortName,
       'M' AS Source
FROM PATIENT_DATA..tbMaster m
UNION ALL
SELECT c.HospNum,
       c.LastName || ', ' || c.FirstName || ' ' || c.MiddleName,
       c.LastName || ', ' || c.FirstName,
       'C'
FROM HEMODIALYSIS..tbHemoCashPatient c
WHERE NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbMaster x WHERE x.HospNum = c.HospNum);
