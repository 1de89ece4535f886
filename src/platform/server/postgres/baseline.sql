-- The hospital's schema on a PostgreSQL server at the version below, as every migration of the
-- embedded file up to it leaves a file: its tables, indexes, views and triggers, and the rows the
-- migrations seed (the counters). Each database of the hospital is a schema. Names are written
-- unquoted, so the server folds them to lower case as the program's statements fold theirs; text
-- columns compare without regard to case (corvanta.nocase). Money is bigint centavos, date-times are
-- text 'yyyy-MM-dd HH:mm:ss', as on the file. A table whose rows the program (or a report) reads in
-- the order they were written, by the file's rowid, has a rowid column of its own.
-- version: 40

CREATE SCHEMA hemodialysis;
CREATE SCHEMA station;
CREATE SCHEMA laboratory;
CREATE SCHEMA radiology;
CREATE SCHEMA cardio;
CREATE SCHEMA billing;
CREATE SCHEMA inventory;
CREATE SCHEMA patient_data;
CREATE SCHEMA build_file;
CREATE SCHEMA clinical_area;
CREATE SCHEMA reports;
CREATE SCHEMA password;

CREATE TABLE patient_data.tbHospitalInfo (
    company text COLLATE corvanta.nocase,
    Address1 text COLLATE corvanta.nocase,
    Bygeneric bigint,
    MTSServerName text COLLATE corvanta.nocase,
    PhoneNum text COLLATE corvanta.nocase,
    IsLBDirectCharging bigint,
    IsXRDirectCharging bigint,
    IsUSDirectCharging bigint,
    IsCTDirectCharging bigint,
    IsHSDirectCharging bigint,
    IsNursePrint bigint NOT NULL DEFAULT 0
);

CREATE TABLE patient_data.tbMaster (
    HospNum text COLLATE corvanta.nocase PRIMARY KEY,
    OldHospNum text COLLATE corvanta.nocase,
    LastName text COLLATE corvanta.nocase NOT NULL,
    FirstName text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    MiddleName text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    Sex text COLLATE corvanta.nocase,
    BirthDate text,
    Age text COLLATE corvanta.nocase,
    BirthPlace text COLLATE corvanta.nocase,
    BloodType text COLLATE corvanta.nocase,
    NationalityID text COLLATE corvanta.nocase,
    CivilStatusID text COLLATE corvanta.nocase,
    HouseStreet text COLLATE corvanta.nocase,
    Barangay text COLLATE corvanta.nocase,
    ZipCode text COLLATE corvanta.nocase,
    AccountNum text COLLATE corvanta.nocase,
    Allergy1 text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    Allergy2 text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    Allergy3 text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    Allergy4 text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    Allergy5 text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    BarangayCaptain text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    MemberID text COLLATE corvanta.nocase,
    DateCreated text
);

CREATE TABLE patient_data.tbPatient (
    IDNum text COLLATE corvanta.nocase PRIMARY KEY,
    HospNum text COLLATE corvanta.nocase NOT NULL,
    AdmDate text NOT NULL,
    DcrDate text,
    BillingDate text,
    Age text COLLATE corvanta.nocase,
    RoomID text COLLATE corvanta.nocase,
    AccountNum text COLLATE corvanta.nocase,
    PatientClass text COLLATE corvanta.nocase,
    HowAdmitted text COLLATE corvanta.nocase,
    AdmittingDiagnosis text COLLATE corvanta.nocase,
    ChiefComplaint text COLLATE corvanta.nocase,
    AdmittingImpression text COLLATE corvanta.nocase,
    AttendingDoctor1 text COLLATE corvanta.nocase,
    AttendingDoctor2 text COLLATE corvanta.nocase,
    AdmittingDoctor text COLLATE corvanta.nocase,
    OkeyLab bigint NOT NULL DEFAULT 1,
    OkeyXray bigint NOT NULL DEFAULT 1,
    OkeyUltra bigint NOT NULL DEFAULT 1,
    OkeyCT bigint NOT NULL DEFAULT 1,
    OkeyHS bigint NOT NULL DEFAULT 1,
    OkeyNU bigint NOT NULL DEFAULT 1,
    OkeyPT bigint NOT NULL DEFAULT 1,
    OkeyRTS bigint NOT NULL DEFAULT 1,
    OkeyAU bigint NOT NULL DEFAULT 1,
    OkeyPH bigint NOT NULL DEFAULT 1,
    OkeyCS bigint NOT NULL DEFAULT 1
);

CREATE INDEX ixPatientHospNum ON patient_data.tbPatient (HospNum, DcrDate);

CREATE INDEX ixPatientAdmDate ON patient_data.tbPatient (AdmDate);

CREATE TABLE patient_data.tbPatient2 (
    IDNum text COLLATE corvanta.nocase PRIMARY KEY,
    PackageId text COLLATE corvanta.nocase,
    transplantID text COLLATE corvanta.nocase,
    dialysisID text COLLATE corvanta.nocase,
    DietID text COLLATE corvanta.nocase,
    DietRemarks text COLLATE corvanta.nocase,
    PatientClass text COLLATE corvanta.nocase
);

CREATE TABLE patient_data.tbOutpatient (
    IDNum text COLLATE corvanta.nocase PRIMARY KEY,
    HospNum text COLLATE corvanta.nocase NOT NULL,
    AdmDate text NOT NULL,
    DcrDate text,
    BillingDate text,
    OPDStatus text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    ERNum text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    Age text COLLATE corvanta.nocase,
    AccountNum text COLLATE corvanta.nocase,
    PatientClass text COLLATE corvanta.nocase,
    ChiefComplaint text COLLATE corvanta.nocase,
    HowAdmitted text COLLATE corvanta.nocase,
    AttendingDoctor1 text COLLATE corvanta.nocase,
    ClinicCode text COLLATE corvanta.nocase
);

CREATE INDEX ixOutpatientHospNum ON patient_data.tbOutpatient (HospNum, AdmDate);

CREATE INDEX ixOutpatientAdmDate ON patient_data.tbOutpatient (AdmDate);

CREATE TABLE build_file.tbCoAddress (
    ZipCode text COLLATE corvanta.nocase PRIMARY KEY,
    Town text COLLATE corvanta.nocase NOT NULL,
    Province text COLLATE corvanta.nocase NOT NULL
);

CREATE TABLE build_file.tbCoNationality (
    NationalityID text COLLATE corvanta.nocase PRIMARY KEY,
    Nationality text COLLATE corvanta.nocase NOT NULL
);

CREATE TABLE build_file.tbCoCivilStatus (
    CivilStatusID text COLLATE corvanta.nocase PRIMARY KEY,
    CivilStatus text COLLATE corvanta.nocase NOT NULL
);

CREATE TABLE build_file.tbCoCompany (
    AccountNum text COLLATE corvanta.nocase PRIMARY KEY,
    Company text COLLATE corvanta.nocase NOT NULL,
    Address text COLLATE corvanta.nocase,
    labactive bigint NOT NULL DEFAULT 0
);

CREATE TABLE build_file.tbCoDoctor (
    DoctorID text COLLATE corvanta.nocase PRIMARY KEY,
    LastName text COLLATE corvanta.nocase NOT NULL,
    FirstName text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    MiddleName text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    Specialization text COLLATE corvanta.nocase,
    Status text COLLATE corvanta.nocase NOT NULL DEFAULT 'A'
);

CREATE TABLE build_file.tbCoDepartment (
    DeptCode text COLLATE corvanta.nocase PRIMARY KEY,
    Department text COLLATE corvanta.nocase NOT NULL
);

CREATE TABLE build_file.tbCoRevenueCode (
    RevenueID text COLLATE corvanta.nocase PRIMARY KEY,
    ItemName text COLLATE corvanta.nocase NOT NULL,
    LocationID text COLLATE corvanta.nocase
);

CREATE TABLE build_file.tbCoStation (
    StationID text COLLATE corvanta.nocase PRIMARY KEY,
    Station text COLLATE corvanta.nocase NOT NULL
);

CREATE TABLE build_file.tbCoRoomClass (
    RoomClassID text COLLATE corvanta.nocase PRIMARY KEY,
    Description text COLLATE corvanta.nocase NOT NULL
);

CREATE TABLE build_file.tbCoRoom (
    RoomID text COLLATE corvanta.nocase PRIMARY KEY,
    StationID text COLLATE corvanta.nocase,
    RoomClassID text COLLATE corvanta.nocase,
    Accomodation text COLLATE corvanta.nocase,
    RoomRate bigint NOT NULL DEFAULT 0
);

CREATE TABLE build_file.tbCoLabSection (
    LabSectionID text COLLATE corvanta.nocase PRIMARY KEY,
    SectionName text COLLATE corvanta.nocase NOT NULL
);

CREATE TABLE build_file.tbcoLabExam (
    LabexamID text COLLATE corvanta.nocase PRIMARY KEY,
    LabExam text COLLATE corvanta.nocase NOT NULL,
    LabSectionID text COLLATE corvanta.nocase,
    stat text COLLATE corvanta.nocase,
    Common text COLLATE corvanta.nocase NOT NULL DEFAULT 'N',
    Status text COLLATE corvanta.nocase NOT NULL DEFAULT 'A',
    AllowQty bigint NOT NULL DEFAULT 0,
    IsProfile bigint NOT NULL DEFAULT 0,
    NormalValue text COLLATE corvanta.nocase,
    RateA bigint,
    RateB bigint,
    RateC bigint,
    RateD bigint,
    RateE bigint
);

