-- params: @Status, @Day
-- The registrations of one status made on one day ("MM/DD/YYYY"), newest first, named as the
-- registered-patients list heads its columns.
SELECT h.HospNum AS "Hospital #", h.IDNum AS "ER Number",
       COALESCE((SELECT n.PatientName FROM PATIENT_DATA..vwPatientName n WHERE n.HospNum = h.HospNum), '')
           AS "Patient Name",
       MDYTIME(h.AdmDate) AS "Admission Date"
FROM HEMODIALYSIS..tbHemoMaster h
WHERE h.OPDStatus = @Status
  AND h.AdmDate >= TODATETIME(@Day) AND h.AdmDate < datetime(TODATETIME(@Day), '+1 day')
ORDER BY h.AdmDate DESC, h.HemoNum DESC;
