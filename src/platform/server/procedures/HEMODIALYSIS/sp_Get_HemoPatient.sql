-- params: @Kind, @LastName, @HospNum, @IDNum
-- The hospital's patients of one kind, to pick one for registration: "A" admissions (in-patients),
-- "O" out-patient visits, "E" emergency-room visits. A hospital number finds that patient's, else
-- an admission number finds that one, else the start of a last name finds those of the patients so
-- named (at most 500); with no search text, those of the last 30 days by the server's clock (at
-- most 500). By name, each patient's newest first. Dates are month first with the time of day.
SELECT v.HospNum AS "Hospital #", v.IDNum AS "Admission #",
       (SELECT n.PatientName FROM PATIENT_DATA..vwPatientName n WHERE n.HospNum = v.HospNum) AS "Patient Name",
       MDYTIME(v.AdmDate) AS "Admission Date", MDYTIME(v.DcrDate) AS "Discharged Date",
       MDYTIME(v.BillingDate) AS "Billing Date"
FROM (
    SELECT a.IDNum, a.HospNum, a.AdmDate, a.DcrDate, a.BillingDate FROM PATIENT_DATA..tbPatient a
    WHERE @Kind = 'A'
    UNION ALL
    SELECT o.IDNum, o.HospNum, o.AdmDate, o.DcrDate, o.BillingDate FROM PATIENT_DATA..tbOutpatient o
    WHERE (@Kind = 'O' AND o.ERNum = '') OR (@Kind = 'E' AND o.ERNum <> '')
) v
JOIN PATIENT_DATA..tbMaster m ON m.HospNum = v.HospNum
WHERE (@HospNum <> '' AND v.HospNum = @HospNum)
   OR (@HospNum = '' AND @IDNum <> '' AND v.IDNum = @IDNum)
   OR (@HospNum = '' AND @IDNum = '' AND @LastName <> ''
       AND m.LastName >= @LastName AND m.LastName < @LastName || char(1114111))
   OR (@HospNum = '' AND @IDNum = '' AND @LastName = '' AND v.AdmDate >= datetime(GETDATE(), '-30 days'))
ORDER BY m.LastName, m.FirstName, m.MiddleName, v.AdmDate DESC, v.IDNum DESC
LIMIT 500;
