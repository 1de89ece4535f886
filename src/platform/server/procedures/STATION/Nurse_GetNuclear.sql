-- params: @IDNum
-- The admission's nuclear medicine results, the latest first (CLINICAL_AREA..vwReadingResult).
SELECT * FROM CLINICAL_AREA..vwReadingResult WHERE IDNum = @IDNum AND RevenueID = 'NU'
ORDER BY SortDate DESC, "TRANS. NO.";
