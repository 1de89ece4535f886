-- params: @LastName, @HospNum, @IDNum
-- The server's text of the unit's patient list: the same rows in the same order. By name, the names
-- are put in their order first and each one's registrations read from its number after them (a
-- lateral join), so the list stops at its 500th row a few patients in; the server's planner,
-- left to join them as it likes, read every registration of the hospital to sort them (over a
-- second at 100,000 patients, where this takes a few milliseconds).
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
                 FROM PATIENT_DATA..tbMaster m WHERE m.HospNum = h.HospNum),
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
    FROM HEMODIALYSIS..tbHemoMaster r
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
            ORDER BY 2, 3, 4
        ) p CROSS JOIN LATERAL (
            SELECT r.HospNum, r.IDNum, r.AdmDate, r.HemoNum, r.PatientType, r.OPDStatus, r.HemoLocation
            FROM HEMODIALYSIS..tbHemoMaster r WHERE r.HospNum = p.HospNum OFFSET 0
        ) r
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
