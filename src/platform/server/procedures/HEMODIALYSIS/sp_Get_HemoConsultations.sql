-- params: @HospNum, @Date
-- The patient's dialysis consultations before the given day ("mm/dd/yyyy"), the latest first:
-- a patient dialyses once a day, so the first row carries the figures of the treatment before the
-- one of that day.
SELECT h.HemoNum, h.IDNum, MDYTIME(h.AdmDate) AS AdmDate,
       t.Pre8 AS PreWeight, t.Pre9 AS PreWtGain, t.Pre10 AS PreUF, t.Pre11 AS PreBP1, t.Pre12 AS PreBP2,
       t.Pre13 AS PreTerm,
       t.Post8 AS PostWeight, t.Post9 AS PostWtGain, t.Post10 AS PostUF, t.Post11 AS PostBP1, t.Post12 AS PostBP2,
       t.Post13 AS PostTerm
FROM HEMODIALYSIS..tbHemoMaster h
LEFT JOIN HEMODIALYSIS..tbHemoTreatment t ON t.HemoNum = h.HemoNum
WHERE h.HospNum = @HospNum AND (h.AdmDate IS NULL OR date(h.AdmDate) < date(TODATETIME(NULLIF(@Date, ''))))
ORDER BY h.AdmDate IS NULL, h.AdmDate DESC, h.HemoNum DESC;
