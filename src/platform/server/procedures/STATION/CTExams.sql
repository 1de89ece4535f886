-- params:
-- The CT-scan department's exam catalogue.
SELECT Status, Description, ExamID AS code
FROM BUILD_FILE..tbCoExam
WHERE RevenueID = 'CT'
ORDER BY ExamID;
