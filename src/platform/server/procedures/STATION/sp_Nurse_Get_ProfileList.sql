-- params: @ExamID
-- The member exams of a laboratory profile; no row when the exam is not a profile.
SELECT p.ExamID AS ExamID, e.LabExam AS ExamName, p.ProfileID AS ProfileID, pe.LabExam AS ProfileName
FROM BUILD_FILE..tbCoLabProfile p
JOIN BUILD_FILE..tbcoLabExam pe ON pe.LabexamID = p.ProfileID
LEFT OUTER JOIN BUILD_FILE..tbcoLabExam e ON e.LabexamID = p.ExamID
WHERE p.ProfileID = @ExamID
ORDER BY p.ExamID;
