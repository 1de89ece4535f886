-- params: @HemoNum
SELECT Prescription FROM HEMODIALYSIS..tbHemoPrescription WHERE HemoNum = @HemoNum;
