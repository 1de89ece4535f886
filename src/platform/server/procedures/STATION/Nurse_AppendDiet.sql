-- params: @IDNum, @HospNum, @DietID, @DatePosted, @Remarks, @PostedBy, @ExtraMeal
-- A new diet posted for an admission: kept in the stations' diet history for the dietary, and made
-- the admission's current diet with its remarks. @DatePosted comes month first.
INSERT INTO STATION..tbNurseDiet (IDNum, HospNum, DietID, DatePosted, Remarks, PostedBy, ExtraMeal)
VALUES (TRIM(@IDNum), @HospNum, @DietID, TODATETIME(@DatePosted), @Remarks, @PostedBy, COALESCE(@ExtraMeal, ''));
INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, DietID, DietRemarks) VALUES (TRIM(@IDNum), @DietID, @Remarks)
ON CONFLICT (IDNum) DO UPDATE SET DietID = excluded.DietID, DietRemarks = excluded.DietRemarks;
