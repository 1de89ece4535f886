-- A patient in the middle of today's run: RAMOS, FELIPE (100109), out-patient visit 710001 on hemo
-- number 00000010, who had his last run two days ago (710014, 00000009). Opened from the
-- hemodialysis list, every tab of his record shows what it is for: the requests sent today and
-- their progress, his profile, the earlier treatment, the nurses' notes, this run's sheet,
-- medications and readings so far, his posted charges and results of every department.

INSERT INTO HEMODIALYSIS..tbHemoTreatment (HemoNum, IDNum, Pre1, Pre2, Pre3, Pre4, Pre5, Pre6, Pre7, Pre8, Pre9, Pre10, Pre11, Pre12, Pre13, Post1, Post2, Post3, Post4, Post5, Post6, Post7, Post8, Post9, Post10, Post11, Post12, Post13, DateSaved) VALUES
    ('00000010', '710001', 'MILD HEADACHE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'NONE', 'AVF LEFT FOREARM, GOOD THRILL AND BRUIT', '', 61.4, 1.9, 2, '160/90', '150/90', 'STABLE', '', '', '', '', '', '', '', NULL, NULL, NULL, '', '', '', datetime(GETDATE(), 'start of day', '+8 hours', '+5 minutes'));

INSERT INTO HEMODIALYSIS..tbHemoOtherData (HemoNum, IDNum, AccessID, AccessType, DialyzerId, DialyzerStatus, DialyzerCount, RT, DI, Negative, Correct, Heparin1, Heparin2, LMWH, NSS, NurseID, DoctorID, Bath, DialysateID, BF, Duration, SC, MW, Hct, HctDate, KTV, KTVDate, HepaB, HepaC) VALUES
    ('00000010', '710001', 1, '0', 'DZ03', 1, '4', 1, 0, 1, 1, '2000', '1000', '', '200 ML', '16002', 'D001', 1, '0', '300', '4', 'DONE', '', '31', date(GETDATE(), '-14 days'), '1.2', date(GETDATE(), '-14 days'), 0, 0);

INSERT INTO HEMODIALYSIS..tbHemoMedication (HemoNum, DateGiven, Description, Dosage, Route, EmployeeCode) VALUES
    ('00000010', datetime(GETDATE(), 'start of day', '+8 hours', '+10 minutes'), 'HEPARIN 5000 IU/ML VIAL', '2000 IU', 'IV BOLUS', '16002'),
    ('00000010', datetime(GETDATE(), 'start of day', '+9 hours', '+10 minutes'), 'HEPARIN 5000 IU/ML VIAL', '1000 IU', 'IV', '16002'),
    ('00000010', datetime(GETDATE(), 'start of day', '+9 hours', '+30 minutes'), 'PARACETAMOL 500 MG TAB', '1 TAB', 'PO', '16002');

INSERT INTO HEMODIALYSIS..tbHemoVitalSigns (HemoNum, IDNum, DateTaken, BP, PR, BFR, VP, UFR, UFT, Remarks) VALUES
    ('00000010', '710001', datetime(GETDATE(), 'start of day', '+8 hours', '+0 minutes'), '160/90', '86', '250', '140', '500', '0', 'START OF TREATMENT'),
    ('00000010', '710001', datetime(GETDATE(), 'start of day', '+8 hours', '+30 minutes'), '150/90', '84', '300', '150', '500', '250', ''),
    ('00000010', '710001', datetime(GETDATE(), 'start of day', '+9 hours', '+0 minutes'), '140/90', '82', '300', '150', '500', '500', ''),
    ('00000010', '710001', datetime(GETDATE(), 'start of day', '+9 hours', '+30 minutes'), '140/80', '80', '300', '160', '500', '750', 'HEADACHE; PARACETAMOL GIVEN');

INSERT INTO HEMODIALYSIS..tbHemoPrescription (HemoNum, Prescription, EmployeeCode, DateEntered) VALUES
    ('00000010', 'HD 4 HOURS, BFR 300, UF GOAL 2 KG
HEPARIN 2000 IU LOADING, 1000 IU/HOUR
PARACETAMOL 500 MG PO PRN FOR HEADACHE
CREATININE AND CBC PRE-HD', '16001', datetime(GETDATE(), 'start of day', '+7 hours', '+50 minutes'));

INSERT INTO STATION..tbNurseProfile (Hospnum, IDNum, briefhistory, PEskin, PEheadneck, PEthorax, PEabdomen, PEextremeties, PElympnodes, PEgenitalia, PErectal, PEneurological, PH1, PH2, PH3, PH4, PSH1, PSH2, PSH3, FH1, FH2, FH3, FH4, DateStamp, EmployeeCode) VALUES
    ('100109', '710001', 'Hypertensive nephrosclerosis. On maintenance HD twice weekly for 3 years.', 'DRY, NO RASHES', 'NO NECK VEIN ENGORGEMENT', 'CLEAR BREATH SOUNDS', 'SOFT, NON-TENDER', 'NO EDEMA; AVF LEFT FOREARM', 'NOT PALPABLE', 'DEFERRED', 'DEFERRED', 'GCS 15', '1', '5', '', '', '1', '', '', '1', '', '', '', datetime(GETDATE(), 'start of day', '+8 hours', '+0 minutes'), '16002');

INSERT INTO STATION..tbNurseNotes (IDNum, Transdate, Dayshift, Notes, UserID, DeptCode) VALUES
    ('710001', datetime(GETDATE(), 'start of day', '+7 hours', '+50 minutes'), '7-3', 'Walk-in for maintenance HD. Ambulatory, conscious and coherent. BP 160/90, weight 61.4 kg.', '16002', 'DI'),
    ('710001', datetime(GETDATE(), 'start of day', '+8 hours', '+5 minutes'), '7-3', 'AVF cannulated, good thrill and bruit. HD started at 8:00 AM, BFR 250 then 300.', '16002', 'DI'),
    ('710001', datetime(GETDATE(), 'start of day', '+9 hours', '+35 minutes'), '7-3', 'Complained of mild headache. Paracetamol 500 mg given as ordered. BP 140/80.', '16002', 'DI');

-- Today's requests: the creatinine sent at 7:20 was cancelled (earlier demo rows); one exam of each
-- stage follows it: resulted, processed and awaiting its result, pending.
INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, PatientType, ItemID, Description, Amount, Quantity, SectionID, RequestDate, RevenueID, DoctorID, RequestedBy, Remarks, RequestingDept, Stat, GenericMark, SpecimenID, TransplantID, DialysisID, Status, ProcessDate, ProcessedBy, ResultDate, ResultBy, RequestNum) VALUES
    ('100109', '710001', 'O', 'L011', 'CREATININE', 30000, 1, 'C', datetime(GETDATE(), 'start of day', '+7 hours', '+30 minutes'), 'LB', 'D001', '16002', 'PRE-HD', 'DI', 'N', '0', 'S02', '0', '1', 'R', datetime(GETDATE(), 'start of day', '+7 hours', '+45 minutes'), 'LB-001', datetime(GETDATE(), 'start of day', '+9 hours', '+0 minutes'), 'LB-001', '000000017'),
    ('100109', '710001', 'O', 'L012', 'POTASSIUM', 18000, 1, 'C', datetime(GETDATE(), 'start of day', '+7 hours', '+30 minutes'), 'LB', 'D001', '16002', 'PRE-HD', 'DI', 'N', '0', 'S02', '0', '1', 'R', datetime(GETDATE(), 'start of day', '+7 hours', '+45 minutes'), 'LB-001', datetime(GETDATE(), 'start of day', '+9 hours', '+0 minutes'), 'LB-001', '000000017'),
    ('100109', '710001', 'O', 'X001', 'CHEST PA', 35000, 1, 'G', datetime(GETDATE(), 'start of day', '+7 hours', '+35 minutes'), 'XR', 'D001', '16002', '', 'DI', 'N', '0', NULL, '0', '1', 'X', datetime(GETDATE(), 'start of day', '+8 hours', '+40 minutes'), 'XR-001', NULL, NULL, '000000018'),
    ('100109', '710001', 'O', 'H001', '12-LEAD ECG', 25000, 1, NULL, datetime(GETDATE(), 'start of day', '+9 hours', '+40 minutes'), 'HS', 'D001', '16002', 'HEADACHE DURING HD', 'DI', 'N', '0', NULL, '0', '1', 'P', NULL, NULL, NULL, NULL, '000000019');

-- What he was charged this morning (slip C2003Y), as charge posting writes it for a senior citizen:
-- the session on his bill, the heparin and a bloodline set on the stock card (which bills them),
-- each at its out-patient price less his 20%.
INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, NetAmount, Discount, DiscountType, TransDate, RevenueID, ChargeKind, EntryKind, PatientType, RoomID, RequestingDept, RefNum, ARCode, LocationID, EmployeeCode) VALUES
    ('100109', '710001', 'DI01', 'HEMODIALYSIS SESSION', 1, 450000, 360000, 90000, 'SM', datetime(GETDATE(), 'start of day', '+8 hours', '+15 minutes'), 'DI', 'X', 'D', 'O', 'HEMO/OPD', 'DI', 'C2003Y', '4101-DI', NULL, '16002');

