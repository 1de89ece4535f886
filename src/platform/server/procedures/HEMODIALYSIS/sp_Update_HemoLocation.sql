-- params: @HospNum, @IDNum, @HemoNum, @HemoLocation
-- Sets where the unit treats the registration: "O" Hemo OPS, "M" Hemo Main.
UPDATE HEMODIALYSIS..tbHemoMaster SET HemoLocation = @HemoLocation
WHERE HemoNum = @HemoNum AND HospNum = @HospNum AND IDNum = @IDNum AND @HemoLocation IN ('O', 'M');
