-- The station's requests in every state for two patients on today's list, so that the record
-- window's request lists show processed, pending and resulted requests (and a cancelled one that
-- no list shows): the charge in-patient 512001 (beside its pending requests of this morning) and
-- the cash patient 00000003B.
INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, PatientType, ItemID, Description, Amount, Quantity, SectionID, RequestDate, RevenueID, DoctorID, RequestedBy, Remarks, Stat, SpecimenID, TransplantID, DialysisID, Status, ProcessDate, ProcessedBy, ResultDate, ResultBy, RequestNum) VALUES
    ('100101', '512001', 'I', 'X001', 'CHEST PA', 35000, 1, 'G', datetime(GETDATE(), 'start of day', '-5 days', '+9 hours', '+40 minutes'), 'XR', 'D001', '16001', 'pre-dialysis', 'N', NULL, '0', '1', 'X', datetime(GETDATE(), 'start of day', '-5 days', '+11 hours', '+5 minutes'), '12003', NULL, NULL, '000000017'),
    ('100101', '512001', 'I', 'L011', 'CREATININE', 30000, 1, 'C', datetime(GETDATE(), 'start of day', '-5 days', '+9 hours', '+45 minutes'), 'LB', 'D001', '16001', '', 'N', 'S02', '0', '1', 'R', datetime(GETDATE(), 'start of day', '-5 days', '+10 hours', '+0 minutes'), '05014', datetime(GETDATE(), 'start of day', '-5 days', '+14 hours', '+30 minutes'), '05014', '000000018'),
    ('100101', '512001', 'I', 'L013', 'SODIUM', 30000, 1, 'C', datetime(GETDATE(), 'start of day', '-5 days', '+9 hours', '+45 minutes'), 'LB', 'D001', '16001', '', 'N', 'S02', '0', '1', 'R', datetime(GETDATE(), 'start of day', '-5 days', '+10 hours', '+0 minutes'), '05014', datetime(GETDATE(), 'start of day', '-5 days', '+14 hours', '+30 minutes'), '05014', '000000018'),
    ('100101', '512001', 'I', 'M0001', 'EPREX 4000 IU/0.4 ML PFS', 195000, 1, NULL, datetime(GETDATE(), 'start of day', '-5 days', '+9 hours', '+50 minutes'), 'PH', 'D001', '16001', 'after HD', 'Y', NULL, '0', '0', 'X', datetime(GETDATE(), 'start of day', '-5 days', '+10 hours', '+20 minutes'), '12003', NULL, NULL, NULL),
    ('100101', '512001', 'I', 'L002', 'HEMOGLOBIN / HEMATOCRIT', 20000, 1, 'H', datetime(GETDATE(), 'start of day', '-5 days', '+9 hours', '+45 minutes'), 'LB', 'D001', '16001', 'ordered twice', 'N', 'S01', '0', '1', 'C', NULL, NULL, NULL, NULL, '000000019'),
    ('C0000001', '00000003B', 'O', 'L002', 'HEMOGLOBIN / HEMATOCRIT', 20000, 1, 'H', datetime(GETDATE(), 'start of day', '+7 hours', '+35 minutes'), 'LB', NULL, '16003', '', 'N', 'S01', '0', '1', 'P', NULL, NULL, NULL, NULL, '000000020'),
    ('C0000001', '00000003B', 'O', 'L030', 'HBsAg SCREENING', 45000, 1, 'S', datetime(GETDATE(), 'start of day', '+7 hours', '+35 minutes'), 'LB', NULL, '16003', '', 'N', 'S01', '0', '1', 'X', datetime(GETDATE(), 'start of day', '+8 hours', '+10 minutes'), '05014', NULL, NULL, '000000020'),
    ('C0000001', '00000003B', 'O', 'S0006', 'SYRINGE 5 ML', 900, 2, NULL, datetime(GETDATE(), 'start of day', '+7 hours', '+40 minutes'), 'CS', NULL, '16003', '', 'N', NULL, '0', '0', 'R', datetime(GETDATE(), 'start of day', '+8 hours', '+0 minutes'), '12003', datetime(GETDATE(), 'start of day', '+8 hours', '+30 minutes'), '12003', NULL);

UPDATE STATION..tbNurseLogBook SET RequestingDept = 'DI', GenericMark = '0' WHERE RequestingDept IS NULL;
UPDATE STATION..tbNurseLogBook SET CancelDate = datetime(RequestDate, '+15 minutes'), CancelledBy = '16001', CancelRemarks = ' '
    WHERE Status = 'C' AND CancelDate IS NULL;
UPDATE STATION..tbNurseCounter SET LastValue = 20 WHERE CounterName = 'RequestNum';
