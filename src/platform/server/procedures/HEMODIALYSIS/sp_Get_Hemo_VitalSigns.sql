-- params: @HemoNum
-- The readings of one dialysis, earliest first; two taken at the same moment in the order saved.
SELECT MDYTIME(DateTaken) AS "Date/Time", BP, PR, BFR, VP, UFR, UFT, Remarks
FROM HEMODIALYSIS..tbHemoVitalSigns
WHERE HemoNum = @HemoNum
ORDER BY DateTaken, VitalSignID;
