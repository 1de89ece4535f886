-- Charging: posted charge lines and their reversals, cash assessments, the unit's slip numbers and
-- print tables, fund (PDAF) allocations and payments, stock cards. Conventions as in 0001; every
-- amount is INTEGER centavos.

-- The departments the unit may charge to, in the order of the window's legend.
CREATE TABLE HEMODIALYSIS..tbHemoChargingCode (
    RevenueID TEXT COLLATE NOCASE PRIMARY KEY,
    ItemName TEXT COLLATE NOCASE NOT NULL,
    SortOrder INTEGER NOT NULL DEFAULT 0
);

-- Services of the other departments, per section, with their rates by room class.
CREATE TABLE BUILD_FILE..tbCoOtherRevenue (
    OtherRevenueID TEXT COLLATE NOCASE PRIMARY KEY,
    OtherRevenue TEXT COLLATE NOCASE NOT NULL,
    OtherSectionID TEXT COLLATE NOCASE NOT NULL,     -- the revenue (department) code
    Status TEXT COLLATE NOCASE NOT NULL DEFAULT 'A',
    RateA INTEGER, RateB INTEGER, RateC INTEGER, RateD INTEGER, RateE INTEGER
);
CREATE INDEX ixCoOtherRevenueSection ON BUILD_FILE..tbCoOtherRevenue (OtherSectionID);

-- The next charge slip number. One row; a poster reads it and writes it back one higher only if
-- nobody else moved it in between.
CREATE TABLE HEMODIALYSIS..tbHemoChargeSlip (
    ChargeSlip INTEGER NOT NULL
);
INSERT INTO HEMODIALYSIS..tbHemoChargeSlip (ChargeSlip) VALUES (1);

-- Lines of the slip being printed, shared by every workstation and emptied whole.
CREATE TABLE HEMODIALYSIS..tbHemoChargePrint (
    ItemID TEXT COLLATE NOCASE,
    RefNum TEXT COLLATE NOCASE,
    Quantity TEXT,
    RevenueID TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE
);

-- Charge lines posted for a patient by any department. EntryKind "D" a posting, "C" its reversal
-- (a row of its own, so the history stays). Amount is the line's total; NetAmount and Discount
-- are an out-patient line's figures after a discount.
CREATE TABLE BILLING..tbBillCharge (
    ChargeID INTEGER PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE NOT NULL,
    IDNum TEXT COLLATE NOCASE NOT NULL,
    ItemID TEXT COLLATE NOCASE NOT NULL,
    Description TEXT COLLATE NOCASE,
    Quantity NUMERIC NOT NULL DEFAULT 1,
    Amount INTEGER NOT NULL DEFAULT 0,
    NetAmount INTEGER NOT NULL DEFAULT 0,
    Discount INTEGER NOT NULL DEFAULT 0,
    DiscountType TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    TransDate TEXT NOT NULL,
    RevenueID TEXT COLLATE NOCASE NOT NULL,          -- the department charged
    ChargeKind TEXT COLLATE NOCASE,
    EntryKind TEXT COLLATE NOCASE NOT NULL DEFAULT 'D',
    PatientType TEXT COLLATE NOCASE,
    RoomID TEXT COLLATE NOCASE,
    RequestingDept TEXT COLLATE NOCASE,              -- "DI" for the unit
    RefNum TEXT COLLATE NOCASE,                      -- the charge slip
    ARCode TEXT COLLATE NOCASE,
    LocationID TEXT COLLATE NOCASE,
    Remarks TEXT COLLATE NOCASE,
    EmployeeCode TEXT COLLATE NOCASE,
    Cancelled INTEGER NOT NULL DEFAULT 0,
    CancelledBy TEXT COLLATE NOCASE,
    CancelDate TEXT,
    PaidDate TEXT
);
CREATE INDEX ixBillChargeIDNum ON BILLING..tbBillCharge (IDNum, HospNum, RequestingDept);
CREATE INDEX ixBillChargeRefNum ON BILLING..tbBillCharge (RefNum, ItemID);
CREATE INDEX ixBillChargeTransDate ON BILLING..tbBillCharge (TransDate);

-- Cash assessment lines of a cash patient, waiting for the cashier. Status "A" active, "R" revoked.
CREATE TABLE HEMODIALYSIS..tbHemoAssessment (
    LineKey INTEGER PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE NOT NULL,
    IDNum TEXT COLLATE NOCASE NOT NULL,
    PatientName TEXT COLLATE NOCASE,
    AssessDate TEXT NOT NULL,
    RevenueID TEXT COLLATE NOCASE NOT NULL,
    ItemID TEXT COLLATE NOCASE NOT NULL,
    Description TEXT COLLATE NOCASE,
    Quantity NUMERIC NOT NULL DEFAULT 1,
    Amount INTEGER NOT NULL DEFAULT 0,
    Discount INTEGER NOT NULL DEFAULT 0,
    DiscountType TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    RefNum TEXT COLLATE NOCASE NOT NULL,
    EmployeeCode TEXT COLLATE NOCASE,
    Status TEXT COLLATE NOCASE NOT NULL DEFAULT 'A',
    RevokedBy TEXT COLLATE NOCASE,
    RevokedDate TEXT,
    PaidDate TEXT
);
CREATE INDEX ixHemoAssessmentIDNum ON HEMODIALYSIS..tbHemoAssessment (IDNum, HospNum);
CREATE INDEX ixHemoAssessmentRefNum ON HEMODIALYSIS..tbHemoAssessment (RefNum);

