-- The hospital's databases, one table each under its full name.
CREATE TABLE PATIENT_DATA..tbHospitalInfo (
    company TEXT COLLATE NOCASE,
    Address1 TEXT COLLATE NOCASE,
    Bygeneric INTEGER,
    MTSServerName TEXT COLLATE NOCASE,
    PhoneNum TEXT COLLATE NOCASE,
    IsLBDirectCharging INTEGER,
    IsXRDirectCharging INTEGER,
    IsUSDirectCharging INTEGER,
    IsCTDirectCharging INTEGER,
    IsHSDirectCharging INTEGER
);
