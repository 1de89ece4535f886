-- params: @LastName, @HospNum, @IDNum, @DateRegistered
-- Past registrations made up to the end of the day @DateRegistered ("MM/dd/yyyy"): a hospital number
-- finds that patient's, else an admission number its registration, else the start of a last name
-- the registrations of the patients so named; with no search text, the registrations of that day.
-- Newest first, at most 500.
-- The 500 registrations are picked first, each search through its own index (a patient's last name
-- is the master file's, else the unit's cash record's); only they are then dressed as the list
-- shows them.
WITH picked AS (
    SELECT * FROM (
        SELECT h.HemoNum, h.AdmDate FROM HEMODIALYSIS..tbHemoMaster h
        WHERE @HospNum <> '' AND h.HospNum = @HospNum AND h.AdmDate < (SELECT datetime(TODATETIME(@DateRegistered), '+1 day'))
        ORDER BY h.AdmDate DESC, h.HemoNum DESC LIMIT 500)
    UNION ALL
    SELECT * FROM (
        SELECT h.HemoNum, h.AdmDate FROM HEMODIALYSIS..tbHemoMaster h
        WHERE @HospNum = '' AND @IDNum <> '' AND h.IDNum = @IDNum AND h.AdmDate < (SELECT datetime(TODATETIME(@DateRegistered), '+1 day'))
        ORDER BY h.AdmDate DESC, h.HemoNum DESC LIMIT 500)
    UNION ALL
    SELECT * FROM (
        SELECT h.HemoNum, h.AdmDate
        FROM PATIENT_DATA..tbMaster m JOIN HEMODIALYSIS..tbHemoMaster h ON h.HospNum = m.HospNum
        WHERE @HospNum = '' AND @IDNum = '' AND @LastName <> ''
          AND m.LastName >= @LastName AND m.LastName < @LastName || char(1114111) AND h.AdmDate < (SELECT datetime(TODATETIME(@DateRegistered), '+1 day'))
        ORDER BY h.AdmDate DESC, h.HemoNum DESC LIMIT 500)
    UNION ALL
    SELECT * FROM (
        SELECT h.HemoNum, h.AdmDate
        FROM HEMODIALYSIS..tbHemoCashPatient c JOIN HEMODIALYSIS..tbHemoMaster h ON h.HospNum = c.HospNum
        WHERE @HospNum = '' AND @IDNum = '' AND @LastName <> ''
          AND c.LastName >= @LastName AND c.LastName < @LastName || char(1114111) AND h.AdmDate < (SELECT datetime(TODATETIME(@DateRegistered), '+1 day'))
          AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbMaster x WHERE x.HospNum = c.HospNum)
        ORDER BY h.AdmDate DESC, h.HemoNum DESC LIMIT 500)
    UNION ALL
    SELECT * FROM (
        SELECT h.HemoNum, h.AdmDate FROM HEMODIALYSIS..tbHemoMaster h
        WHERE @HospNum = '' AND @IDNum = '' AND @LastName = '' AND h.AdmDate >= (SELECT TODATETIME(@DateRegistered)) AND h.AdmDate < (SELECT datetime(TODATETIME(@DateRegistered), '+1 day'))
        ORDER BY h.AdmDate DESC, h.HemoNum DESC LIMIT 500)
    ORDER BY 2 DESC, 1 DESC
    LIMIT 500
)
SELECT r.HospNum AS "Hospital #", r.IDNum AS "Admission #", r.PatientName AS "Patient Name",
       r.AdmissionDate AS "Admission Date", r.DischargedDate AS "Discharged Date", r.BillingDate AS "Billing Date",
       r.PatientType AS PatientType, r.HemoNum AS HemoNum, r.OPDStatus AS OPDStatus, r.Classification AS Class
FROM picked p JOIN HEMODIALYSIS..vwHemoRegistration r ON r.HemoNum = p.HemoNum
ORDER BY p.AdmDate DESC, p.HemoNum DESC;