CREATE TABLE build_file.tbCoLabProfile (
    ProfileID text COLLATE corvanta.nocase NOT NULL,
    ExamID text COLLATE corvanta.nocase NOT NULL,
    PRIMARY KEY (ProfileID, ExamID)
);

CREATE TABLE build_file.tbCoLabSpecimen (
    SpecimenID text COLLATE corvanta.nocase PRIMARY KEY,
    Description text COLLATE corvanta.nocase NOT NULL
);

CREATE TABLE build_file.tbCoLabExamSpecimen (
    LabexamID text COLLATE corvanta.nocase NOT NULL,
    SpecimenID text COLLATE corvanta.nocase NOT NULL,
    PRIMARY KEY (LabexamID, SpecimenID)
);

CREATE TABLE build_file.tbExecPackageCode (
    PackageID text COLLATE corvanta.nocase PRIMARY KEY,
    Description text COLLATE corvanta.nocase NOT NULL
);

CREATE TABLE inventory.tbInvPackage (
    packageid text COLLATE corvanta.nocase PRIMARY KEY,
    Description text COLLATE corvanta.nocase,
    RateA bigint,
    RateB bigint,
    RateC bigint,
    RateD bigint,
    RateE bigint
);

CREATE TABLE hemodialysis.tbHemoMaster (
    HemoNum text COLLATE corvanta.nocase PRIMARY KEY,
    HospNum text COLLATE corvanta.nocase NOT NULL,
    IDNum text COLLATE corvanta.nocase NOT NULL,
    AdmDate text NOT NULL,
    AccountNum text COLLATE corvanta.nocase,
    OPDStatus text COLLATE corvanta.nocase NOT NULL,
    TypeOfPatient text COLLATE corvanta.nocase,
    AccountType text COLLATE corvanta.nocase,
    Complaints text COLLATE corvanta.nocase,
    PatientType text COLLATE corvanta.nocase,
    Classification text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    EmployeeCode text COLLATE corvanta.nocase,
    HemoLocation text COLLATE corvanta.nocase,
    PreviousStatus text COLLATE corvanta.nocase,
    DateRevoked text,
    DateEntered text,
    rowid bigint GENERATED ALWAYS AS IDENTITY UNIQUE
);

CREATE INDEX ixHemoMasterHospNum ON hemodialysis.tbHemoMaster (HospNum, IDNum);

CREATE INDEX ixHemoMasterIDNum ON hemodialysis.tbHemoMaster (IDNum);

CREATE INDEX ixHemoMasterAdmDate ON hemodialysis.tbHemoMaster (AdmDate);

CREATE TABLE hemodialysis.tbHemoRequest (
    RequestID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    HospNum text COLLATE corvanta.nocase NOT NULL,
    IDNum text COLLATE corvanta.nocase NOT NULL,
    RequestDate text NOT NULL,
    DateSent text NOT NULL,
    StationID text COLLATE corvanta.nocase,
    RoomID text COLLATE corvanta.nocase,
    DoctorID text COLLATE corvanta.nocase,
    RequestedBy text COLLATE corvanta.nocase,
    AccountKind text COLLATE corvanta.nocase NOT NULL DEFAULT 'Charge',
    PatientType text COLLATE corvanta.nocase NOT NULL,
    Remarks text COLLATE corvanta.nocase,
    Processed bigint NOT NULL DEFAULT 0,
    ProcessedBy text COLLATE corvanta.nocase,
    ProcessedDate text,
    Revoked bigint NOT NULL DEFAULT 0,
    RevokedDate text
);

CREATE INDEX ixHemoRequestIDNum ON hemodialysis.tbHemoRequest (IDNum);

CREATE INDEX ixHemoRequestPending ON hemodialysis.tbHemoRequest (Processed, Revoked, RequestDate);

CREATE TABLE hemodialysis.tbHemoCashPatient (
    HospNum text COLLATE corvanta.nocase PRIMARY KEY,
    LastName text COLLATE corvanta.nocase NOT NULL,
    FirstName text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    MiddleName text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    HouseStreet text COLLATE corvanta.nocase,
    Barangay text COLLATE corvanta.nocase,
    ZipCode text COLLATE corvanta.nocase,
    BirthDate text,
    Age text COLLATE corvanta.nocase,
    Sex text COLLATE corvanta.nocase,
    CivilStatusID text COLLATE corvanta.nocase,
    NationalityID text COLLATE corvanta.nocase,
    AdmDate text
);

CREATE INDEX ixHemoCashName ON hemodialysis.tbHemoCashPatient (LastName, FirstName);

CREATE TABLE hemodialysis.tbHemoNurseReport (
    ReportID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    HospNum text COLLATE corvanta.nocase,
    IDNum text COLLATE corvanta.nocase,
    AdmDate text,
    PatientName text COLLATE corvanta.nocase,
    RoomID text COLLATE corvanta.nocase,
    Age text COLLATE corvanta.nocase,
    Sex text COLLATE corvanta.nocase,
    Class text COLLATE corvanta.nocase,
    Priority text COLLATE corvanta.nocase,
    HemoCensus text COLLATE corvanta.nocase,
    STN text COLLATE corvanta.nocase,
    HD text COLLATE corvanta.nocase,
    TX text COLLATE corvanta.nocase,
    PrimaryNurse text COLLATE corvanta.nocase,
    StartTime text,
    SecondNurse text COLLATE corvanta.nocase,
    EndTime text,
    ThirdNurse text COLLATE corvanta.nocase,
    Shift text COLLATE corvanta.nocase,
    Highlights text COLLATE corvanta.nocase,
    ValidatedBy text COLLATE corvanta.nocase,
    DateSaved text
);

CREATE INDEX ixHemoNurseReport ON hemodialysis.tbHemoNurseReport (IDNum, StartTime);

CREATE TABLE hemodialysis.tbHemoFreeLab (
    HospNum text COLLATE corvanta.nocase NOT NULL,
    IDNum text COLLATE corvanta.nocase NOT NULL,
    HemoNum text COLLATE corvanta.nocase,
    FreeLabCount bigint NOT NULL DEFAULT 1,
    DateAvailed text,
    PRIMARY KEY (HospNum, IDNum)
);

CREATE TABLE hemodialysis.tbHemoCounter (
    CounterName text COLLATE corvanta.nocase PRIMARY KEY,
    LastValue bigint NOT NULL
);

CREATE TABLE station.tbARCodes (
    DeptCode text COLLATE corvanta.nocase NOT NULL,
    ModuleCode text COLLATE corvanta.nocase NOT NULL,
    EntryKind text COLLATE corvanta.nocase NOT NULL,
    ARCode text COLLATE corvanta.nocase,
    PRIMARY KEY (DeptCode, ModuleCode, EntryKind)
);

CREATE TABLE station.tbNurseClearance (
    IDNum text COLLATE corvanta.nocase NOT NULL,
    DeptCode text COLLATE corvanta.nocase NOT NULL,
    ClearDate text,
    ClearedBy text COLLATE corvanta.nocase,
    PRIMARY KEY (IDNum, DeptCode)
);

CREATE TABLE clinical_area.tbClinicRegistration (
    IDNum text COLLATE corvanta.nocase NOT NULL,
    HospNum text COLLATE corvanta.nocase NOT NULL,
    ClinicCode text COLLATE corvanta.nocase NOT NULL,
    RegisterDate text NOT NULL,
    BillingDate text,
    PRIMARY KEY (IDNum, ClinicCode)
);

CREATE INDEX ixClinicRegistrationHospNum ON clinical_area.tbClinicRegistration (HospNum);

CREATE TABLE clinical_area.tbUserAccessCode (
    UserID text COLLATE corvanta.nocase PRIMARY KEY,
    AccessCodeHash text
);

CREATE TABLE cardio.tbHrtRegistration (
    IDNum text COLLATE corvanta.nocase PRIMARY KEY,
    HospNum text COLLATE corvanta.nocase NOT NULL,
    RegisterDate text NOT NULL
);

CREATE TABLE password.tbPasswordUser (
    UserID text COLLATE corvanta.nocase PRIMARY KEY,
    EmployeeCode text COLLATE corvanta.nocase NOT NULL,
    LastName text COLLATE corvanta.nocase,
    FirstName text COLLATE corvanta.nocase,
    MiddleName text COLLATE corvanta.nocase,
    PasswordHash text NOT NULL,
    Active bigint NOT NULL DEFAULT 1
);

CREATE TABLE password.tbPasswordUserDept (
    UserID text COLLATE corvanta.nocase NOT NULL,
    DeptCode text COLLATE corvanta.nocase NOT NULL,
    PRIMARY KEY (UserID, DeptCode)
);

CREATE TABLE password.tbPasswordMain (
    EmployeeID text COLLATE corvanta.nocase PRIMARY KEY,
    Lastname text COLLATE corvanta.nocase,
    Firstname text COLLATE corvanta.nocase,
    Middlename text COLLATE corvanta.nocase,
    OriginalDepartment text COLLATE corvanta.nocase
);

CREATE TABLE station.tbNurseDischargeNotice (
    IDnum text COLLATE corvanta.nocase PRIMARY KEY,
    HospNum text COLLATE corvanta.nocase,
    NoticeDate text,
    SentBy text COLLATE corvanta.nocase
);

