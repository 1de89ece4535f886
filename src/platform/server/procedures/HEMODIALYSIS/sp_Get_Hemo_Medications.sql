-- params: @HemoNum
-- The medications of one dialysis in the order given, with the initials of the user who entered
-- each (the employee code itself when no user has it).
SELECT MDYTIME(m.DateGiven) AS "Date/Time", m.Description, m.Dosage, m.Route,
       COALESCE((SELECT NULLIF(IFNULL(substr(u.FirstName, 1, 1), '') || IFNULL(substr(u.LastName, 1, 1), ''), '')
                 FROM Password..tbPasswordUser u WHERE u.EmployeeCode = m.EmployeeCode LIMIT 1),
                m.EmployeeCode) AS "Initial"
FROM HEMODIALYSIS..tbHemoMedication m
WHERE m.HemoNum = @HemoNum
ORDER BY m.DateGiven, m.MedicationID;
