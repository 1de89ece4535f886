-- params: @IDNum
-- The day columns of the admission's laboratory results laid out by day: how many days lie from
-- the first result's day to the last one's, both counted (maxcol), and the first day (StartDate).
-- No row when the admission has no dated result.
SELECT CAST(julianday(date(MAX(r.Resultdate))) - julianday(date(MIN(r.Resultdate))) AS INTEGER) + 1 AS maxcol,
       date(MIN(r.Resultdate)) AS StartDate
FROM LABORATORY..tbLabResult r
WHERE r.IDNum = @IDNum AND r.Resultdate IS NOT NULL
GROUP BY r.IDNum;
