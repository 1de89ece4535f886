-- params: @LastName, @HospNum, @IDNum, @DateRegistered
-- The patients registered on the day @DateRegistered ("MM/dd/yyyy") whose last name starts with
-- @LastName (all of them when it is empty), with the room of each; a hospital or admission number,
-- when given, narrows the day's registrations to it. By name, then newest first.
-- With a name, the registrations are picked first through the names' index (a patient's last name
-- is the master file's, else the unit's cash record's) and only they are dressed as the list shows
-- them; without one, the day's registrations are read through the day's index. CROSS JOIN keeps
-- the names outside whatever the planner guesses: a hospital's file carries no statistics, and
-- without them the day's index looks the cheaper start, which looks up the patient of every
-- registration of the day.
WITH picked AS (
    SELECT h.HemoNum
    FROM PATIENT_DATA..tbMaster m CROSS JOIN HEMODIALYSIS..tbHemoMaster h ON h.HospNum = m.HospNum
    WHERE @LastName <> '' AND m.LastName >= @LastName AND m.LastName < @LastName || char(1114111)
      AND h.AdmDate >= (SELECT TODATETIME(@DateRegistered))
      AND h.AdmDate < (SELECT datetime(TODATETIME(@DateRegistered), '+1 day'))
    UNION ALL
    SELECT h.HemoNum
    FROM HEMODIALYSIS..tbHemoCashPatient c CROSS JOIN HEMODIALYSIS..tbHemoMaster h ON h.HospNum = c.HospNum
    WHERE @LastName <> '' AND c.LastName >= @LastName AND c.LastName < @LastName || char(1114111)
      AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbMaster x WHERE x.HospNum = c.HospNum)
      AND h.AdmDate >= (SELECT TODATETIME(@DateRegistered))
      AND h.AdmDate < (SELECT datetime(TODATETIME(@DateRegistered), '+1 day'))
),
listed AS (
    SELECT r.* FROM HEMODIALYSIS..vwHemoRegistration r
    WHERE @LastName = '' AND r.RegisteredAt >= TODATETIME(@DateRegistered)
      AND r.RegisteredAt < datetime(TODATETIME(@DateRegistered), '+1 day')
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
