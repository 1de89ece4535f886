-- params: @RequestDate, @DeptCode
-- The laboratory lines a unit sent at one moment, as the ward's copy of the send lists them.
SELECT HospNum, IDNum, ItemID, Description, SectionID, Stat, SpecimenID, RequestNum
FROM STATION..tbNurseLogBook
WHERE RequestDate = TODATETIME(@RequestDate) AND RequestingDept = @DeptCode AND RevenueID = 'LB'
ORDER BY LogBookID;
