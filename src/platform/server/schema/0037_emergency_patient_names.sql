-- The master file's patients who have an emergency-room visit, with their names, for the
-- registration search of emergency-room visits by the start of a last name. That search walks the
-- patients so named in name order and reads each one's emergency visits until it has 500; most
-- patients have none (about one visit in fifty is the emergency room's), so at a hospital's size it
-- looked into some 2,600 patients for its 500 rows. Walking only the patients who have one, it
-- looks into about as many as it shows. The triggers below keep the list whoever writes the visits
-- or the master file. (A DELETE in a trigger names its table in the stored, quoted form: a
-- trigger's DELETE cannot carry the alias the dialect gives a table after FROM.)
CREATE TABLE PATIENT_DATA..tbEmergencyPatientName (
    HospNum TEXT COLLATE NOCASE PRIMARY KEY,
    LastName TEXT COLLATE NOCASE NOT NULL,
    FirstName TEXT COLLATE NOCASE NOT NULL,
    MiddleName TEXT COLLATE NOCASE NOT NULL
) WITHOUT ROWID;

INSERT INTO PATIENT_DATA..tbEmergencyPatientName (HospNum, LastName, FirstName, MiddleName)
SELECT m.HospNum, m.LastName, m.FirstName, m.MiddleName
FROM PATIENT_DATA..tbMaster m
WHERE EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutpatient o WHERE (o.ERNum <> '') = 1 AND o.HospNum = m.HospNum);

CREATE INDEX ixEmergencyPatientName
    ON PATIENT_DATA..tbEmergencyPatientName (LastName, FirstName, MiddleName, HospNum);

-- A visit added, changed or taken away: its patient is on the list while any emergency visit of
-- theirs is left.
CREATE TRIGGER PATIENT_DATA..trOutpatientEmergencyNameAdd AFTER INSERT ON PATIENT_DATA..tbOutpatient
WHEN NEW.ERNum <> ''
BEGIN
    INSERT OR IGNORE INTO PATIENT_DATA..tbEmergencyPatientName (HospNum, LastName, FirstName, MiddleName)
    SELECT HospNum, LastName, FirstName, MiddleName FROM PATIENT_DATA..tbMaster WHERE HospNum = NEW.HospNum;
END;

CREATE TRIGGER PATIENT_DATA..trOutpatientEmergencyNameChange AFTER UPDATE OF HospNum, ERNum
ON PATIENT_DATA..tbOutpatient
BEGIN
    DELETE FROM "PATIENT_DATA..tbEmergencyPatientName"
    WHERE HospNum = OLD.HospNum
      AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutpatient
                      WHERE (ERNum <> '') = 1 AND HospNum = OLD.HospNum);
    INSERT OR IGNORE INTO PATIENT_DATA..tbEmergencyPatientName (HospNum, LastName, FirstName, MiddleName)
    SELECT HospNum, LastName, FirstName, MiddleName FROM PATIENT_DATA..tbMaster
    WHERE HospNum = NEW.HospNum AND NEW.ERNum <> '';
END;

CREATE TRIGGER PATIENT_DATA..trOutpatientEmergencyNameRemove AFTER DELETE ON PATIENT_DATA..tbOutpatient
WHEN OLD.ERNum <> ''
BEGIN
    DELETE FROM "PATIENT_DATA..tbEmergencyPatientName"
    WHERE HospNum = OLD.HospNum
      AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutpatient
                      WHERE (ERNum <> '') = 1 AND HospNum = OLD.HospNum);
END;

-- A patient added to, renamed in or taken from the master file.
CREATE TRIGGER PATIENT_DATA..trMasterEmergencyNameAdd AFTER INSERT ON PATIENT_DATA..tbMaster
BEGIN
    INSERT OR IGNORE INTO PATIENT_DATA..tbEmergencyPatientName (HospNum, LastName, FirstName, MiddleName)
    SELECT NEW.HospNum, NEW.LastName, NEW.FirstName, NEW.MiddleName
    WHERE EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutpatient WHERE (ERNum <> '') = 1 AND HospNum = NEW.HospNum);
END;

CREATE TRIGGER PATIENT_DATA..trMasterEmergencyNameChange AFTER UPDATE OF HospNum, LastName, FirstName, MiddleName
ON PATIENT_DATA..tbMaster
BEGIN
    DELETE FROM "PATIENT_DATA..tbEmergencyPatientName" WHERE HospNum = OLD.HospNum;
    INSERT OR IGNORE INTO PATIENT_DATA..tbEmergencyPatientName (HospNum, LastName, FirstName, MiddleName)
    SELECT NEW.HospNum, NEW.LastName, NEW.FirstName, NEW.MiddleName
    WHERE EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutpatient WHERE (ERNum <> '') = 1 AND HospNum = NEW.HospNum);
END;

CREATE TRIGGER PATIENT_DATA..trMasterEmergencyNameRemove AFTER DELETE ON PATIENT_DATA..tbMaster
BEGIN
    DELETE FROM "PATIENT_DATA..tbEmergencyPatientName" WHERE HospNum = OLD.HospNum;
END;
