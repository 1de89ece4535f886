-- Demo patients: the hospital's master file with admissions and out-patient visits, the unit's
-- cash patients, hemodialysis registrations of every status and requests from the wards. Dates
-- are relative to the server's clock when the demo is loaded.

INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Age, NationalityID, CivilStatusID, HouseStreet, Barangay, ZipCode, AccountNum, BloodType, Allergy1, DateCreated) VALUES
    ('100101', 'SANTOS', 'ROGELIO', 'MAGBANUA', 'M', '1961-03-14', '65', '01', 'M', '123 Burgos St.', 'Brgy. Kapitan Pepe', '3100', 'A00101', 'O+', 'F1', datetime(GETDATE(), 'start of day', '-400 days', '+8 hours', '+0 minutes')),
    ('100102', 'REYES', 'LUZVIMINDA', 'CORPUZ', 'F', '1958-07-02', '68', '01', 'W', '45 Rizal Ave.', 'Brgy. Bantug', '3119', 'A00102', 'A+', '', datetime(GETDATE(), 'start of day', '-391 days', '+8 hours', '+0 minutes')),
    ('100103', 'GARCIA', 'EDUARDO', 'PANGILINAN', 'M', '1970-11-25', '56', '01', 'M', 'Purok 3', 'Brgy. San Isidro', '3105', '100103', 'B+', '', datetime(GETDATE(), 'start of day', '-382 days', '+8 hours', '+0 minutes')),
    ('100104', 'MENDOZA', 'ROSARIO', 'VALDEZ', 'F', '1966-01-19', '60', '01', 'M', '17 Mabini St.', 'Brgy. Poblacion Sur', '3114', 'A00103', 'O+', 'M1', datetime(GETDATE(), 'start of day', '-373 days', '+8 hours', '+0 minutes')),
    ('100105', 'TORRES', 'BENJAMIN', 'ESGUERRA', 'M', '1975-05-08', '51', '01', 'S', 'Sitio Malinis', 'Brgy. Tagumpay', '3121', '100105', 'AB+', '', datetime(GETDATE(), 'start of day', '-364 days', '+8 hours', '+0 minutes')),
    ('100106', 'FLORES', 'NENITA', 'BUENAVENTURA', 'F', '1952-09-30', '74', '01', 'W', '8 Del Pilar St.', 'Brgy. Sangitan', '3100', 'A00101', 'A-', '', datetime(GETDATE(), 'start of day', '-355 days', '+8 hours', '+0 minutes')),
    ('100107', 'AQUINO', 'DANILO', 'SORIANO', 'M', '1980-12-12', '46', '01', 'M', 'Blk 4 Lot 9 Villa Cristina', 'Brgy. Aduas Norte', '3100', 'A00105', 'O+', 'O1', datetime(GETDATE(), 'start of day', '-346 days', '+8 hours', '+0 minutes')),
    ('100108', 'CRUZ', 'MILAGROS', 'DE LEON', 'F', '1964-04-04', '62', '01', 'M', '22 Gen. Luna St.', 'Brgy. Poblacion', '3109', '100108', 'B+', '', datetime(GETDATE(), 'start of day', '-337 days', '+8 hours', '+0 minutes')),
    ('100109', 'RAMOS', 'FELIPE', 'BAUTISTA', 'M', '1959-08-21', '67', '01', 'M', 'Purok 1', 'Brgy. Bagong Sikat', '3119', 'A00101', 'O+', '', datetime(GETDATE(), 'start of day', '-328 days', '+8 hours', '+0 minutes')),
    ('100110', 'VILLANUEVA', 'CRISTINA', 'ANGELES', 'F', '1972-02-14', '54', '01', 'M', '31 Quezon Blvd.', 'Brgy. Dicarma', '3100', 'A00102', 'A+', '', datetime(GETDATE(), 'start of day', '-319 days', '+8 hours', '+0 minutes')),
    ('100111', 'DIZON', 'ARTURO', 'MACARAEG', 'M', '1968-06-06', '58', '01', 'M', 'Purok 5', 'Brgy. Calabalabaan', '3100', '100111', 'B-', '', datetime(GETDATE(), 'start of day', '-310 days', '+8 hours', '+0 minutes')),
    ('100112', 'PASCUAL', 'REMEDIOS', 'ILAGAN', 'F', '1955-10-10', '71', '01', 'W', '9 Sampaguita St.', 'Brgy. San Roque', '3101', 'A00103', 'O+', 'F3', datetime(GETDATE(), 'start of day', '-301 days', '+8 hours', '+0 minutes')),
    ('100113', 'NAVARRO', 'JOEL', 'TAMAYO', 'M', '1984-03-03', '42', '01', 'S', 'Zone 2', 'Brgy. Pag-asa', '3111', '100113', 'A+', '', datetime(GETDATE(), 'start of day', '-292 days', '+8 hours', '+0 minutes')),
    ('100114', 'CASTRO', 'ERLINDA', 'MANUEL', 'F', '1963-12-01', '63', '01', 'M', '55 Maharlika Hwy.', 'Brgy. Mabini Homesite', '3100', 'A00101', 'AB-', '', datetime(GETDATE(), 'start of day', '-283 days', '+8 hours', '+0 minutes')),
    ('100115', 'LOPEZ', 'VIRGILIO', 'DOMINGO', 'M', '1950-01-27', '76', '01', 'M', 'Purok 7', 'Brgy. Lourdes', '3115', 'A00105', 'O+', '', datetime(GETDATE(), 'start of day', '-274 days', '+8 hours', '+0 minutes')),
    ('100116', 'GONZALES', 'TERESA', 'SALVADOR', 'F', '1977-07-17', '49', '03', 'M', '14 Lakandula St.', 'Brgy. Aduas Sur', '3100', '100116', 'B+', '', datetime(GETDATE(), 'start of day', '-265 days', '+8 hours', '+0 minutes')),
    ('100117', 'HERNANDEZ', 'ROMMEL', 'PADUA', 'M', '1979-09-09', '47', '01', 'M', 'Purok 2', 'Brgy. Malinao', '3132', '100117', 'O+', '', datetime(GETDATE(), 'start of day', '-256 days', '+8 hours', '+0 minutes')),
    ('100118', 'DE GUZMAN', 'ADELAIDA', 'ROQUE', 'F', '1948-05-05', '78', '01', 'W', '3 Aurora St.', 'Brgy. Sumacab Norte', '3100', 'A00102', 'A+', '', datetime(GETDATE(), 'start of day', '-247 days', '+8 hours', '+0 minutes')),
    ('100119', 'MERCADO', 'ALFREDO', 'LAXAMANA', 'M', '1965-11-11', '61', '01', 'M', 'Purok 4', 'Brgy. Bitas', '3100', 'A00101', 'O+', '', datetime(GETDATE(), 'start of day', '-238 days', '+8 hours', '+0 minutes')),
    ('100120', 'SALVADOR', 'JOSEFINA', 'CABRERA', 'F', '1971-04-23', '55', '01', 'M', '28 Burgos St.', 'Brgy. Poblacion Norte', '3114', '100120', 'B+', '', datetime(GETDATE(), 'start of day', '-229 days', '+8 hours', '+0 minutes')),
    ('100121', 'BAUTISTA', 'NOEL', 'GATCHALIAN', 'M', '1986-08-08', '40', '01', 'S', 'Sitio Pulo', 'Brgy. San Juan', '2300', '100121', 'A+', '', datetime(GETDATE(), 'start of day', '-220 days', '+8 hours', '+0 minutes')),
    ('100122', 'MANALO', 'CONCEPCION', 'YAP', 'F', '1960-06-16', '66', '01', 'M', '10 Mabini Ext.', 'Brgy. Kapitan Pepe', '3100', '100122', 'O-', '', datetime(GETDATE(), 'start of day', '-211 days', '+8 hours', '+0 minutes')),
    ('100123', 'ILAGAN', 'RODOLFO', 'SISON', 'M', '1957-02-02', '69', '01', 'M', 'Purok 6', 'Brgy. Caalibangbangan', '3100', 'A00101', 'O+', '', datetime(GETDATE(), 'start of day', '-202 days', '+8 hours', '+0 minutes')),
    ('100124', 'SORIANO', 'MARIBEL', 'FAJARDO', 'F', '1974-10-28', '52', '01', 'P', '66 Del Pilar St.', 'Brgy. Barrera', '3105', '100124', 'A+', '', datetime(GETDATE(), 'start of day', '-193 days', '+8 hours', '+0 minutes'));

INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, PatientClass, AttendingDoctor1, AttendingDoctor2, ChiefComplaint, AdmittingDiagnosis, HowAdmitted) VALUES
    ('512001', '100101', datetime(GETDATE(), 'start of day', '-6 days', '+10 hours', '+30 minutes'), NULL, NULL, 'PW-201', 'P', 'D001', 'D003', 'BODY WEAKNESS, DYSPNEA', 'CHRONIC KIDNEY DISEASE STAGE 5', 'ADMITTED VIA ER'),
    ('512002', '100102', datetime(GETDATE(), 'start of day', '-4 days', '+10 hours', '+30 minutes'), NULL, NULL, 'PW-202', 'P', 'D002', NULL, 'BIPEDAL EDEMA', 'CKD 5 SECONDARY TO DIABETIC NEPHROPATHY', 'ADMITTED VIA ER'),
    ('512003', '100103', datetime(GETDATE(), 'start of day', '-3 days', '+10 hours', '+30 minutes'), NULL, NULL, 'PW-204', 'P', 'D001', NULL, 'DECREASED URINE OUTPUT', 'ACUTE KIDNEY INJURY', 'ADMITTED VIA ER'),
    ('512004', '100104', datetime(GETDATE(), 'start of day', '-9 days', '+10 hours', '+30 minutes'), NULL, NULL, 'MW-101', 'S', 'D003', 'D002', 'VOMITING, BODY WEAKNESS', 'UREMIC SYNDROME', 'ADMITTED VIA ER'),
    ('512005', '100105', datetime(GETDATE(), 'start of day', '-2 days', '+10 hours', '+30 minutes'), NULL, NULL, 'MW-102', 'S', 'D004', NULL, 'DIFFICULTY OF BREATHING', 'FLUID OVERLOAD, CKD 5', 'ADMITTED VIA ER'),
    ('512006', '100106', datetime(GETDATE(), 'start of day', '-12 days', '+10 hours', '+30 minutes'), NULL, NULL, 'ICU-01', 'P', 'D002', 'D006', 'CHEST PAIN', 'CKD 5 WITH ACUTE CORONARY SYNDROME', 'ADMITTED VIA ER'),
    ('512007', '100107', datetime(GETDATE(), 'start of day', '-1 days', '+10 hours', '+30 minutes'), NULL, NULL, 'SW-110', 'S', 'D005', 'D001', 'INFECTED AV FISTULA', 'CKD 5 ON MAINTENANCE HEMODIALYSIS', 'ADMITTED VIA ER'),
    ('512008', '100108', datetime(GETDATE(), 'start of day', '-5 days', '+10 hours', '+30 minutes'), NULL, NULL, 'SW-111', 'S', 'D001', NULL, 'HYPERKALEMIA', 'CKD 5, HYPERKALEMIA', 'ADMITTED VIA ER'),
    ('512009', '100118', datetime(GETDATE(), 'start of day', '-40 days', '+10 hours', '+30 minutes'), datetime(GETDATE(), 'start of day', '-33 days', '+14 hours', '+0 minutes'), datetime(GETDATE(), 'start of day', '-33 days', '+9 hours', '+0 minutes'), 'MW-103', 'S', 'D003', NULL, 'BODY WEAKNESS', 'CKD 5', 'ADMITTED VIA ER'),
    ('512010', '100119', datetime(GETDATE(), 'start of day', '-1 days', '+10 hours', '+30 minutes'), NULL, NULL, 'MW-101', 'S', 'D004', NULL, 'ANASARCA', 'NEPHROTIC SYNDROME', 'ADMITTED VIA ER'),
    ('512011', '100120', datetime(GETDATE(), 'start of day', '+10 hours', '+30 minutes'), NULL, NULL, 'PW-203', 'P', 'D002', NULL, 'ELEVATED CREATININE', 'CKD 4-5', 'ADMITTED VIA ER'),
    ('512012', '100123', datetime(GETDATE(), 'start of day', '-60 days', '+10 hours', '+30 minutes'), datetime(GETDATE(), 'start of day', '-52 days', '+14 hours', '+0 minutes'), datetime(GETDATE(), 'start of day', '-52 days', '+9 hours', '+0 minutes'), 'PW-202', 'P', 'D001', NULL, 'DYSPNEA', 'CKD 5, PULMONARY CONGESTION', 'ADMITTED VIA ER'),
    ('512013', '100124', datetime(GETDATE(), 'start of day', '-30 days', '+10 hours', '+30 minutes'), datetime(GETDATE(), 'start of day', '-25 days', '+14 hours', '+0 minutes'), datetime(GETDATE(), 'start of day', '-25 days', '+9 hours', '+0 minutes'), 'OB-301', 'S', 'D004', NULL, 'PREGNANCY-INDUCED HYPERTENSION', 'ACUTE KIDNEY INJURY', 'ADMITTED VIA ER');

