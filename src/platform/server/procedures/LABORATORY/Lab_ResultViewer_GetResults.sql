-- params: @IDNum, @CSnumber, @RequestNum
-- The admission's laboratory results the laboratory's result viewer shows and prints: those of
-- one request (@RequestNum given), or, @RequestNum empty, every result on the charge slip
-- @CSnumber. The slip is matched as the result list shows it, blanks around it aside. Earlier
-- results first; one moment's by section and exam. A result is its figure, or the laboratory's
-- words where it gave no figure; an exam or section missing from the catalogue reads as its code.
SELECT r.RequestNum AS RequestNum,
       r.Resultdate AS Resultdate,
       COALESCE(s.SectionName, r.LabSectionID, e.LabSectionID, '') AS SectionName,
       r.LabExamID AS LabExamID,
       IFNULL(e.LabExam, r.LabExamID) AS LabExam,
       COALESCE(CAST(r.Result AS TEXT), r.ResultText) AS Result,
       e.NormalValue AS NormalValue,
       TRIM(r.Reference) AS Reference,
       r.MedTech AS MedTech
FROM LABORATORY..tbLabResult r
LEFT JOIN BUILD_FILE..tbcoLabExam e ON e.LabexamID = r.LabExamID
LEFT JOIN BUILD_FILE..tbCoLabSection s ON s.LabSectionID = COALESCE(r.LabSectionID, e.LabSectionID)
WHERE r.IDNum = @IDNum
  AND CASE WHEN TRIM(IFNULL(@RequestNum, '')) <> '' THEN r.RequestNum = TRIM(@RequestNum)
           ELSE TRIM(IFNULL(@CSnumber, '')) <> '' AND TRIM(r.Reference) = TRIM(@CSnumber) COLLATE NOCASE END
ORDER BY r.Resultdate, r.RequestNum, SectionName, LabExam, r.ResultID;
