-- A bill line without a discount is owed whole: its net amount is its amount. Every line then
-- holds NetAmount = Amount - Discount, the figure the statement of account, the slips and the
-- reports work out for themselves, so the list of posted charges agrees with them to the centavo.

-- A line a send staged for direct charging carries no discount.
DROP TRIGGER STATION..trNurseDepartmentChargingPost;
CREATE TRIGGER STATION..trNurseDepartmentChargingPost AFTER INSERT ON STATION..tbNurse_DepartmentCharging
BEGIN
    INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, NetAmount, TransDate,
        RevenueID, ChargeKind, EntryKind, PatientType, RequestingDept, RefNum, EmployeeCode)
    SELECT l.HospNum, l.IDNum, l.ItemID, l.Description, l.Quantity, NEW.Amount, NEW.Amount, l.RequestDate,
        l.RevenueID, 'X', 'D', l.PatientType, l.RequestingDept, NEW.ChargeSlip, NEW.UserID
    FROM STATION..tbNurseLogBook l WHERE l.LogBookID = NEW.LogBookID;
    UPDATE STATION..tbNurseLogBook SET ChargeSlip = NEW.ChargeSlip WHERE LogBookID = NEW.LogBookID;
END;

-- Lines stored before with no net amount and no discount. A discounted line always holds a
-- discount, and a line given away whole holds its amount as discount, so none of them is touched.
UPDATE BILLING..tbBillCharge SET NetAmount = Amount WHERE NetAmount = 0 AND Discount = 0 AND Amount <> 0;
