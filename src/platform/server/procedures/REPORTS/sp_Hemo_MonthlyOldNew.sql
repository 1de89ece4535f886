-- params: @DateFrom, @DateTo
-- Registrations in the period per day, old and new patients apart, revoked ones left out.
SELECT substr(h.AdmDate, 1, 7) AS Month,
       date(h.AdmDate) AS RegDay,
       SUM(CASE WHEN h.TypeOfPatient = 'O' THEN 1 ELSE 0 END) AS OldPatients,
       SUM(CASE WHEN h.TypeOfPatient = 'N' THEN 1 ELSE 0 END) AS NewPatients,
       COUNT(*) AS Total
FROM HEMODIALYSIS..tbHemoMaster h
WHERE h.AdmDate >= TODATETIME(@DateFrom)
  AND h.AdmDate < datetime(TODATETIME(@DateTo), '+1 day')
  AND h.OPDStatus <> 'R'
GROUP BY Month, RegDay
ORDER BY RegDay;
