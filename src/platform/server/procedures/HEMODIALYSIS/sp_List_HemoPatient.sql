-- params: @LastName, @HospNum, @IDNum
-- The unit's patients. A hospital number finds that patient's registrations, else an admission
-- number finds its registration, else the start of a last name finds the registrations of the
-- patients so named, by name (at most 500); with no search text, the newest registrations of the
-- last 30 days by the server's clock (at most 500). Each patient's registrations newest first.
-- Dates are month first with the time of day: "12/14/2026 09:15:00 AM".
-- The registrations are read from the index that holds every column the list shows of them
-- (ixHemoMasterHospNumList), and each row's name from the index that holds the names beside the
-- number, so a list reads a patient's few pages rather than a page for each of its rows. The last
-- patient a name search reaches gives its newest registrations, as the list orders them.
-- A registration's admission or visit is looked up in the one table its type names: the key is null
-- for the other, and a null key ends the lookup before it reads the index (a condition on the type
-- beside the key would be tested only after the index was read).
SELECT l.HemoLocation, l."Hospital #", l."Admission #", l."Patient Name",
       MDYTIME(l.AdmittedAt) AS "Admission Date",
       MDYTIME(l.DischargedAt) AS "Discharged Date",
       MDYTIME(l.BilledAt) AS "Billing Date",
       l.PatientType, l.HemoNum, l.OPDStatus
FROM (
SELECT CASE h.HemoLocation WHEN 'O' THEN 'OPS' WHEN 'M' THEN 'Main' ELSE 'OPS / Main' END AS HemoLocation,
       h.HospNum AS "Hospital #",
       h.IDNum AS "Admission #",
       -- The master file's name, else the cash record's (as vwPatientName gives it).
       COALESCE((SELECT m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName
                 FROM PATIENT_DATA..tbMaster m INDEXED BY ixMasterHospNumName WHERE m.HospNum = h.HospNum),
                (SELECT c.LastName || ', ' || c.FirstName || ' ' || c.MiddleName
                 FROM HEMODIALYSIS..tbHemoCashPatient c WHERE c.HospNum = h.HospNum), '') AS "Patient Name",
       COALESCE(a.AdmDate, o.AdmDate, h.AdmDate) AS AdmittedAt,
       COALESCE(a.DcrDate, o.DcrDate) AS DischargedAt,
       COALESCE(a.BillingDate, o.BillingDate) AS BilledAt,
       h.PatientType AS PatientType,
       h.HemoNum AS HemoNum,
       h.OPDStatus AS OPDStatus,
       h.LastKey, h.FirstKey, h.MiddleKey, h.AdmDate AS RegisteredAt
FROM (
    SELECT '' AS LastKey, '' AS FirstKey, '' AS MiddleKey, r.HospNum, r.IDNum, r.AdmDate, r.HemoNum, r.PatientType, r.OPDStatus, r.HemoLocation
    FROM HEMODIALYSIS..tbHemoMaster r INDEXED BY ixHemoMasterHospNumList
    WHERE @HospNum <> '' AND r.HospNum = @HospNum
    UNION ALL
    SELECT '', '', '', r.HospNum, r.IDNum, r.AdmDate, r.HemoNum, r.PatientType, r.OPDStatus, r.HemoLocation FROM HEMODIALYSIS..tbHemoMaster r
    WHERE @HospNum = '' AND @IDNum <> '' AND r.IDNum = @IDNum
    UNION ALL
    SELECT * FROM (
        SELECT p.LastName, p.FirstName, p.MiddleName, r.HospNum, r.IDNum, r.AdmDate, r.HemoNum, r.PatientType, r.OPDStatus, r.HemoLocation FROM (
            SELECT HospNum, LastName, FirstName, MiddleName FROM PATIENT_DATA..tbMaster
            WHERE LastName >= @LastName AND LastName < @LastName || char(1114111)
            UNION ALL
            SELECT k.HospNum, k.LastName, k.FirstName, k.MiddleName FROM HEMODIALYSIS..tbHemoCashPatient k
            WHERE k.LastName >= @LastName AND k.LastName < @LastName || char(1114111)
              AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbMaster x WHERE x.HospNum = k.HospNum)
        ) p JOIN HEMODIALYSIS..tbHemoMaster r INDEXED BY ixHemoMasterHospNumList ON r.HospNum = p.HospNum
        WHERE @HospNum = '' AND @IDNum = '' AND @LastName <> ''
        ORDER BY p.LastName, p.FirstName, p.MiddleName, r.AdmDate DESC, r.HemoNum DESC LIMIT 500)
    UNION ALL
    SELECT * FROM (
        SELECT '', '', '', r.HospNum, r.IDNum, r.AdmDate, r.HemoNum, r.PatientType, r.OPDStatus, r.HemoLocation FROM HEMODIALYSIS..tbHemoMaster r
        WHERE @HospNum = '' AND @IDNum = '' AND @LastName = ''
          AND r.AdmDate >= (SELECT datetime(GETDATE(), '-30 days'))
        ORDER BY r.AdmDate DESC LIMIT 500)
) h
LEFT OUTER JOIN PATIENT_DATA..tbPatient a ON a.IDNum = CASE WHEN h.PatientType = 'I' THEN h.IDNum END
LEFT OUTER JOIN PATIENT_DATA..tbOutpatient o ON o.IDNum = CASE WHEN h.PatientType <> 'I' THEN h.IDNum END
) l
ORDER BY l.LastKey, l.FirstKey, l.MiddleKey, l.RegisteredAt DESC, l.HemoNum DESC;
