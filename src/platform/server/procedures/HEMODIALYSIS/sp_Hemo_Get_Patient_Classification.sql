-- params: @HospNum, @IDNum, @PatientType
-- The class of an admission ("I") or an out-patient visit (any other type) as a word.
SELECT CASE c.PatientClass WHEN 'P' THEN 'PAY' WHEN 'S' THEN 'SERVICE' ELSE c.PatientClass END AS PatientType
FROM (
    SELECT PatientClass FROM PATIENT_DATA..tbPatient
    WHERE @PatientType = 'I' AND IDNum = @IDNum AND HospNum = @HospNum
    UNION ALL
    SELECT PatientClass FROM PATIENT_DATA..tbOutpatient
    WHERE @PatientType <> 'I' AND IDNum = @IDNum AND HospNum = @HospNum
) c;
