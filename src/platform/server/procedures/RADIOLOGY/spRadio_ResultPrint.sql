-- params: @PatientName, @HospNum, @Doctor, @Examination, @Status, @Age, @Sex, @IDNum, @Blank9, @RoomID, @Transdate, @Interpretation, @Radiologist, @Blank14, @Blank15, @FileNum, @Blank17, @UserID, @Radiologist2, @Remarks
-- The radiology result a user is about to print, as the result report reads it: the user's latest
-- row. Rows stay; each print adds one.
INSERT INTO RADIOLOGY..tbRadioResultPrint (PatientName, HospNum, Doctor, Examination, Status, Age, Sex, IDNum, Blank9,
    RoomID, Transdate, Interpretation, Radiologist, Blank14, Blank15, FileNum, Blank17, UserID, Radiologist2, Remarks,
    DatePrinted)
VALUES (@PatientName, @HospNum, @Doctor, @Examination, @Status, @Age, @Sex, @IDNum, @Blank9, @RoomID, @Transdate,
    @Interpretation, @Radiologist, @Blank14, @Blank15, @FileNum, @Blank17, @UserID, @Radiologist2, @Remarks,
    GETDATE());
