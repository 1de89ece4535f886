-- params: @LastName, @HospNum, @IDNum, @DateRegistered
-- Past registrations made up to the end of the day @DateRegistered ("MM/dd/yyyy"): a hospital number
-- finds that patient's, else an admission number its registration, else the start of a last name
-- the registrations of the patients so named; with no search text, the registrations of that day.
-- Newest first, at most 500.
-- The 500 registrations are picked first, each search through its own index; only they are then
-- dressed as the list shows them. By name, the registrations' names (tbHemoRegistrationName: the
-- master file's, else the unit's cash record's) are merged newest first: each distinct name the text
-- starts stands in a queue with its newest registration up to the day; the newest of the queue is
-- taken and its name's next older registration put in its place, until 500 are taken. So the list
-- reads each name's newest index entries and then only the entries it shows, however many names
-- share the typed start and however long each name's past. The names are walked from the last, so
-- each name's first look lands on the index page that holds its newest registrations.
WITH RECURSIVE names(LastName) AS (
    SELECT (SELECT n.LastName FROM HEMODIALYSIS..tbHemoRegistrationName n
            WHERE n.LastName >= @LastName AND n.LastName < @LastName || char(1114111)
            ORDER BY n.LastName DESC LIMIT 1)
    WHERE @HospNum = '' AND @IDNum = '' AND @LastName <> ''
    UNION ALL
    SELECT (SELECT n.LastName FROM HEMODIALYSIS..tbHemoRegistrationName n
            WHERE n.LastName < names.LastName AND n.LastName >= @LastName
            ORDER BY n.LastName DESC LIMIT 1)
    FROM names WHERE names.LastName IS NOT NULL
),
-- A name's registration before (AdmDate, HemoNum) in the list's order is its index's entry just
-- below that pair; a name with none left carries a null date and leaves the queue.
merged(LastName, AdmDate, HemoNum) AS (
    SELECT names.LastName,
           (SELECT t.AdmDate FROM HEMODIALYSIS..tbHemoRegistrationName t
            WHERE t.LastName = names.LastName AND t.AdmDate < (SELECT datetime(TODATETIME(@DateRegistered), '+1 day'))
            ORDER BY t.AdmDate DESC, t.HemoNum DESC LIMIT 1),
           (SELECT t.HemoNum FROM HEMODIALYSIS..tbHemoRegistrationName t
            WHERE t.LastName = names.LastName AND t.AdmDate < (SELECT datetime(TODATETIME(@DateRegistered), '+1 day'))
            ORDER BY t.AdmDate DESC, t.HemoNum DESC LIMIT 1)
    FROM names WHERE names.LastName IS NOT NULL
    UNION ALL
    SELECT m.LastName,
           (SELECT t.AdmDate FROM HEMODIALYSIS..tbHemoRegistrationName t
            WHERE t.LastName = m.LastName AND (t.AdmDate, t.HemoNum) < (m.AdmDate, m.HemoNum)
            ORDER BY t.AdmDate DESC, t.HemoNum DESC LIMIT 1),
           (SELECT t.HemoNum FROM HEMODIALYSIS..tbHemoRegistrationName t
            WHERE t.LastName = m.LastName AND (t.AdmDate, t.HemoNum) < (m.AdmDate, m.HemoNum)
            ORDER BY t.AdmDate DESC, t.HemoNum DESC LIMIT 1)
    FROM merged m WHERE m.AdmDate IS NOT NULL
    -- The queue taken newest first: the rows come out in the list's order, and the limit ends the walk.
    ORDER BY 2 DESC, 3 DESC
    LIMIT 500
),
-- Each pick carries its registration's row: the indexes on the number, the admission and the date
-- hold it beside their entries, and a name's registration finds it through the registration
-- number. The rows are then dressed as the hemodialysis list's view dresses them (the patient's
-- name, the confinement's or visit's dates), reached by that row: the view can only be joined by
-- the registration number, whose index puts a patient's registrations over the years on a page each.
-- The unit's cash record is looked into only for a patient the master file does not hold, and a
-- registration's admission or visit only in the one table its type names: the key is null for the
-- other, and a null key ends the lookup before it reads the index (a condition on the type beside
-- the key would be tested only after the index was read).
picked AS (
    SELECT * FROM (
        SELECT h.rowid AS HemoRow, h.HemoNum, h.AdmDate FROM HEMODIALYSIS..tbHemoMaster h
        WHERE @HospNum <> '' AND h.HospNum = @HospNum AND h.AdmDate < (SELECT datetime(TODATETIME(@DateRegistered), '+1 day'))
        ORDER BY h.AdmDate DESC, h.HemoNum DESC LIMIT 500)
    UNION ALL
    SELECT * FROM (
        SELECT h.rowid AS HemoRow, h.HemoNum, h.AdmDate FROM HEMODIALYSIS..tbHemoMaster h
        WHERE @HospNum = '' AND @IDNum <> '' AND h.IDNum = @IDNum AND h.AdmDate < (SELECT datetime(TODATETIME(@DateRegistered), '+1 day'))
        ORDER BY h.AdmDate DESC, h.HemoNum DESC LIMIT 500)
    UNION ALL
    SELECT (SELECT h.rowid FROM HEMODIALYSIS..tbHemoMaster h WHERE h.HemoNum = merged.HemoNum), HemoNum, AdmDate
    FROM merged WHERE AdmDate IS NOT NULL
    UNION ALL
    SELECT * FROM (
        SELECT h.rowid AS HemoRow, h.HemoNum, h.AdmDate FROM HEMODIALYSIS..tbHemoMaster h
        WHERE @HospNum = '' AND @IDNum = '' AND @LastName = '' AND h.AdmDate >= (SELECT TODATETIME(@DateRegistered)) AND h.AdmDate < (SELECT datetime(TODATETIME(@DateRegistered), '+1 day'))
        ORDER BY h.AdmDate DESC, h.HemoNum DESC LIMIT 500)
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
LEFT OUTER JOIN PATIENT_DATA..tbMaster m INDEXED BY ixMasterHospNumName ON m.HospNum = h.HospNum
LEFT OUTER JOIN PATIENT_DATA..tbPatient a ON a.IDNum = CASE WHEN h.PatientType = 'I' THEN h.IDNum END
LEFT OUTER JOIN PATIENT_DATA..tbOutpatient o ON o.IDNum = CASE WHEN h.PatientType <> 'I' THEN h.IDNum END
ORDER BY p.AdmDate DESC, p.HemoNum DESC;
