-- params: @HospNum, @IDNum, @AdmDate, @PatientName, @RoomID, @Age, @Sex, @Class, @Priority, @HemoCensus, @STN, @HD, @TX, @PrimaryNurse, @StartTime, @SecondNurse, @EndTime, @ThirdNurse, @Shift, @Highlights, @ValidatedBy
-- One schedule-sheet entry, stamped with the server's clock in its stored form (the schedule sheet
-- report selects its period on DateSaved).
INSERT INTO HEMODIALYSIS..tbHemoNurseReport
    (HospNum, IDNum, AdmDate, PatientName, RoomID, Age, Sex, Class, Priority, HemoCensus, STN, HD, TX,
     PrimaryNurse, StartTime, SecondNurse, EndTime, ThirdNurse, Shift, Highlights, ValidatedBy, DateSaved)
VALUES (@HospNum, @IDNum, @AdmDate, @PatientName, @RoomID, @Age, @Sex, @Class, @Priority, @HemoCensus, @STN, @HD, @TX,
        @PrimaryNurse, @StartTime, @SecondNurse, @EndTime, @ThirdNurse, @Shift, @Highlights, @ValidatedBy, GETDATE());
