-- Department orders: the exam catalogues of the departments other than the laboratory, the nurse
-- log book that carries every request a station sends, STAT lines, request and reference numbers,
-- and the laboratory's request forms. Conventions as in 0001; rates are INTEGER centavos.

-- Exams of every department but the laboratory, keyed by department (RevenueID: "XR" x-ray,
-- "US" ultrasound, "CT", "PT" rehabilitation, "PA" pulmonary, "AU" audiology, "HS" heart station,
-- "NU" nuclear medicine, "NE" neurology). Status "A" active; Common "Y" offered among the common
-- exams. SectionID is the department's own section (the x-ray section "Q" is mammography).
CREATE TABLE BUILD_FILE..tbCoExam (
    RevenueID TEXT COLLATE NOCASE NOT NULL,
    ExamID TEXT COLLATE NOCASE NOT NULL,
    Description TEXT COLLATE NOCASE,
    SectionID TEXT COLLATE NOCASE,
    Status TEXT NOT NULL DEFAULT 'A',
    Common TEXT NOT NULL DEFAULT 'N',
    RateA INTEGER, RateB INTEGER, RateC INTEGER, RateD INTEGER, RateE INTEGER,
    PRIMARY KEY (RevenueID, ExamID)
);

-- Every request a nursing station sends: exams, medicines and supplies. Status "P" pending,
-- "X" processed by the department, "R" resulted, "C" cancelled by the station.
CREATE TABLE STATION..tbNurseLogBook (
    LogBookID INTEGER PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE NOT NULL,
    IDNum TEXT COLLATE NOCASE NOT NULL,
    PatientType TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE NOT NULL,             -- exam, drug or supply code
    Description TEXT COLLATE NOCASE,
    Amount INTEGER,                                  -- NULL when the item had no price
    Quantity NUMERIC NOT NULL DEFAULT 1,
    Dosage TEXT COLLATE NOCASE,
    SectionID TEXT COLLATE NOCASE,
    RequestDate TEXT NOT NULL,
    RevenueID TEXT COLLATE NOCASE NOT NULL,          -- the department asked: "LB", "XR", "PH", "CS", ...
    DoctorID TEXT COLLATE NOCASE,
    RequestedBy TEXT COLLATE NOCASE,
    Remarks TEXT COLLATE NOCASE,
    RequestingDept TEXT COLLATE NOCASE,              -- "DI" for the unit
    Stat TEXT COLLATE NOCASE,                        -- "Y" urgent
    GenericMark TEXT COLLATE NOCASE,
    SpecimenID TEXT COLLATE NOCASE,
    TransplantID TEXT COLLATE NOCASE,
    DialysisID TEXT COLLATE NOCASE,
    AMPickup INTEGER NOT NULL DEFAULT 0,
    StudyAccount TEXT COLLATE NOCASE,
    Status TEXT COLLATE NOCASE NOT NULL DEFAULT 'P',
    RequestNum TEXT COLLATE NOCASE,
    ReferenceNum TEXT COLLATE NOCASE,
    ChargeSlip TEXT COLLATE NOCASE,
    ProcessDate TEXT,
    ProcessedBy TEXT COLLATE NOCASE,
    ResultDate TEXT,
    CancelDate TEXT,
    CancelledBy TEXT COLLATE NOCASE,
    CancelRemarks TEXT COLLATE NOCASE
);
CREATE INDEX ixNurseLogBookIDNum ON STATION..tbNurseLogBook (IDNum, RevenueID, ItemID, Status);
CREATE INDEX ixNurseLogBookRequestDate ON STATION..tbNurseLogBook (RequestDate);
CREATE INDEX ixNurseLogBookRequestNum ON STATION..tbNurseLogBook (RequestNum);

-- Laboratory lines of the send in progress that are urgent, per user, until the send's forms print.
CREATE TABLE STATION..tbNurse_StatRequest (
    StatRequestID INTEGER PRIMARY KEY,
    UserID TEXT COLLATE NOCASE NOT NULL,
    ExamID TEXT COLLATE NOCASE NOT NULL,
    SpecimenID TEXT COLLATE NOCASE,
    SectionID TEXT COLLATE NOCASE,
    Stat TEXT COLLATE NOCASE,
    DeptCode TEXT COLLATE NOCASE,
    RequestDate TEXT,
    RequestNum TEXT COLLATE NOCASE,
    ReferenceNum TEXT COLLATE NOCASE
);
CREATE INDEX ixNurseStatRequestUser ON STATION..tbNurse_StatRequest (UserID);

-- Lines a send charges directly to a department, per user.
CREATE TABLE STATION..tbNurse_DepartmentCharging (
    ChargingID INTEGER PRIMARY KEY,
    UserID TEXT COLLATE NOCASE NOT NULL,
    IDNum TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    Amount INTEGER,
    RequestNum TEXT COLLATE NOCASE
);
CREATE INDEX ixNurseDepartmentChargingUser ON STATION..tbNurse_DepartmentCharging (UserID);

-- The last request, reference and control numbers issued to the stations and the laboratory.
CREATE TABLE STATION..tbNurseCounter (
    CounterName TEXT COLLATE NOCASE PRIMARY KEY,
    LastValue INTEGER NOT NULL
);
INSERT INTO STATION..tbNurseCounter (CounterName, LastValue) VALUES
    ('RequestNum', 0), ('ReferenceNum', 0), ('CytologyControlNum', 0), ('SurgicalControlNum', 0);

-- Lines of the laboratory request forms a user is about to print.
CREATE TABLE LABORATORY..tbLabRequestForm (
    FormLineID INTEGER PRIMARY KEY,
    Origin TEXT COLLATE NOCASE,                      -- "NS" a nursing station
    ExamID TEXT COLLATE NOCASE,
    SpecimenID TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE NOT NULL,
    SectionID TEXT COLLATE NOCASE,
    NurseID TEXT COLLATE NOCASE,
    Priority TEXT COLLATE NOCASE,
    AccountNum TEXT COLLATE NOCASE,
    RequestNum TEXT COLLATE NOCASE,
    DoctorID TEXT COLLATE NOCASE,
    ChargeDate TEXT,
    PrintedBy TEXT COLLATE NOCASE
);
CREATE INDEX ixLabRequestFormUser ON LABORATORY..tbLabRequestForm (UserID);

-- Cytology and surgical pathology (histopathology) requests.
CREATE TABLE LABORATORY..tbLabHistoRequest (
    HistoRequestID INTEGER PRIMARY KEY,
    Kind TEXT COLLATE NOCASE NOT NULL,               -- "0" cytology, "1" surgical
    IDNum TEXT COLLATE NOCASE,
    HospNum TEXT COLLATE NOCASE,
    ControlNum TEXT COLLATE NOCASE,
    RoomID TEXT COLLATE NOCASE,
    Specimen TEXT, History TEXT, XRFindings TEXT, Impression TEXT, Remarks TEXT,
    Tissue TEXT, OperationType TEXT, OperationFindings TEXT, PreOperation TEXT, PrexrDate TEXT,
    MenstrualHistory TEXT, PastDiseases TEXT, ClinicalDiagnosis TEXT, Questions TEXT,
    DateRequested TEXT
);
