-- params: @LastName, @HospNum, @IDNum
-- The unit's patients. A hospital number finds that patient's registrations, else an admission
-- number finds its registration, else the start of a last name finds the registrations of the
-- patients so named, by name (at most 500); with no search text, the newest registrations of the
-- last 30 days by the server's clock (at most 500). Each patient's registrations newest first.
-- Dates are month first with the time of day: "12/14/2026 09:15:00 AM".
SELECT l.HemoLocation, l."Hospital #", l."Admission #", l."Patient Name",
       MDYTIME(l.AdmittedAt) AS "Admission Date",
       MDYTIME(l.DischargedAt) AS "Discharged Date",
       MDYTIME(l.BilledAt) AS "Billing Date",
       l.PatientType, l.HemoNum, l.OPDStatus
FROM (
SELECT CASE h.HemoLocation WHEN 'O' THEN 'OPS' WHEN 'M' THEN 'Main' ELSE 'OPS / Main' END AS HemoLocation,
       h.HospNum AS "Hospital #",
       h.IDNum AS "Admission #",
       COALESCE((SELECT n.PatientName FROM PATIENT_DATA..vwPatientName n WHERE n.HospNum = h.HospNum), '') AS "Patient Name",
       COALESCE(a.AdmDate, o.AdmDate, h.AdmDate) AS AdmittedAt,
       COALESCE(a.DcrDate, o.DcrDate) AS DischargedAt,
       COALESCE(a.BillingDate, o.BillingDate) AS BilledAt,
       h.PatientType AS PatientType,
       h.HemoNum AS HemoNum,
       h.OPDStatus AS OPDStatus,
       h.LastKey, h.FirstKey, h.MiddleKey, h.AdmDate AS RegisteredAt
FROM (
    SELECT '' AS LastKey, '' AS FirstKey, '' AS MiddleKey, r.* FROM HEMODIALYSIS..tbHemoMaster r
    WHERE @HospNum <> '' AND r.HospNum = @HospNum
    UNION ALL
    SELECT '', '', '', r.* FROM HEMODIALYSIS..tbHemoMaster r
    WHERE @HospNum = '' AND @IDNum <> '' AND r.IDNum = @IDNum
    UNION ALL
    SELECT * FROM (
        SELECT p.LastName, p.FirstName, p.MiddleName, r.* FROM (
            SELECT HospNum, LastName, FirstName, MiddleName FROM PATIENT_DATA..tbMaster
            WHERE LastName >= @LastName AND LastName < @LastName || char(1114111)
            UNION ALL
            SELECT k.HospNum, k.LastName, k.FirstName, k.MiddleName FROM HEMODIALYSIS..tbHemoCashPatient k
            WHERE k.LastName >= @LastName AND k.LastName < @LastName || char(1114111)
              AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbMaster x WHERE x.HospNum = k.HospNum)
        ) p JOIN HEMODIALYSIS..tbHemoMaster r ON r.HospNum = p.HospNum
        WHERE @HospNum = '' AND @IDNum = '' AND @LastName <> ''
        ORDER BY p.LastName, p.FirstName, p.MiddleName LIMIT 500)
    UNION ALL
    SELECT * FROM (
        SELECT '', '', '', r.* FROM HEMODIALYSIS..tbHemoMaster r
        WHERE @HospNum = '' AND @IDNum = '' AND @LastName = ''
          AND r.AdmDate >= (SELECT datetime(GETDATE(), '-30 days'))
        ORDER BY r.AdmDate DESC LIMIT 500)
) h
LEFT OUTER JOIN PATIENT_DATA..tbPatient a ON a.IDNum = h.IDNum AND h.PatientType = 'I'
LEFT OUTER JOIN PATIENT_DATA..tbOutpatient o ON o.IDNum = h.IDNum AND h.PatientType <> 'I'
) l
ORDER BY l.LastKey, l.FirstKey, l.MiddleKey, l.RegisteredAt DESC, l.HemoNum DESC;
