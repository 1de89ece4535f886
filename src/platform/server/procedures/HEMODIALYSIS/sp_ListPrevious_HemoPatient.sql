-- params: @LastName, @HospNum, @IDNum, @DateRegistered
-- Past registrations made up to the end of the day @DateRegistered ("MM/dd/yyyy"): a hospital number
-- finds that patient's, else an admission number its registration, else the start of a last name
-- the registrations of the patients so named; with no search text, the registrations of that day.
-- Newest first, at most 500.
-- The 500 registrations are picked first, each search through its own index; only they are then
-- dressed as the list shows them. By name, the registrations' names (tbHemoRegistrationName: the
-- master file's, else the unit's cash record's) are walked one distinct name at a time: each name's
-- registrations in date order, from that name's 500th newest up to the day, so the list reads about
-- 500 registrations a name whatever the number of patients so named.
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
        SELECT s.HemoNum, s.AdmDate
        FROM names CROSS JOIN HEMODIALYSIS..tbHemoRegistrationName s ON s.LastName = names.LastName
        -- likelihood() tells the planner the distinct names are few: taking them for many (as it takes
        -- any recursive result) it would first read the whole index into a Bloom filter.
        WHERE likelihood(names.LastName IS NOT NULL, 0.001)
          AND s.AdmDate < (SELECT datetime(TODATETIME(@DateRegistered), '+1 day'))
          AND s.AdmDate >= COALESCE((SELECT t.AdmDate FROM HEMODIALYSIS..tbHemoRegistrationName t
                                     WHERE t.LastName = names.LastName
                                       AND t.AdmDate < (SELECT datetime(TODATETIME(@DateRegistered), '+1 day'))
                                     ORDER BY t.AdmDate DESC LIMIT 1 OFFSET 499), '')
        ORDER BY s.AdmDate DESC, s.HemoNum DESC LIMIT 500)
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
