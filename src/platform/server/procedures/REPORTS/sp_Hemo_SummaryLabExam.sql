-- params: @DateFrom, @DateTo
-- Laboratory exams the unit requested in the period, by section and exam; cancelled ones left out.
SELECT COALESCE(s.SectionName, 'OTHERS') AS Section,
       l.ItemID AS ExamID,
       MAX(COALESCE(e.LabExam, l.Description, l.ItemID)) AS ExamName,
       COUNT(*) AS Requests,
       SUM(l.Quantity) AS Quantity,
       COUNT(DISTINCT l.HospNum) AS Patients
FROM STATION..tbNurseLogBook l
LEFT JOIN BUILD_FILE..tbcoLabExam e ON e.LabexamID = l.ItemID
LEFT JOIN BUILD_FILE..tbCoLabSection s ON s.LabSectionID = COALESCE(e.LabSectionID, l.SectionID)
WHERE l.RevenueID = 'LB'
  AND COALESCE(l.RequestingDept, 'DI') = 'DI'
  AND l.Status <> 'C'
  AND l.RequestDate >= TODATETIME(@DateFrom)
  AND l.RequestDate < datetime(TODATETIME(@DateTo), '+1 day')
GROUP BY COALESCE(s.SectionName, 'OTHERS'), l.ItemID
ORDER BY Section, ExamName;
