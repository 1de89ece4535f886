-- params:
-- The rehabilitation medicine department's exam catalogue.
SELECT Status, Description, ExamID AS code
FROM BUILD_FILE..tbCoExam
WHERE RevenueID = 'PT'
ORDER BY ExamID;
