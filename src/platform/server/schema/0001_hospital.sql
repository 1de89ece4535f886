-- The hospital's databases, one table each under its full name.
--
-- Conventions of every table:
--   * Text compares case-insensitively (COLLATE NOCASE), as on the hospital's server.
--   * Date-times are text 'yyyy-MM-dd HH:mm:ss'; dates alone 'yyyy-MM-dd'.
--   * Yes/no switches are INTEGER 0/1.
--   * Money is INTEGER centavos in every column that holds an amount (rates, prices, amounts,
--     discounts, balances), so sums never drift. A procedure that hands an amount to a window
--     returns it as peso text with two decimals; a window that reads such a column directly reads
--     centavos and converts them with the program's money type.
--   * Weights, volumes and other measurements are NUMERIC, so 2 reads back as "2" and 2.5 as "2.5".
--   * Empty text, not NULL, is what the program sends for a value left blank.

----------------------------------------------------------------------------------------------------
-- PATIENT_DATA: the hospital's master patient index, admissions and out-patient visits
----------------------------------------------------------------------------------------------------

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
    IsHSDirectCharging INTEGER,
    IsNursePrint INTEGER NOT NULL DEFAULT 0
);

-- One row per patient the hospital has ever seen. HospNum is the hospital number every other
-- database keys its rows by.
CREATE TABLE PATIENT_DATA..tbMaster (
    HospNum TEXT COLLATE NOCASE PRIMARY KEY,
    OldHospNum TEXT COLLATE NOCASE,
    LastName TEXT COLLATE NOCASE NOT NULL,
    FirstName TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    MiddleName TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Sex TEXT COLLATE NOCASE,                         -- 'M' / 'F'
    BirthDate TEXT,                                  -- NULL when unknown
    Age TEXT COLLATE NOCASE,
    BirthPlace TEXT COLLATE NOCASE,
    BloodType TEXT COLLATE NOCASE,
    NationalityID TEXT COLLATE NOCASE,
    CivilStatusID TEXT COLLATE NOCASE,
    HouseStreet TEXT COLLATE NOCASE,
    Barangay TEXT COLLATE NOCASE,
    ZipCode TEXT COLLATE NOCASE,                     -- the town code of BUILD_FILE..tbCoAddress
    AccountNum TEXT COLLATE NOCASE,                  -- a company's account, or the hospital number
    Allergy1 TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Allergy2 TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Allergy3 TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Allergy4 TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Allergy5 TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    BarangayCaptain TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    MemberID TEXT COLLATE NOCASE,
    DateCreated TEXT
);
CREATE INDEX ixMasterName ON PATIENT_DATA..tbMaster (LastName, FirstName, MiddleName);

