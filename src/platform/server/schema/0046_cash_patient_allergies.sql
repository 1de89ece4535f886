-- A cash patient the master file does not hold keeps her allergies on the unit's own record of her,
-- as a patient of the master file keeps them on his: five codes, each empty where none is kept.
-- Conventions as in 0001.
ALTER TABLE HEMODIALYSIS..tbHemoCashPatient ADD COLUMN Allergy1 TEXT COLLATE NOCASE NOT NULL DEFAULT '';
ALTER TABLE HEMODIALYSIS..tbHemoCashPatient ADD COLUMN Allergy2 TEXT COLLATE NOCASE NOT NULL DEFAULT '';
ALTER TABLE HEMODIALYSIS..tbHemoCashPatient ADD COLUMN Allergy3 TEXT COLLATE NOCASE NOT NULL DEFAULT '';
ALTER TABLE HEMODIALYSIS..tbHemoCashPatient ADD COLUMN Allergy4 TEXT COLLATE NOCASE NOT NULL DEFAULT '';
ALTER TABLE HEMODIALYSIS..tbHemoCashPatient ADD COLUMN Allergy5 TEXT COLLATE NOCASE NOT NULL DEFAULT '';
