-- params: @IDNum
-- The admission's rehabilitation medicine exams that have a result, the latest first, with their
-- result, initial evaluation and endorsement whole.
SELECT r.RefNum AS "REF. NO", r.RequestNum AS "REQ. NO", e.Description AS "EXAM. NAME",
       MDYTIME(r.ResultDate) AS "RESULT DATE", r.Result AS "result", r.InitialEvaluation AS "INITIALEVALUATION",
       r.Endorsement AS "Endorsement"
FROM CLINICAL_AREA..tbDeptResult r
LEFT JOIN BUILD_FILE..tbCoExam e ON e.RevenueID = r.RevenueID AND e.ExamID = r.ExamID
WHERE r.IDNum = @IDNum AND r.RevenueID = 'PT' AND r.ResultDate IS NOT NULL
ORDER BY r.ResultDate DESC, r.TransNum;
