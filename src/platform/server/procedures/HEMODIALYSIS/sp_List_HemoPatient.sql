-- params: @LastName, @HospNum, @IDNum
-- The unit's patients. A hospital number, else an admission number, else the start of a last name
-- finds the registrations among all of them; with no search text, the registrations of the last
-- 30 days by the server's clock. Newest registration first.
SELECT CASE h.HemoLocation WHEN 'O' THEN 'OPS' WHEN 'M' THEN 'Main' ELSE 'OPS / Main' END AS HemoLocation,
       h.HospNum AS "Hospital #",
       h.IDNum AS "Admission #",
       COALESCE(m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName,
                c.LastName || ', ' || c.FirstName || ' ' || c.MiddleName, '') AS "Patient Name",
       MDYTIME(COALESCE(a.AdmDate, o.AdmDate, h.AdmDate)) AS "Admission Date",
       MDYTIME(COALESCE(a.DcrDate, o.DcrDate)) AS "Discharged Date",
       MDYTIME(COALESCE(a.BillingDate, o.BillingDate)) AS "Billing Date",
       h.PatientType AS PatientType,
       h.HemoNum AS HemoNum,
       h.OPDStatus AS OPDStatus
FROM (
    SELECT * FROM HEMODIALYSIS..tbHemoMaster
    WHERE @HospNum <> '' AND HospNum = @HospNum
    UNION ALL
    SELECT * FROM HEMODIALYSIS..tbHemoMaster
    WHERE @HospNum = '' AND @IDNum <> '' AND IDNum = @IDNum
    UNION ALL
    SELECT * FROM HEMODIALYSIS..tbHemoMaster
    WHERE @HospNum = '' AND @IDNum = '' AND @LastName <> '' AND HospNum IN (
        SELECT HospNum FROM PATIENT_DATA..tbMaster
        WHERE LastName >= @LastName AND LastName < @LastName || char(1114111)
        UNION ALL
        SELECT HospNum FROM HEMODIALYSIS..tbHemoCashPatient
        WHERE LastName >= @LastName AND LastName < @LastName || char(1114111))
    UNION ALL
    SELECT * FROM HEMODIALYSIS..tbHemoMaster
    WHERE @HospNum = '' AND @IDNum = '' AND @LastName = '' AND AdmDate >= datetime(GETDATE(), '-30 days')
) h
LEFT OUTER JOIN PATIENT_DATA..tbMaster m ON m.HospNum = h.HospNum
LEFT OUTER JOIN HEMODIALYSIS..tbHemoCashPatient c ON c.HospNum = h.HospNum
LEFT OUTER JOIN PATIENT_DATA..tbPatient a ON a.IDNum = h.IDNum AND h.PatientType = 'I'
LEFT OUTER JOIN PATIENT_DATA..tbOutpatient o ON o.IDNum = h.IDNum AND h.PatientType <> 'I'
ORDER BY h.AdmDate DESC, h.HemoNum DESC;
