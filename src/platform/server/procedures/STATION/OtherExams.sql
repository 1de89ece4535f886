-- params:
-- The departments a station requests through their own exam pickers.
SELECT r.RevenueID, r.ItemName
FROM BUILD_FILE..tbCoRevenueCode r
WHERE r.RevenueID IN ('CT', 'PT', 'PA', 'AU', 'HS', 'NU', 'NE')
ORDER BY r.ItemName;
