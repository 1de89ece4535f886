-- params: @IDNum, @Kind
-- The admission's requests of one kind, as the nursing request component hands them to the record
-- window's lists: "1" processed by the department and awaiting results, "2" pending, "3" with
-- results. Oldest request first. A name is shown for an employee code the hospital knows.
SELECT COALESCE(l.Description, l.ItemID) AS "ITEM DESCRIPTION",
       l.Quantity AS "QTY",
       l.RevenueID AS "DEPT",
       MDYTIME(l.RequestDate) AS "Request Date/Time",
       l.ItemID AS "code",
       COALESCE((SELECT e.Lastname || ', ' || e.Firstname FROM Password..tbPasswordMain e WHERE e.EmployeeID = l.RequestedBy),
                l.RequestedBy) AS "REQUESTED BY",
       MDYTIME(l.ProcessDate) AS "PROCESS DATE/TIME",
       COALESCE((SELECT e.Lastname || ', ' || e.Firstname FROM Password..tbPasswordMain e WHERE e.EmployeeID = l.ProcessedBy),
                l.ProcessedBy) AS "PROCESSED BY",
       MDYTIME(l.ResultDate) AS "RESULT DATE/TIME",
       COALESCE((SELECT e.Lastname || ', ' || e.Firstname FROM Password..tbPasswordMain e WHERE e.EmployeeID = l.ResultBy),
                l.ResultBy) AS "RESULT BY",
       l.Remarks AS "Remarks",
       l.LogBookID AS "RequestKey"
FROM STATION..tbNurseLogBook l
WHERE l.IDNum = @IDNum
  AND l.Status = CASE @Kind WHEN '1' THEN 'X' WHEN '2' THEN 'P' WHEN '3' THEN 'R' END
ORDER BY l.RequestDate, l.LogBookID;
