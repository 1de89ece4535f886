-- The clinical record of a hemodialysis registration: the nurses' admission profile and notes, the
-- treatment sheet, medications, physician orders and vital signs. Conventions as in 0001.

-- A discharge order already sent to billing for the admission.
CREATE TABLE STATION..tbNurseDischargeNotice (
    IDnum TEXT COLLATE NOCASE PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE,
    NoticeDate TEXT,
    SentBy TEXT COLLATE NOCASE
);

CREATE TABLE BUILD_FILE..tbCoDiet (
    DietID TEXT COLLATE NOCASE PRIMARY KEY,
    Diet TEXT COLLATE NOCASE NOT NULL,
    Remarks TEXT COLLATE NOCASE
);

-- Every diet posted for an admission; tbPatient2 holds the current one.
CREATE TABLE STATION..tbNurseDiet (
    DietEntryID INTEGER PRIMARY KEY,
    IDNum TEXT COLLATE NOCASE NOT NULL,
    HospNum TEXT COLLATE NOCASE,
    DietID TEXT COLLATE NOCASE,
    DatePosted TEXT,
    Remarks TEXT COLLATE NOCASE,
    PostedBy TEXT COLLATE NOCASE,
    ExtraMeal TEXT COLLATE NOCASE NOT NULL DEFAULT ''
);
CREATE INDEX ixNurseDietIDNum ON STATION..tbNurseDiet (IDNum);

-- The nurses' admission profile: history and physical examination of one admission.
CREATE TABLE STATION..tbNurseProfile (
    Hospnum TEXT COLLATE NOCASE NOT NULL,
    IDNum TEXT COLLATE NOCASE NOT NULL,
    briefhistory TEXT,
    PEskin TEXT,
    PEheadneck TEXT,
    PEthorax TEXT,
    PEabdomen TEXT,
    PEextremeties TEXT,
    PElympnodes TEXT,
    PEgenitalia TEXT,
    PErectal TEXT,
    PEneurological TEXT,
    PH1 TEXT, PH2 TEXT, PH3 TEXT, PH4 TEXT,
    PSH1 TEXT, PSH2 TEXT, PSH3 TEXT,
    FH1 TEXT, FH2 TEXT, FH3 TEXT, FH4 TEXT,
    DateStamp TEXT,
    EmployeeCode TEXT COLLATE NOCASE,
    PRIMARY KEY (Hospnum, IDNum)
);

CREATE TABLE STATION..tbNurseNotes (
    NoteID INTEGER PRIMARY KEY,
    IDNum TEXT COLLATE NOCASE NOT NULL,
    Transdate TEXT NOT NULL,
    Dayshift TEXT COLLATE NOCASE,
    Notes TEXT,
    UserID TEXT COLLATE NOCASE,
    DeptCode TEXT COLLATE NOCASE
);
CREATE INDEX ixNurseNotesIDNum ON STATION..tbNurseNotes (IDNum, Transdate);

CREATE TABLE HEMODIALYSIS..tbHemoDialyzer (
    DialyzerID TEXT COLLATE NOCASE PRIMARY KEY,
    Description TEXT COLLATE NOCASE NOT NULL
);

-- The treatment sheet's assessment before and after dialysis, one per registration. Pre8..Pre10 and
-- Post8..Post10 are weights and volumes.
CREATE TABLE HEMODIALYSIS..tbHemoTreatment (
    HemoNum TEXT COLLATE NOCASE PRIMARY KEY,
    IDNum TEXT COLLATE NOCASE,
    Pre1 TEXT, Pre2 TEXT, Pre3 TEXT, Pre4 TEXT, Pre5 TEXT, Pre6 TEXT, Pre7 TEXT,
    Pre8 NUMERIC, Pre9 NUMERIC, Pre10 NUMERIC,
    Pre11 TEXT, Pre12 TEXT, Pre13 TEXT,
    Post1 TEXT, Post2 TEXT, Post3 TEXT, Post4 TEXT, Post5 TEXT, Post6 TEXT, Post7 TEXT,
    Post8 NUMERIC, Post9 NUMERIC, Post10 NUMERIC,
    Post11 TEXT, Post12 TEXT, Post13 TEXT,
    DateSaved TEXT
);
CREATE INDEX ixHemoTreatmentIDNum ON HEMODIALYSIS..tbHemoTreatment (IDNum);

