-- params: @Status, @Day
-- The registrations of one status made on one day ("MM/DD/YYYY"), newest first, named as the
-- registered-patients list heads its columns.
SELECT h.HospNum AS "Hospital #", h.IDNum AS "ER Number",
       COALESCE(m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName,
                c.LastName || ', ' || c.FirstName || ' ' || c.MiddleName, '') AS "Patient Name",
       MDYTIME(h.AdmDate) AS "Admission Date"
FROM HEMODIALYSIS..tbHemoMaster h
LEFT OUTER JOIN PATIENT_DATA..tbMaster m ON m.HospNum = h.HospNum
LEFT OUTER JOIN HEMODIALYSIS..tbHemoCashPatient c ON c.HospNum = h.HospNum
WHERE h.OPDStatus = @Status
  AND h.AdmDate >= TODATETIME(@Day) AND h.AdmDate < datetime(TODATETIME(@Day), '+1 day')
ORDER BY h.AdmDate DESC, h.HemoNum DESC;
