-- params: @ItemID, @Amount, @Quantity, @RevenueID, @Description, @RefNum = NULL
-- A drug or supply line of the slip being printed, kept under its slip number.
INSERT INTO HEMODIALYSIS..tbHemoChargePrint (ItemID, Amount, Quantity, RevenueID, Description, RefNum)
VALUES (@ItemID, CAST(ROUND(CAST(@Amount AS REAL) * 100) AS INTEGER), @Quantity, @RevenueID, @Description, @RefNum);