CREATE TABLE build_file.tbCoDiet (
    DietID text COLLATE corvanta.nocase PRIMARY KEY,
    Diet text COLLATE corvanta.nocase NOT NULL,
    Remarks text COLLATE corvanta.nocase
);

CREATE TABLE station.tbNurseDiet (
    DietEntryID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    IDNum text COLLATE corvanta.nocase NOT NULL,
    HospNum text COLLATE corvanta.nocase,
    DietID text COLLATE corvanta.nocase,
    DatePosted text,
    Remarks text COLLATE corvanta.nocase,
    PostedBy text COLLATE corvanta.nocase,
    ExtraMeal text COLLATE corvanta.nocase NOT NULL DEFAULT ''
);

CREATE INDEX ixNurseDietIDNum ON station.tbNurseDiet (IDNum);

CREATE TABLE station.tbNurseProfile (
    Hospnum text COLLATE corvanta.nocase NOT NULL,
    IDNum text COLLATE corvanta.nocase NOT NULL,
    briefhistory text,
    PEskin text,
    PEheadneck text,
    PEthorax text,
    PEabdomen text,
    PEextremeties text,
    PElympnodes text,
    PEgenitalia text,
    PErectal text,
    PEneurological text,
    PH1 text,
    PH2 text,
    PH3 text,
    PH4 text,
    PSH1 text,
    PSH2 text,
    PSH3 text,
    FH1 text,
    FH2 text,
    FH3 text,
    FH4 text,
    DateStamp text,
    EmployeeCode text COLLATE corvanta.nocase,
    PRIMARY KEY (Hospnum, IDNum)
);

CREATE TABLE station.tbNurseNotes (
    NoteID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    IDNum text COLLATE corvanta.nocase NOT NULL,
    Transdate text NOT NULL,
    Dayshift text COLLATE corvanta.nocase,
    Notes text,
    UserID text COLLATE corvanta.nocase,
    DeptCode text COLLATE corvanta.nocase
);

CREATE INDEX ixNurseNotesIDNum ON station.tbNurseNotes (IDNum, Transdate);

CREATE TABLE hemodialysis.tbHemoDialyzer (
    DialyzerID text COLLATE corvanta.nocase PRIMARY KEY,
    Description text COLLATE corvanta.nocase NOT NULL
);

CREATE TABLE hemodialysis.tbHemoTreatment (
    HemoNum text COLLATE corvanta.nocase PRIMARY KEY,
    IDNum text COLLATE corvanta.nocase,
    Pre1 text,
    Pre2 text,
    Pre3 text,
    Pre4 text,
    Pre5 text,
    Pre6 text,
    Pre7 text,
    Pre8 numeric,
    Pre9 numeric,
    Pre10 numeric,
    Pre11 text,
    Pre12 text,
    Pre13 text,
    Post1 text,
    Post2 text,
    Post3 text,
    Post4 text,
    Post5 text,
    Post6 text,
    Post7 text,
    Post8 numeric,
    Post9 numeric,
    Post10 numeric,
    Post11 text,
    Post12 text,
    Post13 text,
    DateSaved text
);

CREATE INDEX ixHemoTreatmentIDNum ON hemodialysis.tbHemoTreatment (IDNum);

CREATE TABLE hemodialysis.tbHemoOtherData (
    HemoNum text COLLATE corvanta.nocase PRIMARY KEY,
    IDNum text COLLATE corvanta.nocase,
    AccessID bigint,
    AccessType text COLLATE corvanta.nocase,
    DialyzerId text COLLATE corvanta.nocase,
    DialyzerStatus bigint,
    DialyzerCount text COLLATE corvanta.nocase,
    RT bigint,
    DI bigint,
    Negative bigint,
    Correct bigint,
    Heparin1 text,
    Heparin2 text,
    LMWH text,
    NSS text,
    NurseID text COLLATE corvanta.nocase,
    DoctorID text COLLATE corvanta.nocase,
    Bath bigint,
    DialysateID text COLLATE corvanta.nocase,
    BF text,
    Duration text,
    SC text,
    MW text,
    Hct text,
    HctDate text,
    KTV text,
    KTVDate text,
    HepaB bigint,
    HepaC bigint
);

CREATE TABLE hemodialysis.tbHemoMedication (
    MedicationID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    HemoNum text COLLATE corvanta.nocase NOT NULL,
    DateGiven text,
    Description text,
    Dosage text,
    Route text,
    EmployeeCode text COLLATE corvanta.nocase
);

CREATE INDEX ixHemoMedicationHemoNum ON hemodialysis.tbHemoMedication (HemoNum, DateGiven);

CREATE TABLE hemodialysis.tbHemoPrescription (
    HemoNum text COLLATE corvanta.nocase PRIMARY KEY,
    Prescription text,
    EmployeeCode text COLLATE corvanta.nocase,
    DateEntered text
);

CREATE TABLE hemodialysis.tbHemoVitalSigns (
    VitalSignID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    HemoNum text COLLATE corvanta.nocase NOT NULL,
    IDNum text COLLATE corvanta.nocase,
    DateTaken text,
    BP text,
    PR text,
    BFR text,
    VP text,
    UFR text,
    UFT text,
    Remarks text
);

CREATE INDEX ixHemoVitalSignsHemoNum ON hemodialysis.tbHemoVitalSigns (HemoNum, DateTaken);

CREATE TABLE build_file.tbCoDosage (
    DosageID text COLLATE corvanta.nocase PRIMARY KEY,
    Dosage text COLLATE corvanta.nocase NOT NULL,
    Frequency text COLLATE corvanta.nocase
);

CREATE TABLE inventory.tbInvMaster (
    ItemID text COLLATE corvanta.nocase PRIMARY KEY,
    ItemName text COLLATE corvanta.nocase NOT NULL,
    GenericName text COLLATE corvanta.nocase,
    ClassificationName text COLLATE corvanta.nocase,
    IsDrug bigint NOT NULL DEFAULT 1,
    Status bigint NOT NULL DEFAULT 0,
    Unit text COLLATE corvanta.nocase,
    SellingPriceIn bigint NOT NULL DEFAULT 0,
    SellingPriceOut bigint NOT NULL DEFAULT 0
);

CREATE INDEX ixInvMasterName ON inventory.tbInvMaster (ItemName);

CREATE TABLE inventory.tbInvLocationStock (
    ItemID text COLLATE corvanta.nocase NOT NULL,
    LocationID text COLLATE corvanta.nocase NOT NULL,
    OnHand numeric NOT NULL DEFAULT 0,
    PRIMARY KEY (ItemID, LocationID)
);

CREATE TABLE hemodialysis.tbHemoChargingCode (
    RevenueID text COLLATE corvanta.nocase PRIMARY KEY,
    ItemName text COLLATE corvanta.nocase NOT NULL,
    SortOrder bigint NOT NULL DEFAULT 0
);

CREATE TABLE build_file.tbCoOtherRevenue (
    OtherRevenueID text COLLATE corvanta.nocase PRIMARY KEY,
    OtherRevenue text COLLATE corvanta.nocase NOT NULL,
    OtherSectionID text COLLATE corvanta.nocase NOT NULL,
    Status text COLLATE corvanta.nocase NOT NULL DEFAULT 'A',
    RateA bigint,
    RateB bigint,
    RateC bigint,
    RateD bigint,
    RateE bigint
);

CREATE INDEX ixCoOtherRevenueSection ON build_file.tbCoOtherRevenue (OtherSectionID);

CREATE TABLE hemodialysis.tbHemoChargeSlip (
    ChargeSlip bigint NOT NULL,
    rowid bigint GENERATED ALWAYS AS IDENTITY UNIQUE
);

CREATE TABLE hemodialysis.tbHemoChargePrint (
    ItemID text COLLATE corvanta.nocase,
    RefNum text COLLATE corvanta.nocase,
    Quantity text,
    RevenueID text COLLATE corvanta.nocase,
    Description text COLLATE corvanta.nocase,
    Amount bigint,
    rowid bigint GENERATED ALWAYS AS IDENTITY UNIQUE
);

CREATE TABLE billing.tbBillCharge (
    ChargeID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    HospNum text COLLATE corvanta.nocase NOT NULL,
    IDNum text COLLATE corvanta.nocase NOT NULL,
    ItemID text COLLATE corvanta.nocase NOT NULL,
    Description text COLLATE corvanta.nocase,
    Quantity numeric NOT NULL DEFAULT 1,
    Amount bigint NOT NULL DEFAULT 0,
    NetAmount bigint NOT NULL DEFAULT 0,
    Discount bigint NOT NULL DEFAULT 0,
    DiscountType text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    TransDate text NOT NULL,
    RevenueID text COLLATE corvanta.nocase NOT NULL,
    ChargeKind text COLLATE corvanta.nocase,
    EntryKind text COLLATE corvanta.nocase NOT NULL DEFAULT 'D',
    PatientType text COLLATE corvanta.nocase,
    RoomID text COLLATE corvanta.nocase,
    RequestingDept text COLLATE corvanta.nocase,
    RefNum text COLLATE corvanta.nocase,
    ARCode text COLLATE corvanta.nocase,
    LocationID text COLLATE corvanta.nocase,
    Remarks text COLLATE corvanta.nocase,
    EmployeeCode text COLLATE corvanta.nocase,
    Cancelled bigint NOT NULL DEFAULT 0,
    CancelledBy text COLLATE corvanta.nocase,
    CancelDate text,
    PaidDate text,
    StockCardID bigint,
    rowid bigint GENERATED ALWAYS AS IDENTITY UNIQUE
);

