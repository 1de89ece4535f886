-- A cash patient the master file does not hold keeps her allergies on the unit's own record of her,
-- as a patient of the master file keeps them on his (the file's schema/0046_*.sql).
ALTER TABLE hemodialysis.tbHemoCashPatient
    ADD COLUMN Allergy1 text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    ADD COLUMN Allergy2 text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    ADD COLUMN Allergy3 text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    ADD COLUMN Allergy4 text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    ADD COLUMN Allergy5 text COLLATE corvanta.nocase NOT NULL DEFAULT '';
