-- An access code is kept only as a salted slow hash (Argon2id) of the enciphered text the program
-- sends: the enciphered text itself turns back into the code with the installation's key.
ALTER TABLE CLINICAL_AREA..tbUserAccessCode ADD COLUMN AccessCodeHash TEXT;
UPDATE CLINICAL_AREA..tbUserAccessCode SET AccessCodeHash = ACCESSCODEHASH(AccessCode);
ALTER TABLE CLINICAL_AREA..tbUserAccessCode DROP COLUMN AccessCode;
