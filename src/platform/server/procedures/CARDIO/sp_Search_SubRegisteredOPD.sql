-- params: @SearchText
-- Whether any registered out-patient visit matches the text, as the displayer's search finds
-- them (name beginning, admission or hospital number).
SELECT o.IDNum
FROM PATIENT_DATA..tbOutpatient o
JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum
WHERE o.OPDStatus <> 'R'
  AND (m.LastName || ', ' || m.FirstName LIKE replace(replace(replace(@SearchText, '\', '\\'), '%', '\%'), '_', '\_') || '%' ESCAPE '\'
       OR o.IDNum = trim(@SearchText)
       OR o.HospNum = trim(@SearchText))
LIMIT 1;
