-- Demo activity: past treatment sheets, medications and vital signs, nurses' notes and profile,
-- requests sent to the departments, posted charges and cash assessments, and results.

INSERT INTO HEMODIALYSIS..tbHemoTreatment (HemoNum, IDNum, Pre1, Pre2, Pre3, Pre4, Pre5, Pre6, Pre7, Pre8, Pre9, Pre10, Pre11, Pre12, Pre13, Post1, Post2, Post3, Post4, Post5, Post6, Post7, Post8, Post9, Post10, Post11, Post12, Post13, DateSaved) VALUES
    ('00000004', '512004', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'GRADE 1 BIPEDAL', 'IJ CATHETER RIGHT', '', 52.5, 2.5, 2.5, '160/100', '140/90', 'STABLE', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'NONE', 'NO BLEEDING AT SITE', '', 50.2, 2.3, 2.3, '130/80', '120/80', 'STABLE', datetime(GETDATE(), 'start of day', '-8 days', '+12 hours', '+30 minutes')),
    ('00000006', '512006', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'NONE', 'AVF LEFT FOREARM, GOOD THRILL', '', 56.0, 3, 3, '150/90', '140/90', 'STABLE', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'NONE', 'NO BLEEDING AT SITE', '', 53.2, 2.8, 2.8, '130/80', '120/80', 'STABLE', datetime(GETDATE(), 'start of day', '-10 days', '+12 hours', '+30 minutes')),
    ('00000009', '710014', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'NONE', 'AVF LEFT FOREARM, GOOD THRILL', '', 59.5, 1.8, 1.8, '160/100', '140/90', 'STABLE', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'NONE', 'NO BLEEDING AT SITE', '', 57.9, 1.6, 1.6, '130/80', '120/80', 'STABLE', datetime(GETDATE(), 'start of day', '-2 days', '+12 hours', '+30 minutes')),
    ('00000013', '710004', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'GRADE 1 BIPEDAL', 'AVF LEFT FOREARM, GOOD THRILL', '', 63.0, 2.2, 2.2, '150/90', '140/90', 'STABLE', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'NONE', 'NO BLEEDING AT SITE', '', 61.0, 2.0, 2.0, '130/80', '120/80', 'STABLE', datetime(GETDATE(), 'start of day', '-2 days', '+12 hours', '+30 minutes')),
    ('00000016', '710007', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'NONE', 'IJ CATHETER RIGHT', '', 66.5, 3.4, 3.4, '160/100', '140/90', 'STABLE', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'NONE', 'NO BLEEDING AT SITE', '', 63.3, 3.2, 3.2, '130/80', '120/80', 'STABLE', datetime(GETDATE(), 'start of day', '-3 days', '+12 hours', '+30 minutes')),
    ('00000018', '710009', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'NONE', 'AVF LEFT FOREARM, GOOD THRILL', '', 70.0, 2, 2, '150/90', '140/90', 'STABLE', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'NONE', 'NO BLEEDING AT SITE', '', 68.2, 1.8, 1.8, '130/80', '120/80', 'STABLE', datetime(GETDATE(), 'start of day', '-7 days', '+12 hours', '+30 minutes')),
    ('00000020', '00000001B', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'GRADE 1 BIPEDAL', 'AVF LEFT FOREARM, GOOD THRILL', '', 73.5, 2.8, 2.8, '160/100', '140/90', 'STABLE', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'NONE', 'NO BLEEDING AT SITE', '', 70.9, 2.6, 2.6, '130/80', '120/80', 'STABLE', datetime(GETDATE(), 'start of day', '-14 days', '+12 hours', '+30 minutes')),
    ('00000021', '00000002B', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'NONE', 'AVF LEFT FOREARM, GOOD THRILL', '', 77.0, 1.5, 1.5, '150/90', '140/90', 'STABLE', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'NONE', 'NO BLEEDING AT SITE', '', 75.7, 1.3, 1.3, '130/80', '120/80', 'STABLE', datetime(GETDATE(), 'start of day', '-7 days', '+12 hours', '+30 minutes')),
    ('00000023', '00000004B', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'NONE', 'IJ CATHETER RIGHT', '', 80.5, 2.6, 2.6, '160/100', '140/90', 'STABLE', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'NONE', 'NO BLEEDING AT SITE', '', 78.1, 2.4, 2.4, '130/80', '120/80', 'STABLE', datetime(GETDATE(), 'start of day', '-3 days', '+12 hours', '+30 minutes')),
    ('00000027', '00000008B', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'GRADE 1 BIPEDAL', 'AVF LEFT FOREARM, GOOD THRILL', '', 84.0, 3.1, 3.1, '150/90', '140/90', 'STABLE', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'NONE', 'NO BLEEDING AT SITE', '', 81.1, 2.9, 2.9, '130/80', '120/80', 'STABLE', datetime(GETDATE(), 'start of day', '-6 days', '+12 hours', '+30 minutes')),
    ('00000031', '512012', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'NONE', 'AVF LEFT FOREARM, GOOD THRILL', '', 87.5, 2.4, 2.4, '160/100', '140/90', 'STABLE', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'NONE', 'NO BLEEDING AT SITE', '', 85.3, 2.2, 2.2, '130/80', '120/80', 'STABLE', datetime(GETDATE(), 'start of day', '-58 days', '+12 hours', '+30 minutes')),
    ('00000032', '512013', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'NONE', 'AVF LEFT FOREARM, GOOD THRILL', '', 91.0, 1.9, 1.9, '150/90', '140/90', 'STABLE', 'NONE', 'CONSCIOUS, COHERENT', 'REGULAR RATE AND RHYTHM', 'CLEAR BREATH SOUNDS', 'NONE', 'NO BLEEDING AT SITE', '', 89.3, 1.7, 1.7, '130/80', '120/80', 'STABLE', datetime(GETDATE(), 'start of day', '-28 days', '+12 hours', '+30 minutes'));

