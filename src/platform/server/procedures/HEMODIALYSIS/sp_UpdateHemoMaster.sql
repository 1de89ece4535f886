-- params: @HospNum, @IDNum, @HemoNum, @AdmDate, @AccountNum, @OPDStatus, @TypeOfPatient, @AccountType, @Complaints, @PatientType, @Classification, @EmployeeCode
-- The registration of one admission: updated when the patient already holds it (it keeps its hemo
-- number and location), else created. @AdmDate is the registration's month-first date and time.
UPDATE HEMODIALYSIS..tbHemoMaster
SET AdmDate = TODATETIME(@AdmDate), AccountNum = @AccountNum, OPDStatus = @OPDStatus,
    TypeOfPatient = @TypeOfPatient, AccountType = @AccountType, Complaints = @Complaints,
    PatientType = @PatientType, Classification = COALESCE(@Classification, ''), EmployeeCode = @EmployeeCode,
    PreviousStatus = NULL, DateRevoked = NULL
WHERE HospNum = @HospNum AND IDNum = @IDNum;
INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, AccountNum, OPDStatus, TypeOfPatient,
    AccountType, Complaints, PatientType, Classification, EmployeeCode, DateEntered)
SELECT @HemoNum, @HospNum, @IDNum, TODATETIME(@AdmDate), @AccountNum, @OPDStatus, @TypeOfPatient,
    @AccountType, @Complaints, @PatientType, COALESCE(@Classification, ''), @EmployeeCode, GETDATE()
WHERE NOT EXISTS (SELECT 1 FROM HEMODIALYSIS..tbHemoMaster WHERE HospNum = @HospNum AND IDNum = @IDNum);