CREATE INDEX ixBillChargeIDNum ON billing.tbBillCharge (IDNum, HospNum, RequestingDept);

CREATE INDEX ixBillChargeRefNum ON billing.tbBillCharge (RefNum, ItemID);

CREATE INDEX ixBillChargeTransDate ON billing.tbBillCharge (TransDate);

CREATE TABLE hemodialysis.tbHemoAssessment (
    LineKey bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    HospNum text COLLATE corvanta.nocase NOT NULL,
    IDNum text COLLATE corvanta.nocase NOT NULL,
    PatientName text COLLATE corvanta.nocase,
    AssessDate text NOT NULL,
    RevenueID text COLLATE corvanta.nocase NOT NULL,
    ItemID text COLLATE corvanta.nocase NOT NULL,
    Description text COLLATE corvanta.nocase,
    Quantity numeric NOT NULL DEFAULT 1,
    Amount bigint NOT NULL DEFAULT 0,
    Discount bigint NOT NULL DEFAULT 0,
    DiscountType text COLLATE corvanta.nocase NOT NULL DEFAULT '',
    RefNum text COLLATE corvanta.nocase NOT NULL,
    EmployeeCode text COLLATE corvanta.nocase,
    Status text COLLATE corvanta.nocase NOT NULL DEFAULT 'A',
    RevokedBy text COLLATE corvanta.nocase,
    RevokedDate text,
    PaidDate text
);

CREATE INDEX ixHemoAssessmentIDNum ON hemodialysis.tbHemoAssessment (IDNum, HospNum);

CREATE INDEX ixHemoAssessmentRefNum ON hemodialysis.tbHemoAssessment (RefNum);

CREATE TABLE hemodialysis.tbHemoAssessPrint (
    RefNum text COLLATE corvanta.nocase,
    HospNum text COLLATE corvanta.nocase,
    IDNum text COLLATE corvanta.nocase,
    PatientName text COLLATE corvanta.nocase,
    AssessDate text,
    RevenueID text COLLATE corvanta.nocase,
    ItemID text COLLATE corvanta.nocase,
    Description text COLLATE corvanta.nocase,
    Quantity numeric,
    Amount bigint,
    Discount bigint,
    EmployeeCode text COLLATE corvanta.nocase,
    rowid bigint GENERATED ALWAYS AS IDENTITY UNIQUE
);

CREATE TABLE billing.tbcashassessment (
    RefNum text COLLATE corvanta.nocase NOT NULL,
    HospNum text COLLATE corvanta.nocase,
    IDNum text COLLATE corvanta.nocase,
    ORNum text COLLATE corvanta.nocase,
    Amount bigint NOT NULL DEFAULT 0,
    PaymentDate text,
    rowid bigint GENERATED ALWAYS AS IDENTITY UNIQUE
);

CREATE INDEX ixCashAssessmentRefNum ON billing.tbcashassessment (RefNum);

CREATE TABLE station.tbNurseDiscountSummary (
    SummaryID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    HospNum text COLLATE corvanta.nocase,
    IDNum text COLLATE corvanta.nocase,
    DiscountType text COLLATE corvanta.nocase,
    DeptCode text COLLATE corvanta.nocase,
    EntryKind text COLLATE corvanta.nocase,
    Discount bigint NOT NULL DEFAULT 0,
    TransDate text,
    RefNum text COLLATE corvanta.nocase,
    EmployeeCode text COLLATE corvanta.nocase
);

CREATE INDEX ixNurseDiscountSummaryIDNum ON station.tbNurseDiscountSummary (IDNum, RefNum);

CREATE TABLE billing.tbParsCompany (
    IDNum text COLLATE corvanta.nocase NOT NULL,
    AccountNum text COLLATE corvanta.nocase NOT NULL,
    PRIMARY KEY (IDNum, AccountNum)
);

CREATE TABLE billing.tbPDAFAllocation (
    AllocationID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    HospNum text COLLATE corvanta.nocase NOT NULL,
    IDNum text COLLATE corvanta.nocase,
    RevenueID text COLLATE corvanta.nocase NOT NULL,
    CompanyID text COLLATE corvanta.nocase NOT NULL,
    AccountNum text COLLATE corvanta.nocase,
    SeqNum bigint NOT NULL,
    AllocatedFund bigint NOT NULL DEFAULT 0,
    UtilizedFund bigint NOT NULL DEFAULT 0,
    DateAllocated text
);

CREATE INDEX ixPDAFAllocationHospNum ON billing.tbPDAFAllocation (HospNum, RevenueID);

CREATE TABLE billing.tbPDAFPayment (
    PaymentID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    IDNum text COLLATE corvanta.nocase NOT NULL,
    HospNum text COLLATE corvanta.nocase NOT NULL,
    AccountNum text COLLATE corvanta.nocase,
    CompanyID text COLLATE corvanta.nocase,
    Amount bigint NOT NULL,
    RefNum text COLLATE corvanta.nocase,
    DrCr text COLLATE corvanta.nocase,
    RevenueID text COLLATE corvanta.nocase,
    SeqNum bigint,
    RequestNum text COLLATE corvanta.nocase,
    ItemID text COLLATE corvanta.nocase,
    UserID text COLLATE corvanta.nocase,
    PaymentDate text,
    rowid bigint GENERATED ALWAYS AS IDENTITY UNIQUE
);

CREATE INDEX ixPDAFPaymentIDNum ON billing.tbPDAFPayment (IDNum, RefNum, RevenueID, ItemID);

CREATE TABLE inventory.tbInvStockCard (
    StockCardID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    ItemID text COLLATE corvanta.nocase NOT NULL,
    IDNum text COLLATE corvanta.nocase,
    HospNum text COLLATE corvanta.nocase,
    RefNum text COLLATE corvanta.nocase,
    PackageID text COLLATE corvanta.nocase,
    locationID text COLLATE corvanta.nocase,
    RevenueID text COLLATE corvanta.nocase,
    Quantity numeric NOT NULL DEFAULT 0,
    UnitCost bigint NOT NULL DEFAULT 0,
    Amount bigint NOT NULL DEFAULT 0,
    Discount bigint NOT NULL DEFAULT 0,
    TransDate text,
    TransType text COLLATE corvanta.nocase,
    UserID text COLLATE corvanta.nocase,
    EntryKind text COLLATE corvanta.nocase,
    PatientType text COLLATE corvanta.nocase,
    RoomID text COLLATE corvanta.nocase,
    rowid bigint GENERATED ALWAYS AS IDENTITY UNIQUE
);

CREATE INDEX ixInvStockCardIDNum ON inventory.tbInvStockCard (IDNum, RefNum, ItemID);

CREATE TABLE reports.tbChargeSlip (
    UserID text COLLATE corvanta.nocase NOT NULL,
    RefNum text COLLATE corvanta.nocase,
    HospNum text COLLATE corvanta.nocase,
    IDNum text COLLATE corvanta.nocase,
    PatientName text COLLATE corvanta.nocase,
    RevenueID text COLLATE corvanta.nocase,
    ItemID text COLLATE corvanta.nocase,
    Description text COLLATE corvanta.nocase,
    Quantity numeric,
    Amount bigint,
    TransDate text,
    Discount bigint NOT NULL DEFAULT 0,
    FundPayment bigint NOT NULL DEFAULT 0,
    rowid bigint GENERATED ALWAYS AS IDENTITY UNIQUE
);

CREATE INDEX ixReportsChargeSlipUser ON reports.tbChargeSlip (UserID);

CREATE TABLE build_file.tbCoExam (
    RevenueID text COLLATE corvanta.nocase NOT NULL,
    ExamID text COLLATE corvanta.nocase NOT NULL,
    Description text COLLATE corvanta.nocase,
    SectionID text COLLATE corvanta.nocase,
    Status text NOT NULL DEFAULT 'A',
    Common text NOT NULL DEFAULT 'N',
    RateA bigint,
    RateB bigint,
    RateC bigint,
    RateD bigint,
    RateE bigint,
    PRIMARY KEY (RevenueID, ExamID)
);

CREATE TABLE station.tbNurseLogBook (
    LogBookID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    HospNum text COLLATE corvanta.nocase NOT NULL,
    IDNum text COLLATE corvanta.nocase NOT NULL,
    PatientType text COLLATE corvanta.nocase,
    ItemID text COLLATE corvanta.nocase NOT NULL,
    Description text COLLATE corvanta.nocase,
    Amount bigint,
    Quantity numeric NOT NULL DEFAULT 1,
    Dosage text COLLATE corvanta.nocase,
    SectionID text COLLATE corvanta.nocase,
    RequestDate text NOT NULL,
    RevenueID text COLLATE corvanta.nocase NOT NULL,
    DoctorID text COLLATE corvanta.nocase,
    RequestedBy text COLLATE corvanta.nocase,
    Remarks text COLLATE corvanta.nocase,
    RequestingDept text COLLATE corvanta.nocase,
    Stat text COLLATE corvanta.nocase,
    GenericMark text COLLATE corvanta.nocase,
    SpecimenID text COLLATE corvanta.nocase,
    TransplantID text COLLATE corvanta.nocase,
    DialysisID text COLLATE corvanta.nocase,
    AMPickup bigint NOT NULL DEFAULT 0,
    StudyAccount text COLLATE corvanta.nocase,
    Status text COLLATE corvanta.nocase NOT NULL DEFAULT 'P',
    RequestNum text COLLATE corvanta.nocase,
    ReferenceNum text COLLATE corvanta.nocase,
    ChargeSlip text COLLATE corvanta.nocase,
    ProcessDate text,
    ProcessedBy text COLLATE corvanta.nocase,
    ResultDate text,
    CancelDate text,
    CancelledBy text COLLATE corvanta.nocase,
    CancelRemarks text COLLATE corvanta.nocase,
    ResultBy text COLLATE corvanta.nocase
);

