-- params: @IDNum, @Kind
-- The admission's requests of one kind, as the nursing request component hands them to the record
-- window's lists: "1" processed by the department and awaiting results, "2" pending, "3" with
-- results. Oldest request first.
SELECT v.ItemText AS "ITEM DESCRIPTION", v.Quantity AS "QTY", v.RevenueID AS "DEPT",
       MDYTIME(v.RequestDate) AS "Request Date/Time", v.ItemID AS "code", v.RequestedByName AS "REQUESTED BY",
       MDYTIME(v.ProcessDate) AS "PROCESS DATE/TIME", v.ProcessedByName AS "PROCESSED BY",
       MDYTIME(v.ResultDate) AS "RESULT DATE/TIME", v.ResultByName AS "RESULT BY", v.Remarks AS "Remarks",
       v.LogBookID AS "RequestKey"
FROM STATION..vwNurseLogBook v
WHERE v.IDNum = @IDNum
  AND v.Status = CASE @Kind WHEN '1' THEN 'X' WHEN '2' THEN 'P' WHEN '3' THEN 'R' END
ORDER BY v.RequestDate, v.LogBookID;
