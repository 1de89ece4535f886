-- params: @IDNum, @DeptCode, @ChargeSlip, @Mode
-- Laboratory exams the unit sent for the admission that were charged on a slip. Mode "0": all of
-- them, twelve columns in the order the list shows them; mode "1": those of the one slip, read by
-- name (the last column, CHARGE DATE, is for that mode). Codes are never null.
SELECT l.ItemID AS CODE, l.Description AS DESCRIPTION, l.ChargeSlip AS [CHARGE SLIP],
       MDYTIME(IFNULL(c.TransDate, l.RequestDate)) AS [CHARGE DATE/TIME], IFNULL(l.SectionID, '') AS SECTION,
       IFNULL(l.Stat, '') AS TYPE, IFNULL(l.SpecimenID, '') AS SPECIMEN, IFNULL(l.DialysisID, '') AS DIALYSIS,
       IFNULL(l.TransplantID, '') AS TRANSPLANT, l.RequestNum AS REQUESTNUM, l.RequestedBy AS NURSE,
       COALESCE((SELECT e.Lastname || ', ' || e.Firstname FROM Password..tbPasswordMain e WHERE e.EmployeeID = l.RequestedBy),
                l.RequestedBy) AS CNURSE,
       IFNULL(c.TransDate, l.RequestDate) AS [CHARGE DATE]
FROM STATION..tbNurseLogBook l
LEFT JOIN BILLING..tbBillCharge c ON c.RefNum = l.ChargeSlip AND c.ItemID = l.ItemID AND c.IDNum = l.IDNum
WHERE l.IDNum = @IDNum AND l.RequestingDept = @DeptCode AND l.RevenueID = 'LB' AND l.ChargeSlip IS NOT NULL
  AND l.Status <> 'C' AND (@Mode = '0' OR l.ChargeSlip = @ChargeSlip)
ORDER BY l.LogBookID;
