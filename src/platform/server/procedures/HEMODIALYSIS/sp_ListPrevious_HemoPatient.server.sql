-- params: @LastName, @HospNum, @IDNum, @DateRegistered
-- The server's text of the list of past registrations (the file's walks a queue in order, which the
-- server's recursive queries cannot): the same rows, newest first, at most 500. By name, the
-- registrations' names whose start is the text typed, read newest first through their index. The
-- day's bounds are read once, each in a query of its own: the server's reading of a month-first
-- date may not be weighed while it plans, and a bound written as its call was read again for every
-- registration of the hospital, none through the index (the day's list 14 s at 100,000 patients).
-- By name, the 500 newest are picked among the names' entries before each finds its registration's
-- row: joined first, the server hashed every registration of the hospital by its number, compared
-- without regard to case, to keep 500 of the 37,820 a common start names (1.4 s, then 27 ms). Each
-- distinct name the text starts gives its own 500 newest, read newest first from its place in the
-- index, and the 500 newest of those are kept: a name's entries past its 500th are never read (9,000
-- of the 37,820 at 100,000 patients).
WITH RECURSIVE names(LastName) AS (
    SELECT MIN(n.LastName) FROM HEMODIALYSIS..tbHemoRegistrationName n
    WHERE @HospNum = '' AND @IDNum = '' AND @LastName <> ''
      AND n.LastName >= @LastName AND n.LastName < @LastName || char(1114111)
    UNION ALL
    SELECT (SELECT MIN(n.LastName) FROM HEMODIALYSIS..tbHemoRegistrationName n
            WHERE n.LastName > names.LastName AND n.LastName < @LastName || char(1114111))
    FROM names WHERE names.LastName IS NOT NULL
),
picked AS (
    SELECT h.rowid AS HemoRow, h.HemoNum, h.AdmDate FROM HEMODIALYSIS..tbHemoMaster h
    WHERE @HospNum <> '' AND h.HospNum = @HospNum AND h.AdmDate < (SELECT datetime(TODATETIME(@DateRegistered), '+1 day'))
    UNION ALL
    SELECT h.rowid, h.HemoNum, h.AdmDate FROM HEMODIALYSIS..tbHemoMaster h
    WHERE @HospNum = '' AND @IDNum <> '' AND h.IDNum = @IDNum
      AND h.AdmDate < (SELECT datetime(TODATETIME(@DateRegistered), '+1 day'))
    UNION ALL
    SELECT (SELECT h.rowid FROM HEMODIALYSIS..tbHemoMaster h WHERE h.HemoNum = n.HemoNum), n.HemoNum, n.AdmDate
    FROM (SELECT t.HemoNum, t.AdmDate FROM names CROSS JOIN LATERAL (
              SELECT t.HemoNum, t.AdmDate FROM HEMODIALYSIS..tbHemoRegistrationName t
              WHERE t.LastName = names.LastName AND t.AdmDate < (SELECT datetime(TODATETIME(@DateRegistered), '+1 day'))
              ORDER BY t.AdmDate DESC, t.HemoNum DESC LIMIT 500) t
          WHERE names.LastName IS NOT NULL
          ORDER BY t.AdmDate DESC, t.HemoNum DESC LIMIT 500) n
    UNION ALL
    SELECT h.rowid, h.HemoNum, h.AdmDate FROM HEMODIALYSIS..tbHemoMaster h
    WHERE @HospNum = '' AND @IDNum = '' AND @LastName = '' AND h.AdmDate >= (SELECT TODATETIME(@DateRegistered))
      AND h.AdmDate < (SELECT datetime(TODATETIME(@DateRegistered), '+1 day'))
    ORDER BY 3 DESC, 2 DESC
    LIMIT 500
)
SELECT h.HospNum AS "Hospital #", h.IDNum AS "Admission #",
       CASE WHEN m.HospNum IS NOT NULL THEN m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName
            ELSE COALESCE((SELECT c.LastName || ', ' || c.FirstName || ' ' || c.MiddleName
                           FROM HEMODIALYSIS..tbHemoCashPatient c WHERE c.HospNum = h.HospNum), '') END AS "Patient Name",
       MDYTIME(COALESCE(a.AdmDate, o.AdmDate, h.AdmDate)) AS "Admission Date",
       MDYTIME(COALESCE(a.DcrDate, o.DcrDate)) AS "Discharged Date",
       MDYTIME(COALESCE(a.BillingDate, o.BillingDate)) AS "Billing Date",
       h.PatientType AS PatientType, h.HemoNum AS HemoNum, h.OPDStatus AS OPDStatus, h.Classification AS Class
FROM picked p
JOIN HEMODIALYSIS..tbHemoMaster h ON h.rowid = p.HemoRow
LEFT OUTER JOIN PATIENT_DATA..tbMaster m ON m.HospNum = h.HospNum
LEFT OUTER JOIN PATIENT_DATA..tbPatient a ON a.IDNum = CASE WHEN h.PatientType = 'I' THEN h.IDNum END
LEFT OUTER JOIN PATIENT_DATA..tbOutpatient o ON o.IDNum = CASE WHEN h.PatientType <> 'I' THEN h.IDNum END
ORDER BY p.AdmDate DESC, p.HemoNum DESC;
