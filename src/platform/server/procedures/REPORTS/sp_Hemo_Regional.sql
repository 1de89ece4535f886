-- params: @DateFrom, @DateTo, @Kind
-- Patients registered in the period by province and town, counted once each. Kind "ALL": every
-- patient seen; "NEW": patients starting hemodialysis (registered as new).
WITH seen AS (
    SELECT DISTINCT h.HospNum
    FROM HEMODIALYSIS..tbHemoMaster h
    WHERE h.AdmDate >= TODATETIME(@DateFrom)
      AND h.AdmDate < datetime(TODATETIME(@DateTo), '+1 day')
      AND h.OPDStatus <> 'R'
      AND (@Kind = 'ALL' OR h.TypeOfPatient = 'N')
)
SELECT COALESCE(a.Province, 'UNKNOWN') AS Province,
       COALESCE(a.Town, 'UNKNOWN') AS Town,
       SUM(CASE WHEN COALESCE(m.Sex, c.Sex) = 'M' THEN 1 ELSE 0 END) AS Male,
       SUM(CASE WHEN COALESCE(m.Sex, c.Sex) = 'F' THEN 1 ELSE 0 END) AS Female,
       COUNT(*) AS Total
FROM seen
LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = seen.HospNum
LEFT JOIN HEMODIALYSIS..tbHemoCashPatient c ON c.HospNum = seen.HospNum AND m.HospNum IS NULL
LEFT JOIN BUILD_FILE..tbCoAddress a ON a.ZipCode = COALESCE(m.ZipCode, c.ZipCode)
GROUP BY Province, Town
ORDER BY Province, Town;
