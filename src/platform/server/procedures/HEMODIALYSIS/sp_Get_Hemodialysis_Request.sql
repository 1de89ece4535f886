-- params: @Search
-- Requests the nursing stations sent to the unit that are neither processed nor revoked, oldest
-- wanted first. The fields keep their positions: 1 hospital number, 2 admission number (the
-- request's key), 4 the date and time wanted, 9 the account kind ("Cash" for a cash patient),
-- 11 the patient type. @Search is sent empty and narrows nothing.
SELECT r.HospNum AS "Hospital #",
       r.IDNum AS "Admission #",
       COALESCE((SELECT RTRIM(n.PatientName) FROM PATIENT_DATA..vwPatientName n WHERE n.HospNum = r.HospNum), '')
           AS "Patient Name",
       MDYTIME(r.RequestDate) AS "Hemo Date",
       MDYTIME(r.DateSent) AS "Date Sent",
       COALESCE(s.Station, r.StationID, '') AS "Station",
       COALESCE(r.RoomID, '') AS "Room",
       COALESCE(d.LastName || ', ' || d.FirstName, r.DoctorID, '') AS "Doctor",
       r.AccountKind AS "Account",
       COALESCE(r.Remarks, '') AS "Remarks",
       r.PatientType AS "Type"
FROM HEMODIALYSIS..tbHemoRequest r
LEFT JOIN BUILD_FILE..tbCoStation s ON s.StationID = r.StationID
LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = r.DoctorID
WHERE r.Processed = 0 AND r.Revoked = 0 AND (@Search = '' OR r.HospNum = @Search OR r.IDNum = @Search)
ORDER BY r.RequestDate, r.RequestID;
