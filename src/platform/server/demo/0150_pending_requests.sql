-- A ward's request for a session three days gone, never taken up: the pending list keeps showing
-- it (to be revoked or printed), and processing it says it has expired.
INSERT INTO HEMODIALYSIS..tbHemoRequest (HospNum, IDNum, RequestDate, DateSent, StationID, RoomID, DoctorID, RequestedBy, AccountKind, PatientType, Remarks, Processed, ProcessedBy, ProcessedDate, Revoked, RevokedDate) VALUES
    ('100102', '512002', datetime(GETDATE(), 'start of day', '-3 days', '+9 hours', '+0 minutes'), datetime(GETDATE(), 'start of day', '-4 days', '+15 hours', '+0 minutes'), 'MW', '', 'D004', '16005', 'Charge', 'I', 'FOR HD, ELEVATED BUN', 0, NULL, NULL, 0, NULL);