-- In-patient admissions (confinements). An admission is open while DcrDate is NULL.
CREATE TABLE PATIENT_DATA..tbPatient (
    IDNum TEXT COLLATE NOCASE PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE NOT NULL,
    AdmDate TEXT NOT NULL,
    DcrDate TEXT,
    BillingDate TEXT,
    Age TEXT COLLATE NOCASE,
    RoomID TEXT COLLATE NOCASE,
    AccountNum TEXT COLLATE NOCASE,
    PatientClass TEXT COLLATE NOCASE,                -- 'P' pay / 'S' service
    HowAdmitted TEXT COLLATE NOCASE,
    AdmittingDiagnosis TEXT COLLATE NOCASE,
    ChiefComplaint TEXT COLLATE NOCASE,
    AdmittingImpression TEXT COLLATE NOCASE,
    AttendingDoctor1 TEXT COLLATE NOCASE,
    AttendingDoctor2 TEXT COLLATE NOCASE,
    AdmittingDoctor TEXT COLLATE NOCASE,
    OkeyLab INTEGER NOT NULL DEFAULT 1,
    OkeyXray INTEGER NOT NULL DEFAULT 1,
    OkeyUltra INTEGER NOT NULL DEFAULT 1,
    OkeyCT INTEGER NOT NULL DEFAULT 1,
    OkeyHS INTEGER NOT NULL DEFAULT 1,
    OkeyNU INTEGER NOT NULL DEFAULT 1,
    OkeyPT INTEGER NOT NULL DEFAULT 1,
    OkeyRTS INTEGER NOT NULL DEFAULT 1,
    OkeyAU INTEGER NOT NULL DEFAULT 1,
    OkeyPH INTEGER NOT NULL DEFAULT 1,
    OkeyCS INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX ixPatientHospNum ON PATIENT_DATA..tbPatient (HospNum, DcrDate);
CREATE INDEX ixPatientAdmDate ON PATIENT_DATA..tbPatient (AdmDate);

-- What the wards add to an admission: package, diet, transplant and dialysis marks, class.
CREATE TABLE PATIENT_DATA..tbPatient2 (
    IDNum TEXT COLLATE NOCASE PRIMARY KEY,
    PackageId TEXT COLLATE NOCASE,
    transplantID TEXT COLLATE NOCASE,
    dialysisID TEXT COLLATE NOCASE,
    DietID TEXT COLLATE NOCASE,
    DietRemarks TEXT COLLATE NOCASE,
    PatientClass TEXT COLLATE NOCASE
);

-- Out-patient and emergency-room visits. 'R' revoked and 'H' held visits do not count as today's.
CREATE TABLE PATIENT_DATA..tbOutpatient (
    IDNum TEXT COLLATE NOCASE PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE NOT NULL,
    AdmDate TEXT NOT NULL,
    DcrDate TEXT,
    BillingDate TEXT,
    OPDStatus TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    ERNum TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Age TEXT COLLATE NOCASE,
    AccountNum TEXT COLLATE NOCASE,
    PatientClass TEXT COLLATE NOCASE,
    ChiefComplaint TEXT COLLATE NOCASE,
    HowAdmitted TEXT COLLATE NOCASE,
    AttendingDoctor1 TEXT COLLATE NOCASE,
    ClinicCode TEXT COLLATE NOCASE
);
CREATE INDEX ixOutpatientHospNum ON PATIENT_DATA..tbOutpatient (HospNum, AdmDate);
CREATE INDEX ixOutpatientAdmDate ON PATIENT_DATA..tbOutpatient (AdmDate);

----------------------------------------------------------------------------------------------------
-- BUILD_FILE: the hospital's code tables and catalogues
----------------------------------------------------------------------------------------------------

-- Towns with their province; ZipCode is the town code the registration windows keep.
CREATE TABLE BUILD_FILE..tbCoAddress (
    ZipCode TEXT COLLATE NOCASE PRIMARY KEY,
    Town TEXT COLLATE NOCASE NOT NULL,
    Province TEXT COLLATE NOCASE NOT NULL
);

CREATE TABLE BUILD_FILE..tbCoNationality (
    NationalityID TEXT COLLATE NOCASE PRIMARY KEY,
    Nationality TEXT COLLATE NOCASE NOT NULL
);

CREATE TABLE BUILD_FILE..tbCoCivilStatus (
    CivilStatusID TEXT COLLATE NOCASE PRIMARY KEY,
    CivilStatus TEXT COLLATE NOCASE NOT NULL
);

-- Companies and health plans a patient's account may be charged to.
CREATE TABLE BUILD_FILE..tbCoCompany (
    AccountNum TEXT COLLATE NOCASE PRIMARY KEY,
    Company TEXT COLLATE NOCASE NOT NULL,
    Address TEXT COLLATE NOCASE,
    labactive INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE BUILD_FILE..tbCoDoctor (
    DoctorID TEXT COLLATE NOCASE PRIMARY KEY,
    LastName TEXT COLLATE NOCASE NOT NULL,
    FirstName TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    MiddleName TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Specialization TEXT COLLATE NOCASE,
    Status TEXT COLLATE NOCASE NOT NULL DEFAULT 'A'
);

CREATE TABLE BUILD_FILE..tbCoDepartment (
    DeptCode TEXT COLLATE NOCASE PRIMARY KEY,
    Department TEXT COLLATE NOCASE NOT NULL
);

-- Revenue (charging) departments: "LB" laboratory, "XR" x-ray, "DI" the dialysis unit, ...
CREATE TABLE BUILD_FILE..tbCoRevenueCode (
    RevenueID TEXT COLLATE NOCASE PRIMARY KEY,
    ItemName TEXT COLLATE NOCASE NOT NULL,
    LocationID TEXT COLLATE NOCASE
);

CREATE TABLE BUILD_FILE..tbCoStation (
    StationID TEXT COLLATE NOCASE PRIMARY KEY,
    Station TEXT COLLATE NOCASE NOT NULL
);

-- Room classes "A" to "E" pick the column of every rate table.
CREATE TABLE BUILD_FILE..tbCoRoomClass (
    RoomClassID TEXT COLLATE NOCASE PRIMARY KEY,
    Description TEXT COLLATE NOCASE NOT NULL
);

CREATE TABLE BUILD_FILE..tbCoRoom (
    RoomID TEXT COLLATE NOCASE PRIMARY KEY,
    StationID TEXT COLLATE NOCASE,
    RoomClassID TEXT COLLATE NOCASE,
    Accomodation TEXT COLLATE NOCASE,
    RoomRate INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE BUILD_FILE..tbCoLabSection (
    LabSectionID TEXT COLLATE NOCASE PRIMARY KEY,
    SectionName TEXT COLLATE NOCASE NOT NULL
);

-- Laboratory exams. stat: "Y" an exam that is always urgent, "N" never, "" by the clock's rules.
-- IsProfile marks a profile, whose member exams are in tbCoLabProfile.
CREATE TABLE BUILD_FILE..tbcoLabExam (
    LabexamID TEXT COLLATE NOCASE PRIMARY KEY,
    LabExam TEXT COLLATE NOCASE NOT NULL,
    LabSectionID TEXT COLLATE NOCASE,
    stat TEXT COLLATE NOCASE,
    Common TEXT COLLATE NOCASE NOT NULL DEFAULT 'N',        -- "Y": offered among the common exams
    Status TEXT COLLATE NOCASE NOT NULL DEFAULT 'A',
    AllowQty INTEGER NOT NULL DEFAULT 0,
    IsProfile INTEGER NOT NULL DEFAULT 0,
    NormalValue TEXT COLLATE NOCASE,
    RateA INTEGER, RateB INTEGER, RateC INTEGER, RateD INTEGER, RateE INTEGER
);

CREATE TABLE BUILD_FILE..tbCoLabProfile (
    ProfileID TEXT COLLATE NOCASE NOT NULL,
    ExamID TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (ProfileID, ExamID)
);

CREATE TABLE BUILD_FILE..tbCoLabSpecimen (
    SpecimenID TEXT COLLATE NOCASE PRIMARY KEY,
    Description TEXT COLLATE NOCASE NOT NULL
);

-- Which specimens an exam may be drawn from.
CREATE TABLE BUILD_FILE..tbCoLabExamSpecimen (
    LabexamID TEXT COLLATE NOCASE NOT NULL,
    SpecimenID TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (LabexamID, SpecimenID)
);

CREATE TABLE BUILD_FILE..tbExecPackageCode (
    PackageID TEXT COLLATE NOCASE PRIMARY KEY,
    Description TEXT COLLATE NOCASE NOT NULL
);

----------------------------------------------------------------------------------------------------
-- INVENTORY
----------------------------------------------------------------------------------------------------

CREATE TABLE INVENTORY..tbInvPackage (
    packageid TEXT COLLATE NOCASE PRIMARY KEY,
    Description TEXT COLLATE NOCASE,
    RateA INTEGER, RateB INTEGER, RateC INTEGER, RateD INTEGER, RateE INTEGER
);

----------------------------------------------------------------------------------------------------
-- HEMODIALYSIS: the unit's registrations, requests, cash patients and numbers
----------------------------------------------------------------------------------------------------

-- One row per registration. OPDStatus: "H" charge, "C" cash, "R" revoked. TypeOfPatient: "O" old,
-- "N" new. AccountType: "C" company, "P" personal. HemoLocation: "O" Hemo OPS, "M" Hemo Main, NULL
-- while none is chosen. AdmDate is the registration's date and time.
CREATE TABLE HEMODIALYSIS..tbHemoMaster (
    HemoNum TEXT COLLATE NOCASE PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE NOT NULL,
    IDNum TEXT COLLATE NOCASE NOT NULL,
    AdmDate TEXT NOT NULL,
    AccountNum TEXT COLLATE NOCASE,
    OPDStatus TEXT COLLATE NOCASE NOT NULL,
    TypeOfPatient TEXT COLLATE NOCASE,
    AccountType TEXT COLLATE NOCASE,
    Complaints TEXT COLLATE NOCASE,
    PatientType TEXT COLLATE NOCASE,
    Classification TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    EmployeeCode TEXT COLLATE NOCASE,
    HemoLocation TEXT COLLATE NOCASE,
    PreviousStatus TEXT COLLATE NOCASE,              -- the status a revoke replaced
    DateRevoked TEXT,
    DateEntered TEXT
);
CREATE INDEX ixHemoMasterHospNum ON HEMODIALYSIS..tbHemoMaster (HospNum, IDNum);
CREATE INDEX ixHemoMasterIDNum ON HEMODIALYSIS..tbHemoMaster (IDNum);
CREATE INDEX ixHemoMasterAdmDate ON HEMODIALYSIS..tbHemoMaster (AdmDate);

-- Hemodialysis requests the nursing stations send for their patients. A request is pending
-- until the unit processes or revokes it. AccountKind "Cash" marks a cash patient.
CREATE TABLE HEMODIALYSIS..tbHemoRequest (
    RequestID INTEGER PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE NOT NULL,
    IDNum TEXT COLLATE NOCASE NOT NULL,
    RequestDate TEXT NOT NULL,                       -- when the dialysis is wanted
    DateSent TEXT NOT NULL,
    StationID TEXT COLLATE NOCASE,
    RoomID TEXT COLLATE NOCASE,
    DoctorID TEXT COLLATE NOCASE,
    RequestedBy TEXT COLLATE NOCASE,
    AccountKind TEXT COLLATE NOCASE NOT NULL DEFAULT 'Charge',
    PatientType TEXT COLLATE NOCASE NOT NULL,        -- 'I' / 'O'
    Remarks TEXT COLLATE NOCASE,
    Processed INTEGER NOT NULL DEFAULT 0,
    ProcessedBy TEXT COLLATE NOCASE,
    ProcessedDate TEXT,
    Revoked INTEGER NOT NULL DEFAULT 0,
    RevokedDate TEXT
);
CREATE INDEX ixHemoRequestIDNum ON HEMODIALYSIS..tbHemoRequest (IDNum);
CREATE INDEX ixHemoRequestPending ON HEMODIALYSIS..tbHemoRequest (Processed, Revoked, RequestDate);

-- Cash patients: their own master rows, since they need not be in the hospital's master file.
CREATE TABLE HEMODIALYSIS..tbHemoCashPatient (
    HospNum TEXT COLLATE NOCASE PRIMARY KEY,
    LastName TEXT COLLATE NOCASE NOT NULL,
    FirstName TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    MiddleName TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    HouseStreet TEXT COLLATE NOCASE,
    Barangay TEXT COLLATE NOCASE,
    ZipCode TEXT COLLATE NOCASE,
    BirthDate TEXT,
    Age TEXT COLLATE NOCASE,
    Sex TEXT COLLATE NOCASE,
    CivilStatusID TEXT COLLATE NOCASE,
    NationalityID TEXT COLLATE NOCASE,
    AdmDate TEXT                                     -- when the unit first registered the patient
);
CREATE INDEX ixHemoCashName ON HEMODIALYSIS..tbHemoCashPatient (LastName, FirstName);

-- The nurses' schedule sheet, one row per save.
CREATE TABLE HEMODIALYSIS..tbHemoNurseReport (
    ReportID INTEGER PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE,
    IDNum TEXT COLLATE NOCASE,
    AdmDate TEXT,
    PatientName TEXT COLLATE NOCASE,
    RoomID TEXT COLLATE NOCASE,
    Age TEXT COLLATE NOCASE,
    Sex TEXT COLLATE NOCASE,
    Class TEXT COLLATE NOCASE,
    Priority TEXT COLLATE NOCASE,
    HemoCensus TEXT COLLATE NOCASE,
    STN TEXT COLLATE NOCASE,
    HD TEXT COLLATE NOCASE,
    TX TEXT COLLATE NOCASE,
    PrimaryNurse TEXT COLLATE NOCASE,
    StartTime TEXT,
    SecondNurse TEXT COLLATE NOCASE,
    EndTime TEXT,
    ThirdNurse TEXT COLLATE NOCASE,
    Shift TEXT COLLATE NOCASE,
    Highlights TEXT COLLATE NOCASE,
    ValidatedBy TEXT COLLATE NOCASE,
    DateSaved TEXT
);
CREATE INDEX ixHemoNurseReport ON HEMODIALYSIS..tbHemoNurseReport (IDNum, StartTime);

-- The free laboratory exam a patient is entitled to: FreeLabCount exams left on that registration.
CREATE TABLE HEMODIALYSIS..tbHemoFreeLab (
    HospNum TEXT COLLATE NOCASE NOT NULL,
    IDNum TEXT COLLATE NOCASE NOT NULL,
    HemoNum TEXT COLLATE NOCASE,
    FreeLabCount INTEGER NOT NULL DEFAULT 1,
    DateAvailed TEXT,
    PRIMARY KEY (HospNum, IDNum)
);

-- The last number each number procedure issued. The next number is one more; a procedure reads
-- and advances its counter in one write transaction, so no two callers ever get the same one.
CREATE TABLE HEMODIALYSIS..tbHemoCounter (
    CounterName TEXT COLLATE NOCASE PRIMARY KEY,
    LastValue INTEGER NOT NULL
);
INSERT INTO HEMODIALYSIS..tbHemoCounter (CounterName, LastValue) VALUES
    ('HemoIDNum', 0), ('HemoNum', 0), ('HemoCashNumber', 0);

----------------------------------------------------------------------------------------------------
-- STATION: what the nursing stations keep
----------------------------------------------------------------------------------------------------

-- Receivable account codes per department, module and kind ("1" posting, "2" reversal).
CREATE TABLE STATION..tbARCodes (
    DeptCode TEXT COLLATE NOCASE NOT NULL,
    ModuleCode TEXT COLLATE NOCASE NOT NULL,
    EntryKind TEXT COLLATE NOCASE NOT NULL,
    ARCode TEXT COLLATE NOCASE,
    PRIMARY KEY (DeptCode, ModuleCode, EntryKind)
);

-- A department that has cleared an admission for discharge.
CREATE TABLE STATION..tbNurseClearance (
    IDNum TEXT COLLATE NOCASE NOT NULL,
    DeptCode TEXT COLLATE NOCASE NOT NULL,
    ClearDate TEXT,
    ClearedBy TEXT COLLATE NOCASE,
    PRIMARY KEY (IDNum, DeptCode)
);

----------------------------------------------------------------------------------------------------
-- CLINICAL_AREA and CARDIO: clinics' own registrations of out-patients
----------------------------------------------------------------------------------------------------

CREATE TABLE CLINICAL_AREA..tbClinicRegistration (
    IDNum TEXT COLLATE NOCASE NOT NULL,
    HospNum TEXT COLLATE NOCASE NOT NULL,
    ClinicCode TEXT COLLATE NOCASE NOT NULL,
    RegisterDate TEXT NOT NULL,
    BillingDate TEXT,
    PRIMARY KEY (IDNum, ClinicCode)
);
CREATE INDEX ixClinicRegistrationHospNum ON CLINICAL_AREA..tbClinicRegistration (HospNum);

-- Access codes of the displayer, stored enciphered as the program sends them.
CREATE TABLE CLINICAL_AREA..tbUserAccessCode (
    UserID TEXT COLLATE NOCASE PRIMARY KEY,
    AccessCode TEXT NOT NULL
);

CREATE TABLE CARDIO..tbHrtRegistration (
    IDNum TEXT COLLATE NOCASE PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE NOT NULL,
    RegisterDate TEXT NOT NULL
);

----------------------------------------------------------------------------------------------------
-- Password: sign-on
----------------------------------------------------------------------------------------------------

-- PasswordHash is an Argon2id string as libsodium's crypto_pwhash_str writes it.
CREATE TABLE Password..tbPasswordUser (
    UserID TEXT COLLATE NOCASE PRIMARY KEY,
    EmployeeCode TEXT COLLATE NOCASE NOT NULL,
    LastName TEXT COLLATE NOCASE,
    FirstName TEXT COLLATE NOCASE,
    MiddleName TEXT COLLATE NOCASE,
    PasswordHash TEXT NOT NULL,
    Active INTEGER NOT NULL DEFAULT 1
);

-- The departments whose programs a user may sign on to.
CREATE TABLE Password..tbPasswordUserDept (
    UserID TEXT COLLATE NOCASE NOT NULL,
    DeptCode TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (UserID, DeptCode)
);

-- The hospital's employees; OriginalDepartment "16" is the dialysis unit's nursing staff.
CREATE TABLE Password..tbPasswordMain (
    EmployeeID TEXT COLLATE NOCASE PRIMARY KEY,
    Lastname TEXT COLLATE NOCASE,
    Firstname TEXT COLLATE NOCASE,
    Middlename TEXT COLLATE NOCASE,
    OriginalDepartment TEXT COLLATE NOCASE
);
