-- params: @Year, @DateTo, @Kind
-- Patients of the year up to the last day, by month and class (pay or service), counted once a
-- month each. Kind "ALL": every patient; "NEW": patients registered as new.
WITH seen AS (
    SELECT DISTINCT substr(h.AdmDate, 1, 7) AS Month, h.HospNum, h.Classification
    FROM HEMODIALYSIS..tbHemoMaster h
    WHERE substr(h.AdmDate, 1, 4) = trim(@Year)
      AND h.AdmDate < datetime(TODATETIME(@DateTo), '+1 day')
      AND h.OPDStatus <> 'R'
      AND (@Kind = 'ALL' OR h.TypeOfPatient = 'N')
)
SELECT Month,
       CASE substr(Month, 6, 2)
         WHEN '01' THEN 'January' WHEN '02' THEN 'February' WHEN '03' THEN 'March' WHEN '04' THEN 'April'
         WHEN '05' THEN 'May' WHEN '06' THEN 'June' WHEN '07' THEN 'July' WHEN '08' THEN 'August'
         WHEN '09' THEN 'September' WHEN '10' THEN 'October' WHEN '11' THEN 'November' ELSE 'December'
       END AS MonthName,
       SUM(CASE WHEN Classification = 'P' THEN 1 ELSE 0 END) AS Pay,
       SUM(CASE WHEN Classification = 'S' THEN 1 ELSE 0 END) AS Service,
       COUNT(*) AS Total
FROM seen
GROUP BY Month
ORDER BY Month;
