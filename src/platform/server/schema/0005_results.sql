-- Results the departments return: radiology (x-ray, ultrasound, CT), laboratory, heart station,
-- rehabilitation, nuclear medicine, pulmonary and neurology. The program only reads them; the
-- departments' own systems write them. Conventions as in 0001.

-- Radiology results. RevenueID "XR", "US" or "CT"; TransNum is the department's transaction number.
CREATE TABLE RADIOLOGY..tbRadioResult (
    TransNum TEXT COLLATE NOCASE PRIMARY KEY,
    RevenueID TEXT COLLATE NOCASE NOT NULL,
    IDNum TEXT COLLATE NOCASE NOT NULL,
    HospNum TEXT COLLATE NOCASE,
    ExamID TEXT COLLATE NOCASE,
    Examination TEXT COLLATE NOCASE,
    XraySectionID TEXT COLLATE NOCASE,
    RoomID TEXT COLLATE NOCASE,
    RequestNum TEXT COLLATE NOCASE,
    Transdate TEXT,
    ResultDate TEXT,
    RadiologistID TEXT COLLATE NOCASE,
    Radiologist2ID TEXT COLLATE NOCASE,
    FileNum TEXT COLLATE NOCASE,
    Interpretation TEXT,
    Remarks TEXT,
    TranscribedBy TEXT COLLATE NOCASE,
    VerifiedBy TEXT COLLATE NOCASE
);
CREATE INDEX ixRadioResultIDNum ON RADIOLOGY..tbRadioResult (IDNum, RevenueID);

-- The radiology result being printed, as the result window hands it over.
CREATE TABLE RADIOLOGY..tbRadioResultPrint (
    PrintID INTEGER PRIMARY KEY,
    PatientName TEXT, HospNum TEXT, Doctor TEXT, Examination TEXT, Status TEXT, Age TEXT, Sex TEXT,
    IDNum TEXT, Blank9 TEXT, RoomID TEXT, Transdate TEXT, Interpretation TEXT, Radiologist TEXT,
    Blank14 TEXT, Blank15 TEXT, FileNum TEXT, Blank17 TEXT, UserID TEXT, Radiologist2 TEXT,
    Remarks TEXT, DatePrinted TEXT
);

-- Laboratory results, one row per exam (or profile member) of a request. Result is the figure
-- the tabular view lays out by day; ResultText what a result without a figure reads.
CREATE TABLE LABORATORY..tbLabResult (
    ResultID INTEGER PRIMARY KEY,
    RequestNum TEXT COLLATE NOCASE NOT NULL,
    IDNum TEXT COLLATE NOCASE NOT NULL,
    HospNum TEXT COLLATE NOCASE,
    LabExamID TEXT COLLATE NOCASE NOT NULL,
    LabSectionID TEXT COLLATE NOCASE,
    Resultdate TEXT,
    Result NUMERIC,
    ResultText TEXT,
    Reference TEXT COLLATE NOCASE,
    MedTech TEXT COLLATE NOCASE,
    Pathologist TEXT COLLATE NOCASE
);
CREATE INDEX ixLabResultIDNum ON LABORATORY..tbLabResult (IDNum, Resultdate);
CREATE INDEX ixLabResultRequestNum ON LABORATORY..tbLabResult (RequestNum);

-- Heart-station requests and results. FormType is the result form's letter; TreadmillType the
-- treadmill protocol of a stress test.
CREATE TABLE CARDIO..tbHrtLogBook (
    RequestNum TEXT COLLATE NOCASE PRIMARY KEY,
    IDNum TEXT COLLATE NOCASE NOT NULL,
    HospNum TEXT COLLATE NOCASE,
    ExamID TEXT COLLATE NOCASE,
    TransDate TEXT,
    ResultDate TEXT,
    FormType TEXT COLLATE NOCASE,
    TreadmillType INTEGER,
    DoctorID TEXT COLLATE NOCASE,
    CardiologistID TEXT COLLATE NOCASE,
    Interpretation TEXT
);
CREATE INDEX ixHrtLogBookIDNum ON CARDIO..tbHrtLogBook (IDNum);

-- Results of the other reading departments: "PT" rehabilitation, "NU" nuclear medicine,
-- "PA" pulmonary. RefNum is the department's reference, TransNum its transaction number.
CREATE TABLE CLINICAL_AREA..tbDeptResult (
    TransNum TEXT COLLATE NOCASE PRIMARY KEY,
    RevenueID TEXT COLLATE NOCASE NOT NULL,
    RefNum TEXT COLLATE NOCASE,
    RequestNum TEXT COLLATE NOCASE,
    IDNum TEXT COLLATE NOCASE NOT NULL,
    HospNum TEXT COLLATE NOCASE,
    ExamID TEXT COLLATE NOCASE,
    TransDate TEXT,
    ResultDate TEXT,
    DoctorID TEXT COLLATE NOCASE,
    Result TEXT,
    InitialEvaluation TEXT,
    Endorsement TEXT,
    Interpretation TEXT
);
CREATE INDEX ixDeptResultIDNum ON CLINICAL_AREA..tbDeptResult (IDNum, RevenueID);

-- Neurology requests (EEG is section "A") with the department's file number.
CREATE TABLE CLINICAL_AREA..tbNeuroRequest (
    RequestNum TEXT COLLATE NOCASE PRIMARY KEY,
    IDNum TEXT COLLATE NOCASE NOT NULL,
    ExamID TEXT COLLATE NOCASE NOT NULL,
    RequestDate TEXT,
    ChargeSlip TEXT COLLATE NOCASE,
    SectionID TEXT COLLATE NOCASE,
    FileNumber TEXT COLLATE NOCASE
);
CREATE INDEX ixNeuroRequestIDNum ON CLINICAL_AREA..tbNeuroRequest (IDNum);
