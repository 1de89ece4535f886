-- params: @HospNum, @IDNum
-- The free laboratory exams still open to the registration; none once the patient has availed them.
SELECT CASE WHEN DateAvailed IS NULL THEN FreeLabCount ELSE 0 END AS FreeLabCount
FROM HEMODIALYSIS..tbHemoFreeLab WHERE HospNum = @HospNum AND IDNum = @IDNum;
