-- params: @HospNum, @Date
-- The patient's dialysis consultations before the given day ("mm/dd/yyyy"), the latest first:
-- a patient dialyses once a day, so the first row carries the figures of the treatment before the
-- one of that day. Only the first row carries those figures (the later rows name the earlier
-- consultations, which is all their readers take of them): a patient of a few years has hundreds
-- of consultations, and reading each one's treatment sheet cost the record's opening a page per
-- session.
-- The rows come in the order of the patient's registrations in ixHemoMasterHospNumList (hospital
-- number, date, hemo number), read backwards: no sort of the whole history and no copy of it, and
-- the latest one is the first entry the same walk keeps. The day's bound is a query of its own,
-- read once, and a stored date (its day first, "yyyy-mm-dd hh:mm:ss") is weighed against it as it
-- is stored: a server reads a bound written as its call again for every registration, and so the
-- registration's date cut to its day, a few hundred calls for a patient of a few years.
SELECT c.HemoNum, c.IDNum, MDYTIME(c.AdmDate) AS AdmDate,
       t.Pre8 AS PreWeight, t.Pre9 AS PreWtGain, t.Pre10 AS PreUF, t.Pre11 AS PreBP1, t.Pre12 AS PreBP2,
       t.Pre13 AS PreTerm,
       t.Post8 AS PostWeight, t.Post9 AS PostWtGain, t.Post10 AS PostUF, t.Post11 AS PostBP1, t.Post12 AS PostBP2,
       t.Post13 AS PostTerm
FROM HEMODIALYSIS..tbHemoMaster c
LEFT JOIN HEMODIALYSIS..tbHemoTreatment t
    ON t.HemoNum = CASE WHEN c.HemoNum = (
           SELECT h.HemoNum FROM HEMODIALYSIS..tbHemoMaster h
           WHERE h.HospNum = @HospNum AND h.AdmDate < (SELECT date(TODATETIME(NULLIF(@Date, ''))))
           ORDER BY h.AdmDate DESC, h.HemoNum DESC LIMIT 1) THEN c.HemoNum END
WHERE c.HospNum = @HospNum AND c.AdmDate < (SELECT date(TODATETIME(NULLIF(@Date, ''))))
ORDER BY c.AdmDate DESC, c.HemoNum DESC;
