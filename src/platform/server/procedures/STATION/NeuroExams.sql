-- params:
-- The neurology department's exam catalogue.
SELECT Status, Description, ExamID AS code
FROM BUILD_FILE..tbCoExam
WHERE RevenueID = 'NE'
ORDER BY ExamID;
