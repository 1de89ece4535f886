-- params: @HospNum, @Allergy1, @Allergy2, @Allergy3, @Allergy4, @Allergy5
-- The patient's allergies belong to the master record: every admission sees the same five. A cash
-- patient the master file does not hold keeps them on the unit's own record of her. The answer says
-- how many records hold the hospital number: none, and the allergies were kept nowhere.
UPDATE PATIENT_DATA..tbMaster
SET Allergy1 = @Allergy1, Allergy2 = @Allergy2, Allergy3 = @Allergy3, Allergy4 = @Allergy4, Allergy5 = @Allergy5
WHERE HospNum = @HospNum;
UPDATE HEMODIALYSIS..tbHemoCashPatient
SET Allergy1 = @Allergy1, Allergy2 = @Allergy2, Allergy3 = @Allergy3, Allergy4 = @Allergy4, Allergy5 = @Allergy5
WHERE HospNum = @HospNum AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbMaster m WHERE m.HospNum = @HospNum);
SELECT (SELECT COUNT(*) FROM PATIENT_DATA..tbMaster WHERE HospNum = @HospNum)
       + (SELECT COUNT(*) FROM HEMODIALYSIS..tbHemoCashPatient WHERE HospNum = @HospNum) AS Stored;
