-- The inventory bills what it issues to a patient: a drug or supply put on a patient's stock card
-- under a charge slip becomes a line of the patient's bill (BILLING..tbBillCharge) in the same
-- statement, and its return takes that line back, so the bill, the statement of account and the
-- unit's reports hold every drug and supply exactly once. Conventions as in 0001.

-- The patient's type ("I" in-patient, "O" out-patient) and room the movement was issued for.
ALTER TABLE INVENTORY..tbInvStockCard ADD COLUMN PatientType TEXT COLLATE NOCASE;
ALTER TABLE INVENTORY..tbInvStockCard ADD COLUMN RoomID TEXT COLLATE NOCASE;

-- The stock card movement a bill line stands for; null for every other line.
ALTER TABLE BILLING..tbBillCharge ADD COLUMN StockCardID INTEGER;
CREATE INDEX ixBillChargeStockCard ON BILLING..tbBillCharge (StockCardID);

-- A slip's lines prepared for the fund slip carry their discount and what the fund paid of them.
ALTER TABLE REPORTS..tbChargeSlip ADD COLUMN Discount INTEGER NOT NULL DEFAULT 0;
ALTER TABLE REPORTS..tbChargeSlip ADD COLUMN FundPayment INTEGER NOT NULL DEFAULT 0;

-- An issue is priced at the item's selling price to the patient's type; what the movement's
-- amount leaves of that price is the discount the patient was given (an out-patient's amount is
-- the net one). An issue that names no patient type, or an item without a price, has no discount. The bill line carries the full amount, the discount and the net amount; it is the
-- unit's (requesting department "DI") when the slip is one of the unit's charge slips ("C", its
-- number, "Y").
CREATE TRIGGER INVENTORY..trInvStockCardIssue AFTER INSERT ON INVENTORY..tbInvStockCard
WHEN NEW.Quantity > 0 AND NEW.IDNum IS NOT NULL AND NEW.HospNum IS NOT NULL
BEGIN
    UPDATE INVENTORY..tbInvStockCard
    SET UnitCost = IFNULL((SELECT CASE NEW.PatientType WHEN 'I' THEN m.SellingPriceIn WHEN 'O' THEN m.SellingPriceOut END
                           FROM INVENTORY..tbInvMaster m WHERE m.ItemID = NEW.ItemID), 0)
    WHERE StockCardID = NEW.StockCardID;
    UPDATE INVENTORY..tbInvStockCard
    SET Discount = MAX(0, CAST(ROUND(UnitCost * Quantity) AS INTEGER) - Amount)
    WHERE StockCardID = NEW.StockCardID;
    INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, NetAmount, Discount,
                                       DiscountType, TransDate, RevenueID, ChargeKind, EntryKind, PatientType, RoomID,
                                       RequestingDept, RefNum, ARCode, LocationID, EmployeeCode, StockCardID)
    SELECT s.HospNum, s.IDNum, s.ItemID, IFNULL((SELECT m.ItemName FROM INVENTORY..tbInvMaster m WHERE m.ItemID = s.ItemID),
                                               s.ItemID),
           s.Quantity, s.Amount + s.Discount, s.Amount, s.Discount, '', s.TransDate, d.Dept, 'X', 'D', s.PatientType,
           s.RoomID, CASE WHEN s.RefNum LIKE 'C%Y' THEN 'DI' END, s.RefNum,
           (SELECT a.ARCode FROM STATION..tbARCodes a WHERE a.DeptCode = d.Dept AND a.ModuleCode = 'ERM'
                                                        AND a.EntryKind = '1'),
           s.locationID, s.UserID, s.StockCardID
    FROM INVENTORY..tbInvStockCard s
    CROSS JOIN (SELECT CASE NEW.RevenueID WHEN 'CS' THEN 'KS' ELSE 'OM' END AS Dept) d
    WHERE s.StockCardID = NEW.StockCardID;
END;

-- A return of an issued line takes back the bill line of that issue whole (its full amount,
-- discount and net amount) and marks it cancelled; on the stock card the return is valued as the
-- issue was (its amount and discount negated), whatever amount it came with, so an issue and its
-- return leave nothing of the line. A return of an issue the bill never had (one put on the card
-- before the inventory billed) bills nothing and stays as it came.
CREATE TRIGGER INVENTORY..trInvStockCardReturn AFTER INSERT ON INVENTORY..tbInvStockCard
WHEN NEW.Quantity < 0 AND NEW.IDNum IS NOT NULL
BEGIN
    UPDATE INVENTORY..tbInvStockCard
    SET Amount = -i.Amount, Discount = -i.Discount
    FROM (SELECT s.Amount, s.Discount FROM BILLING..tbBillCharge b
          JOIN INVENTORY..tbInvStockCard s ON s.StockCardID = b.StockCardID
          WHERE b.IDNum = NEW.IDNum AND b.RefNum IS NEW.RefNum AND b.ItemID = NEW.ItemID
            AND b.LocationID IS NEW.locationID AND b.EntryKind = 'D' AND b.Cancelled = 0
          ORDER BY b.ChargeID LIMIT 1) i
    WHERE StockCardID = NEW.StockCardID;
    INSERT INTO BILLING..tbBillCharge (HospNum, IDNum, ItemID, Description, Quantity, Amount, NetAmount, Discount,
                                       DiscountType, TransDate, RevenueID, ChargeKind, EntryKind, PatientType, RoomID,
                                       RequestingDept, RefNum, ARCode, LocationID, EmployeeCode, StockCardID)
    SELECT b.HospNum, b.IDNum, b.ItemID, b.Description, NEW.Quantity, -b.Amount, -b.NetAmount, -b.Discount,
           b.DiscountType, NEW.TransDate, b.RevenueID, b.ChargeKind, 'C', b.PatientType, NEW.RoomID, b.RequestingDept,
           b.RefNum,
           (SELECT a.ARCode FROM STATION..tbARCodes a WHERE a.DeptCode = b.RevenueID AND a.ModuleCode = 'ERM'
                                                        AND a.EntryKind = '2'),
           b.LocationID, NEW.UserID, NEW.StockCardID
    FROM BILLING..tbBillCharge b
    WHERE b.IDNum = NEW.IDNum AND b.RefNum IS NEW.RefNum AND b.ItemID = NEW.ItemID AND b.LocationID IS NEW.locationID
      AND b.StockCardID IS NOT NULL AND b.EntryKind = 'D' AND b.Cancelled = 0
    ORDER BY b.ChargeID LIMIT 1;
    UPDATE BILLING..tbBillCharge SET Cancelled = 1, CancelledBy = NEW.UserID, CancelDate = NEW.TransDate
    WHERE ChargeID = (SELECT b.ChargeID FROM BILLING..tbBillCharge b
                      WHERE b.IDNum = NEW.IDNum AND b.RefNum IS NEW.RefNum AND b.ItemID = NEW.ItemID
                        AND b.LocationID IS NEW.locationID AND b.StockCardID IS NOT NULL AND b.EntryKind = 'D'
                        AND b.Cancelled = 0
                      ORDER BY b.ChargeID LIMIT 1);
END;