CREATE INDEX ixNurseLogBookIDNum ON station.tbNurseLogBook (IDNum, RevenueID, ItemID, Status);

CREATE INDEX ixNurseLogBookRequestDate ON station.tbNurseLogBook (RequestDate);

CREATE INDEX ixNurseLogBookRequestNum ON station.tbNurseLogBook (RequestNum);

CREATE TABLE station.tbNurse_StatRequest (
    StatRequestID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    UserID text COLLATE corvanta.nocase NOT NULL,
    ExamID text COLLATE corvanta.nocase NOT NULL,
    SpecimenID text COLLATE corvanta.nocase,
    SectionID text COLLATE corvanta.nocase,
    Stat text COLLATE corvanta.nocase,
    DeptCode text COLLATE corvanta.nocase,
    RequestDate text,
    RequestNum text COLLATE corvanta.nocase,
    ReferenceNum text COLLATE corvanta.nocase,
    SendID bigint
);

CREATE INDEX ixNurseStatRequestUser ON station.tbNurse_StatRequest (UserID);

CREATE TABLE station.tbNurse_DepartmentCharging (
    ChargingID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    UserID text COLLATE corvanta.nocase NOT NULL,
    IDNum text COLLATE corvanta.nocase,
    RevenueID text COLLATE corvanta.nocase,
    ItemID text COLLATE corvanta.nocase,
    Amount bigint,
    RequestNum text COLLATE corvanta.nocase,
    SendID bigint,
    LogBookID bigint,
    ChargeSlip text COLLATE corvanta.nocase
);

CREATE INDEX ixNurseDepartmentChargingUser ON station.tbNurse_DepartmentCharging (UserID);

CREATE TABLE station.tbNurseCounter (
    CounterName text COLLATE corvanta.nocase PRIMARY KEY,
    LastValue bigint NOT NULL
);

CREATE TABLE laboratory.tbLabRequestForm (
    FormLineID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    Origin text COLLATE corvanta.nocase,
    ExamID text COLLATE corvanta.nocase,
    SpecimenID text COLLATE corvanta.nocase,
    UserID text COLLATE corvanta.nocase NOT NULL,
    SectionID text COLLATE corvanta.nocase,
    NurseID text COLLATE corvanta.nocase,
    Priority text COLLATE corvanta.nocase,
    AccountNum text COLLATE corvanta.nocase,
    RequestNum text COLLATE corvanta.nocase,
    DoctorID text COLLATE corvanta.nocase,
    ChargeDate text,
    PrintedBy text COLLATE corvanta.nocase
);

CREATE INDEX ixLabRequestFormUser ON laboratory.tbLabRequestForm (UserID);

CREATE TABLE laboratory.tbLabHistoRequest (
    HistoRequestID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    Kind text COLLATE corvanta.nocase NOT NULL,
    IDNum text COLLATE corvanta.nocase,
    HospNum text COLLATE corvanta.nocase,
    ControlNum text COLLATE corvanta.nocase,
    RoomID text COLLATE corvanta.nocase,
    Specimen text,
    History text,
    XRFindings text,
    Impression text,
    Remarks text,
    Tissue text,
    OperationType text,
    OperationFindings text,
    PreOperation text,
    PrexrDate text,
    MenstrualHistory text,
    PastDiseases text,
    ClinicalDiagnosis text,
    Questions text,
    DateRequested text
);

CREATE TABLE radiology.tbRadioResult (
    TransNum text COLLATE corvanta.nocase PRIMARY KEY,
    RevenueID text COLLATE corvanta.nocase NOT NULL,
    IDNum text COLLATE corvanta.nocase NOT NULL,
    HospNum text COLLATE corvanta.nocase,
    ExamID text COLLATE corvanta.nocase,
    Examination text COLLATE corvanta.nocase,
    XraySectionID text COLLATE corvanta.nocase,
    RoomID text COLLATE corvanta.nocase,
    RequestNum text COLLATE corvanta.nocase,
    Transdate text,
    ResultDate text,
    RadiologistID text COLLATE corvanta.nocase,
    Radiologist2ID text COLLATE corvanta.nocase,
    FileNum text COLLATE corvanta.nocase,
    Interpretation text,
    Remarks text,
    TranscribedBy text COLLATE corvanta.nocase,
    VerifiedBy text COLLATE corvanta.nocase
);

CREATE INDEX ixRadioResultIDNum ON radiology.tbRadioResult (IDNum, RevenueID);

CREATE TABLE radiology.tbRadioResultPrint (
    PrintID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    PatientName text,
    HospNum text,
    Doctor text,
    Examination text,
    Status text,
    Age text,
    Sex text,
    IDNum text,
    Blank9 text,
    RoomID text,
    Transdate text,
    Interpretation text,
    Radiologist text,
    Blank14 text,
    Blank15 text,
    FileNum text,
    Blank17 text,
    UserID text,
    Radiologist2 text,
    Remarks text,
    DatePrinted text
);

CREATE TABLE laboratory.tbLabResult (
    ResultID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    RequestNum text COLLATE corvanta.nocase NOT NULL,
    IDNum text COLLATE corvanta.nocase NOT NULL,
    HospNum text COLLATE corvanta.nocase,
    LabExamID text COLLATE corvanta.nocase NOT NULL,
    LabSectionID text COLLATE corvanta.nocase,
    Resultdate text,
    Result numeric,
    ResultText text,
    Reference text COLLATE corvanta.nocase,
    MedTech text COLLATE corvanta.nocase,
    Pathologist text COLLATE corvanta.nocase
);

CREATE INDEX ixLabResultIDNum ON laboratory.tbLabResult (IDNum, Resultdate);

CREATE INDEX ixLabResultRequestNum ON laboratory.tbLabResult (RequestNum);

CREATE TABLE cardio.tbHrtLogBook (
    RequestNum text COLLATE corvanta.nocase PRIMARY KEY,
    IDNum text COLLATE corvanta.nocase NOT NULL,
    HospNum text COLLATE corvanta.nocase,
    ExamID text COLLATE corvanta.nocase,
    TransDate text,
    ResultDate text,
    FormType text COLLATE corvanta.nocase,
    TreadmillType bigint,
    DoctorID text COLLATE corvanta.nocase,
    CardiologistID text COLLATE corvanta.nocase,
    Interpretation text
);

CREATE INDEX ixHrtLogBookIDNum ON cardio.tbHrtLogBook (IDNum);

CREATE TABLE clinical_area.tbDeptResult (
    TransNum text COLLATE corvanta.nocase PRIMARY KEY,
    RevenueID text COLLATE corvanta.nocase NOT NULL,
    RefNum text COLLATE corvanta.nocase,
    RequestNum text COLLATE corvanta.nocase,
    IDNum text COLLATE corvanta.nocase NOT NULL,
    HospNum text COLLATE corvanta.nocase,
    ExamID text COLLATE corvanta.nocase,
    TransDate text,
    ResultDate text,
    DoctorID text COLLATE corvanta.nocase,
    Result text,
    InitialEvaluation text,
    Endorsement text,
    Interpretation text
);

CREATE INDEX ixDeptResultIDNum ON clinical_area.tbDeptResult (IDNum, RevenueID);

CREATE TABLE clinical_area.tbNeuroRequest (
    RequestNum text COLLATE corvanta.nocase PRIMARY KEY,
    IDNum text COLLATE corvanta.nocase NOT NULL,
    ExamID text COLLATE corvanta.nocase NOT NULL,
    RequestDate text,
    ChargeSlip text COLLATE corvanta.nocase,
    SectionID text COLLATE corvanta.nocase,
    FileNumber text COLLATE corvanta.nocase
);

CREATE INDEX ixNeuroRequestIDNum ON clinical_area.tbNeuroRequest (IDNum);

CREATE VIEW patient_data.vwPatientName AS
SELECT m.HospNum,
       m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName AS PatientName,
       m.LastName || ', ' || m.FirstName AS ShortName,
       'M' AS Source
FROM patient_data.tbMaster m
UNION ALL
SELECT c.HospNum,
       c.LastName || ', ' || c.FirstName || ' ' || c.MiddleName,
       c.LastName || ', ' || c.FirstName,
       'C'
FROM hemodialysis.tbHemoCashPatient c
WHERE NOT EXISTS (SELECT 1 FROM patient_data.tbMaster x WHERE x.HospNum = c.HospNum);

CREATE TABLE password.tbSignOnFailure (
    UserID text COLLATE corvanta.nocase NOT NULL,
    FailedAt text NOT NULL,
    Checking bigint NOT NULL DEFAULT 0,
    rowid bigint GENERATED ALWAYS AS IDENTITY UNIQUE
);

CREATE INDEX ixSignOnFailureUser ON password.tbSignOnFailure (UserID, FailedAt);

CREATE INDEX ixSignOnFailureAt ON password.tbSignOnFailure (FailedAt);

CREATE TABLE build_file.tbCoICD10 (
    ICDCode text COLLATE corvanta.nocase PRIMARY KEY,
    Description text COLLATE corvanta.nocase NOT NULL
);

