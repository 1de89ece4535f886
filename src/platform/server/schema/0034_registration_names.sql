-- Each registration's patient last name beside its date, for the lists that search registrations by
-- the start of a last name (the previous patients, the day's patients). The name is the master
-- file's, else the unit's cash record's (as vwHemoRegistration names a registration); NULL for a
-- registration whose patient is in neither. With the name and the date in one index, a list reads
-- each name's registrations in date order and stops at what it shows, instead of reading every
-- registration of every patient so named. The triggers below keep it whoever writes the
-- registrations, the master file or the cash records. (A DELETE in a trigger names its table in the
-- stored, quoted form: a trigger's DELETE cannot carry the alias the dialect gives a table after
-- FROM.)
CREATE TABLE HEMODIALYSIS..tbHemoRegistrationName (
    HemoNum TEXT COLLATE NOCASE PRIMARY KEY,
    LastName TEXT COLLATE NOCASE,
    AdmDate TEXT NOT NULL
) WITHOUT ROWID;

INSERT INTO HEMODIALYSIS..tbHemoRegistrationName (HemoNum, LastName, AdmDate)
SELECT h.HemoNum, COALESCE(m.LastName, c.LastName), h.AdmDate
FROM HEMODIALYSIS..tbHemoMaster h
LEFT OUTER JOIN PATIENT_DATA..tbMaster m ON m.HospNum = h.HospNum
LEFT OUTER JOIN HEMODIALYSIS..tbHemoCashPatient c ON c.HospNum = h.HospNum;

CREATE INDEX ixHemoRegistrationName ON HEMODIALYSIS..tbHemoRegistrationName (LastName, AdmDate, HemoNum);

CREATE TRIGGER HEMODIALYSIS..trHemoRegistrationNameAdd AFTER INSERT ON HEMODIALYSIS..tbHemoMaster
BEGIN
    INSERT OR REPLACE INTO HEMODIALYSIS..tbHemoRegistrationName (HemoNum, LastName, AdmDate)
    VALUES (NEW.HemoNum,
            COALESCE((SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = NEW.HospNum),
                     (SELECT LastName FROM HEMODIALYSIS..tbHemoCashPatient WHERE HospNum = NEW.HospNum)),
            NEW.AdmDate);
END;

CREATE TRIGGER HEMODIALYSIS..trHemoRegistrationNameChange AFTER UPDATE OF HemoNum, HospNum, AdmDate
ON HEMODIALYSIS..tbHemoMaster
BEGIN
    DELETE FROM "HEMODIALYSIS..tbHemoRegistrationName" WHERE HemoNum = OLD.HemoNum;
    INSERT OR REPLACE INTO HEMODIALYSIS..tbHemoRegistrationName (HemoNum, LastName, AdmDate)
    VALUES (NEW.HemoNum,
            COALESCE((SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = NEW.HospNum),
                     (SELECT LastName FROM HEMODIALYSIS..tbHemoCashPatient WHERE HospNum = NEW.HospNum)),
            NEW.AdmDate);
END;

CREATE TRIGGER HEMODIALYSIS..trHemoRegistrationNameRemove AFTER DELETE ON HEMODIALYSIS..tbHemoMaster
BEGIN
    DELETE FROM "HEMODIALYSIS..tbHemoRegistrationName" WHERE HemoNum = OLD.HemoNum;
END;

-- A patient added to, renamed in or taken from the master file or the cash records: the name of
-- each of that patient's registrations is taken again.
CREATE TRIGGER PATIENT_DATA..trMasterRegistrationNameAdd AFTER INSERT ON PATIENT_DATA..tbMaster
BEGIN
    UPDATE HEMODIALYSIS..tbHemoRegistrationName SET LastName = NEW.LastName
    WHERE HemoNum IN (SELECT HemoNum FROM HEMODIALYSIS..tbHemoMaster WHERE HospNum = NEW.HospNum);
END;

CREATE TRIGGER PATIENT_DATA..trMasterRegistrationNameChange AFTER UPDATE OF HospNum, LastName
ON PATIENT_DATA..tbMaster
BEGIN
    UPDATE HEMODIALYSIS..tbHemoRegistrationName
    SET LastName = COALESCE((SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = OLD.HospNum),
                            (SELECT LastName FROM HEMODIALYSIS..tbHemoCashPatient WHERE HospNum = OLD.HospNum))
    WHERE HemoNum IN (SELECT HemoNum FROM HEMODIALYSIS..tbHemoMaster WHERE HospNum = OLD.HospNum);
    UPDATE HEMODIALYSIS..tbHemoRegistrationName SET LastName = NEW.LastName
    WHERE HemoNum IN (SELECT HemoNum FROM HEMODIALYSIS..tbHemoMaster WHERE HospNum = NEW.HospNum);
END;

CREATE TRIGGER PATIENT_DATA..trMasterRegistrationNameRemove AFTER DELETE ON PATIENT_DATA..tbMaster
BEGIN
    UPDATE HEMODIALYSIS..tbHemoRegistrationName
    SET LastName = (SELECT LastName FROM HEMODIALYSIS..tbHemoCashPatient WHERE HospNum = OLD.HospNum)
    WHERE HemoNum IN (SELECT HemoNum FROM HEMODIALYSIS..tbHemoMaster WHERE HospNum = OLD.HospNum);
END;

CREATE TRIGGER HEMODIALYSIS..trCashPatientRegistrationNameAdd AFTER INSERT ON HEMODIALYSIS..tbHemoCashPatient
BEGIN
    UPDATE HEMODIALYSIS..tbHemoRegistrationName
    SET LastName = COALESCE((SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = NEW.HospNum), NEW.LastName)
    WHERE HemoNum IN (SELECT HemoNum FROM HEMODIALYSIS..tbHemoMaster WHERE HospNum = NEW.HospNum);
END;

CREATE TRIGGER HEMODIALYSIS..trCashPatientRegistrationNameChange AFTER UPDATE OF HospNum, LastName
ON HEMODIALYSIS..tbHemoCashPatient
BEGIN
    UPDATE HEMODIALYSIS..tbHemoRegistrationName
    SET LastName = COALESCE((SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = OLD.HospNum),
                            (SELECT LastName FROM HEMODIALYSIS..tbHemoCashPatient WHERE HospNum = OLD.HospNum))
    WHERE HemoNum IN (SELECT HemoNum FROM HEMODIALYSIS..tbHemoMaster WHERE HospNum = OLD.HospNum);
    UPDATE HEMODIALYSIS..tbHemoRegistrationName
    SET LastName = COALESCE((SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = NEW.HospNum), NEW.LastName)
    WHERE HemoNum IN (SELECT HemoNum FROM HEMODIALYSIS..tbHemoMaster WHERE HospNum = NEW.HospNum);
END;

CREATE TRIGGER HEMODIALYSIS..trCashPatientRegistrationNameRemove AFTER DELETE ON HEMODIALYSIS..tbHemoCashPatient
BEGIN
    UPDATE HEMODIALYSIS..tbHemoRegistrationName
    SET LastName = (SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = OLD.HospNum)
    WHERE HemoNum IN (SELECT HemoNum FROM HEMODIALYSIS..tbHemoMaster WHERE HospNum = OLD.HospNum);
END;