INSERT INTO HEMODIALYSIS..tbHemoOtherData (HemoNum, IDNum, AccessID, AccessType, DialyzerId, DialyzerStatus, DialyzerCount, RT, DI, Negative, Correct, Heparin1, Heparin2, LMWH, NSS, NurseID, DoctorID, Bath, DialysateID, BF, Duration, SC, MW, Hct, HctDate, KTV, KTVDate, HepaB, HepaC) VALUES
    ('00000004', '512004', 0, '0', 'DZ01', 0, '', 1, 0, 1, 1, '2000 IU', '1000 IU', '', '200 ML', '16001', 'D002', 1, '0', '300', '4', '', '', '32', date(GETDATE(), '-11 days'), '1.3', date(GETDATE(), '-11 days'), 0, 0),
    ('00000006', '512006', 1, '1', 'DZ02', 1, '2', 1, 0, 1, 1, '2000 IU', '1000 IU', '', '200 ML', '16002', 'D001', 1, '1', '300', '4', '', '', '32', date(GETDATE(), '-13 days'), '1.3', date(GETDATE(), '-13 days'), 0, 0),
    ('00000009', '710014', 0, '2', 'DZ03', 1, '3', 1, 0, 1, 1, '2000 IU', '1000 IU', '', '200 ML', '16003', 'D002', 1, '2', '300', '4', '', '', '32', date(GETDATE(), '-5 days'), '1.3', date(GETDATE(), '-5 days'), 0, 0),
    ('00000013', '710004', 1, '3', 'DZ04', 0, '', 1, 0, 1, 1, '2000 IU', '1000 IU', '', '200 ML', '16004', 'D001', 1, '3', '300', '4', '', '', '32', date(GETDATE(), '-5 days'), '1.3', date(GETDATE(), '-5 days'), 0, 0),
    ('00000016', '710007', 0, '4', 'DZ05', 1, '5', 1, 0, 1, 1, '2000 IU', '1000 IU', '', '200 ML', '16005', 'D002', 1, '4', '300', '4', '', '', '32', date(GETDATE(), '-6 days'), '1.3', date(GETDATE(), '-6 days'), 0, 0),
    ('00000018', '710009', 1, '5', 'DZ01', 1, '6', 1, 0, 1, 1, '2000 IU', '1000 IU', '', '200 ML', '16001', 'D001', 1, '0', '300', '4', '', '', '32', date(GETDATE(), '-10 days'), '1.3', date(GETDATE(), '-10 days'), 0, 0),
    ('00000020', '00000001B', 0, '0', 'DZ02', 0, '', 1, 0, 1, 1, '2000 IU', '1000 IU', '', '200 ML', '16002', 'D002', 1, '1', '300', '4', '', '', '32', date(GETDATE(), '-17 days'), '1.3', date(GETDATE(), '-17 days'), 0, 0),
    ('00000021', '00000002B', 1, '1', 'DZ03', 1, '1', 1, 0, 1, 1, '2000 IU', '1000 IU', '', '200 ML', '16003', 'D001', 1, '2', '300', '4', '', '', '32', date(GETDATE(), '-10 days'), '1.3', date(GETDATE(), '-10 days'), 0, 0),
    ('00000023', '00000004B', 0, '2', 'DZ04', 1, '2', 1, 0, 1, 1, '2000 IU', '1000 IU', '', '200 ML', '16004', 'D002', 1, '3', '300', '4', '', '', '32', date(GETDATE(), '-6 days'), '1.3', date(GETDATE(), '-6 days'), 0, 0),
    ('00000027', '00000008B', 1, '3', 'DZ05', 0, '', 1, 0, 1, 1, '2000 IU', '1000 IU', '', '200 ML', '16005', 'D001', 1, '4', '300', '4', '', '', '32', date(GETDATE(), '-9 days'), '1.3', date(GETDATE(), '-9 days'), 0, 0),
    ('00000031', '512012', 0, '4', 'DZ01', 1, '4', 1, 0, 1, 1, '2000 IU', '1000 IU', '', '200 ML', '16001', 'D002', 1, '0', '300', '4', '', '', '32', date(GETDATE(), '-61 days'), '1.3', date(GETDATE(), '-61 days'), 0, 0),
    ('00000032', '512013', 1, '5', 'DZ02', 1, '5', 1, 0, 1, 1, '2000 IU', '1000 IU', '', '200 ML', '16002', 'D001', 1, '1', '300', '4', '', '', '32', date(GETDATE(), '-31 days'), '1.3', date(GETDATE(), '-31 days'), 0, 0);

INSERT INTO HEMODIALYSIS..tbHemoMedication (HemoNum, DateGiven, Description, Dosage, Route, EmployeeCode) VALUES
    ('00000004', datetime(GETDATE(), 'start of day', '-8 days', '+9 hours', '+10 minutes'), 'HEPARIN 5000 IU/ML VIAL', '2000 IU', 'IV BOLUS', '16001'),
    ('00000004', datetime(GETDATE(), 'start of day', '-8 days', '+11 hours', '+0 minutes'), 'EPREX 4000 IU/0.4 ML PFS', '4000 IU', 'SC', '16002'),
    ('00000006', datetime(GETDATE(), 'start of day', '-10 days', '+9 hours', '+10 minutes'), 'HEPARIN 5000 IU/ML VIAL', '2000 IU', 'IV BOLUS', '16001'),
    ('00000009', datetime(GETDATE(), 'start of day', '-2 days', '+9 hours', '+10 minutes'), 'HEPARIN 5000 IU/ML VIAL', '2000 IU', 'IV BOLUS', '16001'),
    ('00000009', datetime(GETDATE(), 'start of day', '-2 days', '+11 hours', '+0 minutes'), 'EPREX 4000 IU/0.4 ML PFS', '4000 IU', 'SC', '16002'),
    ('00000013', datetime(GETDATE(), 'start of day', '-2 days', '+9 hours', '+10 minutes'), 'HEPARIN 5000 IU/ML VIAL', '2000 IU', 'IV BOLUS', '16001'),
    ('00000016', datetime(GETDATE(), 'start of day', '-3 days', '+9 hours', '+10 minutes'), 'HEPARIN 5000 IU/ML VIAL', '2000 IU', 'IV BOLUS', '16001'),
    ('00000016', datetime(GETDATE(), 'start of day', '-3 days', '+11 hours', '+0 minutes'), 'EPREX 4000 IU/0.4 ML PFS', '4000 IU', 'SC', '16002'),
    ('00000018', datetime(GETDATE(), 'start of day', '-7 days', '+9 hours', '+10 minutes'), 'HEPARIN 5000 IU/ML VIAL', '2000 IU', 'IV BOLUS', '16001'),
    ('00000020', datetime(GETDATE(), 'start of day', '-14 days', '+9 hours', '+10 minutes'), 'HEPARIN 5000 IU/ML VIAL', '2000 IU', 'IV BOLUS', '16001'),
    ('00000020', datetime(GETDATE(), 'start of day', '-14 days', '+11 hours', '+0 minutes'), 'EPREX 4000 IU/0.4 ML PFS', '4000 IU', 'SC', '16002'),
    ('00000021', datetime(GETDATE(), 'start of day', '-7 days', '+9 hours', '+10 minutes'), 'HEPARIN 5000 IU/ML VIAL', '2000 IU', 'IV BOLUS', '16001'),
    ('00000023', datetime(GETDATE(), 'start of day', '-3 days', '+9 hours', '+10 minutes'), 'HEPARIN 5000 IU/ML VIAL', '2000 IU', 'IV BOLUS', '16001'),
    ('00000023', datetime(GETDATE(), 'start of day', '-3 days', '+11 hours', '+0 minutes'), 'EPREX 4000 IU/0.4 ML PFS', '4000 IU', 'SC', '16002'),
    ('00000027', datetime(GETDATE(), 'start of day', '-6 days', '+9 hours', '+10 minutes'), 'HEPARIN 5000 IU/ML VIAL', '2000 IU', 'IV BOLUS', '16001'),
    ('00000031', datetime(GETDATE(), 'start of day', '-58 days', '+9 hours', '+10 minutes'), 'HEPARIN 5000 IU/ML VIAL', '2000 IU', 'IV BOLUS', '16001'),
    ('00000031', datetime(GETDATE(), 'start of day', '-58 days', '+11 hours', '+0 minutes'), 'EPREX 4000 IU/0.4 ML PFS', '4000 IU', 'SC', '16002'),
    ('00000032', datetime(GETDATE(), 'start of day', '-28 days', '+9 hours', '+10 minutes'), 'HEPARIN 5000 IU/ML VIAL', '2000 IU', 'IV BOLUS', '16001');

