-- params: @IDNum
-- The admission's pulmonary results, the latest first (CLINICAL_AREA..vwReadingResult).
SELECT * FROM CLINICAL_AREA..vwReadingResult WHERE IDNum = @IDNum AND RevenueID = 'PA'
ORDER BY SortDate DESC, "TRANS. NO.";
