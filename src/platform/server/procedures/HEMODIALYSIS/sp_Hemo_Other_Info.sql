-- params: @HemoNum, @IDNum
-- The rest of the treatment sheet, with the names of the stored dialyzer, nurse and doctor codes.
SELECT o.AccessID, o.AccessType, o.HepaB, o.HepaC,
       z.Description AS DialyzerDescription, o.DialyzerId, o.DialyzerCount, o.DialyzerStatus,
       o.RT, o.DI, o.Negative, o.Correct,
       o.Heparin1, o.Heparin2, o.LMWH, o.NSS,
       CASE WHEN n.EmployeeID IS NULL THEN NULL
            ELSE COALESCE(n.Lastname, '') || ' ,' || COALESCE(n.Firstname, '') || ' ' || COALESCE(n.Middlename, '')
       END AS NURSE,
       o.NurseID,
       CASE WHEN d.DoctorID IS NULL THEN NULL
            ELSE TRIM(COALESCE(d.LastName, '')) || ' ,' || TRIM(COALESCE(d.FirstName, ''))
       END AS Doctor,
       o.DoctorID, o.Bath, o.DialysateID, o.BF, o.Duration, o.SC, o.MW, o.Hct, o.KTV,
       MDY(o.HctDate) AS HctDate, MDY(o.KTVDate) AS KTVDate
FROM HEMODIALYSIS..tbHemoOtherData o
LEFT JOIN HEMODIALYSIS..tbHemoDialyzer z ON z.DialyzerID = o.DialyzerId
LEFT JOIN Password..tbPasswordMain n ON n.EmployeeID = o.NurseID
LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = o.DoctorID
WHERE o.HemoNum = @HemoNum AND o.IDNum = @IDNum;
