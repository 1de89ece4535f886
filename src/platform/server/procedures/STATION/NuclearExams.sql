-- params:
-- The nuclear medicine department's exam catalogue.
SELECT Status, Description, ExamID AS code
FROM BUILD_FILE..tbCoExam
WHERE RevenueID = 'NU'
ORDER BY ExamID;
