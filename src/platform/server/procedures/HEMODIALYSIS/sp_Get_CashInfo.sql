-- params: @HospNum, @IDNum = NULL
-- A cash patient of the unit, with the names of the codes the registration keeps. AdmDate is the
-- date and time the nurse registered the admission @IDNum with; without a registration of it, the
-- time the patient was first registered.
SELECT c.HospNum AS HospNum, c.LastName AS LastName, c.FirstName AS FirstName, c.MiddleName AS MiddleName,
       c.Sex AS sex, c.BirthDate AS BirthDate, AGEON(c.BirthDate, GETDATE(), c.Age) AS age,
       COALESCE((SELECT h.AdmDate FROM HEMODIALYSIS..tbHemoMaster h WHERE h.HospNum = c.HospNum AND h.IDNum = @IDNum),
                c.AdmDate) AS AdmDate,
       c.HouseStreet AS HouseStreet, c.Barangay AS Barangay, c.ZipCode AS ZipCode,
       t.Town AS Town, t.Province AS Province,
       c.NationalityID AS NationalityID, n.Nationality AS Nationality,
       c.CivilStatusID AS CivilStatusID, s.CivilStatus AS CivilStatus
FROM HEMODIALYSIS..tbHemoCashPatient c
LEFT OUTER JOIN BUILD_FILE..tbCoAddress t ON t.ZipCode = c.ZipCode
LEFT OUTER JOIN BUILD_FILE..tbCoNationality n ON n.NationalityID = c.NationalityID
LEFT OUTER JOIN BUILD_FILE..tbCoCivilStatus s ON s.CivilStatusID = c.CivilStatusID
WHERE c.HospNum = @HospNum;
