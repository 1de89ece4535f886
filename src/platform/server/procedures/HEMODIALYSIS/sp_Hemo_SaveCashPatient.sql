-- params: @HospNum, @LastName, @FirstName, @MiddleName, @HouseStreet, @Barangay, @ZipCode, @BirthDate, @Age, @Sex, @CivilStatusID, @NationalityID, @AdmDate = NULL
-- A cash patient's own record, kept under the hospital number: written again over the same row
-- when the patient is saved a second time. @BirthDate is month first, or NULL for none. @AdmDate is
-- the date and time the nurse registers the patient with, month first: the first registration's
-- stays as it was (without one, the server's clock).
UPDATE HEMODIALYSIS..tbHemoCashPatient
SET LastName = @LastName, FirstName = @FirstName, MiddleName = @MiddleName, HouseStreet = @HouseStreet,
    Barangay = @Barangay, ZipCode = @ZipCode, BirthDate = date(TODATETIME(@BirthDate)), Age = @Age, Sex = @Sex,
    CivilStatusID = @CivilStatusID, NationalityID = @NationalityID
WHERE HospNum = @HospNum;
INSERT INTO HEMODIALYSIS..tbHemoCashPatient (HospNum, LastName, FirstName, MiddleName, HouseStreet, Barangay, ZipCode,
    BirthDate, Age, Sex, CivilStatusID, NationalityID, AdmDate)
SELECT @HospNum, @LastName, @FirstName, @MiddleName, @HouseStreet, @Barangay, @ZipCode, date(TODATETIME(@BirthDate)),
    @Age, @Sex, @CivilStatusID, @NationalityID, COALESCE(TODATETIME(@AdmDate), GETDATE())
WHERE NOT EXISTS (SELECT 1 FROM HEMODIALYSIS..tbHemoCashPatient WHERE HospNum = @HospNum);
