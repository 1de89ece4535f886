-- params: @IDNum
-- The admission's notes, the latest first. The first column is the server's long text of the time
-- stamp, by which a note is read back.
SELECT LONGDATETIME(Transdate) AS "Date/Time", Dayshift AS "Shift", Notes AS "Notes"
FROM STATION..tbNurseNotes
WHERE IDNum = @IDNum
ORDER BY Transdate DESC, NoteID DESC;
