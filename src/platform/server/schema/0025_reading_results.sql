-- The results a doctor of a reading department (nuclear medicine "NU", pulmonary "PA") gave, as
-- the record window's result tabs list them: the exam's name, the dates as the server writes them,
-- the reading doctor's three names and the interpretation whole. Only results already read.
CREATE VIEW CLINICAL_AREA..vwReadingResult AS
SELECT r.TransNum AS "TRANS. NO.", e.Description AS "EXAM. NAME", MDYTIME(r.TransDate) AS "TRANS. DATE",
       MDYTIME(r.ResultDate) AS "RESULT DATE", d.LastName AS "DR. LASTNAME", d.FirstName AS "DR. FIRSTNAME",
       d.MiddleName AS "Dr. MiddleName", r.Interpretation AS "Interpretation",
       r.IDNum AS IDNum, r.RevenueID AS RevenueID, r.ResultDate AS SortDate
FROM CLINICAL_AREA..tbDeptResult r
LEFT JOIN BUILD_FILE..tbCoExam e ON e.RevenueID = r.RevenueID AND e.ExamID = r.ExamID
LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = r.DoctorID
WHERE r.ResultDate IS NOT NULL;
