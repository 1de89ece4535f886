-- params: @IDNum
-- The admission's neurology exams with the department's file number, the latest first. Section
-- "A" is the EEG section.
SELECT n.ExamID AS "code", e.Description AS "Description", MDYTIME(n.RequestDate) AS "Request Date/Time",
       n.ChargeSlip AS "Charge Slip", n.RequestNum AS "Request No.", n.SectionID AS "Section",
       n.FileNumber AS "File Number"
FROM CLINICAL_AREA..tbNeuroRequest n
LEFT JOIN BUILD_FILE..tbCoExam e ON e.RevenueID = 'NE' AND e.ExamID = n.ExamID
WHERE n.IDNum = @IDNum
ORDER BY n.RequestDate DESC, n.RequestNum;
