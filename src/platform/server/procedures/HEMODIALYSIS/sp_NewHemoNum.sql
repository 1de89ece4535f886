-- output: @HemoNum
-- A registration's own number in the unit: eight digits, zero-padded, so text order is issue order.
UPDATE HEMODIALYSIS..tbHemoCounter SET LastValue = LastValue + 1 WHERE CounterName = 'HemoNum';
SELECT printf('%08d', LastValue) AS HemoNum FROM HEMODIALYSIS..tbHemoCounter WHERE CounterName = 'HemoNum';
