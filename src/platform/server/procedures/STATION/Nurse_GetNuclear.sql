-- params: @IDNum
-- The admission's nuclear medicine exams that have a result, the latest first, with the reading doctor's
-- names and the interpretation whole.
SELECT r.TransNum AS "TRANS. NO.", e.Description AS "EXAM. NAME", MDYTIME(r.TransDate) AS "TRANS. DATE",
       MDYTIME(r.ResultDate) AS "RESULT DATE", d.LastName AS "DR. LASTNAME", d.FirstName AS "DR. FIRSTNAME",
       d.MiddleName AS "Dr. MiddleName", r.Interpretation AS "Interpretation"
FROM CLINICAL_AREA..tbDeptResult r
LEFT JOIN BUILD_FILE..tbCoExam e ON e.RevenueID = r.RevenueID AND e.ExamID = r.ExamID
LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = r.DoctorID
WHERE r.IDNum = @IDNum AND r.RevenueID = 'NU' AND r.ResultDate IS NOT NULL
ORDER BY r.ResultDate DESC, r.TransNum;
