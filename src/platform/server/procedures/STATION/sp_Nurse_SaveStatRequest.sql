-- params: @ExamID, @SpecimenID, @SectionID, @UserID, @Stat, @DeptCode, @RequestDate, @SendID
-- One laboratory line of a send, STAT or routine, kept under the user and the send until the
-- send's request form is printed. @RequestDate comes month first.
INSERT INTO STATION..tbNurse_StatRequest (UserID, ExamID, SpecimenID, SectionID, Stat, DeptCode, RequestDate, SendID)
VALUES (@UserID, @ExamID, @SpecimenID, @SectionID, @Stat, @DeptCode, TODATETIME(@RequestDate), @SendID);
