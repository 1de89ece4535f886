-- params: @LastName, @HospNum, @IDNum, @DateRegistered
-- The patients registered on the day @DateRegistered ("MM/dd/yyyy") whose last name starts with
-- @LastName (all of them when it is empty), with the room of each; a hospital or admission number,
-- when given, narrows the day's registrations to it. By name, then newest first.
-- With a name, the day's registrations are picked first through the registrations' names
-- (tbHemoRegistrationName: the master file's, else the unit's cash record's), one distinct name
-- at a time, each name's registrations of the day read in date order; only they are dressed as the
-- list shows them. Without one, the day's registrations are read through the day's index. The day's
-- bounds are each a query of their own, read once: the server may not weigh its reading of a
-- month-first date while it plans, and read a bound written as its call again for every
-- registration, none through the index.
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
),
listed AS (
    SELECT r.* FROM HEMODIALYSIS..vwHemoRegistration r
    WHERE @LastName = '' AND r.RegisteredAt >= (SELECT TODATETIME(@DateRegistered))
      AND r.RegisteredAt < (SELECT datetime(TODATETIME(@DateRegistered), '+1 day'))
    UNION ALL
    SELECT r.* FROM picked p JOIN HEMODIALYSIS..vwHemoRegistration r ON r.HemoNum = p.HemoNum
)
SELECT r.HospNum AS "Hospital #", r.IDNum AS "Admission #", r.PatientName AS "Patient Name",
       r.AdmissionDate AS "Admission Date", r.DischargedDate AS "Discharged Date", r.BillingDate AS "Billing Date",
       r.PatientType AS PatientType, r.HemoNum AS HemoNum, r.OPDStatus AS OPDStatus, r.Classification AS Class,
       r.RoomID AS RoomID
FROM listed r
WHERE (@HospNum = '' OR r.HospNum = @HospNum)
  AND (@IDNum = '' OR r.IDNum = @IDNum)
ORDER BY r.PatientName, r.RegisteredAt DESC;
