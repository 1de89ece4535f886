-- params: @LastName, @HospNum, @IDNum, @DateRegistered
-- Past registrations made up to the end of the day @DateRegistered ("MM/dd/yyyy"): a hospital number
-- finds that patient's, else an admission number its registration, else the start of a last name
-- the registrations of the patients so named; with no search text, the registrations of that day.
-- Newest first, at most 500.
SELECT r.HospNum AS "Hospital #", r.IDNum AS "Admission #", r.PatientName AS "Patient Name",
       r.AdmissionDate AS "Admission Date", r.DischargedDate AS "Discharged Date", r.BillingDate AS "Billing Date",
       r.PatientType AS PatientType, r.HemoNum AS HemoNum, r.OPDStatus AS OPDStatus, r.Classification AS Class
FROM HEMODIALYSIS..vwHemoRegistration r
WHERE r.RegisteredAt < datetime(TODATETIME(@DateRegistered), '+1 day')
  AND CASE WHEN @HospNum <> '' THEN r.HospNum = @HospNum
           WHEN @IDNum <> '' THEN r.IDNum = @IDNum
           WHEN @LastName <> '' THEN r.LastName >= @LastName AND r.LastName < @LastName || char(1114111)
           ELSE r.RegisteredAt >= TODATETIME(@DateRegistered) END
ORDER BY r.RegisteredAt DESC, r.HemoNum DESC
LIMIT 500;
