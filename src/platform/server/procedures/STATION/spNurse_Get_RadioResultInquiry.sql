-- params: @SectionCode, @TransNum
-- One radiology result as its printed report needs it: section '2' x-ray (mammography included),
-- '1' CT scan. The doctors come by name.
SELECT r.TransNum, IFNULL(r.Examination, e.Description) AS Examination, r.RoomID AS RoomID,
       MDYTIME(r.Transdate) AS Transdate,
       TRIM(d1.LastName || ', ' || d1.FirstName || ' ' || d1.MiddleName) AS Radiologist,
       r.FileNum AS FileNum,
       TRIM(d2.LastName || ', ' || d2.FirstName || ' ' || d2.MiddleName) AS Radiologist2,
       r.Remarks AS Remarks, r.TranscribedBy AS TranscribedBy, r.VerifiedBy AS VerifiedBy,
       r.XraySectionID AS XraySectionID
FROM RADIOLOGY..tbRadioResult r
LEFT JOIN BUILD_FILE..tbCoExam e ON e.RevenueID = r.RevenueID AND e.ExamID = r.ExamID
LEFT JOIN BUILD_FILE..tbCoDoctor d1 ON d1.DoctorID = r.RadiologistID
LEFT JOIN BUILD_FILE..tbCoDoctor d2 ON d2.DoctorID = r.Radiologist2ID
WHERE r.TransNum = @TransNum
  AND r.RevenueID = CASE @SectionCode WHEN '2' THEN 'XR' WHEN '1' THEN 'CT' END;
