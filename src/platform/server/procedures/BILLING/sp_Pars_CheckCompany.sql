-- params: @IDNum
-- The fund companies that carry an admission's bill.
SELECT AccountNum FROM BILLING..tbParsCompany WHERE IDNum = @IDNum;
