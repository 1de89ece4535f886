-- params: @DateFrom, @DateTo
-- What the unit took in over the period: the charges it posted to patients' accounts (cancelled
-- ones left out) and its cash assessments (revoked ones left out). Amounts in centavos.
SELECT date(b.TransDate) AS TransDay,
       b.TransDate,
       COALESCE(b.RefNum, '') AS RefNum,
       'Charge' AS Kind,
       COALESCE((SELECT n.ShortName FROM PATIENT_DATA..vwPatientName n WHERE n.HospNum = b.HospNum AND n.Source = 'M'),
                b.HospNum) AS PatientName,
       b.RevenueID,
       COALESCE(b.Description, b.ItemID) AS Description,
       b.Quantity,
       b.Amount,
       b.Discount,
       b.Amount - b.Discount AS Net
FROM BILLING..tbBillCharge b
WHERE b.RequestingDept = 'DI'
  AND b.EntryKind = 'D'
  AND b.Cancelled = 0
  AND b.TransDate >= TODATETIME(@DateFrom)
  AND b.TransDate < datetime(TODATETIME(@DateTo), '+1 day')
UNION ALL
SELECT date(a.AssessDate),
       a.AssessDate,
       a.RefNum,
       'Cash',
       COALESCE(a.PatientName, a.HospNum),
       a.RevenueID,
       COALESCE(a.Description, a.ItemID),
       a.Quantity,
       a.Amount,
       a.Discount,
       a.Amount - a.Discount
FROM HEMODIALYSIS..tbHemoAssessment a
WHERE a.Status <> 'R'
  AND a.AssessDate >= TODATETIME(@DateFrom)
  AND a.AssessDate < datetime(TODATETIME(@DateTo), '+1 day')
ORDER BY 2, 3;
