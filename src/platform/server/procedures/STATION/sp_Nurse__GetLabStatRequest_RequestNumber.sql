-- params: @IDNum, @UserID, @ReferenceNum, @SendID
-- The laboratory lines of one send of the admission that the laboratory's charging gave that
-- reference number, in the order they were sent.
SELECT r.SectionID, r.Stat, r.ExamID, r.SpecimenID, r.RequestNum
FROM STATION..tbNurse_StatRequest r
JOIN STATION..tbNurseSend s ON s.SendID = r.SendID
WHERE r.SendID = @SendID AND r.UserID = @UserID AND r.ReferenceNum = @ReferenceNum AND TRIM(s.IDNum) = @IDNum
ORDER BY r.StatRequestID;
