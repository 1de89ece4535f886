-- params: @RefNum
-- The lines of one assessment slip made ready for its printing, the revoked ones left out. Only
-- this slip's rows are replaced: a slip another workstation prints at the same time keeps its own.
DELETE FROM HEMODIALYSIS..tbHemoAssessPrint WHERE RefNum = @RefNum;
INSERT INTO HEMODIALYSIS..tbHemoAssessPrint (RefNum, HospNum, IDNum, PatientName, AssessDate, RevenueID, ItemID,
                                             Description, Quantity, Amount, Discount, EmployeeCode)
SELECT RefNum, HospNum, IDNum, PatientName, AssessDate, RevenueID, ItemID, Description, Quantity, Amount, Discount,
       EmployeeCode
FROM HEMODIALYSIS..tbHemoAssessment WHERE RefNum = @RefNum AND Status <> 'R' ORDER BY LineKey;
