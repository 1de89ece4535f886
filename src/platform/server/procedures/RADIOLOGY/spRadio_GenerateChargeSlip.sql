-- params: @RefNum, @UserID
-- A charge slip's lines prepared for printing under the user, in place of the ones this slip had:
-- the user's other slips keep theirs, as another workstation signed on as the same user may be
-- printing one of them at this moment.
-- Only a slip of an admission that a fund company carries is prepared: the other slips print
-- without the fund's figures. The lines are those that stand (a cancelled one left out), drugs
-- and supplies among them as the stock card billed them, each with its discount and what the fund
-- paid of it: the fund's payments for an item of the slip go to its lines in the order they were
-- posted, each line taking at most its net amount, as the fund paid them.
DELETE FROM REPORTS..tbChargeSlip WHERE UserID = @UserID AND RefNum = @RefNum;
WITH lines AS (
    SELECT c.ChargeID, c.RefNum, c.HospNum, c.IDNum, c.RevenueID, c.ItemID, c.Description, c.Quantity, c.Amount,
           c.Discount, c.TransDate,
           IFNULL((SELECT SUM(p.Amount) FROM BILLING..tbPDAFPayment p
                   WHERE p.IDNum = c.IDNum AND p.RefNum = c.RefNum AND p.ItemID = c.ItemID
                     AND p.RevenueID = CASE WHEN c.RevenueID = 'MD' THEN 'MD' ELSE c.RequestingDept END), 0) AS Paid,
           IFNULL(SUM(c.Amount - c.Discount) OVER (PARTITION BY CASE WHEN c.RevenueID = 'MD' THEN 'MD' END, c.ItemID
                                                   ORDER BY c.ChargeID
                                                   ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS EarlierNet
    FROM BILLING..tbBillCharge c
    WHERE c.RefNum = @RefNum AND c.EntryKind = 'D' AND c.Cancelled = 0
      AND EXISTS (SELECT 1 FROM BILLING..tbParsCompany f WHERE f.IDNum = c.IDNum)
)
INSERT INTO REPORTS..tbChargeSlip (UserID, RefNum, HospNum, IDNum, PatientName, RevenueID, ItemID, Description, Quantity,
                                   Amount, Discount, FundPayment, TransDate)
SELECT @UserID, l.RefNum, l.HospNum, l.IDNum,
       (SELECT n.PatientName FROM PATIENT_DATA..vwPatientName n WHERE n.HospNum = l.HospNum LIMIT 1), l.RevenueID,
       l.ItemID, l.Description, l.Quantity, l.Amount, l.Discount,
       MAX(0, MIN(l.Amount - l.Discount, l.Paid - l.EarlierNet)), l.TransDate
FROM lines l
ORDER BY l.ChargeID;