INSERT INTO INVENTORY..tbInvStockCard (ItemID, IDNum, HospNum, RefNum, locationID, RevenueID, Quantity, Amount, TransDate, TransType, UserID, PatientType, RoomID) VALUES
    ('M0003', '710001', '100109', 'C2003Y', '20', 'PH', 1, 28000, datetime(GETDATE(), 'start of day', '+8 hours', '+15 minutes'), 'PH', '16002', 'O', 'HEMO/OPD'),
    ('S0002', '710001', '100109', 'C2003Y', '21', 'CS', 1, 38400, datetime(GETDATE(), 'start of day', '+8 hours', '+15 minutes'), 'CS', '16002', 'O', 'HEMO/OPD');

-- Only the service's discount goes into the slip's summary; the drug's and the supply's are on
-- their bill lines.
INSERT INTO STATION..tbNurseDiscountSummary (HospNum, IDNum, DiscountType, DeptCode, EntryKind, Discount, TransDate, RefNum, EmployeeCode) VALUES
    ('100109', '710001', 'SM', 'DI', 'C', 90000, datetime(GETDATE(), 'start of day', '+8 hours', '+15 minutes'), 'C2003Y', '16002');

UPDATE HEMODIALYSIS..tbHemoChargeSlip SET ChargeSlip = 2004;

