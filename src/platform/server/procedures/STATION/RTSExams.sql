-- params:
-- The pulmonary department's exam catalogue.
SELECT Status, Description, ExamID AS code
FROM BUILD_FILE..tbCoExam
WHERE RevenueID = 'PA'
ORDER BY ExamID;
