-- params: @IDNum, @HospNum, @AccountNum, @Amount, @RefNum, @DrCr, @RevenueID, @SeqNum, @UserID, @ItemID
-- A payment out of one allocation: the payment row, and the allocation's utilized fund.
INSERT INTO BILLING..tbPDAFPayment (IDNum, HospNum, AccountNum, CompanyID, Amount, RefNum, DrCr, RevenueID, SeqNum,
                                    RequestNum, ItemID, UserID, PaymentDate)
VALUES (@IDNum, @HospNum, @AccountNum,
        (SELECT CompanyID FROM BILLING..tbPDAFAllocation WHERE HospNum = @HospNum AND AccountNum = @AccountNum
           AND SeqNum = @SeqNum LIMIT 1),
        CAST(ROUND(CAST(@Amount AS REAL) * 100) AS INTEGER), @RefNum, @DrCr, @RevenueID, @SeqNum, @SeqNum, @ItemID, @UserID,
        GETDATE());
UPDATE BILLING..tbPDAFAllocation SET UtilizedFund = UtilizedFund + CAST(ROUND(CAST(@Amount AS REAL) * 100) AS INTEGER)
WHERE HospNum = @HospNum AND AccountNum = @AccountNum AND SeqNum = @SeqNum;
