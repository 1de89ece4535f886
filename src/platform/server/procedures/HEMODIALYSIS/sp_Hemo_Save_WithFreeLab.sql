-- params: @HospNum, @IDNum, @HemoNum = NULL
-- The patient takes up the free laboratory exam of the registration; the cash window sends no
-- hemo number.
UPDATE HEMODIALYSIS..tbHemoFreeLab
SET DateAvailed = GETDATE(), HemoNum = COALESCE(@HemoNum, HemoNum)
WHERE HospNum = @HospNum AND IDNum = @IDNum AND DateAvailed IS NULL;