UPDATE PATIENT_DATA..tbPatient SET AccountNum = (SELECT m.AccountNum FROM PATIENT_DATA..tbMaster m WHERE m.HospNum = PATIENT_DATA..tbPatient.HospNum),
    AdmittingDoctor = AttendingDoctor1,
    Age = (SELECT m.Age FROM PATIENT_DATA..tbMaster m WHERE m.HospNum = PATIENT_DATA..tbPatient.HospNum);

INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, PackageId, transplantID, dialysisID, DietID, PatientClass) VALUES
    ('512001', 'PK01', '0', '1', '02', 'P'),
    ('512002', 'PK01', '0', '1', '02', 'P'),
    ('512003', NULL, '0', '0', '01', 'P'),
    ('512004', 'PK02', '0', '1', '02', 'S'),
    ('512005', NULL, '0', '1', '03', 'S'),
    ('512006', 'PK01', '0', '1', '06', 'P'),
    ('512007', 'PK03', '1', '1', '02', 'S'),
    ('512008', NULL, '0', '1', '02', 'S'),
    ('512009', NULL, '0', '1', '02', 'S'),
    ('512010', NULL, NULL, NULL, '03', 'S'),
    ('512011', NULL, '0', '0', '04', 'P'),
    ('512012', 'PK01', '0', '1', '02', 'P'),
    ('512013', NULL, '0', '2', '01', 'S');

