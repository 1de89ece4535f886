-- output: @HemoIDNum
-- An admission number the unit issues for itself; the caller appends "B". Eight digits, zero-padded,
-- so the issued numbers sort in the order they were issued.
UPDATE HEMODIALYSIS..tbHemoCounter SET LastValue = LastValue + 1 WHERE CounterName = 'HemoIDNum';
SELECT printf('%08d', LastValue) AS HemoIDNum FROM HEMODIALYSIS..tbHemoCounter WHERE CounterName = 'HemoIDNum';
