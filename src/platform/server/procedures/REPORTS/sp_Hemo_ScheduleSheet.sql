-- params: @DateFrom, @DateTo
-- The nurses' schedule sheets of the sessions begun in the period, each under the day it began: a
-- night session saved after midnight stays on the sheet of the night it started. A start that is
-- no date falls back on the moment the sheet was saved.
SELECT date(s.StartedAt) AS SheetDay,
       s.DateSaved,
       COALESCE(s.HospNum, '') AS HospNum,
       COALESCE(s.IDNum, '') AS IDNum,
       COALESCE(s.PatientName, '') AS PatientName,
       COALESCE(s.RoomID, '') AS RoomID,
       COALESCE(s.Shift, '') AS Shift,
       COALESCE(s.StartTime, '') AS StartTime,
       COALESCE(s.EndTime, '') AS EndTime,
       trim(COALESCE(s.PrimaryNurse, '') || ' ' || COALESCE(s.SecondNurse, '') || ' ' || COALESCE(s.ThirdNurse, '')) AS Nurses,
       COALESCE(s.Highlights, '') AS Highlights,
       COALESCE(s.ValidatedBy, '') AS ValidatedBy
FROM (SELECT r.ReportID, r.DateSaved, r.HospNum, r.IDNum, r.PatientName, r.RoomID, r.Shift, r.StartTime, r.EndTime,
             r.PrimaryNurse, r.SecondNurse, r.ThirdNurse, r.Highlights, r.ValidatedBy,
             COALESCE(CASE WHEN MDY(r.StartTime) IS NOT NULL THEN TODATETIME(r.StartTime) END, r.DateSaved) AS StartedAt
      FROM HEMODIALYSIS..tbHemoNurseReport r) s
WHERE s.StartedAt >= TODATETIME(@DateFrom)
  AND s.StartedAt < datetime(TODATETIME(@DateTo), '+1 day')
ORDER BY s.StartedAt, s.ReportID;
