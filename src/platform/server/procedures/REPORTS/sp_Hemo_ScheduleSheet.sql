-- params: @DateFrom, @DateTo
-- The nurses' schedule sheets saved in the period.
SELECT date(r.DateSaved) AS SheetDay,
       r.DateSaved,
       COALESCE(r.HospNum, '') AS HospNum,
       COALESCE(r.IDNum, '') AS IDNum,
       COALESCE(r.PatientName, '') AS PatientName,
       COALESCE(r.RoomID, '') AS RoomID,
       COALESCE(r.Shift, '') AS Shift,
       COALESCE(r.StartTime, '') AS StartTime,
       COALESCE(r.EndTime, '') AS EndTime,
       trim(COALESCE(r.PrimaryNurse, '') || ' ' || COALESCE(r.SecondNurse, '') || ' ' || COALESCE(r.ThirdNurse, '')) AS Nurses,
       COALESCE(r.Highlights, '') AS Highlights,
       COALESCE(r.ValidatedBy, '') AS ValidatedBy
FROM HEMODIALYSIS..tbHemoNurseReport r
WHERE r.DateSaved >= TODATETIME(@DateFrom)
  AND r.DateSaved < datetime(TODATETIME(@DateTo), '+1 day')
ORDER BY r.DateSaved, r.ReportID;