INSERT INTO PATIENT_DATA..tbOutpatient (IDNum, HospNum, AdmDate, DcrDate, OPDStatus, ERNum, PatientClass, ChiefComplaint, AttendingDoctor1, HowAdmitted) VALUES
    ('710001', '100109', datetime(GETDATE(), 'start of day', '+7 hours', '+10 minutes'), NULL, '', '', 'P', 'HEMODIALYSIS', 'D001', 'WALK-IN'),
    ('710002', '100110', datetime(GETDATE(), 'start of day', '+7 hours', '+25 minutes'), NULL, '', '', 'S', 'HEMODIALYSIS', 'D002', 'WALK-IN'),
    ('710003', '100111', datetime(GETDATE(), 'start of day', '+7 hours', '+40 minutes'), NULL, '', '', 'S', 'HEMODIALYSIS', 'D001', 'WALK-IN'),
    ('710004', '100112', datetime(GETDATE(), 'start of day', '-2 days', '+7 hours', '+5 minutes'), datetime(GETDATE(), 'start of day', '-2 days', '+17 hours', '+0 minutes'), '', '', 'S', 'HEMODIALYSIS', 'D002', 'WALK-IN'),
    ('710005', '100112', datetime(GETDATE(), 'start of day', '+6 hours', '+55 minutes'), NULL, '', '', 'S', 'HEMODIALYSIS', 'D001', 'WALK-IN'),
    ('710006', '100113', datetime(GETDATE(), 'start of day', '-1 days', '+13 hours', '+15 minutes'), NULL, '', '', 'P', 'HEMODIALYSIS', 'D002', 'WALK-IN'),
    ('710007', '100114', datetime(GETDATE(), 'start of day', '-3 days', '+7 hours', '+30 minutes'), datetime(GETDATE(), 'start of day', '-3 days', '+17 hours', '+0 minutes'), '', '', 'S', 'HEMODIALYSIS', 'D001', 'WALK-IN'),
    ('710008', '100114', datetime(GETDATE(), 'start of day', '+7 hours', '+35 minutes'), NULL, '', '', 'S', 'HEMODIALYSIS', 'D002', 'WALK-IN'),
    ('710009', '100115', datetime(GETDATE(), 'start of day', '-7 days', '+8 hours', '+0 minutes'), datetime(GETDATE(), 'start of day', '-7 days', '+17 hours', '+0 minutes'), '', '', 'S', 'HEMODIALYSIS', 'D001', 'WALK-IN'),
    ('710010', '100116', datetime(GETDATE(), 'start of day', '+2 hours', '+20 minutes'), NULL, '', 'ER-2231', 'P', 'HEMODIALYSIS', 'D002', 'EMERGENCY'),
    ('710011', '100117', datetime(GETDATE(), 'start of day', '-5 days', '+7 hours', '+45 minutes'), datetime(GETDATE(), 'start of day', '-5 days', '+17 hours', '+0 minutes'), '', '', 'S', 'HEMODIALYSIS', 'D001', 'WALK-IN'),
    ('710012', '100121', datetime(GETDATE(), 'start of day', '+8 hours', '+10 minutes'), NULL, '', '', 'S', 'HEMODIALYSIS', 'D002', 'WALK-IN'),
    ('710013', '100122', datetime(GETDATE(), 'start of day', '+7 hours', '+50 minutes'), NULL, '', '', 'P', 'HEMODIALYSIS', 'D001', 'WALK-IN'),
    ('710014', '100109', datetime(GETDATE(), 'start of day', '-2 days', '+7 hours', '+10 minutes'), datetime(GETDATE(), 'start of day', '-2 days', '+17 hours', '+0 minutes'), '', '', 'P', 'HEMODIALYSIS', 'D002', 'WALK-IN'),
    ('710015', '100115', datetime(GETDATE(), 'start of day', '+7 hours', '+15 minutes'), NULL, 'R', '', 'S', 'HEMODIALYSIS', 'D001', 'WALK-IN'),
    ('710016', '100113', datetime(GETDATE(), 'start of day', '+9 hours', '+0 minutes'), NULL, 'H', '', 'P', 'HEMODIALYSIS', 'D002', 'WALK-IN');