-- Lines of the assessment slip being printed, shared and emptied whole.
CREATE TABLE HEMODIALYSIS..tbHemoAssessPrint (
    RefNum TEXT COLLATE NOCASE,
    HospNum TEXT COLLATE NOCASE,
    IDNum TEXT COLLATE NOCASE,
    PatientName TEXT COLLATE NOCASE,
    AssessDate TEXT,
    RevenueID TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    Quantity NUMERIC,
    Amount INTEGER,
    Discount INTEGER,
    EmployeeCode TEXT COLLATE NOCASE
);

-- What the cashier has taken in for an assessment slip.
CREATE TABLE BILLING..tbcashassessment (
    RefNum TEXT COLLATE NOCASE NOT NULL,
    HospNum TEXT COLLATE NOCASE,
    IDNum TEXT COLLATE NOCASE,
    ORNum TEXT COLLATE NOCASE,
    Amount INTEGER NOT NULL DEFAULT 0,
    PaymentDate TEXT
);
CREATE INDEX ixCashAssessmentRefNum ON BILLING..tbcashassessment (RefNum);

-- Discount totals per slip, posted and reversed.
CREATE TABLE STATION..tbNurseDiscountSummary (
    SummaryID INTEGER PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE,
    IDNum TEXT COLLATE NOCASE,
    DiscountType TEXT COLLATE NOCASE,
    DeptCode TEXT COLLATE NOCASE,
    EntryKind TEXT COLLATE NOCASE,
    Discount INTEGER NOT NULL DEFAULT 0,
    TransDate TEXT,
    RefNum TEXT COLLATE NOCASE,
    EmployeeCode TEXT COLLATE NOCASE
);
CREATE INDEX ixNurseDiscountSummaryIDNum ON STATION..tbNurseDiscountSummary (IDNum, RefNum);

-- Companies that carry an admission's bill (the PARS accounts).
CREATE TABLE BILLING..tbParsCompany (
    IDNum TEXT COLLATE NOCASE NOT NULL,
    AccountNum TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (IDNum, AccountNum)
);

-- Funds (PDAF) allocated to a patient per sponsor and department. SeqNum orders a patient's funds.
CREATE TABLE BILLING..tbPDAFAllocation (
    AllocationID INTEGER PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE NOT NULL,
    IDNum TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE NOT NULL,
    CompanyID TEXT COLLATE NOCASE NOT NULL,
    AccountNum TEXT COLLATE NOCASE,
    SeqNum INTEGER NOT NULL,
    AllocatedFund INTEGER NOT NULL DEFAULT 0,
    UtilizedFund INTEGER NOT NULL DEFAULT 0,
    DateAllocated TEXT
);
CREATE INDEX ixPDAFAllocationHospNum ON BILLING..tbPDAFAllocation (HospNum, RevenueID);

-- Payments out of a fund; a cancel is a row with the negative amount.
CREATE TABLE BILLING..tbPDAFPayment (
    PaymentID INTEGER PRIMARY KEY,
    IDNum TEXT COLLATE NOCASE NOT NULL,
    HospNum TEXT COLLATE NOCASE NOT NULL,
    AccountNum TEXT COLLATE NOCASE,
    CompanyID TEXT COLLATE NOCASE,
    Amount INTEGER NOT NULL,
    RefNum TEXT COLLATE NOCASE,
    DrCr TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    SeqNum INTEGER,
    RequestNum TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE,
    PaymentDate TEXT
);
CREATE INDEX ixPDAFPaymentIDNum ON BILLING..tbPDAFPayment (IDNum, RefNum, RevenueID, ItemID);

-- Movements of drugs and supplies charged to patients.
CREATE TABLE INVENTORY..tbInvStockCard (
    StockCardID INTEGER PRIMARY KEY,
    ItemID TEXT COLLATE NOCASE NOT NULL,
    IDNum TEXT COLLATE NOCASE,
    HospNum TEXT COLLATE NOCASE,
    RefNum TEXT COLLATE NOCASE,
    PackageID TEXT COLLATE NOCASE,
    locationID TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    Quantity NUMERIC NOT NULL DEFAULT 0,
    UnitCost INTEGER NOT NULL DEFAULT 0,
    Amount INTEGER NOT NULL DEFAULT 0,
    Discount INTEGER NOT NULL DEFAULT 0,
    TransDate TEXT,
    TransType TEXT COLLATE NOCASE,
    UserID TEXT COLLATE NOCASE
);
CREATE INDEX ixInvStockCardIDNum ON INVENTORY..tbInvStockCard (IDNum, RefNum, ItemID);

-- Charge slips prepared for printing, per user.
CREATE TABLE REPORTS..tbChargeSlip (
    UserID TEXT COLLATE NOCASE NOT NULL,
    RefNum TEXT COLLATE NOCASE,
    HospNum TEXT COLLATE NOCASE,
    IDNum TEXT COLLATE NOCASE,
    PatientName TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE,
    Quantity NUMERIC,
    Amount INTEGER,
    TransDate TEXT
);
CREATE INDEX ixReportsChargeSlipUser ON REPORTS..tbChargeSlip (UserID);
