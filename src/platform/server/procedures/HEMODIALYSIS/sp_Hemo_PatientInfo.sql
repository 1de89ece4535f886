-- params: @HospNum
-- The patient's newest registration in the unit: the one a registration window offers to edit,
-- revoke or recall. One row, read by one step down the index of the patient's registrations by
-- date, however many sessions the patient has had. AdmDate is its registration date and time, which
-- an edit of the registration keeps, as it keeps TypeOfPatient (New or Old) and Classification.
SELECT PatientType, Complaints, OPDStatus, Classification, IDNum, HemoNum, AdmDate, TypeOfPatient
FROM HEMODIALYSIS..tbHemoMaster
WHERE HospNum = @HospNum
ORDER BY AdmDate DESC, HemoNum DESC
LIMIT 1;