UPDATE PATIENT_DATA..tbOutpatient SET AccountNum = (SELECT m.AccountNum FROM PATIENT_DATA..tbMaster m WHERE m.HospNum = PATIENT_DATA..tbOutpatient.HospNum),
    Age = (SELECT m.Age FROM PATIENT_DATA..tbMaster m WHERE m.HospNum = PATIENT_DATA..tbOutpatient.HospNum);

INSERT INTO HEMODIALYSIS..tbHemoCashPatient (HospNum, LastName, FirstName, MiddleName, HouseStreet, Barangay, ZipCode, BirthDate, Age, Sex, CivilStatusID, NationalityID, AdmDate) VALUES
    ('C0000001', 'PANGANIBAN', 'LORENZO', 'DAVID', 'Purok 2', 'Brgy. Santo Cristo', '3101', '1962-03-03', '64', 'M', 'M', '01', datetime(GETDATE(), 'start of day', '-200 days', '+7 hours', '+30 minutes')),
    ('C0000002', 'ESPIRITU', 'AMELIA', 'CARPIO', 'Sitio Bato', 'Brgy. Malapit', '3105', NULL, '59', 'F', 'W', '01', datetime(GETDATE(), 'start of day', '-150 days', '+7 hours', '+30 minutes')),
    ('C0000003', 'MACARAEG', 'TOMAS', 'LIWANAG', '44 Magsaysay St.', 'Brgy. Poblacion', '3119', '1978-12-25', '47', 'M', 'M', '01', datetime(GETDATE(), 'start of day', '-120 days', '+7 hours', '+30 minutes')),
    ('C0000004', 'YAP', 'JOCELYN', 'TAN', '12 Lopez Jaena St.', 'Brgy. Sangitan East', '3100', '1981-05-30', '45', 'F', 'S', '03', datetime(GETDATE(), 'start of day', '-90 days', '+7 hours', '+30 minutes')),
    ('C0000005', 'DELOS SANTOS', 'ISIDRO', 'AGUSTIN', 'Purok 8', 'Brgy. Pula', '3100', '1953-08-15', '73', 'M', 'W', '01', datetime(GETDATE(), 'start of day', '-60 days', '+7 hours', '+30 minutes')),
    ('C0000006', 'VALENZUELA', 'GLORIA', 'MARQUEZ', 'Zone 5', 'Brgy. Bical', '3115', '1969-01-01', '57', 'F', 'M', '01', datetime(GETDATE(), 'start of day', '-30 days', '+7 hours', '+30 minutes')),
    ('C0000007', 'OCAMPO', 'RENATO', 'SAMSON', '7 Luna St.', 'Brgy. San Josef', '3100', '1975-04-14', '51', 'M', 'M', '01', datetime(GETDATE(), 'start of day', '-45 days', '+7 hours', '+30 minutes'));

