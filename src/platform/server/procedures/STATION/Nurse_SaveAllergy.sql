-- params: @HospNum, @Allergy1, @Allergy2, @Allergy3, @Allergy4, @Allergy5
-- The patient's allergies belong to the master record: every admission sees the same five.
UPDATE PATIENT_DATA..tbMaster
SET Allergy1 = @Allergy1, Allergy2 = @Allergy2, Allergy3 = @Allergy3, Allergy4 = @Allergy4, Allergy5 = @Allergy5
WHERE HospNum = @HospNum;
