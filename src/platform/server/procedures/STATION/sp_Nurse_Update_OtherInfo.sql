-- params: @IDNum, @TransplantID, @DialysisID, @PatientType
-- Records an admission's transplant and dialysis marks; an admission the wards have not yet
-- extended gets its extension row here. Trailing blanks of the number do not count, as on the
-- hospital's server.
INSERT INTO PATIENT_DATA..tbPatient2 (IDNum) VALUES (RTRIM(@IDNum)) ON CONFLICT DO NOTHING;
UPDATE PATIENT_DATA..tbPatient2 SET transplantID = @TransplantID, dialysisID = @DialysisID WHERE IDNum = RTRIM(@IDNum);