INSERT INTO HEMODIALYSIS..tbHemoMaster (HemoNum, HospNum, IDNum, AdmDate, AccountNum, OPDStatus, TypeOfPatient, AccountType, Complaints, PatientType, Classification, EmployeeCode, HemoLocation, PreviousStatus, DateEntered) VALUES
    ('00000001', '100101', '512001', datetime(GETDATE(), 'start of day', '-5 days', '+9 hours', '+15 minutes'), 'A00101', 'H', 'N', 'C', 'BODY WEAKNESS, DYSPNEA', 'I', 'P', '16001', 'M', NULL, datetime(GETDATE(), 'start of day', '-5 days', '+9 hours', '+15 minutes')),
    ('00000002', '100102', '512002', datetime(GETDATE(), 'start of day', '-3 days', '+9 hours', '+15 minutes'), 'A00102', 'H', 'N', 'C', 'BIPEDAL EDEMA', 'I', 'P', '16001', 'M', NULL, datetime(GETDATE(), 'start of day', '-3 days', '+9 hours', '+15 minutes')),
    ('00000003', '100103', '512003', datetime(GETDATE(), 'start of day', '-2 days', '+9 hours', '+15 minutes'), '100103', 'H', 'N', 'P', 'DECREASED URINE OUTPUT', 'I', 'P', '16001', NULL, NULL, datetime(GETDATE(), 'start of day', '-2 days', '+9 hours', '+15 minutes')),
    ('00000004', '100104', '512004', datetime(GETDATE(), 'start of day', '-8 days', '+9 hours', '+15 minutes'), 'A00103', 'H', 'O', 'C', 'VOMITING, BODY WEAKNESS', 'I', 'S', '16001', 'M', NULL, datetime(GETDATE(), 'start of day', '-8 days', '+9 hours', '+15 minutes')),
    ('00000005', '100105', '512005', datetime(GETDATE(), 'start of day', '-1 days', '+9 hours', '+15 minutes'), '100105', 'H', 'N', 'P', 'DIFFICULTY OF BREATHING', 'I', 'S', '16001', 'O', NULL, datetime(GETDATE(), 'start of day', '-1 days', '+9 hours', '+15 minutes')),
    ('00000006', '100106', '512006', datetime(GETDATE(), 'start of day', '-10 days', '+9 hours', '+15 minutes'), 'A00101', 'H', 'O', 'C', 'CHEST PAIN', 'I', 'P', '16001', 'M', NULL, datetime(GETDATE(), 'start of day', '-10 days', '+9 hours', '+15 minutes')),
    ('00000007', '100107', '512007', datetime(GETDATE(), 'start of day', '+9 hours', '+15 minutes'), 'A00105', 'H', 'N', 'C', 'INFECTED AV FISTULA', 'I', 'S', '16001', NULL, NULL, datetime(GETDATE(), 'start of day', '+9 hours', '+15 minutes')),
    ('00000008', '100108', '512008', datetime(GETDATE(), 'start of day', '-4 days', '+9 hours', '+15 minutes'), '100108', 'H', 'N', 'P', 'HYPERKALEMIA', 'I', 'S', '16001', 'O', NULL, datetime(GETDATE(), 'start of day', '-4 days', '+9 hours', '+15 minutes')),
    ('00000009', '100109', '710014', datetime(GETDATE(), 'start of day', '-2 days', '+8 hours', '+0 minutes'), 'A00101', 'H', 'O', 'C', 'MAINTENANCE HEMODIALYSIS', 'O', 'P', '16002', 'O', NULL, datetime(GETDATE(), 'start of day', '-2 days', '+8 hours', '+0 minutes')),
    ('00000010', '100109', '710001', datetime(GETDATE(), 'start of day', '+7 hours', '+45 minutes'), 'A00101', 'H', 'O', 'C', 'MAINTENANCE HEMODIALYSIS', 'O', 'P', '16002', 'O', NULL, datetime(GETDATE(), 'start of day', '+7 hours', '+45 minutes')),
    ('00000011', '100110', '710002', datetime(GETDATE(), 'start of day', '+7 hours', '+45 minutes'), 'A00102', 'H', 'O', 'C', 'MAINTENANCE HEMODIALYSIS', 'O', 'S', '16002', 'M', NULL, datetime(GETDATE(), 'start of day', '+7 hours', '+45 minutes')),
    ('00000012', '100111', '710003', datetime(GETDATE(), 'start of day', '+7 hours', '+45 minutes'), '100111', 'H', 'O', 'P', 'MAINTENANCE HEMODIALYSIS', 'O', 'S', '16002', NULL, NULL, datetime(GETDATE(), 'start of day', '+7 hours', '+45 minutes')),
    ('00000013', '100112', '710004', datetime(GETDATE(), 'start of day', '-2 days', '+8 hours', '+0 minutes'), 'A00103', 'H', 'O', 'C', 'MAINTENANCE HEMODIALYSIS', 'O', 'S', '16002', 'O', NULL, datetime(GETDATE(), 'start of day', '-2 days', '+8 hours', '+0 minutes')),
    ('00000014', '100112', '710005', datetime(GETDATE(), 'start of day', '+7 hours', '+45 minutes'), 'A00103', 'H', 'O', 'C', 'MAINTENANCE HEMODIALYSIS', 'O', 'S', '16002', 'O', NULL, datetime(GETDATE(), 'start of day', '+7 hours', '+45 minutes')),
    ('00000015', '100113', '710006', datetime(GETDATE(), 'start of day', '-1 days', '+8 hours', '+0 minutes'), '100113', 'H', 'O', 'P', 'MAINTENANCE HEMODIALYSIS', 'O', 'P', '16002', 'M', NULL, datetime(GETDATE(), 'start of day', '-1 days', '+8 hours', '+0 minutes')),
    ('00000016', '100114', '710007', datetime(GETDATE(), 'start of day', '-3 days', '+8 hours', '+0 minutes'), 'A00101', 'H', 'O', 'C', 'MAINTENANCE HEMODIALYSIS', 'O', 'S', '16002', 'O', NULL, datetime(GETDATE(), 'start of day', '-3 days', '+8 hours', '+0 minutes')),
    ('00000017', '100114', '710008', datetime(GETDATE(), 'start of day', '+7 hours', '+45 minutes'), 'A00101', 'H', 'O', 'C', 'MAINTENANCE HEMODIALYSIS', 'O', 'S', '16002', 'O', NULL, datetime(GETDATE(), 'start of day', '+7 hours', '+45 minutes')),
    ('00000018', '100115', '710009', datetime(GETDATE(), 'start of day', '-7 days', '+8 hours', '+0 minutes'), 'A00105', 'H', 'O', 'C', 'MAINTENANCE HEMODIALYSIS', 'O', 'S', '16002', 'M', NULL, datetime(GETDATE(), 'start of day', '-7 days', '+8 hours', '+0 minutes')),
    ('00000019', '100116', '710010', datetime(GETDATE(), 'start of day', '+7 hours', '+45 minutes'), '100116', 'H', 'O', 'P', 'MAINTENANCE HEMODIALYSIS', 'O', 'P', '16002', NULL, NULL, datetime(GETDATE(), 'start of day', '+7 hours', '+45 minutes')),
    ('00000020', 'C0000001', '00000001B', datetime(GETDATE(), 'start of day', '-14 days', '+7 hours', '+20 minutes'), '', 'C', 'O', 'P', 'MAINTENANCE HEMODIALYSIS', 'O', 'P', '16003', 'O', NULL, datetime(GETDATE(), 'start of day', '-14 days', '+7 hours', '+20 minutes')),
    ('00000021', 'C0000001', '00000002B', datetime(GETDATE(), 'start of day', '-7 days', '+7 hours', '+20 minutes'), '', 'C', 'O', 'P', 'MAINTENANCE HEMODIALYSIS', 'O', 'P', '16003', 'O', NULL, datetime(GETDATE(), 'start of day', '-7 days', '+7 hours', '+20 minutes')),
    ('00000022', 'C0000001', '00000003B', datetime(GETDATE(), 'start of day', '+7 hours', '+20 minutes'), '', 'C', 'N', 'P', 'MAINTENANCE HEMODIALYSIS', 'O', 'P', '16003', 'O', NULL, datetime(GETDATE(), 'start of day', '+7 hours', '+20 minutes')),
    ('00000023', 'C0000002', '00000004B', datetime(GETDATE(), 'start of day', '-3 days', '+7 hours', '+20 minutes'), '', 'C', 'O', 'P', 'MAINTENANCE HEMODIALYSIS', 'O', 'S', '16003', 'M', NULL, datetime(GETDATE(), 'start of day', '-3 days', '+7 hours', '+20 minutes')),
    ('00000024', 'C0000003', '00000005B', datetime(GETDATE(), 'start of day', '-2 days', '+7 hours', '+20 minutes'), '', 'C', 'N', 'P', 'MAINTENANCE HEMODIALYSIS', 'O', 'P', '16003', 'O', NULL, datetime(GETDATE(), 'start of day', '-2 days', '+7 hours', '+20 minutes')),
    ('00000025', 'C0000004', '00000006B', datetime(GETDATE(), 'start of day', '+7 hours', '+20 minutes'), '', 'C', 'N', 'P', 'MAINTENANCE HEMODIALYSIS', 'O', 'P', '16003', NULL, NULL, datetime(GETDATE(), 'start of day', '+7 hours', '+20 minutes')),
    ('00000026', 'C0000005', '00000007B', datetime(GETDATE(), 'start of day', '-1 days', '+7 hours', '+20 minutes'), '', 'C', 'N', 'P', 'MAINTENANCE HEMODIALYSIS', 'O', 'S', '16003', 'M', NULL, datetime(GETDATE(), 'start of day', '-1 days', '+7 hours', '+20 minutes')),
    ('00000027', 'C0000006', '00000008B', datetime(GETDATE(), 'start of day', '-6 days', '+7 hours', '+20 minutes'), '', 'C', 'O', 'P', 'MAINTENANCE HEMODIALYSIS', 'O', 'P', '16003', 'O', NULL, datetime(GETDATE(), 'start of day', '-6 days', '+7 hours', '+20 minutes')),
    ('00000028', '100117', '710011', datetime(GETDATE(), 'start of day', '-5 days', '+8 hours', '+30 minutes'), '100117', 'R', 'N', 'P', 'REFERRED FOR HEMODIALYSIS', 'O', 'S', '16001', NULL, 'H', datetime(GETDATE(), 'start of day', '-5 days', '+8 hours', '+30 minutes')),
    ('00000029', '100118', '512009', datetime(GETDATE(), 'start of day', '-38 days', '+11 hours', '+0 minutes'), 'A00102', 'R', 'N', 'C', 'BODY WEAKNESS', 'I', 'S', '16001', NULL, 'H', datetime(GETDATE(), 'start of day', '-38 days', '+11 hours', '+0 minutes')),
    ('00000030', 'C0000007', '00000009B', datetime(GETDATE(), 'start of day', '-45 days', '+7 hours', '+40 minutes'), '', 'R', 'N', 'P', 'MAINTENANCE HEMODIALYSIS', 'O', 'P', '16001', NULL, 'C', datetime(GETDATE(), 'start of day', '-45 days', '+7 hours', '+40 minutes')),
    ('00000031', '100123', '512012', datetime(GETDATE(), 'start of day', '-58 days', '+10 hours', '+0 minutes'), 'A00101', 'H', 'N', 'C', 'DYSPNEA', 'I', 'P', '16001', 'M', NULL, datetime(GETDATE(), 'start of day', '-58 days', '+10 hours', '+0 minutes')),
    ('00000032', '100124', '512013', datetime(GETDATE(), 'start of day', '-28 days', '+15 hours', '+30 minutes'), '100124', 'H', 'N', 'P', 'DECREASED URINE OUTPUT', 'I', 'S', '16001', 'M', NULL, datetime(GETDATE(), 'start of day', '-28 days', '+15 hours', '+30 minutes'));

