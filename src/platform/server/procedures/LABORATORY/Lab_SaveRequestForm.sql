-- params: @Origin, @ExamID, @SpecimenID, @UserID, @SectionID, @NurseID, @Priority, @AccountNum, @RequestNum, @DoctorID, @ChargeDate, @PrintedBy
-- One exam line of the request form the user is about to print. @ChargeDate comes month first.
INSERT INTO LABORATORY..tbLabRequestForm (Origin, ExamID, SpecimenID, UserID, SectionID, NurseID, Priority, AccountNum,
    RequestNum, DoctorID, ChargeDate, PrintedBy)
VALUES (@Origin, @ExamID, @SpecimenID, @UserID, @SectionID, @NurseID, @Priority, @AccountNum, @RequestNum, @DoctorID,
    TODATETIME(@ChargeDate), @PrintedBy);
