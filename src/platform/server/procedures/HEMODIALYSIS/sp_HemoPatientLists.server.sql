-- params: @LastName, @HospNum, @IDNum, @DateRegistered
-- The server's text of the day's list: the same rows in the same order. The day's registrations are
-- picked first, by name or through the day's index, and each is then dressed as the hemodialysis
-- list's view dresses it, looked up by its number one at a time: joined to the view as a whole, the
-- server, unable to weigh the day's bounds while it plans, took the day for thousands of
-- registrations and read every confinement of the hospital to merge them (30 ms of 35 at 100,000
-- patients).
WITH RECURSIVE names(LastName) AS (
    SELECT MIN(n.LastName) FROM HEMODIALYSIS..tbHemoRegistrationName n
    WHERE @LastName <> '' AND n.LastName >= @LastName AND n.LastName < @LastName || char(1114111)
    UNION ALL
    SELECT (SELECT MIN(n.LastName) FROM HEMODIALYSIS..tbHemoRegistrationName n
            WHERE n.LastName > names.LastName AND n.LastName < @LastName || char(1114111))
    FROM names WHERE names.LastName IS NOT NULL
),
picked AS (
    SELECT s.HemoNum
    FROM names CROSS JOIN HEMODIALYSIS..tbHemoRegistrationName s ON s.LastName = names.LastName
    -- likelihood() tells the planner the distinct names are few: taking them for many (as it takes
    -- any recursive result) it would first read the whole index into a Bloom filter.
    WHERE likelihood(names.LastName IS NOT NULL, 0.001)
      AND s.AdmDate >= (SELECT TODATETIME(@DateRegistered))
      AND s.AdmDate < (SELECT datetime(TODATETIME(@DateRegistered), '+1 day'))
    UNION ALL
    SELECT h.HemoNum FROM HEMODIALYSIS..tbHemoMaster h
    WHERE @LastName = '' AND h.AdmDate >= (SELECT TODATETIME(@DateRegistered))
      AND h.AdmDate < (SELECT datetime(TODATETIME(@DateRegistered), '+1 day'))
),
listed AS (
    SELECT r.* FROM picked p CROSS JOIN LATERAL (
        SELECT * FROM HEMODIALYSIS..vwHemoRegistration v WHERE v.HemoNum = p.HemoNum OFFSET 0) r
)
SELECT r.HospNum AS "Hospital #", r.IDNum AS "Admission #", r.PatientName AS "Patient Name",
       r.AdmissionDate AS "Admission Date", r.DischargedDate AS "Discharged Date", r.BillingDate AS "Billing Date",
       r.PatientType AS PatientType, r.HemoNum AS HemoNum, r.OPDStatus AS OPDStatus, r.Classification AS Class,
       r.RoomID AS RoomID
FROM listed r
WHERE (@HospNum = '' OR r.HospNum = @HospNum)
  AND (@IDNum = '' OR r.IDNum = @IDNum)
ORDER BY r.PatientName, r.RegisteredAt DESC;