UPDATE HEMODIALYSIS..tbHemoMaster SET DateRevoked = datetime(AdmDate, '+2 hours') WHERE OPDStatus = 'R';

INSERT INTO HEMODIALYSIS..tbHemoRequest (HospNum, IDNum, RequestDate, DateSent, StationID, RoomID, DoctorID, RequestedBy, AccountKind, PatientType, Remarks, Processed, ProcessedBy, ProcessedDate, Revoked, RevokedDate) VALUES
    ('100119', '512010', datetime(GETDATE(), 'start of day', '+13 hours', '+0 minutes'), datetime(GETDATE(), 'start of day', '+6 hours', '+30 minutes'), 'MW', 'MW-101', 'D004', '16005', 'Charge', 'I', 'FOR URGENT HD, ANASARCA', 0, NULL, NULL, 0, NULL),
    ('100120', '512011', datetime(GETDATE(), 'start of day', '+1 days', '+8 hours', '+0 minutes'), datetime(GETDATE(), 'start of day', '+6 hours', '+30 minutes'), 'PW', 'PW-203', 'D002', '16005', 'Charge', 'I', 'FOR INITIAL HD', 0, NULL, NULL, 0, NULL),
    ('100121', '710012', datetime(GETDATE(), 'start of day', '+10 hours', '+0 minutes'), datetime(GETDATE(), 'start of day', '+6 hours', '+30 minutes'), 'OPD', '', 'D001', '16001', 'Charge', 'O', '', 0, NULL, NULL, 0, NULL),
    ('100122', '710013', datetime(GETDATE(), 'start of day', '+11 hours', '+30 minutes'), datetime(GETDATE(), 'start of day', '+6 hours', '+30 minutes'), 'OPD', '', 'D002', '16001', 'Cash', 'O', 'PATIENT WILL PAY CASH', 0, NULL, NULL, 0, NULL),
    ('100107', '512007', datetime(GETDATE(), 'start of day', '+9 hours', '+0 minutes'), datetime(GETDATE(), 'start of day', '-1 days', '+6 hours', '+30 minutes'), 'SW', 'SW-110', 'D005', '16005', 'Charge', 'I', '', 1, '16001', datetime(GETDATE(), 'start of day', '-1 days', '+10 hours', '+0 minutes'), 0, NULL),
    ('100105', '512005', datetime(GETDATE(), 'start of day', '-1 days', '+10 hours', '+0 minutes'), datetime(GETDATE(), 'start of day', '-2 days', '+6 hours', '+30 minutes'), 'MW', 'MW-102', 'D004', '16005', 'Charge', 'I', '', 0, NULL, NULL, 1, datetime(GETDATE(), 'start of day', '-2 days', '+11 hours', '+0 minutes'));

INSERT INTO HEMODIALYSIS..tbHemoFreeLab (HospNum, IDNum, HemoNum, FreeLabCount) VALUES
    ('100109', '710001', '00000010', 1),
    ('C0000004', '00000006B', '00000025', 1),
    ('100103', '512003', '00000003', 0);

-- The number procedures continue after the demo's own numbers.
UPDATE HEMODIALYSIS..tbHemoCounter SET LastValue = 9 WHERE CounterName = 'HemoIDNum';
UPDATE HEMODIALYSIS..tbHemoCounter SET LastValue = 32 WHERE CounterName = 'HemoNum';
UPDATE HEMODIALYSIS..tbHemoCounter SET LastValue = 7 WHERE CounterName = 'HemoCashNumber';
