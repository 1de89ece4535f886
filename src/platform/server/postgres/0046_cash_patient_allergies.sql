-- A cash patient the master file does not hold keeps her allergies on the unit's own record of her,
-- as a patient of the master file keeps them on his (the file's schema/0046_*.sql). A hospital
-- upgraded again over this step keeps the columns it has.
ALTER TABLE hemodialysis.tbHemoCashPatient
    ADD COLUMN IF NOT EXISTS Allergy1 text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    ADD COLUMN IF NOT EXISTS Allergy2 text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    ADD COLUMN IF NOT EXISTS Allergy3 text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    ADD COLUMN IF NOT EXISTS Allergy4 text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    ADD COLUMN IF NOT EXISTS Allergy5 text COLLATE corvanta.nocase NOT NULL DEFAULT '';
