-- params: @Kind, @LastName, @HospNum, @IDNum
-- The server's text of the registration search: the same rows in the same order. By name, the names
-- are put in their order first and each one's admissions or visits read from its number after
-- them (a lateral join), so the search stops at its 500th row a few patients in; the server's
-- planner, left to join them as it likes, read every admission or visit of the hospital to sort
-- them.
SELECT v.HospNum AS "Hospital #", v.IDNum AS "Admission #",
       v.LastName || ', ' || v.FirstName || ' ' || v.MiddleName AS "Patient Name",
       MDYTIME(v.AdmDate) AS "Admission Date", MDYTIME(v.DcrDate) AS "Discharged Date",
       MDYTIME(v.BillingDate) AS "Billing Date"
FROM (
    SELECT m.LastName, m.FirstName, m.MiddleName, a.IDNum, a.HospNum, a.AdmDate, a.DcrDate, a.BillingDate
    FROM PATIENT_DATA..tbPatient a JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum
    WHERE @Kind = 'A' AND @HospNum <> '' AND a.HospNum = @HospNum
    UNION ALL
    SELECT m.LastName, m.FirstName, m.MiddleName, a.IDNum, a.HospNum, a.AdmDate, a.DcrDate, a.BillingDate
    FROM PATIENT_DATA..tbPatient a JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum
    WHERE @Kind = 'A' AND @HospNum = '' AND @IDNum <> '' AND a.IDNum = @IDNum
    UNION ALL
    SELECT * FROM (
        SELECT m.LastName, m.FirstName, m.MiddleName, a.IDNum, a.HospNum, a.AdmDate, a.DcrDate, a.BillingDate
        FROM (SELECT HospNum, LastName, FirstName, MiddleName FROM PATIENT_DATA..tbMaster
              WHERE LastName >= @LastName AND LastName < @LastName || char(1114111)
              ORDER BY LastName, FirstName, MiddleName) m
        CROSS JOIN LATERAL (SELECT a.IDNum, a.HospNum, a.AdmDate, a.DcrDate, a.BillingDate FROM PATIENT_DATA..tbPatient a
                            WHERE a.HospNum = m.HospNum OFFSET 0) a
        WHERE @Kind = 'A' AND @HospNum = '' AND @IDNum = '' AND @LastName <> ''
        ORDER BY m.LastName, m.FirstName, m.MiddleName, a.AdmDate DESC, a.IDNum DESC LIMIT 500)
    UNION ALL
    SELECT m.LastName, m.FirstName, m.MiddleName, a.IDNum, a.HospNum, a.AdmDate, a.DcrDate, a.BillingDate
    FROM PATIENT_DATA..tbPatient a JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum
    WHERE @Kind = 'A' AND @HospNum = '' AND @IDNum = '' AND @LastName = ''
      AND a.AdmDate >= (SELECT datetime(GETDATE(), '-30 days'))
    UNION ALL
    SELECT m.LastName, m.FirstName, m.MiddleName, o.IDNum, o.HospNum, o.AdmDate, o.DcrDate, o.BillingDate
    FROM PATIENT_DATA..tbOutpatient o JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum
    WHERE @Kind IN ('O', 'E') AND (o.ERNum <> '') = (@Kind = 'E')
      AND @HospNum <> '' AND o.HospNum = @HospNum
    UNION ALL
    SELECT m.LastName, m.FirstName, m.MiddleName, o.IDNum, o.HospNum, o.AdmDate, o.DcrDate, o.BillingDate
    FROM PATIENT_DATA..tbOutpatient o JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum
    WHERE @Kind IN ('O', 'E') AND (o.ERNum <> '') = (@Kind = 'E')
      AND @HospNum = '' AND @IDNum <> '' AND o.IDNum = @IDNum
    UNION ALL
    SELECT * FROM (
        SELECT m.LastName, m.FirstName, m.MiddleName, o.IDNum, o.HospNum, o.AdmDate, o.DcrDate, o.BillingDate
        FROM (SELECT HospNum, LastName, FirstName, MiddleName FROM PATIENT_DATA..tbMaster
              WHERE LastName >= @LastName AND LastName < @LastName || char(1114111)
              ORDER BY LastName, FirstName, MiddleName) m
        CROSS JOIN LATERAL (SELECT o.IDNum, o.HospNum, o.AdmDate, o.DcrDate, o.BillingDate FROM PATIENT_DATA..tbOutpatient o
                            WHERE o.HospNum = m.HospNum AND (o.ERNum <> '') = FALSE OFFSET 0) o
        WHERE @Kind = 'O' AND @HospNum = '' AND @IDNum = '' AND @LastName <> ''
        ORDER BY m.LastName, m.FirstName, m.MiddleName, o.AdmDate DESC, o.IDNum DESC LIMIT 500)
    UNION ALL
    SELECT * FROM (
        SELECT e.LastName, e.FirstName, e.MiddleName, o.IDNum, o.HospNum, o.AdmDate, o.DcrDate, o.BillingDate
        FROM (SELECT HospNum, LastName, FirstName, MiddleName FROM PATIENT_DATA..tbEmergencyPatientName
              WHERE LastName >= @LastName AND LastName < @LastName || char(1114111)
              ORDER BY LastName, FirstName, MiddleName) e
        CROSS JOIN LATERAL (SELECT o.IDNum, o.HospNum, o.AdmDate, o.DcrDate, o.BillingDate FROM PATIENT_DATA..tbOutpatient o
                            WHERE o.HospNum = e.HospNum AND (o.ERNum <> '') = TRUE OFFSET 0) o
        WHERE @Kind = 'E' AND @HospNum = '' AND @IDNum = '' AND @LastName <> ''
        ORDER BY e.LastName, e.FirstName, e.MiddleName, o.AdmDate DESC, o.IDNum DESC LIMIT 500)
    UNION ALL
    SELECT m.LastName, m.FirstName, m.MiddleName, o.IDNum, o.HospNum, o.AdmDate, o.DcrDate, o.BillingDate
    FROM PATIENT_DATA..tbOutpatient o JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum
    WHERE @Kind IN ('O', 'E') AND (o.ERNum <> '') = (@Kind = 'E')
      AND @HospNum = '' AND @IDNum = '' AND @LastName = ''
      AND o.AdmDate >= (SELECT datetime(GETDATE(), '-30 days'))
) v
ORDER BY v.LastName, v.FirstName, v.MiddleName, v.AdmDate DESC, v.IDNum DESC
LIMIT 500;
