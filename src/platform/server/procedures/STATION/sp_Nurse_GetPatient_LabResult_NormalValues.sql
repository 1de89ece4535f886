-- params: @IDNum
-- The admission's laboratory results, one row per result, for the layout by day: the rows of one
-- section together, within them the rows of one exam together, earlier results first. A result
-- is its figure, or the laboratory's words where it gave no figure. An exam or section missing
-- from the catalogue reads as its code.
SELECT COALESCE(s.SectionName, r.LabSectionID, e.LabSectionID, '') AS Section,
       IFNULL(e.LabExam, r.LabExamID) AS Exam,
       e.NormalValue AS NormalValue,
       r.LabExamID AS LabExamID,
       r.Resultdate AS Resultdate,
       COALESCE(CAST(r.Result AS TEXT), r.ResultText) AS result
FROM LABORATORY..tbLabResult r
LEFT JOIN BUILD_FILE..tbcoLabExam e ON e.LabexamID = r.LabExamID
LEFT JOIN BUILD_FILE..tbCoLabSection s ON s.LabSectionID = COALESCE(r.LabSectionID, e.LabSectionID)
WHERE r.IDNum = @IDNum
ORDER BY Section, Exam, r.LabExamID, r.Resultdate, r.ResultID;
