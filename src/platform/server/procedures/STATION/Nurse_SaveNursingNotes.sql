-- params: @IDNum, @Transdate, @Notes, @Dayshift, @UserID, @DeptCode
-- One progress note of an admission, stamped with the server's time read for the save.
INSERT INTO STATION..tbNurseNotes (IDNum, Transdate, Notes, Dayshift, UserID, DeptCode)
VALUES (@IDNum, TODATETIME(@Transdate), @Notes, @Dayshift, @UserID, @DeptCode);