-- Results of every department on his visit.
INSERT INTO LABORATORY..tbLabResult (RequestNum, IDNum, HospNum, LabExamID, LabSectionID, Resultdate, Result, ResultText, Reference, MedTech, Pathologist) VALUES
    ('000000017', '710001', '100109', 'L011', 'C', datetime(GETDATE(), 'start of day', '+9 hours', '+0 minutes'), 845, NULL, 'LB-26-00401', 'RMT LIZA CORTEZ', 'D008'),
    ('000000017', '710001', '100109', 'L012', 'C', datetime(GETDATE(), 'start of day', '+9 hours', '+0 minutes'), 5.4, NULL, 'LB-26-00401', 'RMT LIZA CORTEZ', 'D008');

INSERT INTO RADIOLOGY..tbRadioResult (TransNum, RevenueID, IDNum, HospNum, ExamID, Examination, XraySectionID, RoomID, RequestNum, Transdate, ResultDate, RadiologistID, Radiologist2ID, FileNum, Interpretation, Remarks, TranscribedBy, VerifiedBy) VALUES
    ('XR-26-01201', 'XR', '710001', '100109', 'X001', 'CHEST PA', 'G', 'OPD', '000000020', datetime(GETDATE(), 'start of day', '+7 hours', '+20 minutes'), datetime(GETDATE(), 'start of day', '+8 hours', '+30 minutes'), 'D007', NULL, 'F-90120', 'Mild cardiomegaly. Lungs are clear.', '', 'TRANS-01', 'D007'),
    ('US-26-00452', 'US', '710001', '100109', 'U001', 'KIDNEYS AND URINARY BLADDER', NULL, 'OPD', '000000021', datetime(GETDATE(), 'start of day', '+7 hours', '+25 minutes'), datetime(GETDATE(), 'start of day', '+8 hours', '+45 minutes'), 'D007', NULL, 'F-90120', 'Small echogenic kidneys. No hydronephrosis.', '', 'TRANS-02', 'D007'),
    ('CT-26-00131', 'CT', '710001', '100109', 'C001', 'CT SCAN - CRANIAL (PLAIN)', NULL, 'OPD', '000000022', datetime(GETDATE(), 'start of day', '-2 days', '+14 hours', '+0 minutes'), datetime(GETDATE(), 'start of day', '-1 days', '+9 hours', '+0 minutes'), 'D007', NULL, 'F-90120', 'No acute intracranial findings.', '', 'TRANS-01', 'D007');

