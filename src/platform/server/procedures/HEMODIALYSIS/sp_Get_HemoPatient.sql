-- params: @Kind, @LastName, @HospNum, @IDNum
-- The hospital's patients of one kind, to pick one for registration: "A" admissions (in-patients),
-- "O" out-patient visits, "E" emergency-room visits. A hospital number finds that patient's, else
-- an admission number finds that one, else the start of a last name finds those of the patients so
-- named (at most 500); with no search text, those of the last 30 days by the server's clock (at
-- most 500). By name, each patient's newest first. Dates are month first with the time of day.
-- Each search of each kind is a branch of its own, so that each reads through its own index; the
-- values leave one branch with rows. The kind asked for stands alone in each branch's condition, so
-- the branches of the other kinds end before reading a row; an out-patient or emergency-room visit
-- is told by the expression its index is ordered by first ((ERNum <> '') = asked for the ER). Every
-- row comes with its patient's master record, so the name is that record's, as vwPatientName gives it.
-- A name search walks the names, so that it stops at the 500th row: CROSS JOIN keeps the master
-- file outside whatever the planner guesses (a hospital's file carries no statistics, and without
-- them the kind's index looks the cheaper start). The emergency room's walks only the patients who
-- have an emergency visit (PATIENT_DATA..tbEmergencyPatientName, their master-file names), as few
-- patients as it shows rather than every patient so named, most of whom have none.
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
        FROM PATIENT_DATA..tbMaster m CROSS JOIN PATIENT_DATA..tbPatient a ON a.HospNum = m.HospNum
        WHERE @Kind = 'A' AND @HospNum = '' AND @IDNum = '' AND @LastName <> ''
          AND m.LastName >= @LastName AND m.LastName < @LastName || char(1114111)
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
        FROM PATIENT_DATA..tbMaster m CROSS JOIN PATIENT_DATA..tbOutpatient o ON o.HospNum = m.HospNum
        WHERE @Kind = 'O' AND (o.ERNum <> '') = FALSE
          AND @HospNum = '' AND @IDNum = '' AND @LastName <> ''
          AND m.LastName >= @LastName AND m.LastName < @LastName || char(1114111)
        ORDER BY m.LastName, m.FirstName, m.MiddleName, o.AdmDate DESC, o.IDNum DESC LIMIT 500)
    UNION ALL
    SELECT * FROM (
        SELECT e.LastName, e.FirstName, e.MiddleName, o.IDNum, o.HospNum, o.AdmDate, o.DcrDate, o.BillingDate
        FROM PATIENT_DATA..tbEmergencyPatientName e CROSS JOIN PATIENT_DATA..tbOutpatient o ON o.HospNum = e.HospNum
        WHERE @Kind = 'E' AND (o.ERNum <> '') = TRUE
          AND @HospNum = '' AND @IDNum = '' AND @LastName <> ''
          AND e.LastName >= @LastName AND e.LastName < @LastName || char(1114111)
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
