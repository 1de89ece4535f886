-- params: @HospNum
-- The patient's registrations in the unit, newest first: the first is the one a registration
-- window offers to edit, revoke or recall.
SELECT PatientType, Complaints, OPDStatus, Classification, IDNum, HemoNum
FROM HEMODIALYSIS..tbHemoMaster
WHERE HospNum = @HospNum
ORDER BY AdmDate DESC, HemoNum DESC;
