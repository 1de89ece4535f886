-- params: @LastName, @HospNum, @IDNum, @DateRegistered
-- The patients registered on the day @DateRegistered ("MM/dd/yyyy") whose last name starts with
-- @LastName (all of them when it is empty), with the room of each; a hospital or admission number,
-- when given, narrows the day's registrations to it. By name, then newest first.
SELECT r.HospNum AS "Hospital #", r.IDNum AS "Admission #", r.PatientName AS "Patient Name",
       r.AdmissionDate AS "Admission Date", r.DischargedDate AS "Discharged Date", r.BillingDate AS "Billing Date",
       r.PatientType AS PatientType, r.HemoNum AS HemoNum, r.OPDStatus AS OPDStatus, r.Classification AS Class,
       r.RoomID AS RoomID
FROM HEMODIALYSIS..vwHemoRegistration r
WHERE r.RegisteredAt >= TODATETIME(@DateRegistered)
  AND r.RegisteredAt < datetime(TODATETIME(@DateRegistered), '+1 day')
  AND r.LastName >= @LastName AND r.LastName < @LastName || char(1114111)
  AND (@HospNum = '' OR r.HospNum = @HospNum)
  AND (@IDNum = '' OR r.IDNum = @IDNum)
ORDER BY r.PatientName, r.RegisteredAt DESC;
