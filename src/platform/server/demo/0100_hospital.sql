-- The demo hospital: a provincial government hospital with a hemodialysis unit. Amounts are in
-- centavos (260000 is 2,600.00 pesos).

INSERT INTO PATIENT_DATA..tbHospitalInfo (company, Address1, Bygeneric, MTSServerName, PhoneNum,
    IsLBDirectCharging, IsXRDirectCharging, IsUSDirectCharging, IsCTDirectCharging, IsHSDirectCharging, IsNursePrint)
VALUES ('SAN RAFAEL REGIONAL MEDICAL CENTER', 'Maharlika Highway, Brgy. Sumacab Este, Cabanatuan City, Nueva Ecija',
    0, 'LOCALHOST', '(044) 463-0271', 1, 1, 0, 0, 1, 0);

INSERT INTO BUILD_FILE..tbCoAddress (ZipCode, Town, Province) VALUES
    ('3100', 'CABANATUAN CITY', 'NUEVA ECIJA'),
    ('3101', 'SANTA ROSA', 'NUEVA ECIJA'),
    ('3105', 'GAPAN CITY', 'NUEVA ECIJA'),
    ('3109', 'JAEN', 'NUEVA ECIJA'),
    ('3111', 'ALIAGA', 'NUEVA ECIJA'),
    ('3114', 'TALAVERA', 'NUEVA ECIJA'),
    ('3115', 'GUIMBA', 'NUEVA ECIJA'),
    ('3119', 'SCIENCE CITY OF MUNOZ', 'NUEVA ECIJA'),
    ('3121', 'SAN JOSE CITY', 'NUEVA ECIJA'),
    ('3132', 'PALAYAN CITY', 'NUEVA ECIJA'),
    ('2300', 'TARLAC CITY', 'TARLAC'),
    ('3000', 'MALOLOS CITY', 'BULACAN'),
    ('1100', 'QUEZON CITY', 'METRO MANILA');

INSERT INTO BUILD_FILE..tbCoNationality (NationalityID, Nationality) VALUES
    ('01', 'FILIPINO'), ('02', 'AMERICAN'), ('03', 'CHINESE'), ('04', 'JAPANESE'), ('05', 'KOREAN');

INSERT INTO BUILD_FILE..tbCoCivilStatus (CivilStatusID, CivilStatus) VALUES
    ('S', 'SINGLE'), ('M', 'MARRIED'), ('W', 'WIDOW/WIDOWER'), ('P', 'SEPARATED'), ('C', 'CHILD');

INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, Address, labactive) VALUES
    ('A00101', 'PHILIPPINE HEALTH INSURANCE CORPORATION', 'Cabanatuan City', 1),
    ('A00102', 'GOVERNMENT SERVICE INSURANCE SYSTEM', 'Cabanatuan City', 1),
    ('A00103', 'PCSO MEDICAL ASSISTANCE PROGRAM', 'Cabanatuan City', 1),
    ('A00104', 'DSWD REGION III', 'San Fernando, Pampanga', 0),
    ('A00105', 'PROVINCIAL GOVERNMENT OF NUEVA ECIJA', 'Palayan City', 1),
    ('A00106', 'NUEVA ECIJA ELECTRIC COOPERATIVE', 'Cabanatuan City', 0),
    ('A00107', 'CENTRAL LUZON RICE MILLERS ASSN.', 'Science City of Munoz', 0);

INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Specialization) VALUES
    ('D001', 'VILLANUEVA', 'ROMEO', 'SANTOS', 'NEPHROLOGY'),
    ('D002', 'CASTILLO', 'MARIA ELENA', 'DIZON', 'NEPHROLOGY'),
    ('D003', 'BAUTISTA', 'ERNESTO', 'LACSON', 'INTERNAL MEDICINE'),
    ('D004', 'MENDOZA', 'CORAZON', 'AQUINO', 'INTERNAL MEDICINE'),
    ('D005', 'PASCUAL', 'RODEL', 'GARCIA', 'GENERAL SURGERY'),
    ('D006', 'SALAZAR', 'LOURDES', 'TORRES', 'CARDIOLOGY'),
    ('D007', 'DOMINGO', 'FERDINAND', 'CRUZ', 'RADIOLOGY'),
    ('D008', 'AGUILAR', 'TERESITA', 'RAMOS', 'PATHOLOGY');

INSERT INTO BUILD_FILE..tbCoDepartment (DeptCode, Department) VALUES
    ('5', 'ADMITTING SECTION'),
    ('9', 'HEMODIALYSIS UNIT'),
    ('12', 'BILLING SECTION'),
    ('16', 'NURSING SERVICE - DIALYSIS');

INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, LocationID) VALUES
    ('DI', 'HEMODIALYSIS', NULL),
    ('LB', 'LABORATORY', NULL),
    ('XR', 'X-RAY', NULL),
    ('US', 'ULTRASOUND', NULL),
    ('CT', 'CT-SCAN', NULL),
    ('HS', 'HEART STATION', NULL),
    ('PT', 'REHABILITATION MEDICINE', NULL),
    ('PA', 'PULMONARY', NULL),
    ('AU', 'AUDIOLOGY', NULL),
    ('NU', 'NUCLEAR MEDICINE', NULL),
    ('NE', 'NEUROLOGY', NULL),
    ('MD', 'PROFESSIONAL FEE', NULL),
    ('OM', 'PHARMACY', '20'),
    ('KS', 'CENTRAL SUPPLY', '21'),
    ('OR', 'OXYGEN / RESPIRATORY', NULL);

-- The legend of the charging windows shows each code before its name ("DI - HEMODIALYSIS").
INSERT INTO HEMODIALYSIS..tbHemoChargingCode (RevenueID, ItemName, SortOrder) VALUES
    ('DI', 'HEMODIALYSIS', 1),
    ('LB', 'LABORATORY', 2),
    ('XR', 'X-RAY', 3),
    ('US', 'ULTRASOUND', 4),
    ('HS', 'HEART STATION', 5),
    ('MD', 'PROFESSIONAL FEE', 6),
    ('OM', 'MEDICINES', 7),
    ('KS', 'SUPPLIES', 8),
    ('OR', 'OXYGEN', 9);

INSERT INTO STATION..tbARCodes (DeptCode, ModuleCode, EntryKind, ARCode) VALUES
    ('DI', 'ERM', '1', '4101-DI'), ('DI', 'ERM', '2', '4101-DIR'),
    ('LB', 'ERM', '1', '4102-LB'), ('LB', 'ERM', '2', '4102-LBR'),
    ('XR', 'ERM', '1', '4103-XR'), ('XR', 'ERM', '2', '4103-XRR'),
    ('US', 'ERM', '1', '4104-US'), ('US', 'ERM', '2', '4104-USR'),
    ('HS', 'ERM', '1', '4105-HS'), ('HS', 'ERM', '2', '4105-HSR'),
    ('OM', 'ERM', '1', '4201-OM'), ('OM', 'ERM', '2', '4201-OMR'),
    ('KS', 'ERM', '1', '4202-KS'), ('KS', 'ERM', '2', '4202-KSR'),
    ('OR', 'ERM', '1', '4106-OR');

INSERT INTO BUILD_FILE..tbCoStation (StationID, Station) VALUES
    ('MW', 'MEDICAL WARD'),
    ('SW', 'SURGICAL WARD'),
    ('PW', 'PAY WARD'),
    ('ICU', 'INTENSIVE CARE UNIT'),
    ('OB', 'OBSTETRICS WARD');

INSERT INTO BUILD_FILE..tbCoRoomClass (RoomClassID, Description) VALUES
    ('A', 'PRIVATE - SUITE'),
    ('B', 'PRIVATE - REGULAR'),
    ('C', 'SEMI-PRIVATE'),
    ('D', 'WARD - PAY'),
    ('E', 'WARD - SERVICE');

INSERT INTO BUILD_FILE..tbCoRoom (RoomID, StationID, RoomClassID, Accomodation, RoomRate) VALUES
    ('PW-201', 'PW', 'A', 'SUITE', 350000),
    ('PW-202', 'PW', 'B', 'PRIVATE', 250000),
    ('PW-203', 'PW', 'B', 'PRIVATE', 250000),
    ('PW-204', 'PW', 'C', 'SEMI-PRIVATE', 150000),
    ('MW-101', 'MW', 'D', 'WARD', 60000),
    ('MW-102', 'MW', 'E', 'WARD', 0),
    ('MW-103', 'MW', 'E', 'WARD', 0),
    ('SW-110', 'SW', 'D', 'WARD', 60000),
    ('SW-111', 'SW', 'E', 'WARD', 0),
    ('ICU-01', 'ICU', 'C', 'ICU BED', 300000),
    ('OB-301', 'OB', 'E', 'WARD', 0);

INSERT INTO BUILD_FILE..tbExecPackageCode (PackageID, Description) VALUES
    ('PK01', 'HEMODIALYSIS PACKAGE - PHILHEALTH'),
    ('PK02', 'HEMODIALYSIS PACKAGE - PCSO'),
    ('PK03', 'KIDNEY TRANSPLANT WORK-UP PACKAGE');

INSERT INTO INVENTORY..tbInvPackage (packageid, Description, RateA, RateB, RateC, RateD, RateE) VALUES
    ('PK01', 'HEMODIALYSIS PACKAGE - PHILHEALTH', 450000, 400000, 350000, 300000, 260000),
    ('PK02', 'HEMODIALYSIS PACKAGE - PCSO', 420000, 380000, 330000, 280000, 250000),
    ('PK03', 'KIDNEY TRANSPLANT WORK-UP PACKAGE', 1850000, 1700000, 1550000, 1400000, NULL);

