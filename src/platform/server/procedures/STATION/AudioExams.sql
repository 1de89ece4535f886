-- params:
-- The audiology department's exam catalogue.
SELECT Status, Description, ExamID AS code
FROM BUILD_FILE..tbCoExam
WHERE RevenueID = 'AU'
ORDER BY ExamID;
