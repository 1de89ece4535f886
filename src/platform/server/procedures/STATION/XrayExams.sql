-- params:
-- The x-ray department's exam catalogue.
SELECT Status, Description, ExamID AS code, Common
FROM BUILD_FILE..tbCoExam
WHERE RevenueID = 'XR'
ORDER BY ExamID;
