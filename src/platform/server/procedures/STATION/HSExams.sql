-- params:
-- The heart station department's exam catalogue.
SELECT Status, Description, ExamID AS code
FROM BUILD_FILE..tbCoExam
WHERE RevenueID = 'HS'
ORDER BY ExamID;
