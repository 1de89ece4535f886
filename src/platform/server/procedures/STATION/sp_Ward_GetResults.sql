-- params: @IDNum, @Kind
-- The admission's results of one kind, as the nursing result component hands them to the record
-- window's result tabs: "1" x-ray (mammography included), "2" ultrasound, "3" CT scan, each the
-- latest result first; "4" laboratory, one row per resulted exam, the latest first. A kind of its
-- own has no results.
SELECT r.TransNum AS "TRANS. NO", IFNULL(r.Examination, e.Description) AS "EXAM. NAME",
       MDYTIME(r.Transdate) AS "TRANS. DATE", MDYTIME(r.ResultDate) AS "RESULT DATE",
       d.LastName AS "DR. LASTNAME", d.FirstName AS "DR. FIRSTNAME", d.MiddleName AS "Dr. MiddleName",
       r.Interpretation AS "Interpretation",
       NULL AS RequestNum, NULL AS Resultdate, NULL AS LabExamID, NULL AS LabExam, NULL AS SectionName,
       NULL AS Reference, r.ResultDate AS SortDate, r.TransNum AS SortKey
FROM RADIOLOGY..tbRadioResult r
LEFT JOIN BUILD_FILE..tbCoExam e ON e.RevenueID = r.RevenueID AND e.ExamID = r.ExamID
LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = r.RadiologistID
WHERE r.IDNum = @IDNum
  AND r.RevenueID = CASE @Kind WHEN '1' THEN 'XR' WHEN '2' THEN 'US' WHEN '3' THEN 'CT' END
UNION ALL
SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
       l.RequestNum, MDYTIME(l.Resultdate), l.LabExamID, x.LabExam, s.SectionName, l.Reference,
       l.Resultdate, printf('%012d', l.ResultID)
FROM LABORATORY..tbLabResult l
LEFT JOIN BUILD_FILE..tbcoLabExam x ON x.LabexamID = l.LabExamID
LEFT JOIN BUILD_FILE..tbCoLabSection s ON s.LabSectionID = IFNULL(l.LabSectionID, x.LabSectionID)
WHERE l.IDNum = @IDNum AND @Kind = '4'
ORDER BY SortDate DESC, SortKey;