CREATE VIEW station.vwNurseLogBook AS
SELECT l.*,
       COALESCE(l.Description, l.ItemID) AS ItemText,
       COALESCE((SELECT n.PatientName FROM patient_data.vwPatientName n WHERE n.HospNum = l.HospNum), l.HospNum) AS PatientName,
       COALESCE((SELECT n.ShortName FROM patient_data.vwPatientName n WHERE n.HospNum = l.HospNum), l.HospNum) AS ShortName,
       CASE l.Status WHEN 'P' THEN 'Pending' WHEN 'X' THEN 'Processed' WHEN 'R' THEN 'Resulted'
                     WHEN 'C' THEN 'Cancelled' ELSE l.Status END AS StatusText,
       CASE WHEN l.Stat = 'Y' THEN 'STAT' ELSE '' END AS Priority,
       COALESCE((SELECT e.Lastname || ', ' || e.Firstname FROM password.tbPasswordMain e WHERE e.EmployeeID = l.RequestedBy),
                l.RequestedBy) AS RequestedByName,
       COALESCE((SELECT e.Lastname || ', ' || e.Firstname FROM password.tbPasswordMain e WHERE e.EmployeeID = l.ProcessedBy),
                l.ProcessedBy) AS ProcessedByName,
       COALESCE((SELECT e.Lastname || ', ' || e.Firstname FROM password.tbPasswordMain e WHERE e.EmployeeID = l.ResultBy),
                l.ResultBy) AS ResultByName
FROM station.tbNurseLogBook l;

CREATE TABLE inventory.tbInvGeneric (
    GenericID text COLLATE corvanta.nocase PRIMARY KEY,
    GenericName text COLLATE corvanta.nocase NOT NULL,
    ClassificationName text COLLATE corvanta.nocase
);

CREATE TABLE station.tbNurseSend (
    SendID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    UserID text COLLATE corvanta.nocase NOT NULL,
    IDNum text COLLATE corvanta.nocase NOT NULL,
    FirstLogBookID bigint NOT NULL,
    SendDate text NOT NULL
);

CREATE INDEX ixNurseSendUser ON station.tbNurseSend (UserID, SendDate);

CREATE INDEX ixNurseStatRequestSend ON station.tbNurse_StatRequest (SendID);

CREATE INDEX ixNurseDepartmentChargingSend ON station.tbNurse_DepartmentCharging (SendID);

CREATE VIEW station.vwNurseSendUncharged AS
SELECT s.SendID, l.LogBookID, l.IDNum, l.RevenueID, l.ItemID, l.Amount, l.Quantity, l.RequestNum, l.RequestedBy
FROM station.tbNurseSend s
JOIN station.tbNurseLogBook l ON l.LogBookID >= s.FirstLogBookID AND l.RequestedBy = s.UserID AND l.IDNum = s.IDNum
WHERE l.ChargeSlip IS NULL AND l.Status = 'P';

CREATE VIEW clinical_area.vwReadingResult AS
SELECT r.TransNum AS "trans. no.", e.Description AS "exam. name", corvanta.mdytime(r.TransDate) AS "trans. date",
       corvanta.mdytime(r.ResultDate) AS "result date", d.LastName AS "dr. lastname", d.FirstName AS "dr. firstname",
       d.MiddleName AS "dr. middlename", r.Interpretation AS "interpretation",
       r.IDNum AS IDNum, r.RevenueID AS RevenueID, r.ResultDate AS SortDate
FROM clinical_area.tbDeptResult r
LEFT JOIN build_file.tbCoExam e ON e.RevenueID = r.RevenueID AND e.ExamID = r.ExamID
LEFT JOIN build_file.tbCoDoctor d ON d.DoctorID = r.DoctorID
WHERE r.ResultDate IS NOT NULL;

CREATE TABLE hemodialysis.tbHemoPatientDiscount (
    HospNum text COLLATE corvanta.nocase NOT NULL,
    IDNum text COLLATE corvanta.nocase NOT NULL,
    MSSClass text COLLATE corvanta.nocase NOT NULL,
    DiscountType text COLLATE corvanta.nocase NOT NULL,
    DiscountName text COLLATE corvanta.nocase NOT NULL,
    DiscountPercent bigint NOT NULL DEFAULT 0 CHECK (DiscountPercent BETWEEN 0 AND 100),
    PRIMARY KEY (HospNum, IDNum)
);

CREATE INDEX ixHemoAssessPrintRefNum ON hemodialysis.tbHemoAssessPrint (RefNum);

CREATE INDEX ixHemoChargePrintRefNum ON hemodialysis.tbHemoChargePrint (RefNum);

