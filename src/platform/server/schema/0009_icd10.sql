-- The ICD-10 code table the diagnosis look-up searches: one row per code, the code as written
-- with its dot ("N18.5").
CREATE TABLE BUILD_FILE..tbCoICD10 (
    ICDCode TEXT COLLATE NOCASE PRIMARY KEY,
    Description TEXT COLLATE NOCASE NOT NULL
);
