-- output: @HemoNum
-- A cash patient's hospital number. The hospital's master file issues plain digits; the leading "C"
-- keeps the unit's cash numbers from ever meeting one of those.
UPDATE HEMODIALYSIS..tbHemoCounter SET LastValue = LastValue + 1 WHERE CounterName = 'HemoCashNumber';
SELECT 'C' || printf('%07d', LastValue) AS HemoNum FROM HEMODIALYSIS..tbHemoCounter WHERE CounterName = 'HemoCashNumber';