INSERT INTO HEMODIALYSIS..tbHemoDialyzer (DialyzerID, Description) VALUES
    ('DZ01', 'FRESENIUS FX60'),
    ('DZ02', 'FRESENIUS FX80'),
    ('DZ03', 'NIPRO ELISIO 15H'),
    ('DZ04', 'NIPRO SUREFLUX 150E'),
    ('DZ05', 'B. BRAUN DIACAP PRO 16H');

INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet, Remarks) VALUES
    ('01', 'REGULAR DIET', NULL),
    ('02', 'RENAL DIET', 'low sodium, low potassium, protein as ordered'),
    ('03', 'LOW SALT, LOW FAT DIET', NULL),
    ('04', 'DIABETIC DIET', '1800 kcal'),
    ('05', 'SOFT DIET', NULL),
    ('06', 'NOTHING PER ORAL', NULL);

-- The frequency is the doses a day: the pharmacy entry writes it as the line's quantity.
INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Dosage, Frequency) VALUES
    ('OD', 'ONCE A DAY', '1'),
    ('BID', 'TWICE A DAY', '2'),
    ('TID', 'THREE TIMES A DAY', '3'),
    ('QID', 'FOUR TIMES A DAY', '4'),
    ('HS', 'AT BEDTIME', '1'),
    ('PRN', 'AS NEEDED', '1'),
    ('STAT', 'NOW', '1'),
    ('POHD', 'POST HEMODIALYSIS', '1');

-- Sign-on. The demo password of every user is "corvanta", each hash with a salt of its own; only
-- the demo database receives these users. Department "9" is the hemodialysis unit's program;
-- CLERK works in admitting and billing only.
INSERT INTO Password..tbPasswordUser (UserID, EmployeeCode, LastName, FirstName, MiddleName, PasswordHash, Active) VALUES
    ('NURSE', '16001', 'DELA CRUZ', 'MARICEL', 'REYES',
     '$argon2id$v=19$m=65536,t=2,p=1$QlJaVCky/B0/vyXeG0k4DQ$pYFYelHaTiTrM63aJHkHx35uhBXlvjHNFv3o1MTqRQc', 1),
    ('CLERK', '05014', 'SANTIAGO', 'ARNEL', 'PADILLA',
     '$argon2id$v=19$m=65536,t=2,p=1$A5tlolkVF1KaXPgRWYqq0A$7XuUuGsxvCJXa6dC2ZwGCv/xa1C9KBm4EDpp98SYwL4', 1),
    ('JOCAMPO', '16002', 'OCAMPO', 'JENNIFER', 'LIM',
     '$argon2id$v=19$m=65536,t=2,p=1$mhKo1eWB3r4rZzaLrPhy+A$3/bbN7tldI/UiOZndcVMnseVv03/cDEX/BNAJ+acH34', 1),
    ('RFERRER', '16003', 'FERRER', 'RICARDO', 'MANALO',
     '$argon2id$v=19$m=65536,t=2,p=1$hxHsTW+MLxaTHRaco8qiGQ$V+f624QVmyVUnEGEjypnWZ7C0GrhSj1S2MKS1ctRvus', 1),
    ('AGONZALES', '16004', 'GONZALES', 'ANALYN', 'PEREZ',
     '$argon2id$v=19$m=65536,t=2,p=1$K29oM8b2saJtn8aUI993rg$6oj2S6JHiz7HG/oHbOK6jQFagvNIYPPNvwiHi6Ikmcs', 0);

INSERT INTO Password..tbPasswordUserDept (UserID, DeptCode) VALUES
    ('NURSE', '9'), ('NURSE', '16'),
    ('CLERK', '5'), ('CLERK', '12'),
    ('JOCAMPO', '9'), ('JOCAMPO', '16'),
    ('RFERRER', '9'), ('RFERRER', '16'),
    ('AGONZALES', '9');

INSERT INTO Password..tbPasswordMain (EmployeeID, Lastname, Firstname, Middlename, OriginalDepartment) VALUES
    ('16001', 'DELA CRUZ', 'MARICEL', 'REYES', '16'),
    ('16002', 'OCAMPO', 'JENNIFER', 'LIM', '16'),
    ('16003', 'FERRER', 'RICARDO', 'MANALO', '16'),
    ('16004', 'GONZALES', 'ANALYN', 'PEREZ', '16'),
    ('16005', 'MERCADO', 'GLORIA', 'TAN', '16'),
    ('05014', 'SANTIAGO', 'ARNEL', 'PADILLA', '5'),
    ('12003', 'ROXAS', 'EVELYN', 'DIAZ', '12');