INSERT INTO HEMODIALYSIS..tbHemoVitalSigns (HemoNum, IDNum, DateTaken, BP, PR, BFR, VP, UFR, UFT, Remarks) VALUES
    ('00000004', '512004', datetime(GETDATE(), 'start of day', '-8 days', '+8 hours', '+0 minutes'), '150/90', '88', '300', '150', '500', '0', ''),
    ('00000004', '512004', datetime(GETDATE(), 'start of day', '-8 days', '+9 hours', '+15 minutes'), '140/90', '84', '300', '150', '500', '500', ''),
    ('00000004', '512004', datetime(GETDATE(), 'start of day', '-8 days', '+10 hours', '+15 minutes'), '130/80', '80', '300', '150', '500', '1000', ''),
    ('00000004', '512004', datetime(GETDATE(), 'start of day', '-8 days', '+11 hours', '+15 minutes'), '120/80', '78', '300', '150', '500', '2000', 'END OF TREATMENT'),
    ('00000006', '512006', datetime(GETDATE(), 'start of day', '-10 days', '+8 hours', '+0 minutes'), '150/90', '88', '300', '150', '500', '0', ''),
    ('00000006', '512006', datetime(GETDATE(), 'start of day', '-10 days', '+9 hours', '+15 minutes'), '140/90', '84', '300', '150', '500', '500', ''),
    ('00000006', '512006', datetime(GETDATE(), 'start of day', '-10 days', '+10 hours', '+15 minutes'), '130/80', '80', '300', '150', '500', '1000', ''),
    ('00000006', '512006', datetime(GETDATE(), 'start of day', '-10 days', '+11 hours', '+15 minutes'), '120/80', '78', '300', '150', '500', '2000', 'END OF TREATMENT'),
    ('00000009', '710014', datetime(GETDATE(), 'start of day', '-2 days', '+8 hours', '+0 minutes'), '150/90', '88', '300', '150', '500', '0', ''),
    ('00000009', '710014', datetime(GETDATE(), 'start of day', '-2 days', '+9 hours', '+15 minutes'), '140/90', '84', '300', '150', '500', '500', ''),
    ('00000009', '710014', datetime(GETDATE(), 'start of day', '-2 days', '+10 hours', '+15 minutes'), '130/80', '80', '300', '150', '500', '1000', ''),
    ('00000009', '710014', datetime(GETDATE(), 'start of day', '-2 days', '+11 hours', '+15 minutes'), '120/80', '78', '300', '150', '500', '2000', 'END OF TREATMENT'),
    ('00000013', '710004', datetime(GETDATE(), 'start of day', '-2 days', '+8 hours', '+0 minutes'), '150/90', '88', '300', '150', '500', '0', ''),
    ('00000013', '710004', datetime(GETDATE(), 'start of day', '-2 days', '+9 hours', '+15 minutes'), '140/90', '84', '300', '150', '500', '500', ''),
    ('00000013', '710004', datetime(GETDATE(), 'start of day', '-2 days', '+10 hours', '+15 minutes'), '130/80', '80', '300', '150', '500', '1000', ''),
    ('00000013', '710004', datetime(GETDATE(), 'start of day', '-2 days', '+11 hours', '+15 minutes'), '120/80', '78', '300', '150', '500', '2000', 'END OF TREATMENT'),
    ('00000016', '710007', datetime(GETDATE(), 'start of day', '-3 days', '+8 hours', '+0 minutes'), '150/90', '88', '300', '150', '500', '0', ''),
    ('00000016', '710007', datetime(GETDATE(), 'start of day', '-3 days', '+9 hours', '+15 minutes'), '140/90', '84', '300', '150', '500', '500', ''),
    ('00000016', '710007', datetime(GETDATE(), 'start of day', '-3 days', '+10 hours', '+15 minutes'), '130/80', '80', '300', '150', '500', '1000', ''),
    ('00000016', '710007', datetime(GETDATE(), 'start of day', '-3 days', '+11 hours', '+15 minutes'), '120/80', '78', '300', '150', '500', '2000', 'END OF TREATMENT'),
    ('00000018', '710009', datetime(GETDATE(), 'start of day', '-7 days', '+8 hours', '+0 minutes'), '150/90', '88', '300', '150', '500', '0', ''),
    ('00000018', '710009', datetime(GETDATE(), 'start of day', '-7 days', '+9 hours', '+15 minutes'), '140/90', '84', '300', '150', '500', '500', ''),
    ('00000018', '710009', datetime(GETDATE(), 'start of day', '-7 days', '+10 hours', '+15 minutes'), '130/80', '80', '300', '150', '500', '1000', ''),
    ('00000018', '710009', datetime(GETDATE(), 'start of day', '-7 days', '+11 hours', '+15 minutes'), '120/80', '78', '300', '150', '500', '2000', 'END OF TREATMENT'),
    ('00000020', '00000001B', datetime(GETDATE(), 'start of day', '-14 days', '+8 hours', '+0 minutes'), '150/90', '88', '300', '150', '500', '0', ''),
    ('00000020', '00000001B', datetime(GETDATE(), 'start of day', '-14 days', '+9 hours', '+15 minutes'), '140/90', '84', '300', '150', '500', '500', ''),
    ('00000020', '00000001B', datetime(GETDATE(), 'start of day', '-14 days', '+10 hours', '+15 minutes'), '130/80', '80', '300', '150', '500', '1000', ''),
    ('00000020', '00000001B', datetime(GETDATE(), 'start of day', '-14 days', '+11 hours', '+15 minutes'), '120/80', '78', '300', '150', '500', '2000', 'END OF TREATMENT'),
    ('00000021', '00000002B', datetime(GETDATE(), 'start of day', '-7 days', '+8 hours', '+0 minutes'), '150/90', '88', '300', '150', '500', '0', ''),
    ('00000021', '00000002B', datetime(GETDATE(), 'start of day', '-7 days', '+9 hours', '+15 minutes'), '140/90', '84', '300', '150', '500', '500', ''),
    ('00000021', '00000002B', datetime(GETDATE(), 'start of day', '-7 days', '+10 hours', '+15 minutes'), '130/80', '80', '300', '150', '500', '1000', ''),
    ('00000021', '00000002B', datetime(GETDATE(), 'start of day', '-7 days', '+11 hours', '+15 minutes'), '120/80', '78', '300', '150', '500', '2000', 'END OF TREATMENT'),
    ('00000023', '00000004B', datetime(GETDATE(), 'start of day', '-3 days', '+8 hours', '+0 minutes'), '150/90', '88', '300', '150', '500', '0', ''),
    ('00000023', '00000004B', datetime(GETDATE(), 'start of day', '-3 days', '+9 hours', '+15 minutes'), '140/90', '84', '300', '150', '500', '500', ''),
    ('00000023', '00000004B', datetime(GETDATE(), 'start of day', '-3 days', '+10 hours', '+15 minutes'), '130/80', '80', '300', '150', '500', '1000', ''),
    ('00000023', '00000004B', datetime(GETDATE(), 'start of day', '-3 days', '+11 hours', '+15 minutes'), '120/80', '78', '300', '150', '500', '2000', 'END OF TREATMENT'),
    ('00000027', '00000008B', datetime(GETDATE(), 'start of day', '-6 days', '+8 hours', '+0 minutes'), '150/90', '88', '300', '150', '500', '0', ''),
    ('00000027', '00000008B', datetime(GETDATE(), 'start of day', '-6 days', '+9 hours', '+15 minutes'), '140/90', '84', '300', '150', '500', '500', ''),
    ('00000027', '00000008B', datetime(GETDATE(), 'start of day', '-6 days', '+10 hours', '+15 minutes'), '130/80', '80', '300', '150', '500', '1000', ''),
    ('00000027', '00000008B', datetime(GETDATE(), 'start of day', '-6 days', '+11 hours', '+15 minutes'), '120/80', '78', '300', '150', '500', '2000', 'END OF TREATMENT'),
    ('00000031', '512012', datetime(GETDATE(), 'start of day', '-58 days', '+8 hours', '+0 minutes'), '150/90', '88', '300', '150', '500', '0', ''),
    ('00000031', '512012', datetime(GETDATE(), 'start of day', '-58 days', '+9 hours', '+15 minutes'), '140/90', '84', '300', '150', '500', '500', ''),
    ('00000031', '512012', datetime(GETDATE(), 'start of day', '-58 days', '+10 hours', '+15 minutes'), '130/80', '80', '300', '150', '500', '1000', ''),
    ('00000031', '512012', datetime(GETDATE(), 'start of day', '-58 days', '+11 hours', '+15 minutes'), '120/80', '78', '300', '150', '500', '2000', 'END OF TREATMENT'),
    ('00000032', '512013', datetime(GETDATE(), 'start of day', '-28 days', '+8 hours', '+0 minutes'), '150/90', '88', '300', '150', '500', '0', ''),
    ('00000032', '512013', datetime(GETDATE(), 'start of day', '-28 days', '+9 hours', '+15 minutes'), '140/90', '84', '300', '150', '500', '500', ''),
    ('00000032', '512013', datetime(GETDATE(), 'start of day', '-28 days', '+10 hours', '+15 minutes'), '130/80', '80', '300', '150', '500', '1000', ''),
    ('00000032', '512013', datetime(GETDATE(), 'start of day', '-28 days', '+11 hours', '+15 minutes'), '120/80', '78', '300', '150', '500', '2000', 'END OF TREATMENT');

