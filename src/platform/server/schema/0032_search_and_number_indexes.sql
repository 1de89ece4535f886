-- The next hospital number is the highest numeric one plus one. Read through this index it is the
-- index's last entry, not a walk of the whole master file. The binary collation lets the server
-- take the maximum from the index's end: every key is a number, which no collation changes.
CREATE INDEX ixMasterHospNumNumber ON PATIENT_DATA..tbMaster (CAST(HospNum AS INTEGER) COLLATE BINARY)
WHERE HospNum <> '' AND HospNum NOT GLOB '*[^0-9]*';

-- A send's number is its user's highest one, read from this index's end for that user rather than
-- from all of the user's sends.
CREATE INDEX ixNurseSendUserSendID ON STATION..tbNurseSend (UserID, SendID);

-- A search by last name reads the names in order and needs only the hospital number beside them:
-- with the number in the index, it never reads the master file's rows. It serves every search the
-- name index served.
CREATE INDEX ixMasterNameHospNum ON PATIENT_DATA..tbMaster (LastName, FirstName, MiddleName, HospNum);
DROP INDEX ixMasterName;

-- A patient's registrations up to a day, newest first, read from the index alone: the previous
-- patients' list and the day's list find each named patient's registrations here.
CREATE INDEX ixHemoMasterHospNumAdmDate ON HEMODIALYSIS..tbHemoMaster (HospNum, AdmDate, HemoNum);