CREATE INDEX ixMasterHospNumNumber ON patient_data.tbMaster ((CAST(HospNum AS BIGINT))) WHERE HospNum <> '' AND HospNum OPERATOR(corvanta.!~#) '*[^0-9]*';

CREATE INDEX ixNurseSendUserSendID ON station.tbNurseSend (UserID, SendID);

CREATE INDEX ixMasterNameHospNum ON patient_data.tbMaster (LastName, FirstName, MiddleName, HospNum);

CREATE INDEX ixPatientHospNumAdmDate ON patient_data.tbPatient (HospNum, AdmDate, IDNum, DcrDate, BillingDate);

CREATE INDEX ixOutpatientKindHospNum ON patient_data.tbOutpatient ((ERNum <> ''), HospNum, AdmDate, IDNum, DcrDate, BillingDate, ERNum);

CREATE TABLE hemodialysis.tbHemoRegistrationName (
    HemoNum text COLLATE corvanta.nocase PRIMARY KEY,
    LastName text COLLATE corvanta.nocase,
    AdmDate text NOT NULL
);

CREATE INDEX ixHemoRegistrationName ON hemodialysis.tbHemoRegistrationName (LastName, AdmDate, HemoNum);

CREATE FUNCTION hemodialysis.trHemoRegistrationNameAdd() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO hemodialysis.tbHemoRegistrationName (HemoNum, LastName, AdmDate)
    VALUES (NEW.HemoNum,
            COALESCE((SELECT LastName FROM patient_data.tbMaster WHERE HospNum = NEW.HospNum),
                     (SELECT LastName FROM hemodialysis.tbHemoCashPatient WHERE HospNum = NEW.HospNum)),
            NEW.AdmDate)
    ON CONFLICT (HemoNum) DO UPDATE SET LastName = EXCLUDED.LastName, AdmDate = EXCLUDED.AdmDate;
    RETURN NULL;
END $$;
CREATE TRIGGER trHemoRegistrationNameAdd AFTER INSERT ON hemodialysis.tbHemoMaster FOR EACH ROW EXECUTE FUNCTION hemodialysis.trHemoRegistrationNameAdd();

CREATE FUNCTION hemodialysis.trHemoRegistrationNameChange() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM hemodialysis.tbHemoRegistrationName WHERE HemoNum = OLD.HemoNum;
    INSERT INTO hemodialysis.tbHemoRegistrationName (HemoNum, LastName, AdmDate)
    VALUES (NEW.HemoNum,
            COALESCE((SELECT LastName FROM patient_data.tbMaster WHERE HospNum = NEW.HospNum),
                     (SELECT LastName FROM hemodialysis.tbHemoCashPatient WHERE HospNum = NEW.HospNum)),
            NEW.AdmDate)
    ON CONFLICT (HemoNum) DO UPDATE SET LastName = EXCLUDED.LastName, AdmDate = EXCLUDED.AdmDate;
    RETURN NULL;
END $$;
CREATE TRIGGER trHemoRegistrationNameChange AFTER UPDATE OF HemoNum, HospNum, AdmDate ON hemodialysis.tbHemoMaster FOR EACH ROW EXECUTE FUNCTION hemodialysis.trHemoRegistrationNameChange();

CREATE FUNCTION hemodialysis.trHemoRegistrationNameRemove() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM hemodialysis.tbHemoRegistrationName WHERE HemoNum = OLD.HemoNum;
    RETURN NULL;
END $$;
CREATE TRIGGER trHemoRegistrationNameRemove AFTER DELETE ON hemodialysis.tbHemoMaster FOR EACH ROW EXECUTE FUNCTION hemodialysis.trHemoRegistrationNameRemove();

CREATE FUNCTION patient_data.trMasterRegistrationNameAdd() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    UPDATE hemodialysis.tbHemoRegistrationName SET LastName = NEW.LastName
    WHERE HemoNum IN (SELECT HemoNum FROM hemodialysis.tbHemoMaster WHERE HospNum = NEW.HospNum);
    RETURN NULL;
END $$;
CREATE TRIGGER trMasterRegistrationNameAdd AFTER INSERT ON patient_data.tbMaster FOR EACH ROW EXECUTE FUNCTION patient_data.trMasterRegistrationNameAdd();

CREATE FUNCTION patient_data.trMasterRegistrationNameChange() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    UPDATE hemodialysis.tbHemoRegistrationName
    SET LastName = COALESCE((SELECT LastName FROM patient_data.tbMaster WHERE HospNum = OLD.HospNum),
                            (SELECT LastName FROM hemodialysis.tbHemoCashPatient WHERE HospNum = OLD.HospNum))
    WHERE HemoNum IN (SELECT HemoNum FROM hemodialysis.tbHemoMaster WHERE HospNum = OLD.HospNum);
    UPDATE hemodialysis.tbHemoRegistrationName SET LastName = NEW.LastName
    WHERE HemoNum IN (SELECT HemoNum FROM hemodialysis.tbHemoMaster WHERE HospNum = NEW.HospNum);
    RETURN NULL;
END $$;
CREATE TRIGGER trMasterRegistrationNameChange AFTER UPDATE OF HospNum, LastName ON patient_data.tbMaster FOR EACH ROW EXECUTE FUNCTION patient_data.trMasterRegistrationNameChange();

CREATE FUNCTION patient_data.trMasterRegistrationNameRemove() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    UPDATE hemodialysis.tbHemoRegistrationName
    SET LastName = (SELECT LastName FROM hemodialysis.tbHemoCashPatient WHERE HospNum = OLD.HospNum)
    WHERE HemoNum IN (SELECT HemoNum FROM hemodialysis.tbHemoMaster WHERE HospNum = OLD.HospNum);
    RETURN NULL;
END $$;
CREATE TRIGGER trMasterRegistrationNameRemove AFTER DELETE ON patient_data.tbMaster FOR EACH ROW EXECUTE FUNCTION patient_data.trMasterRegistrationNameRemove();

CREATE FUNCTION hemodialysis.trCashPatientRegistrationNameAdd() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    UPDATE hemodialysis.tbHemoRegistrationName
    SET LastName = COALESCE((SELECT LastName FROM patient_data.tbMaster WHERE HospNum = NEW.HospNum), NEW.LastName)
    WHERE HemoNum IN (SELECT HemoNum FROM hemodialysis.tbHemoMaster WHERE HospNum = NEW.HospNum);
    RETURN NULL;
END $$;
CREATE TRIGGER trCashPatientRegistrationNameAdd AFTER INSERT ON hemodialysis.tbHemoCashPatient FOR EACH ROW EXECUTE FUNCTION hemodialysis.trCashPatientRegistrationNameAdd();

CREATE FUNCTION hemodialysis.trCashPatientRegistrationNameChange() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    UPDATE hemodialysis.tbHemoRegistrationName
    SET LastName = COALESCE((SELECT LastName FROM patient_data.tbMaster WHERE HospNum = OLD.HospNum),
                            (SELECT LastName FROM hemodialysis.tbHemoCashPatient WHERE HospNum = OLD.HospNum))
    WHERE HemoNum IN (SELECT HemoNum FROM hemodialysis.tbHemoMaster WHERE HospNum = OLD.HospNum);
    UPDATE hemodialysis.tbHemoRegistrationName
    SET LastName = COALESCE((SELECT LastName FROM patient_data.tbMaster WHERE HospNum = NEW.HospNum), NEW.LastName)
    WHERE HemoNum IN (SELECT HemoNum FROM hemodialysis.tbHemoMaster WHERE HospNum = NEW.HospNum);
    RETURN NULL;
END $$;
CREATE TRIGGER trCashPatientRegistrationNameChange AFTER UPDATE OF HospNum, LastName ON hemodialysis.tbHemoCashPatient FOR EACH ROW EXECUTE FUNCTION hemodialysis.trCashPatientRegistrationNameChange();

CREATE FUNCTION hemodialysis.trCashPatientRegistrationNameRemove() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    UPDATE hemodialysis.tbHemoRegistrationName
    SET LastName = (SELECT LastName FROM patient_data.tbMaster WHERE HospNum = OLD.HospNum)
    WHERE HemoNum IN (SELECT HemoNum FROM hemodialysis.tbHemoMaster WHERE HospNum = OLD.HospNum);
    RETURN NULL;
END $$;
CREATE TRIGGER trCashPatientRegistrationNameRemove AFTER DELETE ON hemodialysis.tbHemoCashPatient FOR EACH ROW EXECUTE FUNCTION hemodialysis.trCashPatientRegistrationNameRemove();

CREATE INDEX ixMasterHospNumName ON patient_data.tbMaster (HospNum, LastName, FirstName, MiddleName);

CREATE INDEX ixHemoMasterHospNumList ON hemodialysis.tbHemoMaster (HospNum, AdmDate, HemoNum, IDNum, PatientType, OPDStatus, HemoLocation);

CREATE VIEW hemodialysis.vwHemoRegistration AS
SELECT h.HospNum, h.IDNum, h.HemoNum, h.AdmDate AS RegisteredAt, h.PatientType, h.OPDStatus, h.Classification,
       COALESCE(m.LastName, (SELECT c.LastName FROM hemodialysis.tbHemoCashPatient c WHERE c.HospNum = h.HospNum),
                '') AS LastName,
       CASE WHEN m.HospNum IS NOT NULL THEN m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName
            ELSE COALESCE((SELECT c.LastName || ', ' || c.FirstName || ' ' || c.MiddleName
                           FROM hemodialysis.tbHemoCashPatient c WHERE c.HospNum = h.HospNum), '') END AS PatientName,
       corvanta.mdytime(COALESCE(a.AdmDate, o.AdmDate, h.AdmDate)) AS AdmissionDate,
       corvanta.mdytime(COALESCE(a.DcrDate, o.DcrDate)) AS DischargedDate,
       corvanta.mdytime(COALESCE(a.BillingDate, o.BillingDate)) AS BillingDate,
       CASE WHEN h.PatientType = 'I' THEN a.RoomID ELSE 'OPD' END AS RoomID
FROM hemodialysis.tbHemoMaster h
LEFT OUTER JOIN patient_data.tbMaster m ON m.HospNum = h.HospNum
LEFT OUTER JOIN patient_data.tbPatient a ON a.IDNum = CASE WHEN h.PatientType = 'I' THEN h.IDNum END
LEFT OUTER JOIN patient_data.tbOutpatient o ON o.IDNum = CASE WHEN h.PatientType <> 'I' THEN h.IDNum END;

CREATE TABLE patient_data.tbEmergencyPatientName (
    HospNum text COLLATE corvanta.nocase PRIMARY KEY,
    LastName text COLLATE corvanta.nocase NOT NULL,
    FirstName text COLLATE corvanta.nocase NOT NULL,
    MiddleName text COLLATE corvanta.nocase NOT NULL
);

CREATE INDEX ixEmergencyPatientName ON patient_data.tbEmergencyPatientName (LastName, FirstName, MiddleName, HospNum);

CREATE FUNCTION patient_data.trOutpatientEmergencyNameAdd() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
IF NEW.ERNum <> '' THEN
        INSERT INTO patient_data.tbEmergencyPatientName (HospNum, LastName, FirstName, MiddleName)
        SELECT HospNum, LastName, FirstName, MiddleName FROM patient_data.tbMaster WHERE HospNum = NEW.HospNum
        ON CONFLICT DO NOTHING;
    END IF;
    RETURN NULL;
END $$;
CREATE TRIGGER trOutpatientEmergencyNameAdd AFTER INSERT ON patient_data.tbOutpatient FOR EACH ROW EXECUTE FUNCTION patient_data.trOutpatientEmergencyNameAdd();

CREATE FUNCTION patient_data.trOutpatientEmergencyNameChange() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM patient_data.tbEmergencyPatientName
    WHERE HospNum = OLD.HospNum
      AND NOT EXISTS (SELECT 1 FROM patient_data.tbOutpatient
                      WHERE (ERNum <> '') AND HospNum = OLD.HospNum);
    INSERT INTO patient_data.tbEmergencyPatientName (HospNum, LastName, FirstName, MiddleName)
    SELECT HospNum, LastName, FirstName, MiddleName FROM patient_data.tbMaster
    WHERE HospNum = NEW.HospNum AND NEW.ERNum <> ''
    ON CONFLICT DO NOTHING;
    RETURN NULL;
END $$;
CREATE TRIGGER trOutpatientEmergencyNameChange AFTER UPDATE OF HospNum, ERNum ON patient_data.tbOutpatient FOR EACH ROW EXECUTE FUNCTION patient_data.trOutpatientEmergencyNameChange();

CREATE FUNCTION patient_data.trOutpatientEmergencyNameRemove() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
IF OLD.ERNum <> '' THEN
        DELETE FROM patient_data.tbEmergencyPatientName
        WHERE HospNum = OLD.HospNum
          AND NOT EXISTS (SELECT 1 FROM patient_data.tbOutpatient
                          WHERE (ERNum <> '') AND HospNum = OLD.HospNum);
    END IF;
    RETURN NULL;
END $$;
CREATE TRIGGER trOutpatientEmergencyNameRemove AFTER DELETE ON patient_data.tbOutpatient FOR EACH ROW EXECUTE FUNCTION patient_data.trOutpatientEmergencyNameRemove();

CREATE FUNCTION patient_data.trMasterEmergencyNameAdd() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO patient_data.tbEmergencyPatientName (HospNum, LastName, FirstName, MiddleName)
    SELECT NEW.HospNum, NEW.LastName, NEW.FirstName, NEW.MiddleName
    WHERE EXISTS (SELECT 1 FROM patient_data.tbOutpatient WHERE (ERNum <> '') AND HospNum = NEW.HospNum)
    ON CONFLICT DO NOTHING;
    RETURN NULL;
END $$;
CREATE TRIGGER trMasterEmergencyNameAdd AFTER INSERT ON patient_data.tbMaster FOR EACH ROW EXECUTE FUNCTION patient_data.trMasterEmergencyNameAdd();

CREATE FUNCTION patient_data.trMasterEmergencyNameChange() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM patient_data.tbEmergencyPatientName WHERE HospNum = OLD.HospNum;
    INSERT INTO patient_data.tbEmergencyPatientName (HospNum, LastName, FirstName, MiddleName)
    SELECT NEW.HospNum, NEW.LastName, NEW.FirstName, NEW.MiddleName
    WHERE EXISTS (SELECT 1 FROM patient_data.tbOutpatient WHERE (ERNum <> '') AND HospNum = NEW.HospNum)
    ON CONFLICT DO NOTHING;
    RETURN NULL;
END $$;
CREATE TRIGGER trMasterEmergencyNameChange AFTER UPDATE OF HospNum, LastName, FirstName, MiddleName ON patient_data.tbMaster FOR EACH ROW EXECUTE FUNCTION patient_data.trMasterEmergencyNameChange();

CREATE FUNCTION patient_data.trMasterEmergencyNameRemove() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM patient_data.tbEmergencyPatientName WHERE HospNum = OLD.HospNum;
    RETURN NULL;
END $$;
CREATE TRIGGER trMasterEmergencyNameRemove AFTER DELETE ON patient_data.tbMaster FOR EACH ROW EXECUTE FUNCTION patient_data.trMasterEmergencyNameRemove();

CREATE INDEX ixBillChargeStockCard ON billing.tbBillCharge (StockCardID);

CREATE FUNCTION inventory.trInvStockCardIssue() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
IF NEW.Quantity > 0 AND NEW.IDNum IS NOT NULL AND NEW.HospNum IS NOT NULL THEN
        UPDATE inventory.tbInvStockCard
        SET UnitCost = COALESCE((SELECT CASE NEW.PatientType WHEN 'I' THEN m.SellingPriceIn WHEN 'O' THEN m.SellingPriceOut END
                               FROM inventory.tbInvMaster m WHERE m.ItemID = NEW.ItemID), 0)
        WHERE StockCardID = NEW.StockCardID;
        UPDATE inventory.tbInvStockCard
        SET Discount = GREATEST(0, CAST(ROUND(UnitCost * Quantity) AS INTEGER) - Amount)
        WHERE StockCardID = NEW.StockCardID;
        INSERT INTO billing.tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, NetAmount, Discount,
                                           DiscountType, TransDate, RevenueID, ChargeKind, EntryKind, PatientType, RoomID,
                                           RequestingDept, RefNum, ARCode, LocationID, EmployeeCode, StockCardID)
        SELECT s.HospNum, s.IDNum, s.ItemID, COALESCE((SELECT m.ItemName FROM inventory.tbInvMaster m WHERE m.ItemID = s.ItemID),
                                                   s.ItemID),
               s.Quantity, s.Amount + s.Discount, s.Amount, s.Discount, '', s.TransDate, d.Dept, 'X', 'D', s.PatientType,
               s.RoomID, CASE WHEN s.RefNum LIKE 'C%Y' THEN 'DI' END, s.RefNum,
               (SELECT a.ARCode FROM station.tbARCodes a WHERE a.DeptCode = d.Dept AND a.ModuleCode = 'ERM'
                                                            AND a.EntryKind = '1'),
               s.locationID, s.UserID, s.StockCardID
        FROM inventory.tbInvStockCard s
        CROSS JOIN (SELECT CASE NEW.RevenueID WHEN 'CS' THEN 'KS' ELSE 'OM' END AS Dept) d
        WHERE s.StockCardID = NEW.StockCardID;
    END IF;
    RETURN NULL;
