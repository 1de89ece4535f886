-- params:
-- The departments the unit's charge entry takes, in the order of the charging windows' legend.
SELECT RevenueID, ItemName FROM HEMODIALYSIS..tbHemoChargingCode ORDER BY SortOrder, RevenueID;
