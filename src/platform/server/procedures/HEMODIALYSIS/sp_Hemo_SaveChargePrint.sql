-- params: @ItemID, @Amount, @Quantity, @RevenueID, @Description
-- A drug or supply line of the slip being printed.
INSERT INTO HEMODIALYSIS..tbHemoChargePrint (ItemID, Amount, Quantity, RevenueID, Description)
VALUES (@ItemID, CAST(ROUND(CAST(@Amount AS REAL) * 100) AS INTEGER), @Quantity, @RevenueID, @Description);
