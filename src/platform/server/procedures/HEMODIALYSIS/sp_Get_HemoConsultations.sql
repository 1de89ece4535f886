-- params: @HospNum, @Date
-- The patient's dialysis consultations before the given day ("mm/dd/yyyy"), the latest first:
-- a patient dialyses once a day, so the first row carries the figures of the treatment before the
-- one of that day. Only the first row carries those figures (the later rows name the earlier
-- consultations, which is all their readers take of them): a patient of a few years has hundreds
-- of consultations, and reading each one's treatment sheet cost the record's opening a page per
-- session.
WITH consultation AS (
    SELECT h.HemoNum, h.IDNum, h.AdmDate
    FROM HEMODIALYSIS..tbHemoMaster h
    WHERE h.HospNum = @HospNum AND (h.AdmDate IS NULL OR date(h.AdmDate) < date(TODATETIME(NULLIF(@Date, ''))))
),
latest AS (
    SELECT HemoNum FROM consultation ORDER BY AdmDate IS NULL, AdmDate DESC, HemoNum DESC LIMIT 1
)
SELECT c.HemoNum, c.IDNum, MDYTIME(c.AdmDate) AS AdmDate,
       t.Pre8 AS PreWeight, t.Pre9 AS PreWtGain, t.Pre10 AS PreUF, t.Pre11 AS PreBP1, t.Pre12 AS PreBP2,
       t.Pre13 AS PreTerm,
       t.Post8 AS PostWeight, t.Post9 AS PostWtGain, t.Post10 AS PostUF, t.Post11 AS PostBP1, t.Post12 AS PostBP2,
       t.Post13 AS PostTerm
FROM consultation c
LEFT JOIN HEMODIALYSIS..tbHemoTreatment t
    ON t.HemoNum = CASE WHEN c.HemoNum = (SELECT HemoNum FROM latest) THEN c.HemoNum END
ORDER BY c.AdmDate IS NULL, c.AdmDate DESC, c.HemoNum DESC;
