-- params: @SearchText
-- Registered out-patient visits whose patient's name (last name, comma, first name) begins with
-- the text, or whose admission or hospital number is the text. Column 0 is the name shown and
-- copied into the search box, column 1 the admission number a pick hands back.
SELECT (SELECT n.PatientName FROM PATIENT_DATA..vwPatientName n WHERE n.HospNum = o.HospNum AND n.Source = 'M') AS FullName,
       o.IDNum,
       o.HospNum,
       COALESCE(MDY(o.BillingDate), '') AS BillingDate,
       MDY(o.AdmDate) AS AdmDate
FROM PATIENT_DATA..tbOutpatient o
JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum
WHERE o.OPDStatus <> 'R'
  AND (m.LastName || ', ' || m.FirstName LIKE replace(replace(replace(@SearchText, '\', '\\'), '%', '\%'), '_', '\_') || '%' ESCAPE '\'
       OR o.IDNum = trim(@SearchText)
       OR o.HospNum = trim(@SearchText))
ORDER BY FullName, o.AdmDate DESC
LIMIT 500;
