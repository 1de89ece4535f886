-- The registration search by last name walks the named patients in name order and reads each one's
-- admissions beside the name: with every column the list shows in this index, an admission is read
-- from the index alone, never from the admissions' rows.
CREATE INDEX ixPatientHospNumAdmDate ON PATIENT_DATA..tbPatient (HospNum, AdmDate, IDNum, DcrDate, BillingDate);

-- The same for out-patient and emergency-room visits, split by kind first: a search of one kind
-- reads only that kind's visits of each named patient, and where a kind has few visits (the
-- emergency room's) the look-up of a patient who has none stays in the same few pages. The kind is
-- the expression the search states ((ERNum <> '') = the kind asked for); ERNum itself is kept so the
-- index alone answers it.
CREATE INDEX ixOutpatientKindHospNum ON PATIENT_DATA..tbOutpatient
    ((ERNum <> ''), HospNum, AdmDate, IDNum, DcrDate, BillingDate, ERNum);
