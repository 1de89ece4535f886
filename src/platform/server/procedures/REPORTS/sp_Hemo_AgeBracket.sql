-- params: @DateFrom, @DateTo, @Kind
-- Patients registered in the period by age bracket and sex, counted once each. Kind "ALL": every
-- patient seen; "NEW": patients registered as new. Each is counted at his age on the period's last day.
WITH seen AS (
    SELECT DISTINCT h.HospNum
    FROM HEMODIALYSIS..tbHemoMaster h
    WHERE h.AdmDate >= TODATETIME(@DateFrom)
      AND h.AdmDate < datetime(TODATETIME(@DateTo), '+1 day')
      AND h.OPDStatus <> 'R'
      AND (@Kind = 'ALL' OR h.TypeOfPatient = 'N')
),
aged AS (
    SELECT COALESCE(m.Sex, c.Sex) AS Sex,
           CAST(NULLIF(trim(COALESCE(AGEON(COALESCE(m.BirthDate, c.BirthDate), TODATETIME(@DateTo), COALESCE(m.Age, c.Age)), '')), '') AS INTEGER) AS Age
    FROM seen
    LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = seen.HospNum
    LEFT JOIN HEMODIALYSIS..tbHemoCashPatient c ON c.HospNum = seen.HospNum AND m.HospNum IS NULL
)
SELECT CASE
         WHEN Age IS NULL THEN '9'
         WHEN Age < 20 THEN '1'
         WHEN Age < 30 THEN '2'
         WHEN Age < 40 THEN '3'
         WHEN Age < 50 THEN '4'
         WHEN Age < 60 THEN '5'
         WHEN Age < 70 THEN '6'
         ELSE '7'
       END AS BracketOrder,
       CASE
         WHEN Age IS NULL THEN 'Age not given'
         WHEN Age < 20 THEN 'Below 20'
         WHEN Age < 30 THEN '20 - 29'
         WHEN Age < 40 THEN '30 - 39'
         WHEN Age < 50 THEN '40 - 49'
         WHEN Age < 60 THEN '50 - 59'
         WHEN Age < 70 THEN '60 - 69'
         ELSE '70 and above'
       END AS AgeBracket,
       SUM(CASE WHEN Sex = 'M' THEN 1 ELSE 0 END) AS Male,
       SUM(CASE WHEN Sex = 'F' THEN 1 ELSE 0 END) AS Female,
       COUNT(*) AS Total
FROM aged
GROUP BY BracketOrder, AgeBracket
ORDER BY BracketOrder;