END $$;
CREATE TRIGGER trInvStockCardIssue AFTER INSERT ON inventory.tbInvStockCard FOR EACH ROW EXECUTE FUNCTION inventory.trInvStockCardIssue();

CREATE FUNCTION inventory.trInvStockCardReturn() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
IF NEW.Quantity < 0 AND NEW.IDNum IS NOT NULL THEN
        UPDATE inventory.tbInvStockCard
        SET Amount = -i.Amount, Discount = -i.Discount
        FROM (SELECT s.Amount, s.Discount FROM billing.tbBillCharge b
              JOIN inventory.tbInvStockCard s ON s.StockCardID = b.StockCardID
              WHERE b.IDNum = NEW.IDNum AND b.RefNum IS NOT DISTINCT FROM NEW.RefNum AND b.ItemID = NEW.ItemID
                AND b.LocationID IS NOT DISTINCT FROM NEW.locationID AND b.EntryKind = 'D' AND b.Cancelled = 0
              ORDER BY b.ChargeID LIMIT 1) i
        WHERE StockCardID = NEW.StockCardID;
        INSERT INTO billing.tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, NetAmount, Discount,
                                           DiscountType, TransDate, RevenueID, ChargeKind, EntryKind, PatientType, RoomID,
                                           RequestingDept, RefNum, ARCode, LocationID, EmployeeCode, StockCardID)
        SELECT b.HospNum, b.IDNum, b.ItemID, b.Description, NEW.Quantity, -b.Amount, -b.NetAmount, -b.Discount,
               b.DiscountType, NEW.TransDate, b.RevenueID, b.ChargeKind, 'C', b.PatientType, NEW.RoomID, b.RequestingDept,
               b.RefNum,
               (SELECT a.ARCode FROM station.tbARCodes a WHERE a.DeptCode = b.RevenueID AND a.ModuleCode = 'ERM'
                                                            AND a.EntryKind = '2'),
               b.LocationID, NEW.UserID, NEW.StockCardID
        FROM billing.tbBillCharge b
        WHERE b.IDNum = NEW.IDNum AND b.RefNum IS NOT DISTINCT FROM NEW.RefNum AND b.ItemID = NEW.ItemID AND b.LocationID IS NOT DISTINCT FROM NEW.locationID
          AND b.StockCardID IS NOT NULL AND b.EntryKind = 'D' AND b.Cancelled = 0
        ORDER BY b.ChargeID LIMIT 1;
        UPDATE billing.tbBillCharge SET Cancelled = 1, CancelledBy = NEW.UserID, CancelDate = NEW.TransDate
        WHERE ChargeID = (SELECT b.ChargeID FROM billing.tbBillCharge b
                          WHERE b.IDNum = NEW.IDNum AND b.RefNum IS NOT DISTINCT FROM NEW.RefNum AND b.ItemID = NEW.ItemID
                            AND b.LocationID IS NOT DISTINCT FROM NEW.locationID AND b.StockCardID IS NOT NULL AND b.EntryKind = 'D'
                            AND b.Cancelled = 0
                          ORDER BY b.ChargeID LIMIT 1);
    END IF;
    RETURN NULL;
END $$;
CREATE TRIGGER trInvStockCardReturn AFTER INSERT ON inventory.tbInvStockCard FOR EACH ROW EXECUTE FUNCTION inventory.trInvStockCardReturn();

CREATE TABLE clinical_area.tbAccessCodeCipher (
    Id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY CHECK (Id = 1),
    Verifier text NOT NULL
);

CREATE FUNCTION station.trNurseDepartmentChargingPost() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO billing.tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, NetAmount, TransDate,
        RevenueID, ChargeKind, EntryKind, PatientType, RequestingDept, RefNum, EmployeeCode)
    SELECT l.HospNum, l.IDNum, l.ItemID, l.Description, l.Quantity, NEW.Amount, NEW.Amount, l.RequestDate,
        l.RevenueID, 'X', 'D', l.PatientType, l.RequestingDept, NEW.ChargeSlip, NEW.UserID
    FROM station.tbNurseLogBook l WHERE l.LogBookID = NEW.LogBookID;
    UPDATE station.tbNurseLogBook SET ChargeSlip = NEW.ChargeSlip WHERE LogBookID = NEW.LogBookID;
    RETURN NULL;
END $$;
CREATE TRIGGER trNurseDepartmentChargingPost AFTER INSERT ON station.tbNurse_DepartmentCharging FOR EACH ROW EXECUTE FUNCTION station.trNurseDepartmentChargingPost();

-- The hospital's own scalar functions, as the program's statements call them.
CREATE FUNCTION station.fncAllowQtyEntry(code text) RETURNS bigint LANGUAGE sql STABLE AS $$
    SELECT AllowQty FROM build_file.tbcoLabExam WHERE LabexamID = code
$$;
CREATE FUNCTION patient_data.fn_GetOldHospNum(hospnum text) RETURNS text LANGUAGE sql STABLE AS $$
    SELECT OldHospNum FROM patient_data.tbMaster WHERE HospNum = fn_GetOldHospNum.hospnum
$$;

-- The rows the migrations seed.
INSERT INTO hemodialysis.tbHemoCounter (CounterName, LastValue) VALUES ('HemoIDNum', 0);
INSERT INTO hemodialysis.tbHemoCounter (CounterName, LastValue) VALUES ('HemoNum', 0);
INSERT INTO hemodialysis.tbHemoCounter (CounterName, LastValue) VALUES ('HemoCashNumber', 0);
INSERT INTO hemodialysis.tbHemoChargeSlip (ChargeSlip) VALUES (1);
INSERT INTO station.tbNurseCounter (CounterName, LastValue) VALUES ('RequestNum', 0);
INSERT INTO station.tbNurseCounter (CounterName, LastValue) VALUES ('ReferenceNum', 0);
INSERT INTO station.tbNurseCounter (CounterName, LastValue) VALUES ('CytologyControlNum', 0);
INSERT INTO station.tbNurseCounter (CounterName, LastValue) VALUES ('SurgicalControlNum', 0);

SELECT corvanta.reset_identities();
