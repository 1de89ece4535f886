-- params: @IDNum, @QuarterFrom, @QuarterTo
-- One admission's dialysis sessions in the quarter, with the treatment sheet's figures.
SELECT substr(h.AdmDate, 1, 7) AS Month,
       h.AdmDate,
       h.HemoNum,
       COALESCE(d.Description, o.DialyzerId, '') AS Dialyzer,
       COALESCE(o.Duration, '') AS Duration,
       COALESCE(o.BF, '') AS BloodFlow,
       COALESCE(CAST(t.Pre8 AS TEXT), '') AS PreWeight,
       COALESCE(CAST(t.Post8 AS TEXT), '') AS PostWeight,
       COALESCE(o.Hct, '') AS Hct,
       COALESCE(o.KTV, '') AS KTV,
       CASE h.OPDStatus WHEN 'H' THEN 'Charge' WHEN 'C' THEN 'Cash' ELSE h.OPDStatus END AS Status
FROM HEMODIALYSIS..tbHemoMaster h
LEFT JOIN HEMODIALYSIS..tbHemoOtherData o ON o.HemoNum = h.HemoNum
LEFT JOIN HEMODIALYSIS..tbHemoDialyzer d ON d.DialyzerID = o.DialyzerId
LEFT JOIN HEMODIALYSIS..tbHemoTreatment t ON t.HemoNum = h.HemoNum
WHERE h.IDNum = @IDNum
  AND h.OPDStatus <> 'R'
  AND h.AdmDate >= TODATETIME(@QuarterFrom)
  AND h.AdmDate < datetime(TODATETIME(@QuarterTo), '+1 day')
ORDER BY h.AdmDate;