-- The rest of the treatment sheet: access, dialyzer, heparin, nurse and doctor, bath and results.
-- Box order on the sheet puts DI under "Negative" and Negative under "Dialyzer ID".
CREATE TABLE HEMODIALYSIS..tbHemoOtherData (
    HemoNum TEXT COLLATE NOCASE PRIMARY KEY,
    IDNum TEXT COLLATE NOCASE,
    AccessID INTEGER,                                -- 0 right, 1 left
    AccessType TEXT COLLATE NOCASE,
    DialyzerId TEXT COLLATE NOCASE,
    DialyzerStatus INTEGER,                          -- 0 new, 1 re-use
    DialyzerCount TEXT COLLATE NOCASE,
    RT INTEGER, DI INTEGER, Negative INTEGER, Correct INTEGER,
    Heparin1 TEXT, Heparin2 TEXT, LMWH TEXT, NSS TEXT,
    NurseID TEXT COLLATE NOCASE,
    DoctorID TEXT COLLATE NOCASE,
    Bath INTEGER,                                    -- 0 acetate, 1 bicarbonate
    DialysateID TEXT COLLATE NOCASE,
    BF TEXT, Duration TEXT, SC TEXT, MW TEXT,
    Hct TEXT, HctDate TEXT,
    KTV TEXT, KTVDate TEXT,
    HepaB INTEGER, HepaC INTEGER
);

CREATE TABLE HEMODIALYSIS..tbHemoMedication (
    MedicationID INTEGER PRIMARY KEY,
    HemoNum TEXT COLLATE NOCASE NOT NULL,
    DateGiven TEXT,
    Description TEXT,
    Dosage TEXT,
    Route TEXT,
    EmployeeCode TEXT COLLATE NOCASE
);
CREATE INDEX ixHemoMedicationHemoNum ON HEMODIALYSIS..tbHemoMedication (HemoNum, DateGiven);

CREATE TABLE HEMODIALYSIS..tbHemoPrescription (
    HemoNum TEXT COLLATE NOCASE PRIMARY KEY,
    Prescription TEXT,
    EmployeeCode TEXT COLLATE NOCASE,
    DateEntered TEXT
);

CREATE TABLE HEMODIALYSIS..tbHemoVitalSigns (
    VitalSignID INTEGER PRIMARY KEY,
    HemoNum TEXT COLLATE NOCASE NOT NULL,
    IDNum TEXT COLLATE NOCASE,
    DateTaken TEXT,
    BP TEXT, PR TEXT, BFR TEXT, VP TEXT, UFR TEXT, UFT TEXT,
    Remarks TEXT
);
CREATE INDEX ixHemoVitalSignsHemoNum ON HEMODIALYSIS..tbHemoVitalSigns (HemoNum, DateTaken);

-- Dosage frequencies offered when a medicine is ordered.
CREATE TABLE BUILD_FILE..tbCoDosage (
    DosageID TEXT COLLATE NOCASE PRIMARY KEY,
    Dosage TEXT COLLATE NOCASE NOT NULL,
    Frequency TEXT COLLATE NOCASE
);

-- Drugs and supplies. IsDrug tells a medicine from a supply; Status 1 marks an inactive item.
-- SellingPriceIn / SellingPriceOut are the in-patient and out-patient prices, in centavos.
CREATE TABLE INVENTORY..tbInvMaster (
    ItemID TEXT COLLATE NOCASE PRIMARY KEY,
    ItemName TEXT COLLATE NOCASE NOT NULL,
    GenericName TEXT COLLATE NOCASE,
    ClassificationName TEXT COLLATE NOCASE,
    IsDrug INTEGER NOT NULL DEFAULT 1,
    Status INTEGER NOT NULL DEFAULT 0,
    Unit TEXT COLLATE NOCASE,
    SellingPriceIn INTEGER NOT NULL DEFAULT 0,
    SellingPriceOut INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ixInvMasterName ON INVENTORY..tbInvMaster (ItemName);

-- Stock on hand per inventory location ("21" the central supply).
CREATE TABLE INVENTORY..tbInvLocationStock (
    ItemID TEXT COLLATE NOCASE NOT NULL,
    LocationID TEXT COLLATE NOCASE NOT NULL,
    OnHand NUMERIC NOT NULL DEFAULT 0,
    PRIMARY KEY (ItemID, LocationID)
);
