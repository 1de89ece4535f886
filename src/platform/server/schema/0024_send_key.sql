-- Every send of a record's orders grid is numbered, and the staging rows it writes carry that
-- number: two workstations signed on with one user code then never clear or charge each other's
-- rows. A send's log-book lines are those its user wrote for its admission from FirstLogBookID on;
-- a send writes them inside one transaction that no other writer can interleave with.
CREATE TABLE STATION..tbNurseSend (
    SendID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID TEXT COLLATE NOCASE NOT NULL,
    IDNum TEXT COLLATE NOCASE NOT NULL,
    FirstLogBookID INTEGER NOT NULL,
    SendDate TEXT NOT NULL
);
CREATE INDEX ixNurseSendUser ON STATION..tbNurseSend (UserID, SendDate);

ALTER TABLE STATION..tbNurse_StatRequest ADD COLUMN SendID INTEGER;
CREATE INDEX ixNurseStatRequestSend ON STATION..tbNurse_StatRequest (SendID);
ALTER TABLE STATION..tbNurse_DepartmentCharging ADD COLUMN SendID INTEGER;
ALTER TABLE STATION..tbNurse_DepartmentCharging ADD COLUMN LogBookID INTEGER;
ALTER TABLE STATION..tbNurse_DepartmentCharging ADD COLUMN ChargeSlip TEXT COLLATE NOCASE;
CREATE INDEX ixNurseDepartmentChargingSend ON STATION..tbNurse_DepartmentCharging (SendID);

-- The log-book lines of each send not charged yet. Only exact while the send's transaction is
-- open: a later send of the same user and admission would add its lines too.
CREATE VIEW STATION..vwNurseSendUncharged AS
SELECT s.SendID, l.LogBookID, l.IDNum, l.RevenueID, l.ItemID, l.Amount, l.Quantity, l.RequestNum, l.RequestedBy
FROM STATION..tbNurseSend s
JOIN STATION..tbNurseLogBook l ON l.LogBookID >= s.FirstLogBookID AND l.RequestedBy = s.UserID AND l.IDNum = s.IDNum
WHERE l.ChargeSlip IS NULL AND l.Status = 'P';

-- A line staged for direct charging is posted to the patient's account on its charge slip at once.
CREATE TRIGGER STATION..trNurseDepartmentChargingPost AFTER INSERT ON STATION..tbNurse_DepartmentCharging
BEGIN
    INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, TransDate,
        RevenueID, ChargeKind, EntryKind, PatientType, RequestingDept, RefNum, EmployeeCode)
    SELECT l.HospNum, l.IDNum, l.ItemID, l.Description, l.Quantity, NEW.Amount, l.RequestDate,
        l.RevenueID, 'X', 'D', l.PatientType, l.RequestingDept, NEW.ChargeSlip, NEW.UserID
    FROM STATION..tbNurseLogBook l WHERE l.LogBookID = NEW.LogBookID;
    UPDATE STATION..tbNurseLogBook SET ChargeSlip = NEW.ChargeSlip WHERE LogBookID = NEW.LogBookID;
END;
