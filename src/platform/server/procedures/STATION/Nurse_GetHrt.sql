-- params: @IDNum
-- The admission's heart-station exams that have a result, the latest first. "Form" is the result
-- form's letter, by which the result report is chosen.
SELECT h.RequestNum AS "Request No.", e.Description AS "EXAMINATION NAME", MDYTIME(h.TransDate) AS "TRANS. DATE",
       MDYTIME(h.ResultDate) AS "RESULT DATE", h.FormType AS "Form",
       TRIM(a.LastName || ', ' || a.FirstName || ' ' || a.MiddleName) AS "ATTN. DOCTOR",
       TRIM(c.LastName || ', ' || c.FirstName || ' ' || c.MiddleName) AS "CARDIOLOGIST"
FROM CARDIO..tbHrtLogBook h
LEFT JOIN BUILD_FILE..tbCoExam e ON e.RevenueID = 'HS' AND e.ExamID = h.ExamID
LEFT JOIN BUILD_FILE..tbCoDoctor a ON a.DoctorID = h.DoctorID
LEFT JOIN BUILD_FILE..tbCoDoctor c ON c.DoctorID = h.CardiologistID
WHERE h.IDNum = @IDNum AND h.ResultDate IS NOT NULL
ORDER BY h.ResultDate DESC, h.RequestNum;
