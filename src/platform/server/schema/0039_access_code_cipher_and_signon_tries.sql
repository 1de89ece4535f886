-- The installation's access-code cipher as the database knows it: only a salted slow hash (Argon2id)
-- of its key and starting value, so that a workstation holding other values is told so, and one
-- holding none never makes new values over codes enciphered with the installation's. The key itself
-- is kept in a file beside the database, never in it: it is the secret that keeps the stored codes
-- of four digits from being found by trying every one against their hashes.
CREATE TABLE CLINICAL_AREA..tbAccessCodeCipher (
    Id INTEGER PRIMARY KEY CHECK (Id = 1),
    Verifier TEXT NOT NULL
);

-- A sign-on try is written as a failure before its password is checked, flagged while the check
-- runs: tries at the same moment on several workstations each count, and a try whose program ended
-- during its check stays a failure until it is old. A try is kept by its user name cut to the
-- longest a user name can be, whatever length was typed.
ALTER TABLE Password..tbSignOnFailure ADD COLUMN Checking INTEGER NOT NULL DEFAULT 0;
UPDATE Password..tbSignOnFailure SET UserID = substr(UserID, 1, 30) WHERE length(UserID) > 30;
