-- params: @DateFrom, @DateTo, @PatientType
-- The unit's charges to in-patients ("I") or out-patients ("O") in the period, by patient;
-- cancelled ones left out. Amounts in centavos.
SELECT b.HospNum || '  '
           || COALESCE((SELECT n.PatientName FROM PATIENT_DATA..vwPatientName n WHERE n.HospNum = b.HospNum AND n.Source = 'M'), '') ||
           '  (Adm. ' || b.IDNum || ')' AS Patient,
       b.TransDate,
       COALESCE(b.RefNum, '') AS RefNum,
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
  AND COALESCE(b.PatientType, '') = @PatientType
  AND b.TransDate >= TODATETIME(@DateFrom)
  AND b.TransDate < datetime(TODATETIME(@DateTo), '+1 day')
ORDER BY Patient, b.TransDate;