INSERT INTO CARDIO..tbHrtLogBook (RequestNum, IDNum, HospNum, ExamID, TransDate, ResultDate, FormType, TreadmillType, DoctorID, CardiologistID, Interpretation) VALUES
    ('000000023', '710001', '100109', 'H002', datetime(GETDATE(), 'start of day', '+7 hours', '+20 minutes'), datetime(GETDATE(), 'start of day', '+8 hours', '+50 minutes'), 'A', NULL, 'D001', 'D006', 'Concentric LVH, EF 55%.');

INSERT INTO CLINICAL_AREA..tbDeptResult (TransNum, RevenueID, RefNum, RequestNum, IDNum, HospNum, ExamID, TransDate, ResultDate, DoctorID, Result, InitialEvaluation, Endorsement, Interpretation) VALUES
    ('PT-26-0040', 'PT', 'PT-REF-0040', '000000024', '710001', '100109', 'P002', datetime(GETDATE(), 'start of day', '+7 hours', '+20 minutes'), datetime(GETDATE(), 'start of day', '+7 hours', '+40 minutes'), 'D004', 'Good tolerance to activity', 'Independent ambulation', 'Continue home exercises', NULL),
    ('NU-26-0011', 'NU', NULL, '000000025', '710001', '100109', 'N001', datetime(GETDATE(), 'start of day', '-2 days', '+9 hours', '+0 minutes'), datetime(GETDATE(), 'start of day', '-1 days', '+16 hours', '+0 minutes'), 'D007', NULL, NULL, NULL, 'Diminished function of both kidneys.'),
    ('PA-26-0023', 'PA', NULL, '000000026', '710001', '100109', 'R001', datetime(GETDATE(), 'start of day', '+7 hours', '+20 minutes'), datetime(GETDATE(), 'start of day', '+7 hours', '+40 minutes'), 'D003', NULL, NULL, NULL, 'Normal spirometry.');

INSERT INTO CLINICAL_AREA..tbNeuroRequest (RequestNum, IDNum, ExamID, RequestDate, ChargeSlip, SectionID, FileNumber) VALUES
    ('000000027', '710001', 'E001', datetime(GETDATE(), 'start of day', '+7 hours', '+20 minutes'), 'C2003Y', 'A', 'EEG-26-051');

UPDATE STATION..tbNurseCounter SET LastValue = 27 WHERE CounterName = 'RequestNum';
