-- params: @RefNum, @UserID
-- A charge slip's lines prepared for printing under the user: the user's earlier slip goes first.
-- Only a slip of an admission that a fund company carries is prepared: the other slips print
-- without the fund's figures.
DELETE FROM REPORTS..tbChargeSlip WHERE UserID = @UserID;
INSERT INTO REPORTS..tbChargeSlip (UserID, RefNum, HospNum, IDNum, PatientName, RevenueID, ItemID, Description, Quantity,
                                   Amount, TransDate)
SELECT @UserID, c.RefNum, c.HospNum, c.IDNum,
       (SELECT n.PatientName FROM PATIENT_DATA..vwPatientName n WHERE n.HospNum = c.HospNum LIMIT 1), c.RevenueID, c.ItemID,
       c.Description, c.Quantity, c.Amount, c.TransDate
FROM BILLING..tbBillCharge c WHERE c.RefNum = @RefNum AND c.EntryKind = 'D'
  AND EXISTS (SELECT 1 FROM BILLING..tbParsCompany f WHERE f.IDNum = c.IDNum)
UNION ALL
SELECT @UserID, s.RefNum, s.HospNum, s.IDNum,
       (SELECT n.PatientName FROM PATIENT_DATA..vwPatientName n WHERE n.HospNum = s.HospNum LIMIT 1),
       CASE s.RevenueID WHEN 'CS' THEN 'KS' ELSE 'OM' END, s.ItemID,
       IFNULL((SELECT m.ItemName FROM INVENTORY..tbInvMaster m WHERE m.ItemID = s.ItemID), ''), s.Quantity, s.Amount, s.TransDate
FROM INVENTORY..tbInvStockCard s WHERE s.RefNum = @RefNum AND s.Quantity > 0
  AND EXISTS (SELECT 1 FROM BILLING..tbParsCompany f WHERE f.IDNum = s.IDNum);