INSERT INTO HEMODIALYSIS..tbHemoPrescription (HemoNum, Prescription, EmployeeCode, DateEntered) VALUES
    ('00000004', 'HD 4 HOURS, BFR 300, UF GOAL 2.5 KG
HEPARIN 2000 IU LOADING, 1000 IU/HOUR
EPO 4000 IU SC POST HD', '16002', datetime(GETDATE(), 'start of day', '-8 days', '+8 hours', '+40 minutes')),
    ('00000006', 'HD 4 HOURS, BFR 300, UF GOAL 3 KG
HEPARIN 2000 IU LOADING, 1000 IU/HOUR
EPO 4000 IU SC POST HD', '16001', datetime(GETDATE(), 'start of day', '-10 days', '+8 hours', '+40 minutes')),
    ('00000009', 'HD 4 HOURS, BFR 300, UF GOAL 1.8 KG
HEPARIN 2000 IU LOADING, 1000 IU/HOUR
EPO 4000 IU SC POST HD', '16002', datetime(GETDATE(), 'start of day', '-2 days', '+8 hours', '+40 minutes')),
    ('00000013', 'HD 4 HOURS, BFR 300, UF GOAL 2.2 KG
HEPARIN 2000 IU LOADING, 1000 IU/HOUR
EPO 4000 IU SC POST HD', '16001', datetime(GETDATE(), 'start of day', '-2 days', '+8 hours', '+40 minutes')),
    ('00000016', 'HD 4 HOURS, BFR 300, UF GOAL 3.4 KG
HEPARIN 2000 IU LOADING, 1000 IU/HOUR
EPO 4000 IU SC POST HD', '16002', datetime(GETDATE(), 'start of day', '-3 days', '+8 hours', '+40 minutes')),
    ('00000018', 'HD 4 HOURS, BFR 300, UF GOAL 2 KG
HEPARIN 2000 IU LOADING, 1000 IU/HOUR
EPO 4000 IU SC POST HD', '16001', datetime(GETDATE(), 'start of day', '-7 days', '+8 hours', '+40 minutes')),
    ('00000020', 'HD 4 HOURS, BFR 300, UF GOAL 2.8 KG
HEPARIN 2000 IU LOADING, 1000 IU/HOUR
EPO 4000 IU SC POST HD', '16002', datetime(GETDATE(), 'start of day', '-14 days', '+8 hours', '+40 minutes')),
    ('00000021', 'HD 4 HOURS, BFR 300, UF GOAL 1.5 KG
HEPARIN 2000 IU LOADING, 1000 IU/HOUR
EPO 4000 IU SC POST HD', '16001', datetime(GETDATE(), 'start of day', '-7 days', '+8 hours', '+40 minutes')),
    ('00000023', 'HD 4 HOURS, BFR 300, UF GOAL 2.6 KG
HEPARIN 2000 IU LOADING, 1000 IU/HOUR
EPO 4000 IU SC POST HD', '16002', datetime(GETDATE(), 'start of day', '-3 days', '+8 hours', '+40 minutes')),
    ('00000027', 'HD 4 HOURS, BFR 300, UF GOAL 3.1 KG
HEPARIN 2000 IU LOADING, 1000 IU/HOUR
EPO 4000 IU SC POST HD', '16001', datetime(GETDATE(), 'start of day', '-6 days', '+8 hours', '+40 minutes')),
    ('00000031', 'HD 4 HOURS, BFR 300, UF GOAL 2.4 KG
HEPARIN 2000 IU LOADING, 1000 IU/HOUR
EPO 4000 IU SC POST HD', '16002', datetime(GETDATE(), 'start of day', '-58 days', '+8 hours', '+40 minutes')),
    ('00000032', 'HD 4 HOURS, BFR 300, UF GOAL 1.9 KG
HEPARIN 2000 IU LOADING, 1000 IU/HOUR
EPO 4000 IU SC POST HD', '16001', datetime(GETDATE(), 'start of day', '-28 days', '+8 hours', '+40 minutes'));

INSERT INTO STATION..tbNurseProfile (Hospnum, IDNum, briefhistory, PEskin, PEheadneck, PEthorax, PEabdomen, PEextremeties, PElympnodes, PEgenitalia, PErectal, PEneurological, PH1, PH2, PH3, PH4, PSH1, PSH2, PSH3, FH1, FH2, FH3, FH4, DateStamp, EmployeeCode) VALUES
    ('100101', '512001', 'Known hypertensive for 15 years, diabetic for 10 years.
On maintenance HD twice weekly since last year.', 'PALE, DRY', 'NO NECK VEIN ENGORGEMENT', 'SYMMETRICAL CHEST EXPANSION', 'SOFT, NON-TENDER', 'GRADE 1 EDEMA', 'NOT PALPABLE', 'NORMAL', 'DEFERRED', 'GCS 15', '1', '2', '5', '', '1', '', '', '1', '2', '', '', datetime(GETDATE(), 'start of day', '-5 days', '+9 hours', '+40 minutes'), '16001'),
    ('100104', '512004', 'Vomiting and body weakness for 3 days.', 'PALE', 'UNREMARKABLE', 'CLEAR', 'SOFT', 'NO EDEMA', 'NOT PALPABLE', 'NORMAL', 'DEFERRED', 'AWAKE, DROWSY', '1', '', '', '', '', '', '', '3', '', '', '', datetime(GETDATE(), 'start of day', '-8 days', '+10 hours', '+5 minutes'), '16002');

INSERT INTO STATION..tbNurseNotes (IDNum, Transdate, Dayshift, Notes, UserID, DeptCode) VALUES
    ('512001', datetime(GETDATE(), 'start of day', '-5 days', '+9 hours', '+30 minutes'), '7-3', 'Received patient on wheelchair, conscious and coherent. BP 150/90.', '16001', 'DI'),
    ('512001', datetime(GETDATE(), 'start of day', '-5 days', '+13 hours', '+5 minutes'), '7-3', 'Hemodialysis ended uneventfully. UF achieved 2.3 kg. Sent back to PW-201.', '16001', 'DI'),
    ('512004', datetime(GETDATE(), 'start of day', '-8 days', '+8 hours', '+50 minutes'), '7-3', 'Patient received drowsy but arousable. IJ catheter intact.', '16002', 'DI'),
    ('710014', datetime(GETDATE(), 'start of day', '-2 days', '+7 hours', '+30 minutes'), '7-3', 'Walk-in out-patient for maintenance HD. No complaints.', '16002', 'DI'),
    ('00000001B', datetime(GETDATE(), 'start of day', '-14 days', '+7 hours', '+45 minutes'), '7-3', 'Cash patient for HD; assessment paid at the cashier.', '16003', 'DI');

INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, PatientType, ItemID, Description, Amount, Quantity, SectionID, RequestDate, RevenueID, DoctorID, RequestedBy, Remarks, Stat, SpecimenID, TransplantID, DialysisID, Status, ProcessDate, ResultDate, RequestNum) VALUES
    ('100101', '512001', 'I', 'L001', 'COMPLETE BLOOD COUNT', 20000, 1, 'H', datetime(GETDATE(), 'start of day', '+8 hours', '+5 minutes'), 'LB', 'D001', '16001', '', 'N', 'S01', '0', '1', 'P', NULL, NULL, '000000001'),
    ('100101', '512001', 'I', 'L012', 'POTASSIUM', 18000, 1, 'C', datetime(GETDATE(), 'start of day', '+8 hours', '+5 minutes'), 'LB', 'D001', '16001', '', 'Y', 'S02', '0', '1', 'P', NULL, NULL, '000000001'),
    ('100102', '512002', 'I', 'X001', 'CHEST PA', 35000, 1, 'G', datetime(GETDATE(), 'start of day', '+7 hours', '+40 minutes'), 'XR', 'D002', '16002', '', 'N', NULL, '0', '1', 'X', datetime(GETDATE(), 'start of day', '+10 hours', '+20 minutes'), NULL, '000000002'),
    ('100104', '512004', 'I', 'L050', 'RENAL FUNCTION PROFILE', 65000, 1, 'C', datetime(GETDATE(), 'start of day', '-8 days', '+8 hours', '+30 minutes'), 'LB', 'D003', '16002', '', 'N', 'S02', '0', '1', 'R', datetime(GETDATE(), 'start of day', '-8 days', '+9 hours', '+0 minutes'), datetime(GETDATE(), 'start of day', '-8 days', '+13 hours', '+0 minutes'), '000000003'),
    ('100104', '512004', 'I', 'U001', 'KIDNEYS AND URINARY BLADDER', 90000, 1, NULL, datetime(GETDATE(), 'start of day', '-7 days', '+9 hours', '+0 minutes'), 'US', 'D003', '16002', '', 'N', NULL, '0', '1', 'X', datetime(GETDATE(), 'start of day', '-7 days', '+14 hours', '+0 minutes'), NULL, '000000004'),
    ('100106', '512006', 'I', 'H001', '12-LEAD ECG', 25000, 1, NULL, datetime(GETDATE(), 'start of day', '-9 days', '+10 hours', '+0 minutes'), 'HS', 'D006', '16001', '', 'N', NULL, '0', '1', 'R', datetime(GETDATE(), 'start of day', '-9 days', '+10 hours', '+30 minutes'), datetime(GETDATE(), 'start of day', '-9 days', '+15 hours', '+0 minutes'), '000000005'),
    ('100101', '512001', 'I', 'M0003', 'HEPARIN 5000 IU/ML VIAL', 32000, 2, NULL, datetime(GETDATE(), 'start of day', '+8 hours', '+10 minutes'), 'PH', 'D001', '16001', 'for HD', 'N', NULL, '0', '0', 'P', NULL, NULL, NULL),
    ('100101', '512001', 'I', 'S0002', 'BLOODLINE SET (ADULT)', 45000, 1, NULL, datetime(GETDATE(), 'start of day', '+8 hours', '+10 minutes'), 'CS', 'D001', '16001', '', 'N', NULL, '0', '0', 'P', NULL, NULL, NULL),
    ('100109', '710001', 'O', 'L011', 'CREATININE', 30000, 1, 'C', datetime(GETDATE(), 'start of day', '+7 hours', '+20 minutes'), 'LB', 'D001', '16002', '', 'N', 'S02', '0', '1', 'C', NULL, NULL, '000000006');

UPDATE STATION..tbNurseLogBook SET RequestingDept = 'DI', GenericMark = '0', CancelDate = CASE WHEN Status = 'C' THEN datetime(RequestDate, '+20 minutes') END,
    CancelledBy = CASE WHEN Status = 'C' THEN '16002' END;
UPDATE STATION..tbNurseCounter SET LastValue = 6 WHERE CounterName = 'RequestNum';

-- The unit's charge slips as charge posting writes them: services and doctors' fees on the bill,
-- drugs and supplies on the stock card, which bills them itself. An out-patient's discount ("SM"
-- a senior citizen) takes 20% off a service, a drug and a supply, and leaves a doctor's fee whole.
INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, NetAmount, Discount, DiscountType, TransDate, RevenueID, ChargeKind, EntryKind, PatientType, RoomID, RequestingDept, RefNum, ARCode, LocationID, EmployeeCode) VALUES
    ('100101', '512001', 'DI01', 'HEMODIALYSIS SESSION', 1, 450000, 450000, 0, '', datetime(GETDATE(), 'start of day', '-5 days', '+13 hours', '+10 minutes'), 'DI', 'X', 'D', 'I', 'PW-201', 'DI', 'C1001Y', '4101-DI', NULL, '16001'),
    ('100104', '512004', 'DI02', 'HEMODIALYSIS - REUSE DIALYZER', 1, 260000, 260000, 0, '', datetime(GETDATE(), 'start of day', '-8 days', '+12 hours', '+40 minutes'), 'DI', 'X', 'D', 'I', 'MW-101', 'DI', 'C1002Y', '4101-DI', NULL, '16002'),
    ('100104', '512004', 'DI04', 'DIALYZER REPROCESSING', 1, 35000, 35000, 0, '', datetime(GETDATE(), 'start of day', '-8 days', '+12 hours', '+40 minutes'), 'DI', 'X', 'D', 'I', 'MW-101', 'DI', 'C1002Y', '4101-DI', NULL, '16002'),
    ('100104', '512004', 'DI04', 'DIALYZER REPROCESSING', -1, -35000, -35000, 0, '', datetime(GETDATE(), 'start of day', '-8 days', '+14 hours', '+0 minutes'), 'DI', 'X', 'C', 'I', 'MW-101', 'DI', 'C1002Y', '4101-DIR', NULL, '16002'),
    ('100109', '710014', 'DI01', 'HEMODIALYSIS SESSION', 1, 450000, 360000, 90000, 'SM', datetime(GETDATE(), 'start of day', '-2 days', '+12 hours', '+0 minutes'), 'DI', 'X', 'D', 'O', 'HEMO/OPD', 'DI', 'C1003Y', '4101-DI', NULL, '16002'),
    ('100109', '710014', 'D001', 'VILLANUEVA ,ROMEO', 1, 100000, 100000, 0, 'SM', datetime(GETDATE(), 'start of day', '-2 days', '+12 hours', '+0 minutes'), 'MD', 'X', 'D', 'O', 'HEMO/OPD', 'DI', 'C1003Y', '', NULL, '16002');

UPDATE BILLING..tbBillCharge SET Cancelled = 1, CancelledBy = '16002', CancelDate = datetime(TransDate, '+80 minutes')
    WHERE RefNum = 'C1002Y' AND ItemID = 'DI04' AND EntryKind = 'D';

INSERT INTO INVENTORY..tbInvStockCard (ItemID, IDNum, HospNum, RefNum, locationID, RevenueID, Quantity, Amount, TransDate, TransType, UserID, PatientType, RoomID) VALUES
    ('M0003', '512001', '100101', 'C1001Y', '20', 'PH', 2, 64000, datetime(GETDATE(), 'start of day', '-5 days', '+13 hours', '+10 minutes'), 'PH', '16001', 'I', 'PW-201'),
    ('S0002', '512001', '100101', 'C1001Y', '21', 'CS', 1, 45000, datetime(GETDATE(), 'start of day', '-5 days', '+13 hours', '+10 minutes'), 'CS', '16001', 'I', 'PW-201');

INSERT INTO STATION..tbNurseDiscountSummary (HospNum, IDNum, DiscountType, DeptCode, EntryKind, Discount, TransDate, RefNum, EmployeeCode) VALUES
    ('100109', '710014', 'SM', 'DI', 'C', 90000, datetime(GETDATE(), 'start of day', '-2 days', '+12 hours', '+0 minutes'), 'C1003Y', '16002');

INSERT INTO HEMODIALYSIS..tbHemoAssessment (HospNum, IDNum, PatientName, AssessDate, RevenueID, ItemID, Description, Quantity, Amount, Discount, DiscountType, RefNum, EmployeeCode, Status) VALUES
    ('C0000001', '00000002B', 'PANGANIBAN, LORENZO DAVID', datetime(GETDATE(), 'start of day', '-7 days', '+12 hours', '+15 minutes'), 'DI', 'DI01', 'HEMODIALYSIS SESSION', 1, 260000, 0, '', 'C2001Y', '16003', 'A'),
    ('C0000001', '00000002B', 'PANGANIBAN, LORENZO DAVID', datetime(GETDATE(), 'start of day', '-7 days', '+12 hours', '+15 minutes'), 'KS', 'S0001', 'AV FISTULA NEEDLE G16', 2, 21000, 0, '', 'C2001Y', '16003', 'A'),
    ('C0000001', '00000003B', 'PANGANIBAN, LORENZO DAVID', datetime(GETDATE(), 'start of day', '+11 hours', '+45 minutes'), 'DI', 'DI01', 'HEMODIALYSIS SESSION', 1, 260000, 52000, 'SM', 'C2002Y', '16003', 'A'),
    ('C0000001', '00000003B', 'PANGANIBAN, LORENZO DAVID', datetime(GETDATE(), 'start of day', '+11 hours', '+45 minutes'), 'OM', 'M0001', 'EPREX 4000 IU/0.4 ML PFS', 1, 195000, 39000, 'SM', 'C2002Y', '16003', 'A'),
    ('C0000001', '00000003B', 'PANGANIBAN, LORENZO DAVID', datetime(GETDATE(), 'start of day', '+11 hours', '+45 minutes'), 'KS', 'S0006', 'SYRINGE 5 ML', 2, 1800, 0, '', 'C2002Y', '16003', 'R');

UPDATE HEMODIALYSIS..tbHemoAssessment SET RevokedBy = '16003', RevokedDate = datetime(AssessDate, '+10 minutes') WHERE Status = 'R';
UPDATE HEMODIALYSIS..tbHemoAssessment SET PaidDate = datetime(AssessDate, '+30 minutes') WHERE RefNum = 'C2001Y';

INSERT INTO BILLING..tbcashassessment (RefNum, HospNum, IDNum, ORNum, Amount, PaymentDate) VALUES
    ('C2001Y', 'C0000001', '00000002B', 'OR-0457812', 302000, datetime(GETDATE(), 'start of day', '-7 days', '+12 hours', '+45 minutes'));

-- The next slip continues after the demo's.
UPDATE HEMODIALYSIS..tbHemoChargeSlip SET ChargeSlip = 2003;

-- The out-patients' discount classification, as the social service wrote it: the senior citizens
-- and a patient of the medical social service.
INSERT INTO HEMODIALYSIS..tbHemoPatientDiscount (HospNum, IDNum, MSSClass, DiscountType, DiscountName, DiscountPercent) VALUES
    ('100109', '710014', 'C2', 'SM', 'Senior Citizen', 20),
    ('100109', '710001', 'C2', 'SM', 'Senior Citizen', 20),
    ('100113', '710006', 'C3', 'QF', 'Med.Social Service Discount', 20),
    ('C0000001', '00000003B', 'C2', 'SM', 'Senior Citizen', 20),
    ('C0000005', '00000007B', 'C2', 'SM', 'Senior Citizen', 20);

-- The fund (CDF) patients: an in-patient whose sponsors carry his admission, and an out-patient of
-- the medical social service whose sponsor pays his sessions and his doctor's fees.
INSERT INTO BILLING..tbParsCompany (IDNum, AccountNum) VALUES
    ('512004', 'A00103'),
    ('512001', 'A00101'),
    ('710006', 'A00106');

INSERT INTO BILLING..tbPDAFAllocation (HospNum, IDNum, RevenueID, CompanyID, AccountNum, SeqNum, AllocatedFund, UtilizedFund, DateAllocated) VALUES
    ('100104', '512004', 'DI', 'PCSO', 'A00103', 1, 1500000, 260000, datetime(GETDATE(), 'start of day', '-9 days', '+9 hours', '+0 minutes')),
    ('100104', '512004', 'DI', 'PGNE', 'A00105', 2, 500000, 0, datetime(GETDATE(), 'start of day', '-9 days', '+9 hours', '+0 minutes')),
    ('100112', '710005', 'DI', 'PGNE', 'A00105', 1, 800000, 300000, datetime(GETDATE(), 'start of day', '-20 days', '+9 hours', '+0 minutes')),
    ('100113', '710006', 'DI', 'PCSO', 'A00106', 1, 5000000, 0, datetime(GETDATE(), 'start of day', '-1 days', '+9 hours', '+0 minutes')),
    ('100113', '710006', 'MD', 'PCSO', 'A00106', 2, 300000, 0, datetime(GETDATE(), 'start of day', '-1 days', '+9 hours', '+0 minutes'));

INSERT INTO BILLING..tbPDAFPayment (IDNum, HospNum, AccountNum, CompanyID, Amount, RefNum, DrCr, RevenueID, SeqNum, RequestNum, ItemID, UserID, PaymentDate) VALUES
    ('512004', '100104', 'A00103', 'PCSO', 260000, 'C1002Y', 'D', 'DI', 1, '1', 'DI02', '16002', datetime(GETDATE(), 'start of day', '-8 days', '+12 hours', '+41 minutes'));

INSERT INTO STATION..tbNurseDischargeNotice (IDnum, HospNum, NoticeDate, SentBy) VALUES
    ('512009', '100118', datetime(GETDATE(), 'start of day', '-34 days', '+10 hours', '+0 minutes'), '16005'),
    ('512008', '100108', datetime(GETDATE(), 'start of day', '+6 hours', '+0 minutes'), '16005');

INSERT INTO STATION..tbNurseClearance (IDNum, DeptCode, ClearDate, ClearedBy) VALUES
    ('512008', 'LB', datetime(GETDATE(), 'start of day', '+7 hours', '+0 minutes'), 'LB-001'),
    ('512008', 'XR', NULL, NULL),
    ('512009', 'DI', datetime(GETDATE(), 'start of day', '-34 days', '+11 hours', '+0 minutes'), '16001');

INSERT INTO STATION..tbNurseDiet (IDNum, HospNum, DietID, DatePosted, Remarks, PostedBy, ExtraMeal) VALUES
    ('512001', '100101', '02', datetime(GETDATE(), 'start of day', '-5 days', '+14 hours', '+0 minutes'), 'low potassium', '16001', ''),
    ('512004', '100104', '02', datetime(GETDATE(), 'start of day', '-8 days', '+13 hours', '+0 minutes'), '', '16002', 'Y');

INSERT INTO CLINICAL_AREA..tbClinicRegistration (IDNum, HospNum, ClinicCode, RegisterDate, BillingDate) VALUES
    ('710001', '100109', 'NEPH', datetime(GETDATE(), 'start of day', '+7 hours', '+15 minutes'), NULL),
    ('710006', '100113', 'NEPH', datetime(GETDATE(), 'start of day', '-1 days', '+13 hours', '+20 minutes'), NULL),
    ('710012', '100121', 'IM', datetime(GETDATE(), 'start of day', '+8 hours', '+15 minutes'), NULL);

INSERT INTO CARDIO..tbHrtRegistration (IDNum, HospNum, RegisterDate) VALUES
    ('710008', '100114', datetime(GETDATE(), 'start of day', '+8 hours', '+0 minutes'));

INSERT INTO LABORATORY..tbLabResult (RequestNum, IDNum, HospNum, LabExamID, LabSectionID, Resultdate, Result, ResultText, Reference, MedTech, Pathologist) VALUES
    ('000000003', '512004', '100104', 'L010', 'C', datetime(GETDATE(), 'start of day', '-8 days', '+13 hours', '+0 minutes'), 32.5, NULL, 'LB-26-00311', 'RMT LIZA CORTEZ', 'D008'),
    ('000000003', '512004', '100104', 'L011', 'C', datetime(GETDATE(), 'start of day', '-8 days', '+13 hours', '+0 minutes'), 1120, NULL, 'LB-26-00311', 'RMT LIZA CORTEZ', 'D008'),
    ('000000003', '512004', '100104', 'L012', 'C', datetime(GETDATE(), 'start of day', '-8 days', '+13 hours', '+0 minutes'), 6.1, NULL, 'LB-26-00311', 'RMT LIZA CORTEZ', 'D008'),
    ('000000003', '512004', '100104', 'L013', 'C', datetime(GETDATE(), 'start of day', '-8 days', '+13 hours', '+0 minutes'), 133, NULL, 'LB-26-00311', 'RMT LIZA CORTEZ', 'D008'),
    ('000000007', '512004', '100104', 'L011', 'C', datetime(GETDATE(), 'start of day', '-6 days', '+10 hours', '+0 minutes'), 880, NULL, 'LB-26-00342', 'RMT LIZA CORTEZ', 'D008'),
    ('000000007', '512004', '100104', 'L012', 'C', datetime(GETDATE(), 'start of day', '-6 days', '+10 hours', '+0 minutes'), 5.2, NULL, 'LB-26-00342', 'RMT LIZA CORTEZ', 'D008'),
    ('000000008', '00000002B', 'C0000001', 'L002', 'H', datetime(GETDATE(), 'start of day', '-7 days', '+11 hours', '+0 minutes'), 9.8, NULL, 'LB-26-00350', 'RMT JOSEPH UY', 'D008'),
    ('000000008', '00000002B', 'C0000001', 'L030', 'S', datetime(GETDATE(), 'start of day', '-7 days', '+11 hours', '+0 minutes'), NULL, 'NON-REACTIVE', 'LB-26-00350', 'RMT JOSEPH UY', 'D008');

INSERT INTO RADIOLOGY..tbRadioResult (TransNum, RevenueID, IDNum, HospNum, ExamID, Examination, XraySectionID, RoomID, RequestNum, Transdate, ResultDate, RadiologistID, Radiologist2ID, FileNum, Interpretation, Remarks, TranscribedBy, VerifiedBy) VALUES
    ('XR-26-01021', 'XR', '512004', '100104', 'X001', 'CHEST PA', 'G', 'MW-101', '000000009', datetime(GETDATE(), 'start of day', '-8 days', '+10 hours', '+0 minutes'), datetime(GETDATE(), 'start of day', '-8 days', '+15 hours', '+0 minutes'), 'D007', NULL, 'F-88121', 'Cardiomegaly with pulmonary congestion.
No pleural effusion.', '', 'TRANS-02', 'D007'),
    ('US-26-00411', 'US', '512004', '100104', 'U001', 'KIDNEYS AND URINARY BLADDER', NULL, 'MW-101', '000000004', datetime(GETDATE(), 'start of day', '-7 days', '+14 hours', '+0 minutes'), datetime(GETDATE(), 'start of day', '-7 days', '+16 hours', '+30 minutes'), 'D007', NULL, 'F-88121', 'Bilateral small echogenic kidneys consistent with chronic parenchymal disease.', '', 'TRANS-02', 'D007'),
    ('XR-26-01160', 'XR', '00000003B', 'C0000001', 'X004', 'MAMMOGRAPHY (BILATERAL)', 'Q', 'OPD', '000000010', datetime(GETDATE(), 'start of day', '-1 days', '+9 hours', '+0 minutes'), datetime(GETDATE(), 'start of day', '-1 days', '+15 hours', '+0 minutes'), 'D007', 'D005', 'F-90017', 'No suspicious mass or calcification.', 'BI-RADS 1', 'TRANS-01', 'D007'),
    ('CT-26-00102', 'CT', '512006', '100106', 'C001', 'CT SCAN - CRANIAL (PLAIN)', NULL, 'ICU-01', '000000011', datetime(GETDATE(), 'start of day', '-10 days', '+20 hours', '+0 minutes'), datetime(GETDATE(), 'start of day', '-9 days', '+8 hours', '+0 minutes'), 'D007', NULL, 'F-77310', 'No acute intracranial hemorrhage.', '', 'TRANS-01', 'D007');

INSERT INTO CARDIO..tbHrtLogBook (RequestNum, IDNum, HospNum, ExamID, TransDate, ResultDate, FormType, TreadmillType, DoctorID, CardiologistID, Interpretation) VALUES
    ('000000005', '512006', '100106', 'H001', datetime(GETDATE(), 'start of day', '-9 days', '+10 hours', '+30 minutes'), datetime(GETDATE(), 'start of day', '-9 days', '+15 hours', '+0 minutes'), 'D', NULL, 'D002', 'D006', 'Sinus tachycardia. Left ventricular hypertrophy by voltage criteria.'),
    ('000000012', '00000003B', 'C0000001', 'H002', datetime(GETDATE(), 'start of day', '-1 days', '+10 hours', '+0 minutes'), datetime(GETDATE(), 'start of day', '-1 days', '+14 hours', '+0 minutes'), 'A', NULL, 'D001', 'D006', 'Concentric LVH with preserved ejection fraction (EF 58%).');

INSERT INTO CLINICAL_AREA..tbDeptResult (TransNum, RevenueID, RefNum, RequestNum, IDNum, HospNum, ExamID, TransDate, ResultDate, DoctorID, Result, InitialEvaluation, Endorsement, Interpretation) VALUES
    ('PT-26-0031', 'PT', 'PT-REF-0031', '000000013', '00000003B', 'C0000001', 'P002', datetime(GETDATE(), 'start of day', '-1 days', '+13 hours', '+0 minutes'), datetime(GETDATE(), 'start of day', '-1 days', '+14 hours', '+0 minutes'), 'D004', 'Fair tolerance to activity', 'Generalized weakness, ambulatory with assistance', 'Home exercise program', NULL),
    ('NU-26-0008', 'NU', NULL, '000000014', '512006', '100106', 'N001', datetime(GETDATE(), 'start of day', '-9 days', '+9 hours', '+0 minutes'), datetime(GETDATE(), 'start of day', '-8 days', '+16 hours', '+0 minutes'), 'D007', NULL, NULL, NULL, 'Markedly diminished function of both kidneys.'),
    ('PA-26-0019', 'PA', NULL, '000000015', '512006', '100106', 'R001', datetime(GETDATE(), 'start of day', '-8 days', '+10 hours', '+0 minutes'), datetime(GETDATE(), 'start of day', '-8 days', '+11 hours', '+0 minutes'), 'D003', NULL, NULL, NULL, 'Mild restrictive ventilatory defect.');

INSERT INTO CLINICAL_AREA..tbNeuroRequest (RequestNum, IDNum, ExamID, RequestDate, ChargeSlip, SectionID, FileNumber) VALUES
    ('000000016', '512006', 'E001', datetime(GETDATE(), 'start of day', '-9 days', '+11 hours', '+0 minutes'), 'C1001Y', 'A', 'EEG-26-044');

UPDATE STATION..tbNurseCounter SET LastValue = 16 WHERE CounterName = 'RequestNum';
