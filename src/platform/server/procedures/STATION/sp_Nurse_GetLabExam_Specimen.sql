-- params: @ExamID
-- The specimens a laboratory exam may be drawn from.
SELECT s.SpecimenID AS code, s.Description AS Description
FROM BUILD_FILE..tbCoLabExamSpecimen es
JOIN BUILD_FILE..tbCoLabSpecimen s ON s.SpecimenID = es.SpecimenID
WHERE es.LabexamID = @ExamID
ORDER BY s.SpecimenID;
