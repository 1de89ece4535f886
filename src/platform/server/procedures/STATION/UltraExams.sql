-- params:
-- The ultrasound department's exam catalogue.
SELECT Status, Description, ExamID AS code, Common
FROM BUILD_FILE..tbCoExam
WHERE RevenueID = 'US'
ORDER BY ExamID;
